// The main window on the virtual board: connection states, board controls, settings files, prompts.
#include "chart/circularbuffer.h"
#include "chart/realtimeplot.h"
#include "core/appresources.h"
#include "core/delays.h"
#include "settings/preferences.h"
#include "promptrecorder.h"
#include "link/crc8.h"
#include "appsession.h"
#include "logfile.h"
#include "settingsfolder.h"
#include "settings/settings.h"
#include "model/registermodel.h"
#include "firmware/updaterwindow.h"
#include "chart/spectrumview.h"
#include "stream/livespectrum.h"
#include "stream/streamwindow.h"
#include "viewer/logviewer.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QDoubleSpinBox>
#include <QtTest>

#include <memory>

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void connectingStartsStreamingAfterTheDefaultsReply();
    void spectrumFindsTheBoardsHum();
    void clockAndLedFollowTheBoardWithoutEchoing();
    void unlistedSettingsShowTheirRawValue_data();
    void unlistedSettingsShowTheirRawValue();
    void deviceTypeSetsClockControlsAndPlotRange_data();
    void deviceTypeSetsClockControlsAndPlotRange();
    void outdatedFirmwareDeclinedLeavesTheWindowDisabled();
    void newerFirmwareIsRefusedWithAWarning();
    void saveWithoutAFileAsksForOne();
    void unwritableFileIsReported();
    void replacingASettingsFileReplacesIt();
    void settingsNeedTheBoard();
    void settingsFileRoundTripThroughTheBoard();
    void damagedSettingsFileChangesNothing_data();
    void damagedSettingsFileChangesNothing();
    void savingDefaultsWarnsFirst();
    void keyboardEntries();
    void bootloaderKeyAsksFirst_data();
    void bootloaderKeyAsksFirst();
    void habitsAreRememberedAcrossRuns();
    void firstStartTakesMostOfTheScreen_data();
    void firstStartTakesMostOfTheScreen();
    void registerFilesGetTheirSuffixAndFolder();
    void openLogShowsTheLogInAViewer();
    void capacitorActsOnAFinishedEdit();
    void connectionAndResultsStayInTheStatusBar();
    void givenPortIsShownByItsPath();
    void aPortThatWillNotOpenSaysWhy();
    void boardResetInItsLoaderIsFoundAgain();
    void quickReplugUnderTheSameNameIsNoticed();
    void streamingSaysLostAndSuspectSamples_data();
    void streamingSaysLostAndSuspectSamples();
    void hostileBoardIsNeverTakenForOne_data();
    void hostileBoardIsNeverTakenForOne();

private:
    static QComboBox *comboWith(const MainWindow &window, const QString &item);
    static QSpinBox *capacitorBox(const MainWindow &window);
    static bool messageStays(MainWindow &window);
    static void forgetHabits();
    static void stopStreaming(AppSession &session);
    static bool connectAndRead(AppSession &session);

    PromptRecorder m_prompts;
};

void TestMainWindow::initTestCase()
{
    // Runs once, ahead of the first init() and so before any session exists.
    initAppResources();
}

void TestMainWindow::init()
{
    m_prompts.reset();
}

// Finds a box by one of its entries, as the widgets are not reachable by name here. The entry has
// to be peculiar to that box, since the first match is taken. Null if no box has it.
QComboBox *TestMainWindow::comboWith(const MainWindow &window, const QString &item)
{
    for (QComboBox *box : window.findChildren<QComboBox *>()) {
        if (box->findText(item) >= 0)
            return box;
    }
    return nullptr;
}

QSpinBox *TestMainWindow::capacitorBox(const MainWindow &window)
{
    for (QSpinBox *box : window.findChildren<QSpinBox *>()) {
        // The suffix must match exactly, without a space, or the result is null.
        if (box->suffix() == QLatin1String("pF"))
            return box;
    }
    return nullptr;
}

// A message shown with a time-out runs a timer of the status bar.
bool TestMainWindow::messageStays(MainWindow &window)
{
    for (const QTimer *timer : window.statusBar()->findChildren<QTimer *>()) {
        if (timer->isActive())
            return false;
    }
    return !window.statusBar()->currentMessage().isEmpty();
}

// Brings back the state of a first start. The settings path is asked for only after the isolation,
// so that the file removed is the isolated one.
void TestMainWindow::forgetHabits()
{
    SettingsFolder::isolate();
    QFile::remove(Settings::filePath());
}

// Leaves link and window both stopped. Streaming begins by itself after connecting, so the start
// has to be awaited first. A failed wait returns from this helper only, and the calling test runs
// on with the failure recorded.
void TestMainWindow::stopStreaming(AppSession &session)
{
    QTRY_VERIFY(session.link.isStreaming());
    // The window hears of the start after the link: toggled before that, it would start again.
    QTRY_VERIFY(session.window.streamWindow()->isStreaming());
    // A toggle, not a stop: its effect depends on what the window believes at this moment.
    session.window.streamWindow()->toggleStreaming();
    QTRY_VERIFY_WITH_TIMEOUT(!session.link.isStreaming(), 15000);
    // The window hears of the stop once the link's handler has returned.
    QTRY_VERIFY(!session.window.streamWindow()->isStreaming());
}

// Packets cut short and repeated blocks never reach the charts as samples; the streaming view
// says how many were lost or left out.
void TestMainWindow::streamingSaysLostAndSuspectSamples_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<double>("periodMs");
    QTest::addColumn<QString>("said");
    QTest::newRow("bad lengths") << int(StreamFault::BadLength) << 1.0 << " 0 suspect";
    QTest::newRow("repeated blocks") << int(StreamFault::Repeat) << 0.05 << ": 0 samples lost";
}

void TestMainWindow::streamingSaysLostAndSuspectSamples()
{
    QFETCH(int, fault);
    QFETCH(double, periodMs);
    QFETCH(QString, said);
    BoardConfig config;
    config.streamFault = StreamFault(fault);
    AppSession session(config);
    QVERIFY(session.connect());
    stopStreaming(session);
    StreamWindow *stream = session.window.streamWindow();
    stream->findChildren<QDoubleSpinBox *>().at(0)->setValue(periodMs);
    stream->toggleStreaming();
    QTRY_VERIFY(stream->isStreaming());
    QTRY_VERIFY_WITH_TIMEOUT(stream->sampleNotice().contains(said), 10000);
    stopStreaming(session);
    QVERIFY2(!stream->sampleNotice().contains(QLatin1String(" 0 samples lost, 0 suspect")), qPrintable(stream->sampleNotice()));
}

// A board that answers its validation with silence, noise or replies of the wrong length is
// never shown as connected; the user hears of it once, the window keeps turning, and the board
// is taken as soon as it answers. One that says everything twice is taken as it is.
void TestMainWindow::hostileBoardIsNeverTakenForOne_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("taken");
    QTest::newRow("silent") << int(AnswerFault::Silent) << false;
    QTest::newRow("garbage") << int(AnswerFault::Garbage) << false;
    QTest::newRow("flood") << int(AnswerFault::Flood) << false;
    QTest::newRow("bad lengths") << int(AnswerFault::BadLength) << false;
    QTest::newRow("repeated replies") << int(AnswerFault::Repeat) << true;
}

void TestMainWindow::hostileBoardIsNeverTakenForOne()
{
    QFETCH(int, fault);
    QFETCH(bool, taken);
    BoardConfig config;
    config.answerFault = AnswerFault(fault);
    config.serial = QByteArray::fromHex("0f0c1a0c0000470030333030a5c3e1");
    config.serial.append(static_cast<char>(Crc8::of(config.serial)));
    AppSession session(config);
    QSignalSpy opened(&session.link, &SerialInterface::opened);
    // The event loop turns: a timer's ticks come no further apart than a loaded machine makes them;
    // a flood that held the window would keep them apart for good.
    QTimer tick;
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    connect(&tick, &QTimer::timeout, this, [&] {
        longestGap = qMax(longestGap, sinceTick.restart());
    });
    sinceTick.start();
    tick.start(50);
    QVERIFY(session.board.start());
    session.link.open();
    if (taken) {
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 10000);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(m_prompts.boxes.size(), 1, 30000);
        QCOMPARE(m_prompts.boxes.first().title, QStringLiteral("Connection"));
        QVERIFY2(m_prompts.boxes.first().text.startsWith(SerialInterface::unansweredText(
                     QStringLiteral("the firmware version, the serial number and the device type"))),
                 qPrintable(m_prompts.boxes.first().text));
        QCOMPARE(opened.count(), 0);
        QVERIFY(!session.info.isValidated());
        QVERIFY(session.window.windowTitle().endsWith(QLatin1String(" : Disconnected")));
        QVERIFY(!session.window.centralWidget()->isEnabled());
        QVERIFY(!session.window.streamWindow()->isStreaming());
        session.board.setConfig(BoardConfig());
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 10000);
    }
    QCOMPARE(session.info.serial(), QString::fromLatin1(config.serial.toHex().toUpper()));
    QVERIFY(session.info.isSerialValid());
    QCOMPARE(session.info.deviceType(), 1);
    QCOMPARE(session.info.version(), 0x0300);
    QTRY_VERIFY(session.window.centralWidget()->isEnabled());
    QCOMPARE(m_prompts.boxes.size(), taken ? 0 : 1);
    QVERIFY2(longestGap < 2000, qPrintable(QString::number(longestGap)));
}

// The virtual board's 50 Hz hum of 200 codes, through the link and the pipeline, at its 1 ms period.
void TestMainWindow::spectrumFindsTheBoardsHum()
{
    BoardConfig config;
    config.signal.sineAmplitude = 200;
    AppSession session(config);
    QVERIFY(session.connect());
    StreamWindow *stream = session.window.streamWindow();
    QTRY_VERIFY(stream->isStreaming());
    stream->spectrum()->open();
    SpectrumView *view = stream->spectrum()->view();
    QTRY_VERIFY_WITH_TIMEOUT(!view->figures().isEmpty() && view->figures()[0].trace.spectrum.segments() >= 3, 15000);
    QCOMPARE(view->rateHz(), 1000.0);
    const NoiseSpectrum &spectrum = view->figures()[0].trace.spectrum;
    bool found = false;
    for (const NoiseSpectrum::Peak &peak : view->figures()[0].peaks) {
        if (std::abs(peak.hz - 50) <= spectrum.binWidth()) {
            found = true;
            QVERIFY2(std::abs(peak.amplitude - 200) < 20, qPrintable(QString::number(peak.amplitude)));
        }
    }
    QVERIFY(found);
}

void TestMainWindow::connectingStartsStreamingAfterTheDefaultsReply()
{
    AppSession session;
    QVERIFY(session.connect());
    QTRY_COMPARE(session.window.windowTitle(), MainWindow::windowTitleText() + " : " + session.link.portName());
    QTRY_VERIFY(session.link.isStreaming());
    QTRY_VERIFY(session.window.streamWindow()->isStreaming());
    // Farads: the capacitor's 100 pF.
    QCOMPARE(session.window.streamWindow()->capacitance(), 100e-12);
    // Loading a file and changing the LED would touch the board's registers, so both are locked
    // during streaming and the tips tell how to get them back.
    QTRY_VERIFY(!session.action(QStringLiteral("&Open..."))->isEnabled());
    QVERIFY(!comboWith(session.window, QStringLiteral("Green"))->isEnabled());
    QCOMPARE(session.action(QStringLiteral("&Configuration"))->statusTip(),
             QStringLiteral("Stop Streaming to Set Configuration"));
    // The board's registers and stored defaults reached the model.
    QTRY_VERIFY(!session.value(0x01).isEmpty());
    // The row comes from the register's address, so the check holds however the model is sorted.
    QVERIFY(!session.model.item(session.valueIndex(0x01).row(), RegisterModel::DefaultColumn)->text().isEmpty());

    // After the stop the same controls must come back, with their usual tips.
    stopStreaming(session);
    QVERIFY(session.action(QStringLiteral("&Open..."))->isEnabled());
    QCOMPARE(session.action(QStringLiteral("&Register Settings"))->statusTip(),
             QStringLiteral("Register Settings Section"));
}

void TestMainWindow::clockAndLedFollowTheBoardWithoutEchoing()
{
    AppSession session;
    QVERIFY(session.connect());
    stopStreaming(session);
    QComboBox *clock = comboWith(session.window, QStringLiteral("750kHz"));
    QComboBox *led = comboWith(session.window, QStringLiteral("Both"));
    // The spies start after streaming has stopped, so nothing sent while connecting is counted.
    QSignalSpy clockRequests(&session.window, &MainWindow::devVXCLK);
    QSignalSpy ledRequests(&session.window, &MainWindow::devLED);

    // Set through the link, past the window's controls, so the boxes can only learn of it from the
    // board.
    session.link.setVXCLK(3);
    session.link.setLED(2);
    QTRY_COMPARE(clock->currentText(), QStringLiteral("3MHz"));
    QTRY_COMPARE(led->currentText(), QStringLiteral("Red"));
    // A box set from the board's state must not send a request of its own, or each report would
    // cause another write.
    QCOMPARE(clockRequests.count() + ledRequests.count(), 0);
    // Plot 1 depends on the clock: shown while it runs, hidden once it is off.
    QVERIFY(session.window.streamWindow()->isPlotVisible(1));

    session.link.setVXCLK(0);
    QTRY_COMPARE(clock->currentText(), QStringLiteral("Off"));
    QVERIFY(!session.window.streamWindow()->isPlotVisible(1));

    // Now the other way round, as if the user chose. The entry is looked up by its text because
    // the request carries a clock code, not a list position: 750kHz is code 5, 3MHz code 3 and Off
    // code 0.
    clock->setCurrentIndex(clock->findText(QStringLiteral("750kHz")));
    QCOMPARE(clockRequests.count(), 1);
    QCOMPARE(clockRequests.at(0).at(0).toInt(), 5);
    QTRY_COMPARE(session.board.clockState(), 5);
    // For the LED, entry 3 and board state 3 are the same number.
    led->setCurrentIndex(3);
    QTRY_COMPARE(session.board.ledState(), 3);
}

void TestMainWindow::unlistedSettingsShowTheirRawValue_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("listed");
    QTest::addColumn<QString>("listedText");

    QTest::newRow("clock 6") << "750kHz" << 6 << "0x06 (not in list)" << 3 << "3MHz";
    // Setting 1 is no clock of the list; it is not "Off" either.
    QTest::newRow("clock 1") << "750kHz" << 1 << "0x01 (not in list)" << 0 << "Off";
    QTest::newRow("LED 7") << "Both" << 7 << "0x07 (not in list)" << 1 << "Green";
}

void TestMainWindow::unlistedSettingsShowTheirRawValue()
{
    QFETCH(QString, entry);
    QFETCH(int, setting);
    QFETCH(QString, shown);
    QFETCH(int, listed);
    QFETCH(QString, listedText);

    AppSession session;
    QComboBox *box = comboWith(session.window, entry);
    const int count = box->count();
    QSignalSpy clockRequests(&session.window, &MainWindow::devVXCLK);
    QSignalSpy ledRequests(&session.window, &MainWindow::devLED);
    const bool clock = entry == QLatin1String("750kHz");
    const auto reply = [&](int value) {
        if (clock)
            session.window.devSetVXCLK(value);
        else
            session.window.devSetLED(value);
    };

    reply(setting);
    QCOMPARE(box->currentText(), shown);
    // It cannot be picked: it is no setting to send.
    QVERIFY(!qobject_cast<QStandardItemModel *>(box->model())->item(box->currentIndex())->isEnabled());
    reply(listed);
    QCOMPARE(box->currentText(), listedText);
    QCOMPARE(box->count(), count);
    QCOMPARE(clockRequests.count() + ledRequests.count(), 0);
}

// The range is the expected top of the proximity axis, which starts at 0. Only type 3 hides the
// clock box.
void TestMainWindow::deviceTypeSetsClockControlsAndPlotRange_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("clockShown");
    QTest::addColumn<double>("range");
    QTest::newRow("VX200") << 1 << true << 32768.0;
    QTest::newRow("VX240") << 2 << true << 128.0;
    QTest::newRow("VX250") << 3 << false << 128.0;
}

void TestMainWindow::deviceTypeSetsClockControlsAndPlotRange()
{
    QFETCH(int, type);
    QFETCH(bool, clockShown);
    QFETCH(double, range);
    BoardConfig config;
    config.deviceType = type;
    AppSession session(config);
    QVERIFY(session.connect());
    // isVisible() is true only if the parents are shown as well, so this also needs the window on
    // screen.
    QCOMPARE(comboWith(session.window, QStringLiteral("6MHz"))->isVisible(), clockShown);
    const QwtInterval y = session.window.streamWindow()->proximityPlot()->axisInterval(QwtPlot::yLeft);
    QCOMPARE(y.minValue(), 0.0);
    QCOMPARE(y.maxValue(), range);
    // Rows are ordered by address for every view.
    QCOMPARE(session.model.item(0, RegisterModel::AddressColumn)->text(), QStringLiteral("0x00"));
}

void TestMainWindow::outdatedFirmwareDeclinedLeavesTheWindowDisabled()
{
    BoardConfig config;
    config.firmwareVersion = 0x0250;
    AppSession session(config);
    session.board.start();
    session.link.open();
    QTRY_COMPARE(m_prompts.boxes.size(), 1);
    QCOMPARE(m_prompts.boxes.at(0).kind, UserPrompt::Kind::Question);
    QCOMPARE(m_prompts.boxes.at(0).text, QStringLiteral("Firmware Update"));
    QCOMPARE(m_prompts.boxes.at(0).informativeText,
             QStringLiteral("The current software does not support the outdated firmware on the connected EVM. "
                            "Would you like to update the firmware?"));
    QVERIFY(!session.window.centralWidget()->isEnabled());
    QVERIFY(!session.window.updaterWindow()->isVisible());
    // Past a presence check or two: the declined update is not offered again meanwhile.
    QTest::qWait(2 * Delays::current().presenceCheckMs + Delays::current().presenceJitterMs);
    QCOMPARE(m_prompts.boxes.size(), 1);
}

void TestMainWindow::newerFirmwareIsRefusedWithAWarning()
{
    BoardConfig config;
    config.firmwareVersion = 0x0301;
    AppSession session(config);
    session.board.start();
    session.link.open();
    QTRY_COMPARE(m_prompts.boxes.size(), 1);
    QCOMPARE(m_prompts.boxes.at(0).title, QStringLiteral("Newer Firmware Detected"));
    QCOMPARE(m_prompts.boxes.at(0).text, QStringLiteral("Firmware version is newer than highest supported!  Device not loaded."));
}

void TestMainWindow::saveWithoutAFileAsksForOne()
{
    AppSession session;
    QVERIFY(connectAndRead(session));
    QTemporaryDir dir;
    m_prompts.fileAnswer = dir.filePath(QStringLiteral("settings.csv"));
    QVERIFY(session.window.save());
    QCOMPARE(m_prompts.fileDialogs.size(), 1);
    QVERIFY(m_prompts.fileDialogs.at(0).save);
    QCOMPARE(m_prompts.fileDialogs.at(0).caption, QStringLiteral("Save Register Settings"));
    QCOMPARE(m_prompts.fileDialogs.at(0).filter, QStringLiteral("Comma Separated File (*.csv);;All files(*.*)"));
    QCOMPARE(session.window.currentFile(), m_prompts.fileAnswer);
    QVERIFY(session.window.save());
    QCOMPARE(m_prompts.fileDialogs.size(), 1);

    m_prompts.fileAnswer.clear();   // a cancelled dialog
    QVERIFY(!session.window.saveAs());
}

void TestMainWindow::unwritableFileIsReported()
{
    AppSession session;
    QVERIFY(connectAndRead(session));
    m_prompts.fileAnswer = QStringLiteral("/nonexistent-folder/settings.csv");
    QVERIFY(!session.window.saveAs());
    QCOMPARE(m_prompts.boxes.size(), 1);
    QCOMPARE(m_prompts.boxes.at(0).title, QStringLiteral("Application"));
    QCOMPARE(m_prompts.boxes.at(0).text,
             QStringLiteral("Cannot write file /nonexistent-folder/settings.csv:\nNo such file or directory."));
    QVERIFY(session.window.currentFile().isEmpty());

    m_prompts.fileAnswer = QStringLiteral("/nonexistent-folder/missing.csv");
    session.window.open();
    QCOMPARE(m_prompts.boxes.size(), 2);
    QVERIFY(m_prompts.boxes.at(1).text.startsWith(QStringLiteral("Cannot read file /nonexistent-folder/missing.csv:\n")));
}

// Save As onto a file, answered Yes: the file holds the new settings alone, with its own permissions.
void TestMainWindow::replacingASettingsFileReplacesIt()
{
    AppSession session;
    QVERIFY(connectAndRead(session));
    QTemporaryDir dir;
    m_prompts.fileAnswer = dir.filePath(QStringLiteral("board.csv"));
    QFile old(m_prompts.fileAnswer);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("Corvale,old settings\n");
    old.close();
    QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

    QVERIFY(session.window.saveAs());

    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray content = old.readAll();
    QVERIFY(!content.contains("old settings"));
    QCOMPARE(content.count("Register Configuration File"), 1);
    QCOMPARE(old.permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);   // owner, group, other
    QCOMPARE(dir.path(), QFileInfo(m_prompts.fileAnswer).path());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"board.csv"});
}

// Before the board's values are in the table there is nothing to save, and without a board
// nothing to load into: both say so and touch no file.
void TestMainWindow::settingsNeedTheBoard()
{
    AppSession session;
    QTemporaryDir dir;
    m_prompts.fileAnswer = dir.filePath(QStringLiteral("early.csv"));
    QVERIFY(!session.window.saveAs());
    QCOMPARE(m_prompts.fileDialogs.size(), 0);
    QCOMPARE(m_prompts.boxes.size(), 1);
    QCOMPARE(m_prompts.boxes.at(0).title, QStringLiteral("Application"));
    QVERIFY(m_prompts.boxes.at(0).text.startsWith(QStringLiteral("Nothing saved: the register values have not been read")));
    QVERIFY(!QFile::exists(m_prompts.fileAnswer));

    QVERIFY(connectAndRead(session));
    stopStreaming(session);
    QVERIFY(session.window.saveAs());
    session.board.unplug();
    QTRY_VERIFY(!session.info.isValidated());
    m_prompts.boxes.clear();
    m_prompts.fileDialogs.clear();
    QSignalSpy writes(&session.window, &MainWindow::devWrite);
    QSignalSpy writeReads(&session.window, &MainWindow::devWriteRead);
    const QString loadedBefore = session.window.currentFile();

    session.window.open();

    QCOMPARE(m_prompts.fileDialogs.size(), 0);
    QCOMPARE(m_prompts.boxes.size(), 1);
    QCOMPARE(m_prompts.boxes.at(0).text,
             QStringLiteral("No board is connected: connect the board, then open the register settings file."));
    QCOMPARE(session.window.currentFile(), loadedBefore);
    QVERIFY(!session.window.statusBar()->currentMessage().contains(QStringLiteral("loaded")));
    bool settled = false;
    QTimer::singleShot(10, [&settled] { settled = true; });
    QTRY_VERIFY(settled);
    QCOMPARE(writes.count() + writeReads.count(), 0);
}

void TestMainWindow::settingsFileRoundTripThroughTheBoard()
{
    AppSession session;
    QVERIFY(connectAndRead(session));
    stopStreaming(session);
    session.link.writeRead(session.valueIndex(0x01), 0x13);
    QTRY_COMPARE(session.value(0x01), QStringLiteral("0x13"));
    QTemporaryDir dir;
    m_prompts.fileAnswer = dir.filePath(QStringLiteral("board.csv"));
    QVERIFY(session.window.saveAs());

    session.link.writeRead(session.valueIndex(0x01), 0x05);
    QTRY_COMPARE(session.value(0x01), QStringLiteral("0x05"));

    session.window.open();
    QCOMPARE(m_prompts.boxes.size(), 0);
    QCOMPARE(session.window.currentFile(), m_prompts.fileAnswer);
    // The loaded values are written to the board and read back from it.
    QSignalSpy updated(&session.link, &SerialInterface::updated);
    QTRY_VERIFY(updated.count() > 0);
    QTRY_COMPARE(session.valueIndex(0x01).data(RegisterModel::DataRole).toString(), QStringLiteral("0x13"));
}

void TestMainWindow::damagedSettingsFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("cell");   // the new text of Rp_MAX's value cell
    QTest::addColumn<bool>("cut");          // the file ends right after it
    QTest::addColumn<QString>("error");
    QTest::newRow("bad cell") << QByteArray("0x1FF") << false
                              << "Invalid Data in line %1, Value \"0x1FF\": not a byte value (0x00 to 0xFF)";
    QTest::newRow("cut mid-line") << QByteArray("0x1") << true
                                  << "Invalid Data in line %1: the file ends inside this line, so it is not whole";
}

void TestMainWindow::damagedSettingsFileChangesNothing()
{
    QFETCH(QByteArray, cell);
    QFETCH(bool, cut);
    QFETCH(QString, error);
    AppSession session;
    QVERIFY(connectAndRead(session));
    stopStreaming(session);
    QTemporaryDir dir;
    m_prompts.fileAnswer = dir.filePath(QStringLiteral("board.csv"));
    QVERIFY(session.window.saveAs());
    QFile file(m_prompts.fileAnswer);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    int line = 0;
    while (line < lines.size() && !lines.at(line).startsWith("0x01,"))
        ++line;
    QVERIFY(line < lines.size());
    QList<QByteArray> cells = lines.at(line).split(',');
    cells[1] = cell;
    lines[line] = cut ? cells.mid(0, 2).join(',') : cells.join(',');
    if (cut)
        lines = lines.mid(0, line + 1);
    m_prompts.fileAnswer = dir.filePath(QStringLiteral("bad.csv"));
    QFile bad(m_prompts.fileAnswer);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(lines.join('\n'));
    bad.close();
    const QString valueBefore = session.value(0x01);
    QSignalSpy writes(&session.window, &MainWindow::devWrite);
    QSignalSpy writeReads(&session.window, &MainWindow::devWriteRead);

    session.window.open();

    QCOMPARE(m_prompts.boxes.size(), 1);
    QCOMPARE(m_prompts.boxes.at(0).title, QStringLiteral("Application"));
    QCOMPARE(m_prompts.boxes.at(0).text,
             QStringLiteral("Cannot read file %1:\n%2.").arg(m_prompts.fileAnswer, error.arg(line + 1)));
    QCOMPARE(session.value(0x01), valueBefore);
    QCOMPARE(session.window.currentFile(), dir.filePath(QStringLiteral("board.csv")));
    // A loaded file is written to the board from a 10 ms timer; one started now runs after it.
    bool settled = false;
    QTimer::singleShot(10, [&settled] { settled = true; });
    QTRY_VERIFY(settled);
    QCOMPARE(writes.count() + writeReads.count(), 0);
}

void TestMainWindow::savingDefaultsWarnsFirst()
{
    AppSession session;
    QSignalSpy save(&session.window, &MainWindow::devSaveSettings);
    session.window.saveSettings();
    QCOMPARE(m_prompts.boxes.size(), 1);
    QCOMPARE(m_prompts.boxes.at(0).title, QStringLiteral("Limited Write-Cycles"));
    QCOMPARE(m_prompts.boxes.at(0).text,
             QStringLiteral("The microcontroller has limited write-cycles. Please save defaults sparingly."));
    QCOMPARE(save.count(), 1);
}

void TestMainWindow::keyboardEntries()
{
    AppSession session;
    QTest::keyClick(&session.window, Qt::Key_Asterisk, Qt::ControlModifier);
    QCOMPARE(m_prompts.boxes.size(), 1);
    QCOMPARE(m_prompts.boxes.at(0).title, QStringLiteral("Authors"));
}

// asked is whether a question came up, entered whether the board was sent on. The row without a
// board has a Yes ready, which shows that nothing happens because nothing is asked.
void TestMainWindow::bootloaderKeyAsksFirst_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("entered");
    QTest::newRow("no board") << false << true << false << false;
    QTest::newRow("declined") << true << false << true << false;
    QTest::newRow("confirmed") << true << true << true << true;
}

// F11 is the usual full-screen key: it must not send a board into its loader unasked, and
// without a board it must not stop the search for one.
void TestMainWindow::bootloaderKeyAsksFirst()
{
    QFETCH(bool, connected);
    QFETCH(bool, confirm);
    QFETCH(bool, asked);
    QFETCH(bool, entered);
    AppSession session;
    if (connected)
        QVERIFY(session.connect());
    m_prompts.questionAnswer = confirm ? UserPrompt::Answer::Yes : UserPrompt::Answer::No;
    QSignalSpy stop(&session.window, &MainWindow::devStopStreaming);
    QSignalSpy bootloader(&session.window, &MainWindow::devStartBootstraploader);
    QTest::keyClick(&session.window, Qt::Key_F11);
    QCOMPARE(m_prompts.boxes.size(), asked ? 1 : 0);
    QCOMPARE(stop.count(), entered ? 1 : 0);
    if (entered)
        QTRY_COMPARE_WITH_TIMEOUT(bootloader.count(), 1, 3000);
    else
        QVERIFY(session.link.isCheckTimerActive());
}

void TestMainWindow::habitsAreRememberedAcrossRuns()
{
    forgetHabits();
    QSize leftAt;
    {
        AppSession first;
        first.window.show();
        first.window.resize(first.window.minimumSizeHint() + QSize(37, 23));
        first.window.setGenView();
        capacitorBox(first.window)->setValue(330);
        // Deeper than 20,000 samples, which the slider once ended at.
        first.window.streamWindow()->setDepth(30000);
        first.window.streamWindow()->setTimeInSeconds(true);
        leftAt = first.window.size();
        QVERIFY(first.window.close());
    }
    AppSession second;
    second.window.show();
    QCOMPARE(second.window.size(), leftAt);
    QVERIFY(second.action(QStringLiteral("&Configuration"))->isChecked());
    QVERIFY(!second.action(QStringLiteral("S&treaming"))->isChecked());
    QCOMPARE(capacitorBox(second.window)->value(), 330);
    QCOMPARE(second.window.streamWindow()->capacitance(), 330e-12);
    QCOMPARE(second.window.streamWindow()->depth(), 30000.0);
    QCOMPARE(second.window.streamWindow()->proximityPlot()->depth(), 30000.0);
    QVERIFY(second.window.streamWindow()->timeInSeconds());
    QVERIFY(second.window.streamWindow()->proximityPlot()->secondsPerSample() > 0);
    QVERIFY(second.window.close());

    // A section number that names no section leaves the streaming section shown.
    Preferences::setSection(7);
    AppSession third;
    QVERIFY(third.action(QStringLiteral("S&treaming"))->isChecked());
}

// Connected, and the board's values are in the table.
bool TestMainWindow::connectAndRead(AppSession &session)
{
    if (!session.connect())
        return false;
    QElapsedTimer waited;
    waited.start();
    while (!RegisterModel::valuesRead(&session.model) && waited.elapsed() < 10000)
        QTest::qWait(20);
    return RegisterModel::valuesRead(&session.model);
}

// Four fifths of each side, rounded down, up to 1600 by 1100: 1024 gives 819.2 and so 819, while
// 3840 by 2160 would give 3072 by 1728 and is capped on both sides.
void TestMainWindow::firstStartTakesMostOfTheScreen_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("first");
    QTest::newRow("1600x1000") << QSize(1600, 1000) << QSize(1280, 800);
    QTest::newRow("1024x700") << QSize(1024, 700) << QSize(819, 560);
    QTest::newRow("a 4K screen gets no wall of a window") << QSize(3840, 2160) << QSize(1600, 1100);
}

// The first window takes most of the screen, so the charts are of a useful size.
void TestMainWindow::firstStartTakesMostOfTheScreen()
{
    QFETCH(QSize, available);
    QFETCH(QSize, first);
    // The size rule is checked for made-up screens; the placing after it can only be checked on
    // the real one.
    QCOMPARE(MainWindow::firstSize(available), first);

    forgetHabits();
    AppSession session;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect placed = session.window.geometry();
    QVERIFY(screen.contains(placed.topLeft()));
    // A window larger than a small screen cannot be centred within it. Then only its top left
    // corner has to be on the screen.
    if (screen.contains(placed))
        QCOMPARE(placed.center(), screen.center());
}

void TestMainWindow::registerFilesGetTheirSuffixAndFolder()
{
    forgetHabits();
    QTemporaryDir dir;
    auto first = std::make_unique<AppSession>();
    AppSession &session = *first;
    QVERIFY(connectAndRead(session));
    m_prompts.fileAnswer = dir.filePath(QStringLiteral("regs1"));
    QVERIFY(session.window.saveAs());
    QCOMPARE(m_prompts.fileDialogs.at(0).defaultSuffix, QStringLiteral("csv"));
    QCOMPARE(session.window.currentFile(), dir.filePath(QStringLiteral("regs1.csv")));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("regs1.csv"))));
    // A dot in the name is no suffix; one that is there already, in any case, is not doubled.
    const QStringList names{"Sweep 12.12kOhm", "regs2.CSV", "regs2.txt"};
    const QStringList written{"Sweep 12.12kOhm.csv", "regs2.CSV", "regs2.txt.csv"};
    for (int i = 0; i < names.size(); ++i) {
        m_prompts.fileAnswer = dir.filePath(names.at(i));
        QVERIFY(session.window.saveAs());
        QCOMPARE(session.window.currentFile(), dir.filePath(written.at(i)));
        QVERIFY(QFile::exists(dir.filePath(written.at(i))));
    }
    // "regs1" again: the file written would be the existing regs1.csv, so that is what is asked about.
    m_prompts.fileAnswer = dir.filePath(QStringLiteral("regs1"));
    m_prompts.boxes.clear();
    QVERIFY(!session.window.saveAs());
    QCOMPARE(m_prompts.boxes.size(), 1);
    QVERIFY(m_prompts.boxes.at(0).text.contains(QStringLiteral("regs1.csv already exists")));
    QCOMPARE(session.window.currentFile(), dir.filePath(QStringLiteral("regs2.txt.csv")));
    m_prompts.questionAnswer = UserPrompt::Answer::Yes;
    QVERIFY(session.window.saveAs());
    QCOMPARE(session.window.currentFile(), dir.filePath(QStringLiteral("regs1.csv")));

    // The next dialog starts in the folder of the last file, in this run and the next.
    m_prompts.fileAnswer.clear();
    session.window.open();
    QCOMPARE(m_prompts.fileDialogs.last().directory, dir.path());
    first.reset();
    AppSession next;
    QVERIFY(connectAndRead(next));
    next.window.saveAs();
    QCOMPARE(m_prompts.fileDialogs.last().directory, dir.path());
}

void TestMainWindow::openLogShowsTheLogInAViewer()
{
    forgetHabits();
    AppSession session;
    QTemporaryDir dir;
    m_prompts.fileAnswer = dir.filePath(QStringLiteral("run.csv"));
    QVERIFY(LogFile::write(m_prompts.fileAnswer, {{{1, 2, 3}, {}, {}}}, 1));
    session.action(QStringLiteral("Open &Log..."))->trigger();
    QCOMPARE(m_prompts.fileDialogs.last().save, false);
    QCOMPARE(m_prompts.fileDialogs.last().filter, QStringLiteral("Comma Separated File (*.csv);;All files(*.*)"));
    const LogViewer *viewer = session.window.findChild<LogViewer *>();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->chart(0)->buffer()->size(), size_t(3));
    QVERIFY(m_prompts.boxes.isEmpty());

    // Cancelled, the next dialog starts where the last log was.
    m_prompts.fileAnswer.clear();
    session.action(QStringLiteral("Open &Log..."))->trigger();
    QCOMPARE(m_prompts.fileDialogs.last().directory, dir.path());
    QCOMPARE(session.window.findChildren<LogViewer *>().size(), 1);
}

// Typing 330 passes through 3 and 33: the charts' conversion must see only the finished value.
void TestMainWindow::capacitorActsOnAFinishedEdit()
{
    forgetHabits();
    AppSession session;
    session.window.setEnabled(true);
    QSpinBox *box = capacitorBox(session.window);
    session.window.centralWidget()->setEnabled(true);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("330"));
    QCOMPARE(session.window.streamWindow()->capacitance(), 100e-12);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(session.window.streamWindow()->capacitance(), 330e-12);
}

void TestMainWindow::connectionAndResultsStayInTheStatusBar()
{
    AppSession session;
    // Without a board the window says what to do.
    QVERIFY(session.window.statusBar()->currentMessage().contains(QStringLiteral("--simulate")));
    QVERIFY(messageStays(session.window));

    QVERIFY(session.connect());
    QTRY_COMPARE(session.window.statusBar()->currentMessage(),
                 QStringLiteral("Device %1 connected").arg(session.link.portName()));
    QVERIFY(messageStays(session.window));

    QTemporaryDir dir;
    m_prompts.fileAnswer = dir.filePath(QStringLiteral("board.csv"));
    QTRY_VERIFY(RegisterModel::valuesRead(&session.model));
    QVERIFY(session.window.saveAs());
    QCOMPARE(session.window.statusBar()->currentMessage(), QStringLiteral("board.csv saved"));
    QVERIFY(messageStays(session.window));
    // The connection stays in view while other messages come and go.
    const QList<QLabel *> labels = session.window.statusBar()->findChildren<QLabel *>();
    QVERIFY(std::any_of(labels.begin(), labels.end(), [&session](const QLabel *label) {
        return label->text() == QStringLiteral("Device %1 connected").arg(session.link.portName());
    }));
}

void TestMainWindow::givenPortIsShownByItsPath()
{
    AppSession session;
    // The board is started first because its device path is needed before the link can be told to
    // use it.
    QVERIFY(session.board.start());
    session.link.setFixedPort(session.board.devicePath());
    QVERIFY(session.connect());
    // A port given by hand goes by the full path it was given, in the link as in the title.
    QCOMPARE(session.link.portName(), session.board.devicePath());
    QTRY_COMPARE(session.window.windowTitle(), MainWindow::windowTitleText() + " : " + session.board.devicePath());
}

// A port that is there but will not open is not "no board": the reason is what the user can mend.
// One that is not there is no board, and says nothing more.
void TestMainWindow::aPortThatWillNotOpenSaysWhy()
{
    AppSession session;
    QVERIFY(session.board.start());
    const QString path = session.board.devicePath();
    QSerialPort holder(path);
    QVERIFY(holder.open(QIODevice::ReadWrite));
    session.link.setFixedPort(path);
    QVERIFY(!session.link.open());
    QTRY_COMPARE(session.window.statusBar()->currentMessage(),
                 QStringLiteral("Cannot open %1: in use by another program. Close that program, then try again.")
                     .arg(path));
    QVERIFY(messageStays(session.window));

    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("ttyGone"));
    QSignalSpy failed(&session.link, &SerialInterface::openFailed);
    session.link.setFixedPort(missing);
    QVERIFY(!session.link.open());
    QCOMPARE(session.link.openFailure(), LinkPort::OpenFailure::Missing);
    QCOMPARE(failed.count(), 0);
}

// A board sent to its loader and then reset, not flashed, comes back on its serial port.
void TestMainWindow::boardResetInItsLoaderIsFoundAgain()
{
    AppSession session;
    QVERIFY(session.connect());
    QTRY_VERIFY(session.window.centralWidget()->isEnabled());
    m_prompts.questionAnswer = UserPrompt::Answer::Yes;
    QSignalSpy entered(&session.board, &VirtualBoard::bootloaderEntered);
    QTest::keyClick(&session.window, Qt::Key_F11);
    QTRY_COMPARE_WITH_TIMEOUT(entered.count(), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!session.link.isConnected(), 5000);
    // What happened and what to do, not merely that a board waits in its loader.
    QCOMPARE(session.window.statusBar()->currentMessage(),
             QStringLiteral("The board restarts in its bootstrap loader: flash it with Tools > Flash Firmware, or "
                            "reset it (unplug it and plug it in again) to use it as before."));
    QVERIFY(messageStays(session.window));

    session.board.unplug();
    session.board.replug();
    QTRY_VERIFY_WITH_TIMEOUT(session.link.isValidated(), 10000);
    QTRY_VERIFY(session.window.statusBar()->currentMessage().startsWith(QStringLiteral("Device ")));
}

// A board given by a name that outlives it (a link, as /dev/serial/by-id/ names are) and plugged
// back before the presence check looks: the old device failed under the open port, so the link
// closes it and opens the board anew.
void TestMainWindow::quickReplugUnderTheSameNameIsNoticed()
{
    AppSession session;
    QVERIFY(session.board.start());
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("vx-board"));
    QVERIFY(QFile::link(session.board.devicePath(), name));
    session.link.setFixedPort(name);
    QVERIFY(session.connect());
    QSignalSpy closed(&session.link, &SerialInterface::closed);
    QSignalSpy opened(&session.link, &SerialInterface::opened);

    session.board.unplug();
    session.board.replug();
    QVERIFY(QFile::remove(name));
    QVERIFY(QFile::link(session.board.devicePath(), name));
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 10000);
    QVERIFY(session.link.isValidated());
    QCOMPARE(session.link.portName(), name);
}

// The moc output is included below because the class with Q_OBJECT is declared in a source file,
// not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
