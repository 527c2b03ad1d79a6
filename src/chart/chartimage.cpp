#include "chart/chartimage.h"

#include "core/wholefile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIODevice>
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

ChartImage::ChartImage(QwtPlot *plot) : m_plot(plot), m_dpi(plot->logicalDpiX())
{
}

QImage ChartImage::toImage(const QSize &size) const
{
    QImage image(size, QImage::Format_ARGB32);
    image.setDotsPerMeterX(qRound(m_dpi * InchesPerMeter));
    image.setDotsPerMeterY(qRound(m_dpi * InchesPerMeter));
    image.fill(Qt::white);
    QPainter painter(&image);
    QwtPlotRenderer().render(m_plot, &painter, QRectF(QPointF(0, 0), size));
    return image;
}

bool ChartImage::canWrite(const QString &fileName)
{
    const QStringList formats{QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("pdf")};
    return formats.contains(QFileInfo(fileName).suffix().toLower());
}

bool ChartImage::save(const QString &fileName, const QSize &size)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (!canWrite(fileName)) {
        m_errorString = QCoreApplication::translate("ChartImage", "images are written as PNG, SVG or PDF only");
        return false;
    }
    WholeFile file(fileName);
    if (file.write([&](QIODevice &device) { return draw(device, size, suffix); }))
        return true;
    m_errorString = file.errorString().isEmpty()
        ? QCoreApplication::translate("ChartImage", "the chart could not be drawn")
        : file.errorString();
    return false;
}

bool ChartImage::draw(QIODevice &device, const QSize &size, const QString &suffix) const
{
    if (suffix == QLatin1String("png"))
        return toImage(size).save(&device, "png");
    if (suffix == QLatin1String("pdf")) {
        QPdfWriter writer(&device);
        writer.setResolution(m_dpi);
        const QSizeF points = QSizeF(size) * (PointsPerInch / m_dpi);
        writer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF()));
        return render(writer, size);
    }
    QSvgGenerator generator;
    generator.setOutputDevice(&device);
    generator.setResolution(m_dpi);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(m_plot->title().text());
    return render(generator, size);
}

bool ChartImage::render(QPaintDevice &device, const QSize &size) const
{
    QPainter painter(&device);
    if (!painter.isActive())
        return false;
    QwtPlotRenderer().render(m_plot, &painter, QRectF(QPointF(0, 0), size));
    return painter.end();
}
