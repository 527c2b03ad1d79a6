#pragma once
// The histogram of the samples a chart shows, with a Gaussian of their mean and standard
// deviation drawn over it, and beside it what tells the noise: mean, sigma, peak-to-peak and
// the effective and noise-free resolution in bits of the data word. It follows the chart's
// view a few times a second.
#include "chart/datatable.h"
#include "core/devicekind.h"
#include "samples/noisestatistics.h"

#include <QPointF>
#include <QVector>
#include <QWidget>

class QComboBox;
class QTableWidget;
class QwtPlot;
class QwtPlotCurve;
class QwtPlotHistogram;
class RealTimePlot;

class HistogramView : public QWidget
{
    Q_OBJECT
public:
    enum class Word { Proximity, Count };
    struct Source
    {
        const RealTimePlot *plot;
        // Whose samples in view the bits count: the chart itself, or the count an inductance
        // was computed from.
        const RealTimePlot *wordPlot;
        Word word;
    };

    explicit HistogramView(const QVector<Source> &sources, QWidget *parent = nullptr);
    // A window of its own that goes when closed, counting bits of that kind's word.
    static HistogramView *open(const QVector<Source> &sources, int kindCode, QWidget *parent);

    // The kind whose proximity word counts the bits.
    void setDeviceKind(int code);
    void setSource(int index);
    // Of the samples in view now.
    void refresh();

    QwtPlot *plot() const { return m_plot; }
    const NoiseStatistics::Histogram &histogram() const { return m_histogram; }
    const NoiseStatistics &statistics() const { return m_statistics; }
    const QVector<QPointF> &gaussian() const { return m_gaussian; }
    const DataTable &figures() const { return m_figures; }
    // The bins, with the Gaussian's count at each bin's middle: what Save Data writes.
    DataTable binTable() const;

    // A histogram's bins for these values: one a value of whole numbers close together, else
    // about the square root of their count.
    static int binsFor(const double *values, int count, const NoiseStatistics &statistics);
    // Count x width x density of the normal distribution, from 4 sigma below to 4 above.
    static QVector<QPointF> gaussianOver(const NoiseStatistics &statistics, double width, int points);
    // The Gaussian's count in a bin of that width around x.
    static double gaussianAt(const NoiseStatistics &statistics, double width, double x);

private:
    struct Shown
    {
        const RealTimePlot *plot = nullptr;
        qint64 appended = -1;
        double low = 0;
        double high = 0;
        int code = -1;
        bool operator==(const Shown &other) const;
    };

    Shown currentlyShown() const;
    void refreshIfChanged();
    void showFigures(const NoiseStatistics &word, const RealTimePlot *plot);
    const DeviceKind &kind() const;

    QVector<Source> m_sources;
    int m_source = 0;
    QwtPlot *m_plot;
    QwtPlotHistogram *m_bars;
    QwtPlotCurve *m_curve;
    QComboBox *m_sourceBox;
    QComboBox *m_kindBox;
    QTableWidget *m_table;
    NoiseStatistics::Histogram m_histogram;
    NoiseStatistics m_statistics;
    QVector<QPointF> m_gaussian;
    DataTable m_figures;
    Shown m_shown;
};
