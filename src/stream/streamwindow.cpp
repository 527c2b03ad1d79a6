#include "stream/streamwindow.h"

#include "chart/circularbuffer.h"
#include "chart/realtimeplot.h"
#include "core/deviceinfo.h"
#include "core/userprompt.h"
#include "samples/watchedregisters.h"
#include "stream/chartcolumn.h"
#include "stream/demowindowhost.h"
#include "stream/depthrow.h"
#include "stream/loggingpanel.h"
#include "stream/raterow.h"
#include "stream/startstopbutton.h"

#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QGroupBox>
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
    inner->addWidget(m_depth);
    m_sampleNotice = new QLabel(streaming);
    m_sampleNotice->setWordWrap(true);
    m_sampleNotice->setStyleSheet(QStringLiteral("color: darkred;"));
    m_sampleNotice->hide();
    inner->addWidget(m_sampleNotice);
    createCharts();
    inner->addWidget(createChartArea(streaming));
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

void StreamWindow::createCharts()
{
    m_proximityPlot = createChart(ChartKind::Quantity::Proximity);
    m_inductancePlot = createChart(ChartKind::Quantity::Inductance);
    m_frequencyPlot = createChart(ChartKind::Quantity::FrequencyCount);
    m_proximityPlot->addHLineMarker(HighMarker, 0);
    m_proximityPlot->addHLineMarker(LowMarker, 0);
    connect(m_proximityPlot, &RealTimePlot::plotUpdated, this, &StreamWindow::sampled);
}

QWidget *StreamWindow::createChartArea(QWidget *parent)
{
    auto *chartArea = new QFrame(parent);
    chartArea->setContentsMargins(0, 0, 0, 0);
    m_chartGrid = new QGridLayout(chartArea);
    m_chartGrid->setContentsMargins(0, 0, 0, 0);
    m_columns[0] = new ChartColumn({m_proximityPlot}, this);
    m_columns[1] = new ChartColumn({m_inductancePlot, m_frequencyPlot}, this);
    for (int column = 0; column < 2; ++column) {
        connect(m_columns[column], &ChartColumn::statisticsMenuRequested, this, &StreamWindow::toggleStackedDisplay);
        m_chartGrid->addWidget(m_columns[column], 0, column);
    }
    return chartArea;
}

RealTimePlot *StreamWindow::createChart(ChartKind::Quantity quantity)
{
    auto *chart = new RealTimePlot(this);
    chart->setKind(ChartKind::of(quantity, ChartKind::Use::Live));
    connect(chart, &RealTimePlot::clearDataTriggered, this, &StreamWindow::clearAllPlotData);
    connect(chart, &RealTimePlot::toggleTypeTriggered, this, &StreamWindow::toggleStackedPlot);
    connect(m_depth, &DepthRow::depthChanged, chart, &RealTimePlot::setDepth);
    return chart;
}

LoggingPanel *StreamWindow::createLoggingPanel()
{
    const LoggingPanel::Source source{m_proximityPlot, m_inductancePlot, m_frequencyPlot,
                                      [this] { return isPlotVisible(1); }, [this] { return m_rate->periodMs(); }};
    m_logging = new LoggingPanel(m_mainWindow, source, this);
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
        m_converter.setResponseCycles(cycles);
        emit responseCycles(cycles);
    });
    connect(m_watched, &WatchedRegisters::thresholdHighChanged, this, &StreamWindow::comparatorThresholdHigh);
    connect(m_watched, &WatchedRegisters::thresholdHighChanged, this,
            [this](double value) { m_proximityPlot->updateHLineMarker(HighMarker, value); });
    connect(m_watched, &WatchedRegisters::thresholdLowChanged, this, &StreamWindow::comparatorThresholdLow);
    connect(m_watched, &WatchedRegisters::thresholdLowChanged, this,
            [this](double value) { m_proximityPlot->updateHLineMarker(LowMarker, value); });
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
    m_info = info;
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
    const bool wide = !m_info || m_info->deviceType() == 1;
    const QVector<double> proximity = SampleConverter::proximityOf(vectora, wide);
    // A hidden second column costs nothing.
    const QVector<double> henries = isPlotVisible(1) ? m_converter.inductanceOf(vectorb) : QVector<double>();
    m_proximityPlot->setPlotData(proximity.size(), proximity);
    if (isPlotVisible(1)) {
        m_frequencyPlot->setPlotData(vectorb.size(), vectorb);
        m_inductancePlot->setPlotData(henries.size(), henries);
    }
    m_logging->logBatch(proximity, henries, vectorb);
}

void StreamWindow::sampled()
{
    m_columns[0]->showStatistics();
    const CircularBuffer *proximity = m_columns[0]->shownChart()->buffer();
    emit avgRpData(m_columns[0]->averageText());
    emit avgRpData(proximity->average());
    emit minRpData(proximity->minimum());
    emit maxRpData(proximity->maximum());

    m_columns[1]->showStatistics();
    const CircularBuffer *second = m_columns[1]->shownChart()->buffer();
    emit avgLData(m_columns[1]->averageText());
    emit avgLData(second->average());
    emit minLData(second->minimum());
    emit maxLData(second->maximum());
}

double StreamWindow::getAvgRpData() const
{
    return m_proximityPlot->buffer()->average();
}

double StreamWindow::getAvgLData() const
{
    return m_inductancePlot->buffer()->average();
}

double StreamWindow::getMinRpData() const
{
    return m_proximityPlot->buffer()->minimum();
}

double StreamWindow::getMinLData() const
{
    return m_inductancePlot->buffer()->minimum();
}

double StreamWindow::getMaxRpData() const
{
    return m_proximityPlot->buffer()->maximum();
}

double StreamWindow::getMaxLData() const
{
    return m_inductancePlot->buffer()->maximum();
}

void StreamWindow::toggleStackedPlot()
{
    m_columns[1]->showNextChart();
    sampled();
}

void StreamWindow::toggleStackedDisplay()
{
    for (ChartColumn *column : m_columns)
        column->showNextStatistic();
}

void StreamWindow::clearAllPlotData()
{
    for (RealTimePlot *chart : {m_proximityPlot, m_inductancePlot, m_frequencyPlot})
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
    for (RealTimePlot *chart : {m_proximityPlot, m_inductancePlot, m_frequencyPlot})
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
    for (RealTimePlot *chart : {m_proximityPlot, m_inductancePlot, m_frequencyPlot})
        chart->setFrozen(frozen);
}

bool StreamWindow::isPlotVisible(int index) const
{
    return index >= 0 && index < 2 && !m_columns[index]->isHidden();
}

void StreamWindow::setPlotVisible(int index, bool enabled)
{
    if (index >= 0 && index < 2)
        m_columns[index]->setVisible(enabled);
    for (int column = 0; column < 2; ++column) {
        m_chartGrid->setColumnStretch(column, enabled ? ChartColumn::Width : 0);
        m_chartGrid->setColumnMinimumWidth(column, enabled ? ChartColumn::Width : 0);
    }
}

void StreamWindow::setPlotRange(int index, double min, double max)
{
    if (index == 0)
        m_proximityPlot->setYAxisRange(min, max);
    else if (index == 1)
        m_inductancePlot->setYAxisRange(min, max);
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

void StreamWindow::setSampleText(double num)
{
    m_depth->setSampleText(num);
}

// ---------------------------------------------------------------- rate

void StreamWindow::setCapacitance(double cap)
{
    m_converter.setCapacitance(cap);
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
    m_lostSamples = m_suspectSamples = 0;
    showSampleNotice();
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

// ---------------------------------------------------------------- login and test window

void StreamWindow::acceptUserLogin(QString &user, QString &password)
{
    m_gate->acceptLogin(user, password);
}

void StreamWindow::showTestWindow(bool visible)
{
    m_gate->showTestWindow(visible);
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

bool StreamWindow::isLogging() const
{
    return m_logging->isLogging();
}

QString StreamWindow::logFileName() const
{
    return m_logging->fileName();
}

QString StreamWindow::logNotice() const
{
    return m_logging->notice();
}

void StreamWindow::suspendLogging()
{
    m_logging->suspend();
}

void StreamWindow::logSelectFile()
{
    m_logging->selectFile();
}

void StreamWindow::logButtonPressed()
{
    m_logging->buttonToggled();
}

void StreamWindow::skipLostSamples(int count)
{
    m_logging->skipSamples(count);
    m_lostSamples += count;
    showSampleNotice();
}

void StreamWindow::countSuspectSamples(int count)
{
    m_suspectSamples += count;
    showSampleNotice();
}

void StreamWindow::showSampleNotice()
{
    const bool any = m_lostSamples > 0 || m_suspectSamples > 0;
    m_sampleNotice->setText(any ? tr("This stream: %1 samples lost, %2 suspect samples left out.")
                                      .arg(m_lostSamples)
                                      .arg(m_suspectSamples)
                                : QString());
    m_sampleNotice->setVisible(any);
}

QString StreamWindow::sampleNotice() const
{
    return m_sampleNotice->text();
}
