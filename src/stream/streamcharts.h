#pragma once
// The streaming view's charts: the proximity in the first column, the inductance and the
// frequency count stacked in the second, each column with the statistics of its shown chart.
// They take the converted batches; the second column's charts only what the batch carries.
#include "chart/chartkind.h"
#include "samples/samplesink.h"

#include <QFrame>
#include <QList>
#include <functional>

class ChartColumn;
class QGridLayout;
class QPushButton;
class RealTimePlot;

class StreamCharts : public QFrame, public SampleSink
{
    Q_OBJECT
public:
    explicit StreamCharts(QWidget *parent);

    RealTimePlot *proximityPlot() const { return m_proximity; }
    RealTimePlot *inductancePlot() const { return m_inductance; }
    RealTimePlot *frequencyPlot() const { return m_frequency; }
    QList<RealTimePlot *> charts() const { return {m_proximity, m_inductance, m_frequency}; }
    ChartColumn *column(int index) const { return m_columns[index]; }
    // Opens the histogram over these charts, owned by owner, for the device kind whose code it asks.
    QPushButton *histogramButton(QWidget *owner, const std::function<int()> &deviceCode);

    // Of a column's shown chart, over the samples it holds; NaN while it holds none. The average
    // also as the column shows it.
    struct Statistics
    {
        double average;
        double minimum;
        double maximum;
        QString averageText;
    };
    // Refreshes the column's statistics line and returns its numbers.
    Statistics showStatistics(int column);

    void take(const SampleBatch &batch) override;
    bool isColumnVisible(int index) const;
    void setColumnVisible(int index, bool enabled);

public slots:
    void setDepth(double samples);
    // x in seconds at that period; 0 for x in samples.
    void setSecondsPerSample(double seconds);

private:
    RealTimePlot *createChart(ChartKind::Quantity quantity);

    RealTimePlot *m_proximity = nullptr;
    RealTimePlot *m_inductance = nullptr;
    RealTimePlot *m_frequency = nullptr;
    ChartColumn *m_columns[2] = {};
    QGridLayout *m_grid = nullptr;
};
