#pragma once
// A chart drawn afresh at a chosen size, as it is shown (scales, markers, titles), into an
// image or a PNG, SVG or PDF file: not the widget's pixels, so any size comes out sharp.
#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;
class QPaintDevice;
class QwtPlot;

class ChartImage
{
public:
    explicit ChartImage(QwtPlot *plot);

    QImage toImage(const QSize &size) const;
    // The file name's suffix, in any case, decides the format: png, svg or pdf.
    static bool canWrite(const QString &fileName);
    // Replaces the file whole, or leaves what was there.
    bool save(const QString &fileName, const QSize &size);
    QString errorString() const { return m_errorString; }

private:
    bool draw(QIODevice &device, const QSize &size, const QString &suffix) const;
    bool render(QPaintDevice &device, const QSize &size) const;

    QwtPlot *m_plot;
    // The chart's own resolution, so fonts and lines keep their size beside the chart's.
    int m_dpi;
    QString m_errorString;
};
