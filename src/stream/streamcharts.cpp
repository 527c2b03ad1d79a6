#include "stream/streamcharts.h"

#include "chart/circularbuffer.h"
#include "chart/histogramview.h"
#include "chart/realtimeplot.h"
#include "samples/samplebatch.h"
#include "stream/chartcolumn.h"

#include <QGridLayout>
#include <QPushButton>

StreamCharts::StreamCharts(QWidget *parent) : QFrame(parent)
{
    setContentsMargins(0, 0, 0, 0);
    m_proximity = createChart(ChartKind::Quantity::Proximity);
    m_inductance = createChart(ChartKind::Quantity::Inductance);
    m_frequency = createChart(ChartKind::Quantity::FrequencyCount);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_columns[0] = new ChartColumn({m_proximity}, this);
    m_columns[1] = new ChartColumn({m_inductance, m_frequency}, this);
    for (int column = 0; column < 2; ++column)
        m_grid->addWidget(m_columns[column], 0, column);
}

RealTimePlot *StreamCharts::createChart(ChartKind::Quantity quantity)
{
    auto *chart = new RealTimePlot(this);
    chart->setKind(ChartKind::of(quantity, ChartKind::Use::Live));
    return chart;
}

QPushButton *StreamCharts::histogramButton(QWidget *owner, const std::function<int()> &deviceCode)
{
    auto *button = new QPushButton(tr("Histogram..."), owner);
    button->setObjectName(QStringLiteral("histogramButton"));
    button->setStatusTip(tr("The histogram of the samples a chart shows, and their noise in bits"));
    connect(button, &QPushButton::clicked, this, [this, owner, deviceCode] {
        HistogramView::open({{m_proximity, m_proximity, HistogramView::Word::Proximity},
                             {m_inductance, m_frequency, HistogramView::Word::Count},
                             {m_frequency, m_frequency, HistogramView::Word::Count}},
                            deviceCode(), owner);
    });
    return button;
}

StreamCharts::Statistics StreamCharts::showStatistics(int column)
{
    ChartColumn *shown = m_columns[column];
    shown->showStatistics();
    const CircularBuffer *buffer = shown->shownChart()->buffer();
    return {buffer->average(), buffer->minimum(), buffer->maximum(), shown->textOf(buffer->average())};
}

void StreamCharts::take(const SampleBatch &batch)
{
    // The interval of a batch spans its samples in the charts' x unit.
    m_proximity->setPlotData(batch.proximity.size() * m_proximity->xStep(), batch.proximity);
    // A batch without its second column leaves those charts as they are.
    if (batch.secondColumn) {
        m_frequency->setPlotData(batch.counts.size() * m_frequency->xStep(), batch.counts);
        m_inductance->setPlotData(batch.inductance.size() * m_inductance->xStep(), batch.inductance);
    }
}

bool StreamCharts::isColumnVisible(int index) const
{
    return index >= 0 && index < 2 && !m_columns[index]->isHidden();
}

void StreamCharts::setColumnVisible(int index, bool enabled)
{
    if (index >= 0 && index < 2)
        m_columns[index]->setVisible(enabled);
    for (int column = 0; column < 2; ++column) {
        m_grid->setColumnStretch(column, enabled ? ChartColumn::Width : 0);
        m_grid->setColumnMinimumWidth(column, enabled ? ChartColumn::Width : 0);
    }
}

void StreamCharts::setSecondsPerSample(double seconds)
{
    for (RealTimePlot *chart : charts())
        chart->setSecondsPerSample(seconds);
}

void StreamCharts::setDepth(double samples)
{
    for (RealTimePlot *chart : charts())
        chart->setDepth(samples);
}
