/*
 * Draws a Qwt plot through a new QPainter at the size the caller asks for, into a QImage or into a
 * file. save() picks the route by suffix: svg and pdf go to saveVector(), which sets up a paint
 * device over an open file and passes it to render(), while other suffixes are rasterised by
 * toImage() and encoded by QImageWriter. Either route leaves its reason in m_errorString when it
 * fails, and a later success does not clear it.
 */
#include "stream/chartimage.h"

#include <QCoreApplication>

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <qwt_plot.h>
#include <qwt_plot_renderer.h>

namespace {
constexpr double InchesPerMeter = 1 / 0.0254;
constexpr double PointsPerInch = 72;
} // namespace

// The plot is kept as a plain pointer and not owned, so it must outlive this object.
ChartImage::ChartImage(QwtPlot *plot) : m_plot(plot), m_dpi(plot->logicalDpiX())
{
}

QImage ChartImage::toImage(const QSize &size) const
{
    QImage image(size, QImage::Format_ARGB32);
    // QImage counts its resolution per metre: 96 dpi becomes 96 / 0.0254, rounded to 3780. It is
    // set before the painter opens, because text sized in points is scaled by it.
    image.setDotsPerMeterX(qRound(m_dpi * InchesPerMeter));
    image.setDotsPerMeterY(qRound(m_dpi * InchesPerMeter));
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    QwtPlotRenderer().render(m_plot, &painter, QRectF(QPointF(0, 0), size));
    return image;
}

bool ChartImage::save(const QString &fileName, const QSize &size)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("svg") || suffix == QLatin1String("pdf"))
        return saveVector(fileName, size, suffix == QLatin1String("pdf"));
    QImageWriter writer(fileName, suffix.toLatin1());
    if (writer.write(toImage(size)))
        return true;
    m_errorString = writer.errorString();
    return false;
}

bool ChartImage::saveVector(const QString &fileName, const QSize &size, bool pdf)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        m_errorString = file.errorString();
        return false;
    }
    bool drawn = false;
    if (pdf) {
        QPdfWriter writer(&file);
        writer.setResolution(m_dpi);
        // The size counts pixels, the page points: 960 pixels at 96 dpi give 960 * 72 / 96 = 720
        // points. ExactMatch keeps Qt from choosing a standard page of nearly that size.
        const QSizeF points = QSizeF(size) * (PointsPerInch / m_dpi);
        writer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF()));
        drawn = render(writer, size);
    } else {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setResolution(m_dpi);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(m_plot->title().text());
        drawn = render(generator, size);
    }
    // A full disk shows only once the last bytes are written.
    if (drawn && file.flush() && file.error() == QFileDevice::NoError)
        return true;
    // The text is taken before close() and remove(), which can change the file's error. A device
    // that failed without a file error gets the general message.
    m_errorString = file.error() == QFileDevice::NoError ? QCoreApplication::translate("ChartImage", "the chart could not be drawn") : file.errorString();
    file.close();
    file.remove();
    return false;
}

bool ChartImage::render(QPaintDevice &device, const QSize &size) const
{
    QPainter painter(&device);
    if (!painter.isActive())
        return false;
    QwtPlotRenderer().render(m_plot, &painter, QRectF(QPointF(0, 0), size));
    // Ending the painter here makes the PDF or SVG device write its closing part before
    // saveVector() flushes and checks the file.
    return painter.end();
}
