#include "stream/streamwindow.h"

#include "chart/circularbuffer.h"
#include "chart/realtimeplot.h"
#include "core/deviceinfo.h"
#include "core/userprompt.h"
#include "samples/watchedregisters.h"
#include "stream/chartcolumn.h"
#include "stream/demowindowhost.h"
#include "stream/depthrow.h"
#include "stream/livespectrum.h"
#include "stream/raterow.h"
#include "stream/samplenotice.h"
#include "stream/startstopbutton.h"

#include <QDebug>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int DotsPeriodMs = 500;
const QString HighMarker = QStringLiteral("Comparator Threshold High");
const QString LowMarker = QStringLiteral("Comparator Threshold Low");
} // namespace

StreamWindow::StreamWindow(QMainWindow *mainWindow)
    : QWidget(nullptr), m_mainWindow(mainWindow), m_gate(new TestWindowGate(this, mainWindow))
{
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(createStreamingGroup());
    outer->addWidget(createLoggingPanel());
    setPlotVisible(0, true);
    setPlotVisible(1, true);
    m_depth->setDepth(5000 * m_blockSize);
    watchRegisters();
    connect(m_gate.get(), &TestWindowGate::demoLogin, this, &StreamWindow::addDemoWindowAction);
    connect(m_gate.get(), &TestWindowGate::pulseLogin, this, &StreamWindow::startDotsTimer);
    m_demo = new DemoWindowHost(this, mainWindow);
    connect(m_demo, &DemoWindowHost::shown, this, &StreamWindow::demoWindowVisible);
}

StreamWindow::~StreamWindow() = default;

// ---------------------------------------------------------------- layout

QWidget *StreamWindow::createStreamingGroup()
{
    // The group box and its layout keep the style's margins, which leave room for the title.
    auto *streaming = new QGroupBox(tr("Streaming"), this);
    auto *inner = new QVBoxLayout(streaming);
    m_startStop = new StartStopButton([this] { return m_watched->blocksStreaming(); }, this);
    connect(m_startStop, &StartStopButton::startPressed, this, [this] {
        m_rate->setEditable(false);
        intervalSpinBoxChange(m_rate->periodMs());
        qDebug() << "emit Start Streaming";
        emit startStreaming();
    });
    connect(m_startStop, &StartStopButton::stopPressed, this, &StreamWindow::stopStreaming);
    m_rate = new RateRow(m_startStop, createFreezeButton(), this);
    connect(m_rate, &RateRow::timerInterval, this, &StreamWindow::timerInterval);
    inner->addWidget(m_rate);
    m_depth = new DepthRow(m_blockSize, this);
    // The scale the starting period allows, so a remembered depth is not cut to a narrower one.
    m_depth->adjustScale(m_rate->periodMs());
    connect(m_depth, &DepthRow::showsSecondsChanged, this, &StreamWindow::showTimeAxis);
    connect(m_rate, &RateRow::periodChanged, this, &StreamWindow::showTimeAxis);
    m_spectrum = new LiveSpectrum([this] { return m_rate->boardPeriodSeconds(); },
                                  [this] { return m_charts->column(1)->shownChart() == frequencyPlot(); }, this);
    auto *depthRow = new QHBoxLayout;
    depthRow->addWidget(m_depth, 1);
    depthRow->addWidget(m_spectrum->openButton(streaming));
    inner->addLayout(depthRow);
    m_sampleNotice = new SampleNotice(streaming);
    inner->addWidget(m_sampleNotice);
    inner->addWidget(createCharts(streaming));
    inner->addWidget(m_charts->histogramButton(this, [this] {
        const DeviceInfo *info = m_pipeline.deviceInfo();
        return info ? info->kind().code : 0;
    }), 0, Qt::AlignRight);
    return streaming;
}

QPushButton *StreamWindow::createFreezeButton()
{
    m_freeze = new QPushButton(tr("Freeze"), this);
    m_freeze->setObjectName(QStringLiteral("freezeButton"));
    m_freeze->setCheckable(true);
    m_freeze->setStatusTip(tr("Hold the charts still while samples keep arriving; release to show the newest"));
    connect(m_freeze, &QPushButton::toggled, this, &StreamWindow::setFrozen);
    return m_freeze;
}

StreamCharts *StreamWindow::createCharts(QWidget *parent)
{
    m_charts = new StreamCharts(parent);
    for (RealTimePlot *chart : m_charts->charts()) {
        connect(chart, &RealTimePlot::clearDataTriggered, this, &StreamWindow::clearAllPlotData);
        connect(chart, &RealTimePlot::toggleTypeTriggered, this, &StreamWindow::toggleStackedPlot);
    }
    for (int column = 0; column < 2; ++column)
        connect(m_charts->column(column), &ChartColumn::statisticsMenuRequested, this, &StreamWindow::toggleStackedDisplay);
    connect(m_depth, &DepthRow::depthChanged, m_charts, &StreamCharts::setDepth);
    proximityPlot()->addHLineMarker(HighMarker, 0);
    proximityPlot()->addHLineMarker(LowMarker, 0);
    connect(proximityPlot(), &RealTimePlot::plotUpdated, this, &StreamWindow::sampled);
    m_pipeline.addSink(m_charts);
    m_pipeline.addSink(m_spectrum);
    return m_charts;
}

LoggingPanel *StreamWindow::createLoggingPanel()
{
    const LoggingPanel::Source source{proximityPlot(), inductancePlot(), frequencyPlot(), &m_pipeline,
                                      [this] { return m_rate->periodMs(); }};
    m_logging = new LoggingPanel(m_mainWindow, source, this);
    m_pipeline.addSink(m_logging);
    connect(m_rate, &RateRow::periodChanged, this, [this](double ms) {
        adjustSlider(ms);
        m_logging->periodPasses();
    });
    return m_logging;
}

// ---------------------------------------------------------------- model and identity

void StreamWindow::watchRegisters()
{
    m_watched = new WatchedRegisters(this);
    connect(m_watched, &WatchedRegisters::responseCyclesChanged, this, [this](int cycles) {
        m_pipeline.setResponseCycles(cycles);
        emit responseCycles(cycles);
    });
    connect(m_watched, &WatchedRegisters::thresholdHighChanged, this, &StreamWindow::comparatorThresholdHigh);
    connect(m_watched, &WatchedRegisters::thresholdHighChanged, this,
            [this](double value) { proximityPlot()->updateHLineMarker(HighMarker, value); });
    connect(m_watched, &WatchedRegisters::thresholdLowChanged, this, &StreamWindow::comparatorThresholdLow);
    connect(m_watched, &WatchedRegisters::thresholdLowChanged, this,
            [this](double value) { proximityPlot()->updateHLineMarker(LowMarker, value); });
    connect(m_watched, &WatchedRegisters::streamingAllowed, m_startStop, [this] { m_startStop->setEnabled(true); });
    connect(m_watched, &WatchedRegisters::streamingBlocked, this, &StreamWindow::blockStreaming);
}

void StreamWindow::setSourceModel(QAbstractItemModel *model)
{
    m_watched->setModel(model);
}

void StreamWindow::sourceModelItemChanged(QStandardItem *itemptr)
{
    m_watched->itemChanged(itemptr);
}

void StreamWindow::setDeviceInfo(DeviceInfo *info)
{
    m_pipeline.setDeviceInfo(info);
    m_gate->setDeviceInfo(info);
    m_logging->setDeviceInfo(info);
}

void StreamWindow::blockStreaming()
{
    if (m_startStop->isStreaming())
        emit stopStreaming();
    m_startStop->setEnabled(false);
    // The pin's value arrives with a register reply: the box opens once the link's handler has returned.
    QTimer::singleShot(0, this, [this] {
        UserPrompt::warning(m_mainWindow, tr("Streaming Disabled"),
                            tr("Streaming requires the interrupt pin function to be Data Ready (DRDY)."));
    });
}

// ---------------------------------------------------------------- batches and statistics

void StreamWindow::setAllData(const QVector<double> &vectora, const QVector<double> &vectorb)
{
    m_pipeline.take(vectora, vectorb);
}

// The test window takes the numbers; its labels show the averages as the columns do.
void StreamWindow::sampled()
{
    const StreamCharts::Statistics proximity = m_charts->showStatistics(0);
    emit avgRpData(proximity.averageText);
    emit avgRpData(proximity.average);
    emit minRpData(proximity.minimum);
    emit maxRpData(proximity.maximum);
    const StreamCharts::Statistics second = m_charts->showStatistics(1);
    emit avgLData(second.averageText);
    emit avgLData(second.average);
    emit minLData(second.minimum);
    emit maxLData(second.maximum);
}

double StreamWindow::getAvgRpData() const
{
    return proximityPlot()->buffer()->average();
}

double StreamWindow::getAvgLData() const
{
    return inductancePlot()->buffer()->average();
}

double StreamWindow::getMinRpData() const
{
    return proximityPlot()->buffer()->minimum();
}

double StreamWindow::getMinLData() const
{
    return inductancePlot()->buffer()->minimum();
}

double StreamWindow::getMaxRpData() const
{
    return proximityPlot()->buffer()->maximum();
}

double StreamWindow::getMaxLData() const
{
    return inductancePlot()->buffer()->maximum();
}

void StreamWindow::toggleStackedPlot()
{
    m_charts->column(1)->showNextChart();
    sampled();
}

void StreamWindow::toggleStackedDisplay()
{
    for (int column = 0; column < 2; ++column)
        m_charts->column(column)->showNextStatistic();
}

void StreamWindow::clearAllPlotData()
{
    for (RealTimePlot *chart : m_charts->charts())
        chart->clearDataFromBuffer();
}

void StreamWindow::startDotsTimer()
{
    // Parented only so that it goes with this window, which lives as long as the program.
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &StreamWindow::toggleDots);
    timer->start(DotsPeriodMs);
}

void StreamWindow::toggleDots()
{
    for (RealTimePlot *chart : m_charts->charts())
        chart->setSymbolSize(3, m_dots ? 6 : 3);
    m_dots = !m_dots;
}

// ---------------------------------------------------------------- charts shown

bool StreamWindow::isFrozen() const
{
    return m_freeze->isChecked();
}

void StreamWindow::setFrozen(bool frozen)
{
    m_freeze->setChecked(frozen);
    for (RealTimePlot *chart : m_charts->charts())
        chart->setFrozen(frozen);
}

bool StreamWindow::isPlotVisible(int index) const
{
    return m_charts->isColumnVisible(index);
}

void StreamWindow::setPlotVisible(int index, bool enabled)
{
    if (index == 1)
        m_pipeline.setSecondColumn(enabled);
    m_charts->setColumnVisible(index, enabled);
}

void StreamWindow::setPlotRange(int index, double min, double max)
{
    if (index == 0)
        proximityPlot()->setYAxisRange(min, max);
    else if (index == 1)
        inductancePlot()->setYAxisRange(min, max);
}

void StreamWindow::setSampleDepth(int blockSize)
{
    setDepth(static_cast<double>(blockSize) * m_blockSize);
}

void StreamWindow::setDepth(double samples)
{
    m_depth->setDepth(samples);
}

double StreamWindow::depth() const
{
    return m_depth->wantedDepth();
}

void StreamWindow::setTimeInSeconds(bool seconds)
{
    m_depth->setShowsSeconds(seconds);
}

bool StreamWindow::timeInSeconds() const
{
    return m_depth->showsSeconds();
}

void StreamWindow::showTimeAxis()
{
    m_charts->setSecondsPerSample(m_depth->showsSeconds() ? m_rate->boardPeriodSeconds() : 0);
}

void StreamWindow::setSampleText(double num)
{
    m_depth->setSampleText(num);
}

// ---------------------------------------------------------------- rate

void StreamWindow::setCapacitance(double cap)
{
    m_pipeline.setCapacitance(cap);
}

void StreamWindow::intervalSpinBoxChange(double ms)
{
    m_rate->intervalChanged(ms);
}

void StreamWindow::frequencySpinBoxChange(double hz)
{
    m_rate->frequencyChanged(hz);
}

void StreamWindow::adjustSlider(double ms)
{
    m_depth->adjustScale(ms);
}

// ---------------------------------------------------------------- start and stop

bool StreamWindow::isStreaming() const
{
    return m_startStop->isStreaming();
}

void StreamWindow::toggleStreaming()
{
    m_startStop->press();
}

void StreamWindow::setStreamingStarted()
{
    qDebug() << "streaming started streamwindow";
    m_startStop->showStarted();
    m_gate->streamingStarted();
    // A start that crossed the pin's change.
    if (m_watched->blocksStreaming())
        emit stopStreaming();
    m_logging->streamingStarted();
    m_sampleNotice->restart();
}

void StreamWindow::setStreamingStopped()
{
    qDebug() << "streaming stopped streamwindow";
    m_rate->setEditable(true);
    m_startStop->showStopped();
    m_logging->streamingStopped();
    m_gate->streamingStopped();
}

void StreamWindow::toggleTimeout()
{
    m_startStop->timeout();
}

// ---------------------------------------------------------------- demo window

DemoWindow *StreamWindow::demoWindow() const
{
    return m_demo->demoWindow();
}

void StreamWindow::showDemoWindow(bool visible)
{
    m_demo->show(visible, m_startStop->isStreaming());
}

// ---------------------------------------------------------------- logging

void StreamWindow::skipLostSamples(int count)
{
    m_pipeline.skip(count);
    m_sampleNotice->addLost(count);
}

void StreamWindow::countSuspectSamples(int count)
{
    m_sampleNotice->addSuspect(count);
}

QString StreamWindow::sampleNotice() const
{
    return m_sampleNotice->text();
}
