// The streaming view on its own: conversions, rate coupling, watched registers, statistics, logging.
#include "chart/chartmenu.h"
#include "chart/circularbuffer.h"
#include "chart/charttools.h"
#include "chart/histogramview.h"
#include "chart/realtimeplot.h"
#include "core/appresources.h"
#include "core/helpers.h"
#include "core/deviceinfo.h"
#include "promptrecorder.h"
#include "eventcounter.h"
#include "filesizelimit.h"
#include "model/jsonio.h"
#include "model/registermodel.h"
#include "chart/spectrumview.h"
#include "stream/livespectrum.h"
#include "stream/streamwindow.h"
#include "settingsfolder.h"

#include <QAction>
#include <QComboBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <qwt_slider.h>

class TestStreamWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void histogramFollowsTheLiveChart();

    void proximityConversionByDeviceType_data();
    void proximityConversionByDeviceType();
    void inductanceFromTheResponseTime();
    void rateCoupling();
    void rateBoxesSpanTheSamePeriods();
    void timeInSecondsFollowsTheBoardsPeriod();
    void sliderScaleFollowsThePeriod();
    void sliderLandsOnRoundDepths();
    void depthBeyondTheScaleIsKept();
    void frequencyChartStartsFittedToItsCounts();
    void thresholdsMoveTheMarkers();
    void interruptPinMustBeDataReady();
    void interruptPinKeepsStartOffThroughTheStopReply();
    void statisticsToggleTogether();
    void statisticsRefreshWithoutARelayoutOrRepaintBehind();
    void toggleDataTypeFlipsTheSecondColumn();
    void chartMenusOfferTheLiveEntries();
    void noiseStatisticsBesideTheOthers();
    void statisticsAreOfTheChartsSamples();
    void freezeLosesNoSample();
    void spectrumFollowsTheStreamAtTheBoardsRate();
    void startStopHandshake();
    void continuousStampsAndLayouts_data();
    void continuousStampsAndLayouts();
    void singleRowAppendsToAnExistingFile();
    void singleRowNeedsASample();
    void noFileSelectedStartsNothing();
    void continuousLimitBelowOneTenthMillisecond();
    void unwritableLogIsReportedNotClaimed();
    void lostSamplesAdvanceTheLogClock();
    void disconnectPausesLoggingUntilTheBoardIsBack_data();
    void disconnectPausesLoggingUntilTheBoardIsBack();
    void loggingStoppedWhileTheBoardIsAwayPromisesNoResume();
    void logFileIsAppendedToAndLoggingWaitsForStreaming();

private:
    void setRegister(const QString &key, int value);
    QStringList valuesBeside(const QString &name) const;
    QPushButton *button(const QString &text) const;
    QStringList logLines() const;
    void startContinuousLogging(double periodMs);

    QMainWindow *m_host = nullptr;
    StreamWindow *m_window = nullptr;
    QStandardItemModel m_model;
    DeviceInfo m_info;
    PromptRecorder m_prompts;
    // Shared by the whole run, so log.csv may still hold rows of an earlier test. Tests that count
    // rows in it remove or truncate it first.
    QTemporaryDir m_dir;
};

void TestStreamWindow::initTestCase()
{
    initAppResources();
    SettingsFolder::isolate();
    QVERIFY(JsonIo().load(QStringLiteral("Register Object File"), QStringLiteral(":/res/configs/default_VX200.js"),
                          &m_model));
    // Sorting moves rows, so registers are looked up by key and not by a fixed row number.
    m_model.sort(1);
}

void TestStreamWindow::init()
{
    m_prompts.reset();
    m_host = new QMainWindow;
    m_window = new StreamWindow(m_host);
    m_host->setCentralWidget(m_window);
    m_info.setDeviceType(1);
    m_window->setDeviceInfo(&m_info);
    m_window->setSourceModel(&m_model);
    m_window->setCapacitance(100e-12);
    m_window->setStreamingStopped();
}

void TestStreamWindow::cleanup()
{
    delete m_host;
}

// Over the samples the proximity chart shows, counting bits of the board's kind's data word.
void TestStreamWindow::histogramFollowsTheLiveChart()
{
    m_info.setDeviceType(2);
    m_window->findChild<QPushButton *>(QStringLiteral("histogramButton"))->click();
    auto *view = m_window->findChild<HistogramView *>();
    QVERIFY(view);
    QCOMPARE(view->findChild<QComboBox *>(QStringLiteral("kindBox"))->currentData().toInt(), 2);
    QCOMPARE(view->statistics().count(), 0);
    m_window->setStreamingStarted();
    for (int batch = 0; batch < 5; ++batch)
        m_window->setAllData({0x1000, 0x1100, 0x1000, 0x1200}, {4096, 4096, 4096, 4096});
    QTRY_COMPARE_WITH_TIMEOUT(view->statistics().count(), 20, 10000);
    QCOMPARE(view->histogram().counts.size(), 3);
    QCOMPARE(view->figures().rows().at(4).mid(1), (QStringList{"8", "bits"}));
}

// Changes a register as an edit of the model would, so the window reacts through the model's
// change signals before this returns. The key must name a row of the loaded file. QStandardItem
// emits nothing when the new value equals the old one, so writing a register's present value does
// not reach the window.
void TestStreamWindow::setRegister(const QString &key, int value)
{
    QStandardItem *item = m_model.item(RegisterModel::rowOfKey(&m_model, key), RegisterModel::ValueColumn);
    const QString text = hexText(value, 2);
    item->setData(text, RegisterModel::DataRole);
    item->setData(text, Qt::DisplayRole);
}

// Finds a button by the text it shows at the moment. The start button changes to "Stop" while
// streaming, so tests fetch it as "Start" first and keep the pointer.
QPushButton *TestStreamWindow::button(const QString &text) const
{
    for (QPushButton *b : m_window->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// The texts of the value labels beside each label of that name, first column first.
QStringList TestStreamWindow::valuesBeside(const QString &name) const
{
    QStringList values;
    for (QLabel *label : m_window->findChildren<QLabel *>()) {
        if (label->text() != name)
            continue;
        auto *grid = qobject_cast<QGridLayout *>(label->parentWidget()->layout());
        int row, column, rows, columns;
        // The value sits in the same row, one column to the right, so the name label's own grid
        // position leads to it.
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
        values << qobject_cast<QLabel *>(grid->itemAtPosition(row, column + 1)->widget())->text();
    }
    return values;
}

// Empty pieces are dropped, so the size of the list is the number of rows, without the piece after
// the final newline. A file that cannot be opened gives an empty list, the same as an empty file.
QStringList TestStreamWindow::logLines() const
{
    QFile file(m_dir.filePath(QStringLiteral("log.csv")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestStreamWindow::startContinuousLogging(double periodMs)
{
    m_prompts.fileAnswer = m_dir.filePath(QStringLiteral("log.csv"));
    QFile::remove(m_prompts.fileAnswer);
    m_window->setPlotVisible(1, false);
    m_window->findChildren<QDoubleSpinBox *>().at(0)->setValue(periodMs);
    m_window->setStreamingStarted();
    button(QStringLiteral("Log Data"))->setChecked(true);
    QVERIFY(m_window->isLogging());
}

void TestStreamWindow::proximityConversionByDeviceType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("plotted");
    QTest::newRow("VX200 16 bits") << 1 << 4660.0;
    QTest::newRow("VX240 upper byte") << 2 << 18.0;
}

void TestStreamWindow::proximityConversionByDeviceType()
{
    QFETCH(int, type);
    QFETCH(double, plotted);
    // init() has already handed over the device info with type 1, so the second row also proves
    // that a later change of type is taken up. 0x1234 is 4660 as a whole word and 0x12 = 18 as its
    // upper byte.
    m_info.setDeviceType(type);
    m_window->setAllData({0x1234}, {4096});
    QCOMPARE(m_window->proximityPlot()->buffer()->point(), plotted);
}

void TestStreamWindow::inductanceFromTheResponseTime()
{
    QSignalSpy cycles(m_window, &StreamWindow::responseCycles);
    setRegister(QStringLiteral("VX_CONFIG"), 0x07);
    QCOMPARE(cycles.last().at(0).toInt(), 6144);
    const double c = 3000;
    m_window->setAllData({100}, {c});
    const double root = 1 / (2 * 3.1415 * (6000000 / c) * 2048);
    QCOMPARE(m_window->inductancePlot()->buffer()->point(), root * root / 1e-10 * 1e6);
    QCOMPARE(m_window->frequencyPlot()->buffer()->point(), c);

    // A hidden second column costs nothing.
    m_window->setPlotVisible(1, false);
    m_window->setAllData({100}, {c + 1});
    QCOMPARE(m_window->frequencyPlot()->buffer()->point(), c);
    setRegister(QStringLiteral("VX_CONFIG"), 0x00);
    QCOMPARE(cycles.last().at(0).toInt(), 0);

    // No response cycles, no inductance: no value, which the statistics pass over.
    m_window->setPlotVisible(1, true);
    m_window->setAllData({100}, {c});
    QVERIFY(std::isnan(m_window->inductancePlot()->buffer()->point()));
    QCOMPARE(m_window->getAvgLData(), root * root / 1e-10 * 1e6);
}

void TestStreamWindow::rateCoupling()
{
    // The boxes are told apart by their order among the window's children: interval first,
    // frequency second. The check of the suffix fails if that order changes.
    auto *interval = m_window->findChildren<QDoubleSpinBox *>().at(0);
    auto *frequency = m_window->findChildren<QDoubleSpinBox *>().at(1);
    QCOMPARE(frequency->suffix(), QStringLiteral("Hz"));
    QSignalSpy ticks(m_window, &StreamWindow::timerInterval);
    frequency->setValue(333);
    // 333 Hz is 3.003 ms, which is cut to 300 ticks of 0.01 ms. Both boxes then show what the
    // board really gets: 3 ms and 1000 / 3 = 333.3333 Hz.
    QCOMPARE(ticks.last().at(0).toInt(), 300);
    QCOMPARE(interval->value(), 3.0);
    QCOMPARE(frequency->value(), 333.3333);
    // Passed straight to the slot, because a spin box would first round the value to its own
    // number of decimals.
    m_window->intervalSpinBoxChange(0.057);
    QCOMPARE(ticks.last().at(0).toInt(), 5);
    interval->setValue(0.29);
    QCOMPARE(ticks.last().at(0).toInt(), 29);
}

// The check box beside the depth puts every chart's x axis in seconds of the period the board
// is given (in whole ticks of 10 us), the newest of d samples at d periods; it follows the period.
void TestStreamWindow::timeInSecondsFollowsTheBoardsPeriod()
{
    auto *seconds = m_window->findChild<QCheckBox *>(QStringLiteral("secondsBox"));
    QVERIFY(seconds && !seconds->isChecked() && !m_window->timeInSeconds());
    m_window->setDepth(2000);
    m_window->findChildren<QDoubleSpinBox *>().at(0)->setValue(0.05);
    seconds->click();
    QVERIFY(m_window->timeInSeconds());
    const QList<RealTimePlot *> charts{m_window->proximityPlot(), m_window->inductancePlot(), m_window->frequencyPlot()};
    for (RealTimePlot *chart : charts) {
        QCOMPARE(chart->secondsPerSample(), 0.00005);
        QCOMPARE(chart->axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Seconds"));
        QCOMPARE(chart->tools()->baseX(), QwtInterval(0.00005, 0.1));
    }
    m_window->setAllData(QVector<double>(512, 7), QVector<double>(512, 3000));
    for (RealTimePlot *chart : charts) {
        QCOMPARE(chart->buffer()->sample(0).x(), 2000 * 0.00005);
        QCOMPARE(chart->buffer()->sample(511).x(), (2000 - 511) * 0.00005);
    }
    m_window->frequencySpinBoxChange(400);
    QCOMPARE(m_window->proximityPlot()->secondsPerSample(), 0.0025);
    QCOMPARE(m_window->proximityPlot()->buffer()->sample(0).x(), 2000 * 0.0025);
    m_window->setTimeInSeconds(false);
    QVERIFY(!seconds->isChecked());
    for (RealTimePlot *chart : charts) {
        QCOMPARE(chart->secondsPerSample(), 0.0);
        QCOMPARE(chart->axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Samples"));
        QCOMPARE(chart->buffer()->sample(0).x(), 2000.0);
    }
}

// Whichever box sets the slowest rate, the other holds the same period, and a start
// sends the period the board was given.
void TestStreamWindow::rateBoxesSpanTheSamePeriods()
{
    auto *interval = m_window->findChildren<QDoubleSpinBox *>().at(0);
    auto *frequency = m_window->findChildren<QDoubleSpinBox *>().at(1);
    QSignalSpy ticks(m_window, &StreamWindow::timerInterval);

    frequency->setValue(frequency->minimum());
    const int slowest = ticks.last().at(0).toInt();
    // The lowest frequency, 0.0027 Hz, is a period of 370370.37 ms. At 100 ticks per millisecond
    // that makes 37037037, and dividing by 100 gives the interval box's value back.
    QCOMPARE(slowest, 37037037);
    QCOMPARE(interval->value(), slowest / 100.0);
    // toggleStreaming() sends the period again, so a value rounded on its way through the boxes
    // would show up as a different tick count.
    m_window->toggleStreaming();
    QCOMPARE(ticks.last().at(0).toInt(), slowest);
    m_window->setStreamingStopped();

    interval->setValue(interval->minimum());
    QCOMPARE(frequency->value(), frequency->maximum());
    // The opposite direction: the interval's upper end must give the same ticks as the frequency's
    // lower end, or one box could ask for a period that the other cannot show.
    interval->setValue(interval->maximum());
    QCOMPARE(ticks.last().at(0).toInt(), slowest);
    QCOMPARE(frequency->value(), frequency->minimum());
}

void TestStreamWindow::sliderScaleFollowsThePeriod()
{
    auto *slider = m_window->findChild<QwtSlider *>();
    QCOMPARE(m_window->proximityPlot()->depth(), 5000.0);
    m_window->intervalSpinBoxChange(0.5);
    QCOMPARE(slider->minimum(), 550.0);
    QCOMPARE(slider->maximum(), 10000.0);
    // Steps of 50 samples: (10000 - 550) / 50 = 189. With the longer range below, (60000 - 550) /
    // 50 = 1189.
    QCOMPARE(slider->totalSteps(), 189u);
    m_window->intervalSpinBoxChange(1.0);
    QCOMPARE(slider->maximum(), 60000.0);
    QCOMPARE(slider->totalSteps(), 1189u);
    slider->setValue(60000);
    QCOMPARE(m_window->frequencyPlot()->depth(), 60000.0);
}

// The slow default period allows 60,000 samples; a faster one shows fewer until it is slow again.
void TestStreamWindow::depthBeyondTheScaleIsKept()
{
    m_window->setDepth(30000);
    QCOMPARE(m_window->proximityPlot()->depth(), 30000.0);
    m_window->intervalSpinBoxChange(0.5);
    QCOMPARE(m_window->proximityPlot()->depth(), 10000.0);
    QCOMPARE(m_window->depth(), 30000.0);
    m_window->intervalSpinBoxChange(2.0);
    QCOMPARE(m_window->proximityPlot()->depth(), 30000.0);

    // What the user picks is the depth from then on.
    m_window->intervalSpinBoxChange(0.5);
    m_window->findChild<QwtSlider *>()->setValue(8000);
    m_window->intervalSpinBoxChange(2.0);
    QCOMPARE(m_window->depth(), 8000.0);
    QCOMPARE(m_window->proximityPlot()->depth(), 8000.0);
}

// Dragging the handle or pressing the keys lands on whole fifties; a depth set in code stays as it is.
void TestStreamWindow::sliderLandsOnRoundDepths()
{
    auto *slider = m_window->findChild<QwtSlider *>();
    m_host->resize(1024, 700);
    m_host->show();
    // The drag below works in pixels, so the slider must have its final size first.
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
    QVERIFY2(slider->handleSize().height() >= slider->fontMetrics().height(), "the handle is smaller than a line of text");

    const QPoint middle = slider->rect().center();
    slider->setValue((slider->minimum() + slider->maximum()) / 2);   // puts the handle in the middle
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, middle);
    QStringList offRound;
    // Uneven distances to both sides, so that the pixel positions do not happen to fall on round
    // depths.
    for (int dx : {-311, -97, -13, 7, 59, 203, 389}) {
        // QTest::mouseMove only moves the cursor, which drags nothing here.
        const QPoint to = middle + QPoint(dx, 0);
        QMouseEvent drag(QEvent::MouseMove, to, slider->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &drag);
        if (std::fmod(slider->value(), 50.0) != 0)
            offRound << QString::number(slider->value());
    }
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, middle + QPoint(389, 0));
    QCOMPARE(offRound.join(" "), QString());
    // Without this check a slider that ignored the drag could pass, since the list of uneven
    // values might be empty for that reason. The last move went to the right, so the value must
    // lie beyond the middle.
    QVERIFY(slider->value() > (slider->minimum() + slider->maximum()) / 2);

    slider->setValue(5000);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    // An arrow key moves one step of 50, and a page key moves 1000, from 5050 to 6050.
    QCOMPARE(m_window->proximityPlot()->depth(), 5050.0);
    QTest::keyClick(slider, Qt::Key_PageUp);
    QCOMPARE(m_window->proximityPlot()->depth(), 6050.0);

    m_window->setSampleDepth(1024);
    QCOMPARE(m_window->proximityPlot()->depth(), 1024.0);
}

void TestStreamWindow::frequencyChartStartsFittedToItsCounts()
{
    RealTimePlot *chart = m_window->frequencyPlot();
    QVERIFY(chart->isAutoscale());
    m_window->setAllData({100, 100}, {2000100, 1999900});
    // Fitted at the next redraw.
    QTRY_COMPARE((chart->updateAxes(), chart->axisInterval(QwtPlot::yLeft)), QwtInterval(1999900, 2000100));
}

void TestStreamWindow::thresholdsMoveTheMarkers()
{
    QSignalSpy high(m_window, &StreamWindow::comparatorThresholdHigh);
    QSignalSpy low(m_window, &StreamWindow::comparatorThresholdLow);
    setRegister(QStringLiteral("COMPARATOR_THRESHOLD_HIGH_MSB"), 0x12);
    setRegister(QStringLiteral("COMPARATOR_THRESHOLD_HIGH_LSB"), 0x34);
    setRegister(QStringLiteral("COMPARATOR_THRESHOLD_LOW_LSB"), 0x20);
    // Each threshold is joined from two registers: 0x12 and 0x34 give 0x1234 = 4660. For the low
    // threshold just the lower byte is written, so the upper byte comes from the loaded file and
    // has to be 0 there.
    QCOMPARE(high.last().at(0).toDouble(), double(0x1234));
    QCOMPARE(low.last().at(0).toDouble(), double(0x0020));
}

void TestStreamWindow::interruptPinMustBeDataReady()
{
    QPushButton *startStop = button(QStringLiteral("Start"));
    m_window->setStreamingStarted();
    QSignalSpy stop(m_window, &StreamWindow::stopStreaming);
    setRegister(QStringLiteral("INT_PIN_CONFIG"), 0x02);
    QTRY_COMPARE(m_prompts.boxes.size(), 1);
    QCOMPARE(m_prompts.boxes.at(0).title, QStringLiteral("Streaming Disabled"));
    QCOMPARE(m_prompts.boxes.at(0).text, QStringLiteral("Streaming requires the interrupt pin function to be Data Ready (DRDY)."));
    QCOMPARE(stop.count(), 1);
    QVERIFY(!startStop->isEnabled());
    setRegister(QStringLiteral("INT_PIN_CONFIG"), 0x01);
    QCOMPARE(m_prompts.boxes.size(), 1);
    setRegister(QStringLiteral("INT_PIN_CONFIG"), 0x04);
    QVERIFY(startStop->isEnabled());
}

void TestStreamWindow::interruptPinKeepsStartOffThroughTheStopReply()
{
    QPushButton *startStop = button(QStringLiteral("Start"));
    m_window->setStreamingStarted();
    setRegister(QStringLiteral("INT_PIN_CONFIG"), 0x02);
    m_window->setStreamingStopped();
    QVERIFY(!startStop->isEnabled());
    m_window->toggleTimeout();
    QVERIFY(!startStop->isEnabled());
    // Nor does the start that follows a connection's defaults get through.
    QSignalSpy start(m_window, &StreamWindow::startStreaming);
    m_window->toggleStreaming();
    QCOMPARE(start.count(), 0);
    // A start already on its way when the pin changed is stopped as it arrives.
    QSignalSpy stop(m_window, &StreamWindow::stopStreaming);
    m_window->setStreamingStarted();
    QCOMPARE(stop.count(), 1);
    m_window->setStreamingStopped();
    QVERIFY(!startStop->isEnabled());
    QTRY_COMPARE(m_prompts.boxes.size(), 1);

    setRegister(QStringLiteral("INT_PIN_CONFIG"), 0x04);
    QVERIFY(startStop->isEnabled());
    m_window->toggleStreaming();
    QCOMPARE(start.count(), 1);
}

void TestStreamWindow::statisticsToggleTogether()
{
    const auto stacks = m_window->findChildren<QStackedWidget *>();
    QList<QStackedWidget *> statistics;
    for (QStackedWidget *stack : stacks) {
        // The window has other stacks too. Those holding statistics are recognised by their custom
        // context menu.
        if (stack->contextMenuPolicy() == Qt::CustomContextMenu)
            statistics << stack;
    }
    QCOMPARE(statistics.size(), 2);
    emit statistics.at(1)->customContextMenuRequested(QPoint());
    QCOMPARE(statistics.at(0)->currentIndex(), 1);
    QCOMPARE(statistics.at(1)->currentIndex(), 1);
    // The index is 1 before the loop, and three more toggles of two pages take it through 0 and 1
    // to 0.
    for (int i = 0; i < 3; ++i)
        m_window->toggleStackedDisplay();
    QCOMPARE(statistics.at(0)->currentIndex(), 0);

    // avgRpData exists with a text and with a number, so the overload has to be named. The text
    // ends in a space where a unit would follow: the average of 10 and 20 is "15.0 ".
    QSignalSpy average(m_window, QOverload<const QString &>::of(&StreamWindow::avgRpData));
    m_window->setAllData({10, 20}, {1000, 1000});
    m_window->sampled();
    QCOMPARE(average.last().at(0).toString(), QStringLiteral("15.0 "));
}

void TestStreamWindow::statisticsRefreshWithoutARelayoutOrRepaintBehind()
{
    m_window->setPlotVisible(1, true);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
    EventCounter requests(qApp, QEvent::LayoutRequest);
    // Showing the window takes a few rounds of layout requests.
    for (int before = -1; before != requests.count;) {
        before = requests.count;
        QCoreApplication::processEvents();
    }
    requests.count = 0;
    // The value fills its own background, in the colour beside it, so the frames behind it
    // need no repaint.
    QStackedWidget *statistics = nullptr;
    for (QStackedWidget *stack : m_window->findChildren<QStackedWidget *>()) {
        if (stack->contextMenuPolicy() == Qt::CustomContextMenu)
            statistics = stack;
    }
    QWidget *page = statistics->currentWidget();
    QWidget *value = qobject_cast<QGridLayout *>(page->layout())->itemAtPosition(0, 1)->widget();
    const QImage shown = m_host->grab().toImage();
    // Compares the value label's corner pixel with one of the bare page beside it. If the colours
    // differed, the label's filled background would show as a box.
    QCOMPARE(shown.pixelColor(value->mapTo(m_host, QPoint(0, 0))), shown.pixelColor(page->mapTo(m_host, QPoint(1, 1))));
    // Counts paint events of the page itself, not of its labels. A label that does not fill its
    // background would make the page repaint behind each new text.
    EventCounter pagePaints(page, QEvent::Paint);
    // Texts of every width; the charts' own scales stay put.
    for (int step = 1; step <= 6; ++step) {
        // With the second sample at 1, the averages run from 5.5 up to 500000.5, so the text grows
        // with each step.
        m_window->setAllData({std::pow(10.0, step), 1}, {1000, 1000});
        m_window->sampled();
        QCoreApplication::processEvents();
    }
    QCOMPARE(requests.count, 0);
    QCOMPARE(pagePaints.count, 0);
}

void TestStreamWindow::toggleDataTypeFlipsTheSecondColumn()
{
    QSignalSpy avgL(m_window, QOverload<const QString &>::of(&StreamWindow::avgLData));
    setRegister(QStringLiteral("VX_CONFIG"), 0x01);
    m_window->setAllData({1}, {1000});
    emit m_window->proximityPlot()->toggleTypeTriggered();
    QVERIFY(avgL.count() >= 1);
    QVERIFY(!avgL.last().at(0).toString().endsWith(QStringLiteral("uH")));
    emit m_window->frequencyPlot()->toggleTypeTriggered();
    QVERIFY(avgL.last().at(0).toString().endsWith(QStringLiteral("uH")));
}

// Each live chart can toggle its column to the other chart and clear the stream's samples.
void TestStreamWindow::chartMenusOfferTheLiveEntries()
{
    QStringList offered{"&Toggle Data Type", "&Zoom to...",       "&Autoscale",
                        "C&ursors",          "&Save Plot Data...", "&Export Image...",
                        "Copy &Image",       "&Reset",             "&Clear Data",
                        "&Help"};
    for (RealTimePlot *chart : {m_window->inductancePlot(), m_window->frequencyPlot(), m_window->proximityPlot()}) {
        // Only the proximity chart has marker lines, the comparator's thresholds.
        if (chart == m_window->proximityPlot())
            offered.insert(3, "Toggle &Markers");
        QStringList texts;
        for (const QAction *entry : chart->menu()->entries())
            texts << entry->text();
        QCOMPARE(texts, offered);
    }
}

// No sample, no number; once the chart has filled, minimum and maximum are of the samples it
// holds, as the peak-to-peak is.
void TestStreamWindow::statisticsAreOfTheChartsSamples()
{
    const QString none = QString(QChar(0x2014));
    QSignalSpy minRp(m_window, &StreamWindow::minRpData);
    QSignalSpy avgL(m_window, QOverload<double>::of(&StreamWindow::avgLData));
    QSignalSpy avgLText(m_window, QOverload<const QString &>::of(&StreamWindow::avgLData));
    m_window->sampled();
    for (const char *name : {"Average: ", "Point: ", "Min: ", "Max: ", "Std Dev: ", "Pk-Pk: "})
        QCOMPARE(valuesBeside(QString::fromLatin1(name)), QStringList({none, none}));
    QVERIFY(std::isnan(minRp.last().at(0).toDouble()));

    // The clock output off: the inductance chart gets no samples.
    m_window->setPlotVisible(1, false);
    m_window->setDepth(550);
    m_window->setAllData(QVector<double>(549, 500), QVector<double>(549, 3000));
    m_window->setAllData({100}, {3000});
    m_window->sampled();
    QCOMPARE(valuesBeside(QStringLiteral("Min: ")).first(), QStringLiteral("100.0 "));
    QCOMPARE(valuesBeside(QStringLiteral("Max: ")).first(), QStringLiteral("500.0 "));
    QCOMPARE(valuesBeside(QStringLiteral("Pk-Pk: ")).first(), QStringLiteral("400.0 "));
    QCOMPARE(minRp.last().at(0).toDouble(), 100.0);
    QCOMPARE(m_window->getMaxRpData(), 500.0);
    QVERIFY(std::isnan(avgL.last().at(0).toDouble()));
    QCOMPARE(avgLText.last().at(0).toString(), none);
    QVERIFY(std::isnan(m_window->getAvgLData()));
}

void TestStreamWindow::noiseStatisticsBesideTheOthers()
{
    m_window->setPlotVisible(1, true);
    m_window->toggleStackedPlot(); // the frequency count
    m_window->setAllData({1, 2, 3, 4, 5, 6, 7}, {1000, 1002, 1004, 1000, 1002, 1004, 1000});
    m_window->sampled();
    // 1 .. 7: squares 28 over 6; the counts: mean 1001.71, squares 19.43 over 6.
    QCOMPARE(valuesBeside(QStringLiteral("Std Dev: ")), QStringList({"2.2 ", "1.8 "}));
    QCOMPARE(valuesBeside(QStringLiteral("Pk-Pk: ")), QStringList({"6.0 ", "4.0 "}));
    QCOMPARE(valuesBeside(QStringLiteral("Average: ")), QStringList({"4.0 ", "1001.7 "}));
}

void TestStreamWindow::spectrumFollowsTheStreamAtTheBoardsRate()
{
    m_window->findChildren<QDoubleSpinBox *>().at(0)->setValue(0.5);
    QPushButton *open = nullptr;
    for (QPushButton *button : m_window->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("Spectrum..."))
            open = button;
    QVERIFY(open);
    open->click();
    SpectrumView *view = m_window->spectrum()->view();
    QVERIFY(view && view->isVisible());
    view->setSegmentLength(1024);
    // 250 Hz at 2 kHz: bin 128 of a 1024-point segment.
    QVector<double> raw(512);
    for (int batch = 0; batch < 32; ++batch) {
        for (int i = 0; i < raw.size(); ++i)
            raw[i] = std::round(30000 + 1000 * std::sin(2 * M_PI * 250 * (batch * 512 + i) / 2000.0));
        m_window->setAllData(raw, QVector<double>(raw.size(), 3000));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!view->figures().isEmpty() && !view->figures()[0].peaks.isEmpty(), 10000);
    QCOMPARE(view->rateHz(), 2000.0);
    QCOMPARE(view->figures()[0].peaks[0].hz, 250.0);
    QCOMPARE(view->figures()[0].trace.spectrum.segments(), 31);
}

void TestStreamWindow::freezeLosesNoSample()
{
    startContinuousLogging(1);
    auto *freeze = m_window->findChild<QPushButton *>(QStringLiteral("freezeButton"));
    QCOMPARE(freeze->text(), QStringLiteral("Freeze"));
    QVERIFY(!freeze->statusTip().isEmpty());
    RealTimePlot *chart = m_window->proximityPlot();
    chart->resize(400, 300);
    m_window->setPlotRange(0, 0, 10);
    m_window->setAllData({1, 2, 3}, {1000, 1000, 1000});
    freeze->click();
    QVERIFY(m_window->isFrozen() && chart->isFrozen() && m_window->frequencyPlot()->isFrozen());
    const QImage frozen = chart->toImage(chart->size());

    QSignalSpy average(m_window, QOverload<double>::of(&StreamWindow::avgRpData));
    m_window->setAllData({4, 5, 6, 7, 8, 9}, QVector<double>(6, 1000));
    m_window->sampled();
    QCOMPARE(chart->toImage(chart->size()), frozen);
    QCOMPARE(int(chart->buffer()->size()), 9);
    // The average of 1 to 9 is 45 / 9 = 5. Had the statistics counted just the six samples fed
    // while frozen, it would be 6.5. The peak-to-peak value 9 - 1 = 8 spans the freeze in the same
    // way.
    QCOMPARE(average.last().at(0).toDouble(), 5.0);
    QCOMPARE(valuesBeside(QStringLiteral("Pk-Pk: ")).first(), QStringLiteral("8.0 "));

    freeze->click();
    QVERIFY(!chart->isFrozen());
    QVERIFY(chart->toImage(chart->size()) != frozen);
    m_window->setStreamingStopped();
    // Three rows from before the freeze and six from during it.
    QCOMPARE(logLines().size(), 9);
}

void TestStreamWindow::startStopHandshake()
{
    QPushButton *startStop = button(QStringLiteral("Start"));
    QSignalSpy start(m_window, &StreamWindow::startStreaming);
    QSignalSpy ticks(m_window, &StreamWindow::timerInterval);
    m_window->toggleStreaming();
    QCOMPARE(start.count(), 1);
    // 100 ticks are the initial period of 1 ms, sent along with the start request.
    QCOMPARE(ticks.last().at(0).toInt(), 100);
    QVERIFY(!startStop->isEnabled());
    // No answer within a second: the button comes back as it was.
    QTRY_VERIFY_WITH_TIMEOUT(startStop->isEnabled(), 3000);
    // The window counts as streaming once this reply arrives, not when the request is sent. So the
    // same toggleStreaming() call asks for a start above and for a stop below.
    m_window->setStreamingStarted();
    QCOMPARE(startStop->text(), QStringLiteral("Stop"));
    QSignalSpy stop(m_window, &StreamWindow::stopStreaming);
    m_window->toggleStreaming();
    QCOMPARE(stop.count(), 1);
}

void TestStreamWindow::continuousStampsAndLayouts_data()
{
    QTest::addColumn<bool>("secondColumn");
    QTest::addColumn<int>("fields");
    // The field counts include the empty one after each row's trailing comma.
    QTest::newRow("proximity only") << false << 5;
    QTest::newRow("with second column") << true << 8;
}

void TestStreamWindow::continuousStampsAndLayouts()
{
    QFETCH(bool, secondColumn);
    QFETCH(int, fields);
    m_prompts.fileAnswer = m_dir.filePath(QStringLiteral("log.csv"));
    QFile::remove(m_prompts.fileAnswer);
    m_window->setPlotVisible(1, secondColumn);
    setRegister(QStringLiteral("VX_CONFIG"), 0x00);
    setRegister(QStringLiteral("VX_CONFIG"), 0x07);
    m_window->findChildren<QDoubleSpinBox *>().at(0)->setValue(0.25);
    m_window->setStreamingStarted();
    button(QStringLiteral("Log Data"))->setChecked(true);
    QVERIFY(m_window->isLogging());
    m_window->setAllData({1, 2, 3, 4, 5}, {3000, 3000, 3000, 3000, 3000});
    m_window->setStreamingStopped();
    QVERIFY(!m_window->isLogging());

    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 5);
    const QStringList suffixes{".000", ".250", ".500", ".750", ".000"};
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList parts = lines.at(i).split(QLatin1Char(','));
        QCOMPARE(parts.size(), fields);
        QCOMPARE(parts.last(), QString());
        QVERIFY2(parts.at(0).endsWith(suffixes.at(i)), qPrintable(parts.at(0)));
        QCOMPARE(parts.at(1), QString::number(i + 1));
        QCOMPARE(parts.at(2), QString());
    }
    const auto millis = [](const QString &line) { return line.section(QLatin1Char(':'), 6, 6).left(3).toInt(); };
    QCOMPARE((millis(lines.at(4)) - millis(lines.at(0)) + 1000) % 1000, 1);
    if (secondColumn) {
        const QStringList parts = lines.at(0).split(QLatin1Char(','));
        QCOMPARE(parts.at(4), QStringLiteral("uH"));
        QCOMPARE(parts.at(3).section(QLatin1Char('.'), 1).size(), 3);
        QCOMPARE(parts.at(5), QStringLiteral("1"));
        QCOMPARE(parts.at(6), QStringLiteral("3000"));
    }
}

void TestStreamWindow::singleRowAppendsToAnExistingFile()
{
    m_prompts.fileAnswer = m_dir.filePath(QStringLiteral("log.csv"));
    QFile file(m_prompts.fileAnswer);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("earlier\n");
    file.close();
    m_window->setPlotVisible(1, false);
    m_window->findChild<QComboBox *>()->setCurrentIndex(1);
    m_window->setAllData({7}, {3000});
    button(QStringLiteral("Log Data"))->setChecked(true);
    QVERIFY(!button(QStringLiteral("Log Data"))->isChecked());
    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("earlier"));
    QVERIFY(lines.at(1).endsWith(QStringLiteral(".000,7,,7,")));
    QCOMPARE(m_host->statusBar()->currentMessage(), QStringLiteral("Data points logged"));
}

void TestStreamWindow::singleRowNeedsASample()
{
    m_prompts.fileAnswer = m_dir.filePath(QStringLiteral("nosample.csv"));
    m_window->findChild<QComboBox *>()->setCurrentIndex(1);
    button(QStringLiteral("Log Data"))->setChecked(true);
    QVERIFY(!button(QStringLiteral("Log Data"))->isChecked());
    QVERIFY(!QFile::exists(m_prompts.fileAnswer));
    QCOMPARE(m_host->statusBar()->currentMessage(), QStringLiteral("No sample to log yet: no row written"));
    QVERIFY(m_window->findChild<QComboBox *>()->isEnabled());
}

void TestStreamWindow::noFileSelectedStartsNothing()
{
    button(QStringLiteral("Log Data"))->setChecked(true);
    // init() leaves the file answer empty, so the dialog counts as cancelled. The button must
    // spring back and the mode box stay usable, or the window would look as if it were logging.
    QVERIFY(!button(QStringLiteral("Log Data"))->isChecked());
    QCOMPARE(m_host->statusBar()->currentMessage(), QStringLiteral("No file selected, logging not started"));
    QVERIFY(m_window->findChild<QComboBox *>()->isEnabled());
}

void TestStreamWindow::continuousLimitBelowOneTenthMillisecond()
{
    m_prompts.fileAnswer = m_dir.filePath(QStringLiteral("log.csv"));
    auto *interval = m_window->findChildren<QDoubleSpinBox *>().at(0);
    interval->setValue(0.05);
    button(QStringLiteral("Log Data"))->setChecked(true);
    QCOMPARE(m_prompts.boxes.size(), 1);
    QCOMPARE(m_prompts.boxes.at(0).title, QStringLiteral("Continuous Logging Limit"));
    QVERIFY(!m_window->isLogging());

    interval->setValue(1.0);
    button(QStringLiteral("Log Data"))->setChecked(true);
    QVERIFY(m_window->isLogging());
    interval->setValue(0.05);
    QCOMPARE(m_prompts.boxes.size(), 2);
    QVERIFY(!m_window->isLogging());
    QCOMPARE(m_host->statusBar()->currentMessage(), QStringLiteral("Continuous logging stopped"));
}

void TestStreamWindow::unwritableLogIsReportedNotClaimed()
{
    // Each failure is a warning naming the file and the cause, which stays until it is answered.
    const auto reported = [this](const QString &text) {
        if (!QTest::qWaitFor([this] { return !m_prompts.boxes.isEmpty(); }, 3000))
            return false;
        const UserPrompt::Box box = m_prompts.boxes.takeFirst();
        return box.kind == UserPrompt::Kind::Warning && box.title == QLatin1String("File Error") && box.text == text;
    };
    m_prompts.fileAnswer = QStringLiteral("/nonexistent-folder/log.csv");
    button(QStringLiteral("Log Data"))->setChecked(true);
    QVERIFY(!m_window->isLogging());
    QVERIFY(reported(QStringLiteral("Cannot open log file /nonexistent-folder/log.csv: No such file or directory")));
    m_window->findChild<QComboBox *>()->setCurrentIndex(1);
    m_window->setAllData({7}, {3000});
    button(QStringLiteral("Log Data"))->setChecked(true);
    QVERIFY(reported(QStringLiteral("Cannot write log file /nonexistent-folder/log.csv: No such file or directory")));
    // A disk that is full, or fills part-way through a batch, is noticed at that batch: logging
    // ends, the panel says so, and the box names the cause. No half row stays in the file.
    const QString filling = m_dir.filePath(QStringLiteral("filling.csv"));
    const QList<QPair<QString, QString>> fullDisks{{QStringLiteral("/dev/full"), QStringLiteral("No space left on device")},
                                                   {filling, QStringLiteral("File too large")}};
    m_window->findChild<QComboBox *>()->setCurrentIndex(0);
    for (const auto &disk : fullDisks) {
        if (!QFile::exists(disk.first) && disk.first != filling)
            continue;
        m_prompts.fileAnswer = disk.first;
        m_window->logSelectFile();
        button(QStringLiteral("Log Data"))->setChecked(true);
        QVERIFY(m_window->isLogging());
        {
            FileSizeLimit limit(1000);
            m_window->setAllData(QVector<double>(512, 1.0), QVector<double>(512, 3000.0));
        }
        QVERIFY(!m_window->isLogging());
        QVERIFY(!button(QStringLiteral("Log Data"))->isChecked());
        QCOMPARE(m_host->statusBar()->currentMessage(), QStringLiteral("Continuous logging stopped"));
        QVERIFY(reported(QStringLiteral("Cannot write log file %1: %2").arg(disk.first, disk.second)));
    }
    QFile written(filling);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray rows = written.readAll();
    QVERIFY(rows.size() > 0 && rows.size() <= 1000 && rows.endsWith('\n'));
    QVERIFY(m_prompts.boxes.isEmpty());
}

void TestStreamWindow::lostSamplesAdvanceTheLogClock()
{
    startContinuousLogging(0.25);
    m_window->setAllData({1}, {3000});
    // One lost sample takes 0.25 ms, so the second row stands at 2 * 0.25 = 0.5 ms. With five more
    // lost, the third row is at 8 * 0.25 = 2 ms, which gives ".000" and a millisecond count two
    // higher.
    m_window->skipLostSamples(1);
    m_window->setAllData({2}, {3000});
    m_window->skipLostSamples(5);
    m_window->setAllData({3}, {3000});
    m_window->setStreamingStopped();

    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.at(1).section(QLatin1Char(','), 0, 0).endsWith(QLatin1String(".500")), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(2).section(QLatin1Char(','), 0, 0).endsWith(QLatin1String(".000")), qPrintable(lines.at(2)));
    const auto millis = [&lines](int i) { return lines.at(i).section(QLatin1Char(':'), 6, 6).left(3).toInt(); };
    QCOMPARE((millis(2) - millis(0) + 1000) % 1000, 2);
}

void TestStreamWindow::disconnectPausesLoggingUntilTheBoardIsBack_data()
{
    QTest::addColumn<QString>("serialBack");
    QTest::addColumn<bool>("resumed");
    QTest::newRow("the same board") << "00112233445566778899AABBCCDDEEFF" << true;
    QTest::newRow("another board") << "FFEEDDCCBBAA99887766554433221100" << false;
}

void TestStreamWindow::disconnectPausesLoggingUntilTheBoardIsBack()
{
    QFETCH(QString, serialBack);
    QFETCH(bool, resumed);
    m_info.setSerial(QStringLiteral("00112233445566778899AABBCCDDEEFF"), true);
    startContinuousLogging(1.0);
    m_window->setAllData({1}, {3000});

    // As the main window does when the board goes away.
    m_window->suspendLogging();
    m_window->setStreamingStopped();
    QVERIFY(!m_window->isLogging());
    QVERIFY(button(QStringLiteral("Log Data"))->isChecked());
    QVERIFY2(m_window->logNotice().contains(QLatin1String(" interrupted at ")), qPrintable(m_window->logNotice()));
    m_window->setAllData({2}, {3000});

    m_info.setSerial(serialBack, true);
    m_window->setStreamingStarted();
    QCOMPARE(m_window->isLogging(), resumed);
    QCOMPARE(button(QStringLiteral("Log Data"))->isChecked(), resumed);
    m_window->setAllData({3}, {3000});
    m_window->setStreamingStopped();
    QVERIFY(!button(QStringLiteral("Log Data"))->isChecked());

    QStringList values;
    for (const QString &line : logLines())
        values << line.section(QLatin1Char(','), 1, 1);
    QCOMPARE(values, resumed ? QStringList({"1", "3"}) : QStringList({"1"}));
    const QString notice = m_window->logNotice();
    QVERIFY2(notice.contains(m_prompts.fileAnswer), qPrintable(notice));
    QVERIFY2(notice.contains(resumed ? QLatin1String("interrupted 1 time(s)") : QLatin1String("not resumed")),
             qPrintable(notice));
    QCOMPARE(m_prompts.boxes.size(), 0);

    // The notice stays until logging is started anew.
    QCOMPARE(m_window->logNotice(), notice);
    button(QStringLiteral("Log Data"))->setChecked(true);
    QCOMPARE(m_window->logNotice(), QString());
}

void TestStreamWindow::loggingStoppedWhileTheBoardIsAwayPromisesNoResume()
{
    startContinuousLogging(1.0);
    m_window->suspendLogging();
    m_window->setStreamingStopped();
    // Releasing the button during the pause drops the resume that was pending. The notice still
    // reports the interruption but must no longer promise to go on, and the start below must not
    // bring the logging back.
    button(QStringLiteral("Log Data"))->setChecked(false);
    const QString notice = m_window->logNotice();
    QVERIFY2(notice.contains(QLatin1String(" interrupted at ")), qPrintable(notice));
    QVERIFY2(!notice.contains(QLatin1String("resumes")), qPrintable(notice));
    m_window->setStreamingStarted();
    QVERIFY(!m_window->isLogging());
}

// The log is appended to, so the dialog does not offer to replace it, and says so; its name
// gets the suffix the open dialogs look for.
void TestStreamWindow::logFileIsAppendedToAndLoggingWaitsForStreaming()
{
    m_prompts.fileAnswer = m_dir.filePath(QStringLiteral("run1"));
    m_window->logSelectFile();
    QCOMPARE(m_prompts.fileDialogs.size(), 1);
    QVERIFY(m_prompts.fileDialogs.at(0).save);
    QVERIFY(!m_prompts.fileDialogs.at(0).confirmOverwrite);
    QVERIFY(m_prompts.fileDialogs.at(0).caption.contains(QStringLiteral("appended")));

    m_window->setPlotVisible(1, false);
    button(QStringLiteral("Log Data"))->setChecked(true);
    QVERIFY(m_window->isLogging());
    const QString waiting = m_host->statusBar()->currentMessage();
    QVERIFY2(waiting.contains(QStringLiteral("waits for streaming")), qPrintable(waiting));
    // The message stays until another replaces it: no time-out runs.
    QVERIFY(m_host->statusBar()->findChildren<QTimer *>().isEmpty()
            || !m_host->statusBar()->findChild<QTimer *>()->isActive());

    m_window->setStreamingStarted();
    m_window->setAllData({4, 5}, {3000, 3000});
    m_window->setStreamingStopped();
    QFile log(m_dir.filePath(QStringLiteral("run1.csv")));
    QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
    QCOMPARE(log.readAll().count('\n'), 2);
}

QTEST_MAIN(TestStreamWindow)
#include "tst_streamwindow.moc"
