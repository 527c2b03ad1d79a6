#include "stream/streamwindow.h"

#include "core/deviceinfo.h"
#include "core/userprompt.h"
#include "demo/demowindow.h"
#include "production/logindialog.h"
#include "production/testwindow.h"
#include "model/registermodel.h"
#include "settings/accounts.h"
#include "stream/circularbuffer.h"
#include "stream/realtimeplot.h"
#include "stream/shownconnections.h"

#include <QComboBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <qwt_slider.h>

namespace {
constexpr int HandshakeTimeoutMs = 1000;
constexpr int StatusMs = 1000;
constexpr int ColumnWidth = 250;
constexpr double SensorClock = 6000000;
constexpr double Pi = 3.1415;
constexpr int DotsPeriodMs = 500;
constexpr double LowestHz = 0.0027;
constexpr double HighestHz = 20000;

// Watched registers, in the order of m_watched.
enum Watched { VxConfig, HighMsb, HighLsb, LowMsb, LowLsb, IntPinConfig };
const char *const WatchedKeys[] = {"VX_CONFIG", "COMPARATOR_THRESHOLD_HIGH_MSB", "COMPARATOR_THRESHOLD_HIGH_LSB",
                                   "COMPARATOR_THRESHOLD_LOW_MSB", "COMPARATOR_THRESHOLD_LOW_LSB", "INT_PIN_CONFIG"};

// Ticks of 10 us of a period; the epsilon keeps 0.29 ms from becoming 28 ticks.
int ticksOf(double ms)
{
    return static_cast<int>(std::trunc(ms * 100 + 1e-9));
}

StreamWindow::LoginRunner &loginRunner()
{
    static StreamWindow::LoginRunner runner;
    return runner;
}

QString noticeTime(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QFrame *bareFrame(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setContentsMargins(0, 0, 0, 0);
    return frame;
}
} // namespace

StreamWindow::StreamWindow(QMainWindow *mainWindow) : QWidget(nullptr), m_mainWindow(mainWindow)
{
    auto *streaming = new QGroupBox(tr("Streaming"), this);
    streaming->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QVBoxLayout(streaming);
    inner->setContentsMargins(15, 15, 15, 15);
    inner->addWidget(createRateRow());
    inner->addWidget(createDepthRow());

    m_proximityPlot = createChart(tr("Proximity Data"), tr("Proximity Data (Raw)"), 32768, 1, QString());
    m_inductancePlot = createChart(tr("Inductance"), tr("Inductance (uH)"), 50, 3, QStringLiteral("uH"));
    m_frequencyPlot = createChart(tr("Frequency Count"), tr("Frequency Count (RAW)"), 16777216, 1, QString());
    m_inductancePlot->setYAxisRange(1, 50);
    // The counts fill a narrow band of the 24-bit scale, so that chart starts fitted to its data.
    m_frequencyPlot->toggleAutoScaleY();
    m_proximityPlot->addHLineMarker(QStringLiteral("Comparator Threshold High"), 0);
    m_proximityPlot->addHLineMarker(QStringLiteral("Comparator Threshold Low"), 0);
    connect(m_proximityPlot, &RealTimePlot::plotUpdated, this, &StreamWindow::sampled);

    auto *chartArea = bareFrame(streaming);
    m_chartGrid = new QGridLayout(chartArea);
    m_chartGrid->setContentsMargins(0, 0, 0, 0);
    createColumn(&m_columns[0], {m_proximityPlot});
    createColumn(&m_columns[1], {m_inductancePlot, m_frequencyPlot});
    m_chartGrid->addWidget(m_columns[0].frame, 0, 0);
    m_chartGrid->addWidget(m_columns[1].frame, 0, 1);
    inner->addWidget(chartArea);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(streaming);
    outer->addWidget(createLoggingGroup());
    setPlotVisible(0, true);
    setPlotVisible(1, true);
    m_depthSlider->setValue(5000 * m_blockSize);
}

StreamWindow::~StreamWindow()
{
    delete m_testWindow;
}

// ---------------------------------------------------------------- layout

QWidget *StreamWindow::createRateRow()
{
    auto *frame = bareFrame(this);
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    for (const auto &width : {qMakePair(1, 70), qMakePair(2, 30), qMakePair(5, 100), qMakePair(6, 100),
                              qMakePair(7, 30)})
        grid->setColumnMinimumWidth(width.first, width.second);

    auto *label = new QLabel(tr("uC Sampling Rate: "), frame);
    label->setStatusTip(tr("Microcontroller Sampling Rate"));
    const QString tip = tr("Default Sampling Period: %1ms (%2Hz)")
                            .arg(m_defaultPeriod, 0, 'f', 1)
                            .arg(1 / (m_defaultPeriod * 0.001), 0, 'f', 1);
    m_intervalBox = new QDoubleSpinBox(frame);
    m_intervalBox->setDecimals(2);
    m_intervalBox->setSingleStep(0.01);
    // The periods of the frequency range, quantised to ticks as a frequency entry is, so
    // that whichever box sets the period the other can show it.
    m_intervalBox->setRange(ticksOf(1000 / HighestHz) / 100.0, ticksOf(1000 / LowestHz) / 100.0);
    m_intervalBox->setSuffix(QStringLiteral("ms"));
    m_intervalBox->setValue(m_defaultPeriod);
    m_intervalBox->setStatusTip(tip);
    m_frequencyBox = new QDoubleSpinBox(frame);
    m_frequencyBox->setDecimals(4);
    m_frequencyBox->setSingleStep(1);
    m_frequencyBox->setRange(LowestHz, HighestHz);
    m_frequencyBox->setSuffix(QStringLiteral("Hz"));
    m_frequencyBox->setValue(1 / (m_defaultPeriod * 0.001));
    m_frequencyBox->setStatusTip(tip);
    connect(m_intervalBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &StreamWindow::intervalSpinBoxChange);
    connect(m_frequencyBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &StreamWindow::frequencySpinBoxChange);
    m_startStop = new QPushButton(frame);
    connect(m_startStop, &QPushButton::released, this, &StreamWindow::toggleStreaming);

    grid->addWidget(label, 0, 0);
    grid->addWidget(m_intervalBox, 0, 1);
    grid->addWidget(m_frequencyBox, 0, 2);
    grid->addWidget(m_startStop, 0, 8);
    return frame;
}

QWidget *StreamWindow::createDepthRow()
{
    auto *frame = bareFrame(this);
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(tr("Samples: "), frame);
    label->setStatusTip(tr("Number of Samples to Plot"));
    m_sampleCount = new QLabel(QStringLiteral("0"), frame);
    m_depthSlider = new QwtSlider(Qt::Horizontal, frame);
    m_depthSlider->setScalePosition(QwtSlider::NoScale);
    m_depthSlider->setTrough(true);
    m_depthSlider->setGroove(false);
    m_depthSlider->setSpacing(0);
    m_depthSlider->setHandleSize(QSize(10, 10));
    m_depthSlider->setScale(550 * m_blockSize, 20000 * m_blockSize);
    m_depthSlider->setTotalSteps(19450);
    m_depthSlider->setSingleSteps(1);
    m_depthSlider->setPageSteps(50);
    m_depthSlider->setWrapping(false);
    m_depthSlider->setStatusTip(tr("Default Samples: %1").arg(5000 * m_blockSize));
    connect(m_depthSlider, &QwtSlider::valueChanged, this, &StreamWindow::setSampleText);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_sampleCount, 0, 1);
    grid->addWidget(m_depthSlider, 0, 2, 1, 7);
    return frame;
}

RealTimePlot *StreamWindow::createChart(const QString &title, const QString &yTitle, double yMax,
                                        int precision, const QString &unit)
{
    auto *chart = new RealTimePlot(this);
    chart->setTitleLabel(title);
    chart->setAxisLabels(tr("Samples"), yTitle);
    chart->setYAxisRange(0, yMax);
    chart->setPrecision(precision);
    chart->setUnit(unit);
    chart->setSymbolSize(3, 3);
    connect(chart, &RealTimePlot::clearDataTriggered, this, &StreamWindow::clearAllPlotData);
    connect(chart, &RealTimePlot::toggleTypeTriggered, this, &StreamWindow::toggleStackedPlot);
    connect(m_depthSlider, &QwtSlider::valueChanged, chart, &RealTimePlot::setDepth);
    return chart;
}

void StreamWindow::createColumn(Column *column, const QList<RealTimePlot *> &charts)
{
    column->frame = bareFrame(this);
    auto *layout = new QVBoxLayout(column->frame);
    layout->setContentsMargins(0, 0, 0, 0);

    column->statistics = new QStackedWidget(column->frame);
    column->statistics->setContentsMargins(0, 0, 0, 0);
    column->statistics->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    column->statistics->setStatusTip(tr("Right-click to toggle between sample point, average, min, and max"));
    column->statistics->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(column->statistics, &QWidget::customContextMenuRequested, this, &StreamWindow::toggleStackedDisplay);
    const QString names[StatisticCount] = {tr("Average: "), tr("Point: "), tr("Min: "), tr("Max: ")};
    const char *const colours[StatisticCount] = {"red", "", "darkred", "darkred"};
    for (int s = 0; s < StatisticCount; ++s) {
        auto *page = bareFrame(column->statistics);
        page->setMinimumWidth(ColumnWidth);
        auto *grid = new QGridLayout(page);
        grid->setRowMinimumHeight(0, 40);
        auto *value = new QLabel(QString::number(0.0, 'f', 3), page);
        value->setFont(QFont(font().family(), 12, QFont::Bold));
        if (*colours[s])
            value->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colours[s])));
        grid->addWidget(new QLabel(names[s], page), 0, 0);
        grid->addWidget(value, 0, 1);
        column->values[s] = value;
        column->statistics->addWidget(page);
    }
    column->charts = new QStackedWidget(column->frame);
    column->charts->setContentsMargins(0, 0, 0, 0);
    for (RealTimePlot *chart : charts)
        column->charts->addWidget(chart);
    layout->addWidget(column->statistics);
    layout->addWidget(column->charts);
}

QWidget *StreamWindow::createLoggingGroup()
{
    auto *group = new QGroupBox(tr("Logging"), this);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *grid = new QGridLayout(group);
    grid->setContentsMargins(15, 15, 15, 15);
    auto *saveTo = new QPushButton(tr("Save To..."), group);
    saveTo->setStatusTip(tr("Select new or existing file to append data to..."));
    connect(saveTo, &QPushButton::released, this, &StreamWindow::logSelectFile);
    m_fileLabel = new QLabel(tr("No File"), group);
    m_modeBox = new QComboBox(group);
    m_modeBox->addItems({tr("Continuous"), tr("Single")});
    m_logButton = new QPushButton(tr("Log Data"), group);
    m_logButton->setCheckable(true);
    connect(m_logButton, &QPushButton::toggled, this, &StreamWindow::logButtonPressed);
    for (QWidget *w : {static_cast<QWidget *>(saveTo), static_cast<QWidget *>(m_modeBox),
                       static_cast<QWidget *>(m_logButton)})
        w->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    grid->addWidget(saveTo, 0, 0);
    grid->addWidget(m_fileLabel, 0, 1, 1, 2);
    grid->addWidget(m_modeBox, 0, 3);
    grid->addWidget(m_logButton, 0, 4);
    m_logNotice = new QLabel(group);
    m_logNotice->setWordWrap(true);
    m_logNotice->setStyleSheet(QStringLiteral("color: darkred;"));
    m_logNotice->hide();
    grid->addWidget(m_logNotice, 1, 0, 1, 5);
    return group;
}

// ---------------------------------------------------------------- model and identity

void StreamWindow::setSourceModel(QAbstractItemModel *model)
{
    if (m_model)
        disconnect(m_model, &QStandardItemModel::itemChanged, this, &StreamWindow::sourceModelItemChanged);
    m_model = qobject_cast<QStandardItemModel *>(model);
    for (QStandardItem *&item : m_watched)
        item = nullptr;
    if (!m_model)
        return;
    for (int i = 0; i < 6; ++i) {
        const int row = RegisterModel::rowOfKey(m_model, QLatin1String(WatchedKeys[i]));
        if (row >= 0)
            m_watched[i] = m_model->item(row, RegisterModel::ValueColumn);
    }
    connect(m_model, &QStandardItemModel::itemChanged, this, &StreamWindow::sourceModelItemChanged,
            Qt::UniqueConnection);
}

void StreamWindow::setDeviceInfo(DeviceInfo *info)
{
    m_info = info;
}

int StreamWindow::watchedValue(int index) const
{
    return m_watched[index] ? RegisterModel::cellValue(m_watched[index]->data(RegisterModel::DataRole).toString())
                            : 0;
}

void StreamWindow::sourceModelItemChanged(QStandardItem *itemptr)
{
    if (!itemptr)
        return;
    if (itemptr == m_watched[VxConfig]) {
        m_responseCycles = responseCyclesOf(watchedValue(VxConfig) & 7);
        emit responseCycles(m_responseCycles);
    } else if (itemptr == m_watched[HighMsb] || itemptr == m_watched[HighLsb]) {
        updateThreshold(HighMsb, HighLsb, QStringLiteral("Comparator Threshold High"), true);
    } else if (itemptr == m_watched[LowMsb] || itemptr == m_watched[LowLsb]) {
        updateThreshold(LowMsb, LowLsb, QStringLiteral("Comparator Threshold Low"), false);
    } else if (itemptr == m_watched[IntPinConfig]) {
        applyInterruptPinRule();
    }
}

void StreamWindow::updateThreshold(int msb, int lsb, const QString &marker, bool high)
{
    const double value = 256.0 * watchedValue(msb) + watchedValue(lsb);
    (high ? m_thresholdHigh : m_thresholdLow) = value;
    if (high)
        emit comparatorThresholdHigh(value);
    else
        emit comparatorThresholdLow(value);
    m_proximityPlot->updateHLineMarker(marker, value);
}

void StreamWindow::applyInterruptPinRule()
{
    if (watchedValue(IntPinConfig) & 0x04) {
        m_pinBlocksStreaming = false;
        m_startStop->setEnabled(true);
        return;
    }
    if (m_pinBlocksStreaming)
        return;
    m_pinBlocksStreaming = true;
    if (m_streaming)
        emit stopStreaming();
    m_startStop->setEnabled(false);
    // The pin's value arrives with a register reply: the box opens once the link's handler has returned.
    QTimer::singleShot(0, this, [this] {
        UserPrompt::warning(m_mainWindow, tr("Streaming Disabled"),
                            tr("Streaming requires the interrupt pin function to be Data Ready (DRDY)."));
    });
}

// Without a Data Ready pin streaming may only be stopped.
bool StreamWindow::startStopUsable() const
{
    return m_streaming || !m_pinBlocksStreaming;
}

int StreamWindow::responseCyclesOf(int code)
{
    return code <= 0 ? 0 : 96 << (code - 1);
}

double StreamWindow::inductance(double count, int responseCycles, double capacitance)
{
    const double f = (SensorClock / count) * (responseCycles / 3);
    const double root = 1.0 / (2 * Pi * f);
    return root * root / capacitance * 1000000;
}

// ---------------------------------------------------------------- batches and statistics

bool StreamWindow::secondColumnShown() const
{
    return !m_columns[1].frame->isHidden();
}

void StreamWindow::setAllData(const QVector<double> &vectora, const QVector<double> &vectorb)
{
    const bool wide = !m_info || m_info->deviceType() == 1;
    QVector<double> proximity(vectora.size());
    for (int i = 0; i < vectora.size(); ++i)
        proximity[i] = wide ? vectora.at(i) : static_cast<double>((static_cast<int>(vectora.at(i)) >> 8) & 0xFF);
    QVector<double> henries;
    if (secondColumnShown()) {
        henries.resize(vectorb.size());
        for (int i = 0; i < vectorb.size(); ++i)
            henries[i] = inductance(vectorb.at(i), m_responseCycles, m_capacitance);
    }
    m_proximityPlot->setPlotData(proximity.size(), proximity);
    if (secondColumnShown()) {
        m_frequencyPlot->setPlotData(vectorb.size(), vectorb);
        m_inductancePlot->setPlotData(henries.size(), henries);
    }
    logBatch(proximity, henries, vectorb);
}

RealTimePlot *StreamWindow::shownChart(const Column &column) const
{
    return qobject_cast<RealTimePlot *>(column.charts->currentWidget());
}

void StreamWindow::showStatistics(const Column &column, RealTimePlot *chart)
{
    const CircularBuffer *buffer = chart->buffer();
    column.values[Min]->setText(chart->formatYAxisData(buffer->runningMin()));
    column.values[Max]->setText(chart->formatYAxisData(buffer->runningMax()));
    column.values[Point]->setText(chart->formatYAxisData(buffer->point()));
    column.values[Average]->setText(chart->formatYAxisData(buffer->average()));
}

void StreamWindow::sampled()
{
    RealTimePlot *proximity = shownChart(m_columns[0]);
    showStatistics(m_columns[0], proximity);
    emit avgRpData(m_columns[0].values[Average]->text());
    emit avgRpData(proximity->buffer()->average());
    emit minRpData(proximity->buffer()->runningMin());
    emit maxRpData(proximity->buffer()->runningMax());

    RealTimePlot *second = shownChart(m_columns[1]);
    showStatistics(m_columns[1], second);
    emit avgLData(m_columns[1].values[Average]->text());
    emit avgLData(second->buffer()->average());
    emit minLData(second->buffer()->runningMin());
    emit maxLData(second->buffer()->runningMax());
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
    return m_proximityPlot->buffer()->runningMin();
}

double StreamWindow::getMinLData() const
{
    return m_inductancePlot->buffer()->runningMin();
}

double StreamWindow::getMaxRpData() const
{
    return m_proximityPlot->buffer()->runningMax();
}

double StreamWindow::getMaxLData() const
{
    return m_inductancePlot->buffer()->runningMax();
}

void StreamWindow::toggleStackedPlot()
{
    QStackedWidget *charts = m_columns[1].charts;
    charts->setCurrentIndex((charts->currentIndex() + 1) % charts->count());
    sampled();
}

void StreamWindow::toggleStackedDisplay()
{
    for (Column &column : m_columns) {
        if (column.statistics->count() > 0)
            column.statistics->setCurrentIndex((column.statistics->currentIndex() + 1) % column.statistics->count());
    }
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

bool StreamWindow::isPlotVisible(int index) const
{
    return index >= 0 && index < 2 && !m_columns[index].frame->isHidden();
}

void StreamWindow::setPlotVisible(int index, bool enabled)
{
    if (index >= 0 && index < 2)
        m_columns[index].frame->setVisible(enabled);
    for (int column = 0; column < 2; ++column) {
        m_chartGrid->setColumnStretch(column, enabled ? ColumnWidth : 0);
        m_chartGrid->setColumnMinimumWidth(column, enabled ? ColumnWidth : 0);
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
    m_depthSlider->setValue(static_cast<double>(blockSize) * m_blockSize);
}

void StreamWindow::setSampleText(double num)
{
    m_sampleCount->setText(QString::number(num, 'g', 6));
}

// ---------------------------------------------------------------- rate

void StreamWindow::setTimerInterval(int) {}

void StreamWindow::setCapacitance(double cap)
{
    m_capacitance = cap;
}

void StreamWindow::intervalSpinBoxChange(double ms)
{
    emit timerInterval(ticksOf(ms));
    adjustSlider(ms);
    const QSignalBlocker block(m_frequencyBox);
    m_frequencyBox->setValue(1 / (ms * 0.001));
    continuousLimitPasses();
}

void StreamWindow::frequencySpinBoxChange(double hz)
{
    const double ms = 1 / (hz * 0.001);
    const int ticks = ticksOf(ms);
    emit timerInterval(ticks);
    adjustSlider(ms);
    {
        const QSignalBlocker blockInterval(m_intervalBox);
        const QSignalBlocker blockFrequency(m_frequencyBox);
        m_intervalBox->setValue(ticks / 100.0);
        m_frequencyBox->setValue(1 / ((ticks / 100.0) * 0.001));
    }
    continuousLimitPasses();
}

void StreamWindow::adjustSlider(double ms)
{
    const bool slow = ms >= 1;
    m_depthSlider->setScale(550 * m_blockSize, (slow ? 60000 : 10000) * m_blockSize);
    m_depthSlider->setTotalSteps(slow ? 59450 : 9450);
    m_depthSlider->setSingleSteps(1);
    m_depthSlider->setPageSteps(50);
}

// ---------------------------------------------------------------- start and stop

void StreamWindow::toggleStreaming()
{
    if (!startStopUsable())
        return;
    m_startStop->setEnabled(false);
    if (m_streaming) {
        emit stopStreaming();
    } else {
        m_intervalBox->setEnabled(false);
        m_frequencyBox->setEnabled(false);
        intervalSpinBoxChange(m_intervalBox->value());
        qDebug() << "emit Start Streaming";
        emit startStreaming();
    }
    QTimer::singleShot(HandshakeTimeoutMs, this, &StreamWindow::toggleTimeout);
}

void StreamWindow::setStreamingStarted()
{
    qDebug() << "streaming started streamwindow";
    m_streaming = true;
    m_logger.restartClock(m_intervalBox->value());
    m_startStop->setText(tr("Stop"));
    m_startStop->setStatusTip(tr("Stop Streaming"));
    m_startStop->setEnabled(true);
    if (m_testWindow && m_testWindow->isVisible())
        m_testWindow->connected();
    // A start that crossed the pin's change.
    if (m_pinBlocksStreaming)
        emit stopStreaming();
    if (m_interruptedAt.isValid())
        resumeLogging();
}

void StreamWindow::setStreamingStopped()
{
    qDebug() << "streaming stopped streamwindow";
    m_streaming = false;
    m_intervalBox->setEnabled(true);
    m_frequencyBox->setEnabled(true);
    m_startStop->setText(tr("Start"));
    m_startStop->setStatusTip(tr("Start Streaming"));
    m_startStop->setEnabled(startStopUsable());
    if (!m_interruptedAt.isValid())
        m_logButton->setChecked(false);
    if (m_testWindow && m_testWindow->isVisible())
        m_testWindow->disconnected();
}

void StreamWindow::toggleTimeout()
{
    const QString text = m_startStop->text();
    if (startStopUsable() && ((text == tr("Start") && !m_streaming) || (text == tr("Stop") && m_streaming)))
        m_startStop->setEnabled(true);
}

// ---------------------------------------------------------------- login and test window

void StreamWindow::setLoginRunner(LoginRunner runner)
{
    loginRunner() = std::move(runner);
}

void StreamWindow::runLogin()
{
    LoginDialog dialog(this);
    dialog.setUsername(Accounts::userName(Accounts::Demo));
    connect(&dialog, &LoginDialog::acceptLogin, this, &StreamWindow::acceptUserLogin);
    if (loginRunner())
        loginRunner()(dialog);
    else
        dialog.exec();
}

void StreamWindow::acceptUserLogin(QString &user, QString &password)
{
    switch (Accounts::login(user, password)) {
    case Accounts::Production:
        openTestWindow(true);
        break;
    case Accounts::Engineering:
        openTestWindow(false);
        break;
    case Accounts::Demo:
        emit addDemoWindowAction();
        break;
    case Accounts::Pulse:
        startDotsTimer();
        break;
    case Accounts::None:
        break;
    }
}

void StreamWindow::openTestWindow(bool manufacturer)
{
    // The login only opens while there is no test window; a direct call must not make a second.
    if (!m_testWindow) {
        m_testWindow = new TestWindow(m_mainWindow);
        m_testWindow->setDeviceInfo(m_info);
        // Only a shown test window talks to this one, however it was closed or hidden.
        new ShownConnections(m_testWindow, [this] { return testWindowConnections(); });
    }
    if (manufacturer)
        m_testWindow->manufacturerMode();
    showTestWindow(true);
    if (manufacturer && m_mainWindow)
        m_mainWindow->hide();
}

QVector<QMetaObject::Connection> StreamWindow::testWindowConnections()
{
    using S = StreamWindow;
    using T = TestWindow;
    using Text = QOverload<const QString &>;
    using Number = QOverload<double>;
    T *t = m_testWindow;
    return {
        connect(this, Text::of(&S::avgRpData), t, Text::of(&T::setAvgRpData)),
        connect(this, Text::of(&S::avgLData), t, Text::of(&T::setAvgLData)),
        connect(this, Number::of(&S::avgLData), t, Number::of(&T::setAvgLData)),
        connect(this, Number::of(&S::avgRpData), t, Number::of(&T::setAvgRpData)),
        connect(this, &S::minLData, t, &T::setMinLData),
        connect(this, &S::minRpData, t, &T::setMinRpData),
        connect(this, &S::maxLData, t, &T::setMaxLData),
        connect(this, &S::maxRpData, t, &T::setMaxRpData),
        connect(this, &S::demoWindowVisible, t, &T::updateDemoWindowIcon),
        connect(t, &T::stopStreaming, this, &S::stopStreaming),
        connect(t, &T::startBootstraploader, this, &S::startBootstraploader),
        connect(t, &T::startChecking, this, &S::startChecking),
        connect(t, &T::stopChecking, this, &S::stopChecking),
        connect(t, &T::writeSerialNumber, this, &S::writeSerialNumber),
        connect(t, &T::writeNewSerialNumber, this, &S::writeNewSerialNumber),
        connect(t, &T::readSerialNumber, this, &S::readSerialNumber),
        connect(t, &T::calibrateDevice, this, &S::calibrateDevice),
        connect(t, &T::saveCurrentToDefaults, this, &S::saveCurrentToDefaults),
        connect(t, &T::logFile, this, &S::testLogFile),
        connect(t, &T::showDemoWindow, this, &S::showDemoWindow),
    };
}

void StreamWindow::showTestWindow(bool visible)
{
    if (!m_testWindow) {
        runLogin();
    } else if (visible && m_testWindow->isHidden()) {
        m_testWindow->show();
    } else if (!visible && !m_testWindow->isHidden()) {
        m_testWindow->hide();
    }
}

// ---------------------------------------------------------------- demo window

QVector<QMetaObject::Connection> StreamWindow::demoWindowConnections()
{
    using S = StreamWindow;
    using D = DemoWindow;
    using Number = QOverload<double>;
    D *d = m_demoWindow;
    return {
        connect(this, Number::of(&S::avgLData), d, &D::setAvgLData),
        connect(this, Number::of(&S::avgRpData), d, &D::setAvgRpData),
        connect(this, &S::startStreaming, d, &D::setStreamingStarted),
        connect(this, &S::stopStreaming, d, &D::setStreamingStopped),
    };
}

void StreamWindow::showDemoWindow(bool visible)
{
    if (!m_demoWindow) {
        m_demoWindow = new DemoWindow(m_mainWindow);
        new ShownConnections(m_demoWindow, [this] { return demoWindowConnections(); });
        connect(m_demoWindow, &DemoWindow::visible, this, &StreamWindow::demoWindowVisible);
        visible = true;
    }
    if (visible && m_demoWindow->isHidden()) {
        if (m_streaming)
            m_demoWindow->setStreamingStarted();
        else
            m_demoWindow->setStreamingStopped();
        m_demoWindow->show();
        emit demoWindowVisible(true);
    } else if (!visible && !m_demoWindow->isHidden()) {
        m_demoWindow->hide();
        emit demoWindowVisible(false);
    }
}

// ---------------------------------------------------------------- logging

void StreamWindow::statusMessage(const QString &text)
{
    if (m_mainWindow)
        m_mainWindow->statusBar()->showMessage(text, StatusMs);
}

void StreamWindow::logSelectFile()
{
    m_logFileName = UserPrompt::saveFileName(this, QString(), QString(), QString(), QString());
    m_fileLabel->setText(m_logFileName.isEmpty() ? tr("No File") : m_logFileName);
}

bool StreamWindow::continuousLimitPasses()
{
    if (!m_logButton->isChecked() || m_intervalBox->value() >= 0.1)
        return true;
    UserPrompt::warning(m_mainWindow, tr("Continuous Logging Limit"),
                        tr("Continuous Logging < 0.1ms is not supported at the moment"));
    m_logButton->setChecked(false);
    return false;
}

void StreamWindow::logButtonPressed()
{
    if (!m_logButton->isChecked()) {
        if (m_modeBox->currentIndex() == 0 && m_logger.isOpen()) {
            statusMessage(tr("Continuous logging stopped"));
            m_logger.close();
        }
        m_continuous = false;
        // Stopped while the board was away: the notice no longer promises a resume.
        if (m_interruptedAt.isValid())
            showLogNotice(tr("Logging to %1 interrupted at %2: the board was disconnected.")
                              .arg(m_logFileName, noticeTime(m_interruptedAt)));
        m_interruptedAt = QDateTime();
        m_modeBox->setEnabled(true);
        return;
    }
    m_interruptions = 0;
    showLogNotice(QString());
    if (m_logFileName.isEmpty())
        logSelectFile();
    if (m_logFileName.isEmpty()) {
        statusMessage(tr("No file selected, logging not started"));
        m_logButton->setChecked(false);
        return;
    }
    m_modeBox->setEnabled(false);
    if (m_modeBox->currentIndex() == 1)
        logSingleRow();
    else
        startContinuousLog();
}

void StreamWindow::logSingleRow()
{
    const auto newest = [](const RealTimePlot *chart, int decimals) {
        // A chart without samples leaves its field empty.
        return chart->buffer()->isEmpty() ? QString() : QString::number(chart->buffer()->point(), 'f', decimals);
    };
    const QString proximity = newest(m_proximityPlot, 0);
    QStringList fields{DataLogger::nowStamp(), proximity, m_proximityPlot->unit()};
    if (secondColumnShown())
        fields << newest(m_inductancePlot, 3) << m_inductancePlot->unit() << proximity << newest(m_frequencyPlot, 0);
    else
        fields << proximity;
    QString error;
    if (DataLogger::appendRow(m_logFileName, fields, &error))
        statusMessage(tr("Data points logged"));
    else
        reportLogFailure(tr("Cannot write log file %1: %2").arg(m_logFileName, error));
    m_logButton->setChecked(false);
}

void StreamWindow::startContinuousLog()
{
    if (continuousLimitPasses() && openContinuousLog())
        statusMessage(tr("Continuous logging started"));
}

bool StreamWindow::openContinuousLog()
{
    if (!m_logger.open(m_logFileName)) {
        reportLogFailure(tr("Cannot open log file %1: %2").arg(m_logFileName, m_logger.errorString()));
        m_logger.close();
        m_logButton->setChecked(false);
        return false;
    }
    m_logger.restartClock(m_intervalBox->value());
    m_continuous = true;
    return true;
}

// A failure must outlast a status message. Rows are written as batches arrive from the link,
// so the box opens once the link's handler has returned.
void StreamWindow::reportLogFailure(const QString &text)
{
    QTimer::singleShot(0, this, [this, text] { UserPrompt::warning(m_mainWindow, tr("File Error"), text); });
}

void StreamWindow::showLogNotice(const QString &text)
{
    m_logNotice->setText(text);
    m_logNotice->setVisible(!text.isEmpty());
}

QString StreamWindow::logNotice() const
{
    return m_logNotice->text();
}

void StreamWindow::suspendLogging()
{
    if (!m_continuous)
        return;
    m_logger.close();
    m_continuous = false;
    m_interruptedAt = QDateTime::currentDateTime();
    m_interruptedSerial = m_info ? m_info->serial() : QString();
    ++m_interruptions;
    showLogNotice(tr("Logging to %1 interrupted at %2: the board was disconnected. Logging resumes when it is back.")
                      .arg(m_logFileName, noticeTime(m_interruptedAt)));
}

// Streaming started again after a disconnect; the clock has restarted, so the gap shows in the file.
void StreamWindow::resumeLogging()
{
    const QDateTime interrupted = m_interruptedAt;
    m_interruptedAt = QDateTime();
    if (!m_info || m_info->serial() != m_interruptedSerial) {
        m_logButton->setChecked(false);
        showLogNotice(tr("Logging to %1 interrupted at %2 and not resumed: a different board was connected.")
                          .arg(m_logFileName, noticeTime(interrupted)));
        return;
    }
    if (!openContinuousLog())
        return;
    showLogNotice(tr("Logging to %1 was interrupted %n time(s) while the board was disconnected, last from %2 to %3.",
                     nullptr, m_interruptions)
                      .arg(m_logFileName, noticeTime(interrupted), noticeTime(QDateTime::currentDateTime())));
}

void StreamWindow::skipLostSamples(int count)
{
    m_logger.advance(count);
}

void StreamWindow::logBatch(const QVector<double> &proximity, const QVector<double> &inductance,
                            const QVector<double> &counts)
{
    if (!m_continuous) {
        m_logger.advance(proximity.size());
        return;
    }
    const bool wide = secondColumnShown() && inductance.size() == proximity.size() && counts.size() == proximity.size();
    const QString proximityUnit = m_proximityPlot->unit();
    const QString inductanceUnit = m_inductancePlot->unit();
    for (int j = 0; j < proximity.size(); ++j) {
        const QString p = QString::number(proximity.at(j), 'f', 0);
        QStringList fields{m_logger.stamp(), p, proximityUnit};
        if (wide)
            fields << QString::number(inductance.at(j), 'f', 3) << inductanceUnit << p
                   << QString::number(counts.at(j), 'f', 0);
        else
            fields << p;
        m_logger.writeRow(fields);
        m_logger.advance(1);
    }
    m_logger.flush();
    if (!m_logger.isHealthy()) {
        const QString error = m_logger.errorString();
        m_logger.close();
        m_logButton->setChecked(false);
        reportLogFailure(tr("Cannot write log file %1: %2").arg(m_logFileName, error));
    }
}
