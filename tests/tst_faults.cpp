// Faults end to end on the virtual board: the board going away at each step, a board that falls
// silent, damaged and noisy lines, boards the program refuses, and disks that fill up.
// Each time the program keeps running, says what happened, recovers and leaves no file half written.
#include "chart/chartexport.h"
#include "chart/circularbuffer.h"
#include "chart/realtimeplot.h"
#include "core/appresources.h"
#include "core/delays.h"
#include "core/devicekind.h"
#include "promptrecorder.h"
#include "appsession.h"
#include "boardsession.h"
#include "filesizelimit.h"
#include "flash/firmwareloader.h"
#include "firmware/firmwaretab.h"
#include "flash/firmwaretext.h"
#include "firmware/firmwarewindow.h"
#include "logcapture.h"
#include "logfile.h"
#include "production/emitab.h"
#include "production/timertab.h"
#include "recordfixture.h"
#include "model/registermodel.h"
#include "stream/streamwindow.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

class TestFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void unplugWhileValidating_data();
    void unplugWhileValidating();
    void boardIsValidatedOnceItAnswers_data();
    void boardIsValidatedOnceItAnswers();
    void silentBoardIsReportedOnce();
    void startUpOnALineThatDamagesOnePacketInTwenty();
    void silentBoardWhileStreaming();
    void noiseBurstsWhileStreaming();
    void unplugDuringARegisterBurst();
    void unplugWhileLoggingResumesOnTheSameBoard();
    void unplugWhileFlashing_data();
    void unplugWhileFlashing();
    void refusedBoardGivesWayToASupportedOne_data();
    void refusedBoardGivesWayToASupportedOne();
    void lostStopReplyDoesNotStrandStreaming();
    void badCrcOnOnePercentForAMinute();
    void damagedSamplesKeepTheirPlaceInTheLog();
    void diskFillsUp_data();
    void diskFillsUp();

private:
    enum Writer { SettingsSave, TestLog, PlotExport, EmiRecord, TimerRecord, StreamRow, StreamLog };
    struct RecordTabs
    {
        EmiTab emi;
        TimerTab timer;
    };
    QString write(Writer writer, AppSession &session, RecordTabs &tabs);
    QString logContinuously(AppSession &session);
    QString loggingReport(const QString &status);
    QStringList promptNames() const;

    PromptRecorder m_prompts;
    QString m_previousDir;
};

namespace {
constexpr int RecoveryMs = 8000;   // a stalled validation starts again after a few presence checks
constexpr int StopMs = 15000;      // a loaded machine may need long for a board-timed stop
constexpr int StopPresses = 3;
constexpr int NoPercent = 1000;    // a run never reports it
constexpr int LogGrowth = 4000;    // bytes a continuous log grows by before a test ends it

BoardConfig withFaults(const std::function<void(BoardConfig &)> &change)
{
    BoardConfig config;
    change(config);
    return config;
}

QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QLabel *labelWithText(const QWidget &parent, const QString &text)
{
    for (QLabel *label : parent.findChildren<QLabel *>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

// The program starts streaming once the board's defaults arrive. When that reply or the start's
// own reply is damaged or noise stopped the stream, the user presses Start (again).
bool streamingStarted(AppSession &session)
{
    StreamWindow *stream = session.window.streamWindow();
    for (int press = 0; press < 5 && !session.link.isStreaming(); ++press) {
        if (QTest::qWaitFor([&] { return session.link.isStreaming(); }, 2000))
            break;
        if (!stream->isStreaming())
            stream->toggleStreaming();
    }
    // The window hears of the start once the link's handler has returned.
    return session.link.isStreaming() && QTest::qWaitFor([stream] { return stream->isStreaming(); }, 5000);
}

// After Stop was pressed: a stop whose reply does not come (damaged, or left unread on a loaded
// machine) is asked again, as a user would.
bool streamingStopped(AppSession &session)
{
    for (int press = 1; press <= StopPresses; ++press) {
        // The window hears of the stop once the link's handler has returned.
        const auto stopped = [&] { return !session.link.isStreaming() && !session.window.streamWindow()->isStreaming(); };
        if (QTest::qWaitFor(stopped, StopMs / StopPresses))
            return true;
        StreamWindow *stream = session.window.streamWindow();
        if (press < StopPresses && stream->isStreaming())
            stream->toggleStreaming();
    }
    return false;
}

void stopStreaming(AppSession &session)
{
    // The window hears of the start after the link: toggled before that, it would start again.
    QTRY_VERIFY(session.window.streamWindow()->isStreaming());
    session.window.streamWindow()->toggleStreaming();
    QVERIFY(streamingStopped(session));
}

QPushButton *logDataButton(const StreamWindow &stream)
{
    for (QPushButton *b : stream.findChildren<QPushButton *>()) {
        if (b->text() == QLatin1String("Log Data"))
            return b;
    }
    return nullptr;
}

// Continuous logging into the file the file dialog answers.
bool startLogging(StreamWindow &stream)
{
    stream.findChild<QComboBox *>()->setCurrentIndex(0);
    stream.logSelectFile();
    logDataButton(stream)->setChecked(true);
    return stream.isLogging();
}

QString imageCopy(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("image.txt"));
    QFile::remove(path);
    QFile::copy(QLatin1String(FirmwareText::FirmwareResource), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}
} // namespace

void TestFaults::initTestCase()
{
    initAppResources();
    m_previousDir = QDir::currentPath();
}

void TestFaults::init()
{
    m_prompts.reset();
}

void TestFaults::cleanup()
{
    QDir::setCurrent(m_previousDir);
}

// A question is named by its text, other boxes by their title.
QStringList TestFaults::promptNames() const
{
    QStringList names;
    for (const UserPrompt::Box &box : m_prompts.boxes)
        names << (box.kind == UserPrompt::Kind::Question ? box.text : box.title);
    return names;
}

// ---------------------------------------------------------------- the board goes away or falls silent

void TestFaults::unplugWhileValidating_data()
{
    QTest::addColumn<QString>("awaiting");
    QTest::newRow("the version") << "version";
    QTest::newRow("the serial number") << "serial";
    QTest::newRow("the device type") << "type";
}

void TestFaults::unplugWhileValidating()
{
    QFETCH(QString, awaiting);
    // Silent, the board never answers the version; otherwise it goes as the next request leaves.
    AppSession session(withFaults([&](BoardConfig &c) { c.mute = awaiting == QLatin1String("version"); }));
    const auto pull = [&session] { session.board.unplug(); };
    if (awaiting == QLatin1String("serial"))
        connect(&session.info, &DeviceInfo::versionChanged, this, pull);
    else if (awaiting == QLatin1String("type"))
        connect(&session.info, &DeviceInfo::serialChanged, this, pull);
    QSignalSpy closed(&session.link, &SerialInterface::closed);
    QVERIFY(session.board.start());
    QVERIFY(session.link.open());
    if (awaiting == QLatin1String("version"))
        pull();
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 8000);
    QVERIFY(!session.link.isValidated());
    QVERIFY(!session.info.isValidated());
    QVERIFY(session.window.windowTitle().endsWith(QLatin1String(" : Disconnected")));
    QVERIFY(!session.window.centralWidget()->isEnabled());

    disconnect(&session.info, nullptr, this, nullptr);
    session.board.setConfig(BoardConfig());
    session.board.replug();
    QTRY_VERIFY_WITH_TIMEOUT(session.link.isValidated(), 8000);
    QTRY_VERIFY(session.window.centralWidget()->isEnabled());
    QTRY_VERIFY(session.link.isStreaming());
    QCOMPARE(promptNames(), QStringList());
}

void TestFaults::boardIsValidatedOnceItAnswers_data()
{
    QTest::addColumn<int>("noise");
    QTest::newRow("silent") << 0;
    QTest::newRow("noise the size of the version reply") << 32;
    QTest::newRow("a burst of noise") << 600;
}

void TestFaults::boardIsValidatedOnceItAnswers()
{
    QFETCH(int, noise);
    AppSession session(withFaults([](BoardConfig &c) { c.mute = true; }));
    LogCapture log;
    // Well before the link gives up on the silent board.
    QVERIFY(!session.connect(Delays::current().replyTimeoutMs / 2));
    if (noise > 0)
        session.board.sendNoise(noise);
    QTest::qWait(300);
    QVERIFY(!session.link.isValidated());
    QVERIFY(!session.window.centralWidget()->isEnabled());

    session.board.setConfig(BoardConfig());
    QTRY_VERIFY_WITH_TIMEOUT(session.link.isValidated(), RecoveryMs);
    QVERIFY(log.contains(QStringLiteral("no answer from the board while validating")));
    QTRY_VERIFY(session.link.isStreaming());
    QCOMPARE(promptNames(), QStringList());
}

// A board that never answers is retried for good, and the user hears of it once.
void TestFaults::silentBoardIsReportedOnce()
{
    AppSession session(withFaults([](BoardConfig &c) { c.mute = true; }));
    QVERIFY(!session.connect(Delays::current().replyTimeoutMs));
    QTRY_COMPARE_WITH_TIMEOUT(promptNames(), QStringList{QStringLiteral("Connection")}, 6 * RecoveryMs);
    const QString text = m_prompts.boxes.first().text;
    QVERIFY(text.contains(QStringLiteral("no usable answer to the requests for the firmware version, the serial "
                                         "number and the device type,")));
    QCOMPARE(text.count(QStringLiteral("request")), 1);
    session.board.setConfig(BoardConfig());
    QTRY_VERIFY_WITH_TIMEOUT(session.link.isValidated(), RecoveryMs);
    QCOMPARE(promptNames(), QStringList{QStringLiteral("Connection")});
}

// One packet in twenty damaged: start-up still fills every register and default and starts
// streaming by itself, because lost replies are asked for again.
void TestFaults::startUpOnALineThatDamagesOnePacketInTwenty()
{
    AppSession session(withFaults([](BoardConfig &c) {
        c.crcErrorRate = 0.05;
        c.seed = 3;   // damages register replies of the first reads
    }));
    LogCapture log;
    QVERIFY(session.connect(RecoveryMs));
    QTRY_VERIFY_WITH_TIMEOUT(session.link.isStreaming(), RecoveryMs);
    const auto blank = [&session] {
        QStringList names;
        for (int row = 0; row < session.model.rowCount(); ++row) {
            const QStandardItem *value = session.model.item(row, RegisterModel::ValueColumn);
            if (RegisterModel::isByteRow(&session.model, row) && value->text().isEmpty())
                names << session.model.item(row, 0)->text();
        }
        for (int address = 1; address <= 9; ++address) {
            const QModelIndex value = session.valueIndex(address);
            if (value.sibling(value.row(), RegisterModel::DefaultColumn).data().toString().isEmpty())
                names << QStringLiteral("default of %1").arg(address);
        }
        return names;
    };
    QTRY_COMPARE_WITH_TIMEOUT(blank(), QStringList(), RecoveryMs);
    QVERIFY(log.contains(QStringLiteral("no reply, asking again")));
    QCOMPARE(promptNames(), QStringList());
}

void TestFaults::silentBoardWhileStreaming()
{
    AppSession session;
    QVERIFY(session.connect());
    QTRY_VERIFY(session.link.isStreaming());
    SampleCollector samples(session.link);
    QTRY_VERIFY(samples.batches > 0);

    session.board.setConfig(withFaults([](BoardConfig &c) { c.mute = true; }));
    // Samples already on their way still arrive (a loaded machine may lag); then nothing comes.
    int whileSilent = -1;
    for (int tries = 0; tries < 50 && whileSilent != samples.batches; ++tries) {
        whileSilent = samples.batches;
        QTest::qWait(300);
    }
    QTest::qWait(500);
    QCOMPARE(samples.batches, whileSilent);
    QVERIFY(session.link.isValidated());
    // A stop asked of a silent board goes out with the next bytes it sends.
    session.window.streamWindow()->toggleStreaming();

    session.board.setConfig(BoardConfig());
    QVERIFY(streamingStopped(session));
    QVERIFY(session.link.isValidated());
    QVERIFY(!session.window.streamWindow()->isStreaming());
    const int stoppedAt = samples.batches;
    session.window.streamWindow()->toggleStreaming();
    QTRY_VERIFY(samples.batches > stoppedAt);
}

void TestFaults::noiseBurstsWhileStreaming()
{
    AppSession session;
    QVERIFY(session.connect());
    QTRY_VERIFY(session.link.isStreaming());
    SampleCollector samples(session.link);
    for (int i = 0; i < 10; ++i) {
        session.board.sendNoise(300);
        QTest::qWait(50);
    }
    QVERIFY(session.link.isValidated());
    // Noise that happens to frame an unknown command stops the stream, as any unknown command does.
    QVERIFY(streamingStarted(session));
    const int afterNoise = samples.batches;
    QTRY_VERIFY(samples.batches > afterNoise + 100);
    stopStreaming(session);
    QVERIFY(session.link.isValidated());
    QCOMPARE(promptNames(), QStringList());
}

void TestFaults::unplugDuringARegisterBurst()
{
    QTemporaryDir dir;
    m_prompts.fileAnswer = dir.filePath(QStringLiteral("settings.csv"));
    AppSession session;
    QVERIFY(session.connect());
    QTRY_VERIFY(session.link.isStreaming());
    stopStreaming(session);
    session.link.writeRead(session.valueIndex(0x01), 0x05);
    QTRY_COMPARE(session.value(0x01), QStringLiteral("0x05"));
    QVERIFY(session.window.saveAs());
    const QByteArray saved = contents(m_prompts.fileAnswer);

    // Loading the file writes every register; the board goes as the first reply comes in.
    QSignalSpy closed(&session.link, &SerialInterface::closed);
    const QMetaObject::Connection pull = connect(&session.link, &SerialInterface::updated, this, [&] {
        disconnect(pull);
        session.board.unplug();
    });
    session.window.open();
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 8000);
    QVERIFY(!session.link.isValidated());
    QTest::qWait(Delays::current().registerReadBackMs + 100);   // the read-back the load schedules finds no board

    // Powered on again the board holds its defaults; loading once more writes the file's values.
    session.board.replug();
    QTRY_VERIFY_WITH_TIMEOUT(session.link.isValidated(), 8000);
    QTRY_VERIFY(session.link.isStreaming());
    stopStreaming(session);
    const auto fromBoard = [&session] { return session.valueIndex(0x01).data(RegisterModel::DataRole).toString(); };
    QTRY_COMPARE(fromBoard(), QStringLiteral("0x13"));
    session.window.open();
    QTRY_COMPARE(fromBoard(), QStringLiteral("0x05"));
    QCOMPARE(contents(m_prompts.fileAnswer), saved);
    QCOMPARE(promptNames(), QStringList());
}

void TestFaults::unplugWhileLoggingResumesOnTheSameBoard()
{
    QTemporaryDir dir;
    m_prompts.fileAnswer = dir.filePath(QStringLiteral("overnight.csv"));
    AppSession session;
    QVERIFY(session.connect());
    StreamWindow *stream = session.window.streamWindow();
    QTRY_VERIFY(session.link.isStreaming() && stream->isStreaming());
    QVERIFY(startLogging(*stream));
    QTRY_VERIFY(LogFile::rows(m_prompts.fileAnswer).size() > 200);

    QSignalSpy closed(&session.link, &SerialInterface::closed);
    session.board.unplug();
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 5000);
    QTRY_VERIFY(!stream->isLogging());
    const QByteArray beforeUnplug = contents(m_prompts.fileAnswer);
    QVERIFY2(stream->logNotice().contains(QLatin1String(" interrupted at ")), qPrintable(stream->logNotice()));
    // The controls leave the streaming state with the board.
    QVERIFY(session.action(QStringLiteral("&Open..."))->isEnabled());
    QCOMPARE(session.action(QStringLiteral("&Configuration"))->statusTip(), QStringLiteral("Configuration Section"));
    QCOMPARE(session.action(QStringLiteral("&Register Settings"))->statusTip(),
             QStringLiteral("Register Settings Section"));
    int boardBoxes = 0;
    for (QComboBox *box : session.window.findChildren<QComboBox *>()) {
        const QString second = box->itemText(1);
        if (second != QLatin1String("6MHz") && second != QLatin1String("Green"))
            continue;
        ++boardBoxes;
        QVERIFY2(box->isEnabledTo(session.window.centralWidget()), qPrintable(second));
    }
    QCOMPARE(boardBoxes, 2);

    session.board.replug();
    QTRY_VERIFY_WITH_TIMEOUT(stream->isLogging(), RecoveryMs);
    const int rowsBefore = LogFile::rows(m_prompts.fileAnswer).size();
    QTRY_VERIFY(LogFile::rows(m_prompts.fileAnswer).size() > rowsBefore + 200);
    logDataButton(*stream)->setChecked(false);
    stopStreaming(session);
    QVERIFY2(stream->logNotice().contains(QLatin1String("interrupted 1 time(s)")), qPrintable(stream->logNotice()));

    // Same file; one step in the stamps spans the time the board was away, every other is one period.
    QVERIFY(contents(m_prompts.fileAnswer).startsWith(beforeUnplug));
    const QList<QStringList> rows = LogFile::rows(m_prompts.fileAnswer);
    int gaps = 0;
    for (int i = 1; i < rows.size(); ++i) {
        const qint64 step = LogFile::micros(rows.at(i - 1).at(0), rows.at(i).at(0));
        if (step == 1000)
            continue;
        ++gaps;
        QVERIFY2(step > 100000, qPrintable(QString::number(step)));
    }
    QCOMPARE(gaps, 1);
    QCOMPARE(promptNames(), QStringList());
}

void TestFaults::unplugWhileFlashing_data()
{
    QTest::addColumn<int>("percent");      // the cable is pulled as the run reports this
    QTest::addColumn<int>("flashWrites");  // or after this many downloads into flash
    QTest::addColumn<bool>("inLoader");    // where the board comes back when plugged in again
    QTest::newRow("unlocking") << 5 << -1 << false;
    QTest::newRow("loading the RAM loader") << 20 << -1 << false;
    QTest::newRow("erasing") << 55 << -1 << true;
    QTest::newRow("downloading") << 60 << -1 << true;
    QTest::newRow("midway through the download") << NoPercent << 3 << true;
    // The download carries the reset vector: from here on the flash holds a sound image.
    QTest::newRow("verifying") << 65 << -1 << false;
    QTest::newRow("writing the reset vector") << 80 << -1 << false;
    // Programmed and verified: the reset that was not sent happens as the board is plugged in.
    QTest::newRow("restarting") << 90 << -1 << false;
}

void TestFaults::unplugWhileFlashing()
{
    QFETCH(int, percent);
    QFETCH(int, flashWrites);
    QFETCH(bool, inLoader);
    const QString unplugged = QStringLiteral("USB device was unplugged! ");
    QTemporaryDir dir;
    AppSession session(withFaults([&](BoardConfig &c) { c.loader.vanishAfterFlashWrites = flashWrites; }));
    QVERIFY(session.connect());
    FirmwareTab *tab = session.window.firmwareWindow()->tab();
    tab->loader()->setWait([](int) {});
    session.window.showFirmwareWindow();
    tab->setFileName(imageCopy(dir));
    session.board.enterBootloader();
    QTRY_VERIFY(!session.link.isValidated());
    connect(tab->loader(), &FirmwareLoader::progressPercent, this, [&](int reached) {
        if (reached == percent)
            session.board.unplug();
    });
    QSignalSpy messages(tab->loader(), &FirmwareLoader::progressMessage);
    QSignalSpy finished(tab->loader(), &FirmwareLoader::progressFinished);
    tab->updateStart();
    QCOMPARE(finished.count(), 1);
    // The board that went away is reported as unplugged, and as nothing else.
    QCOMPARE(messages.last().at(0).toString(), unplugged);
    QVERIFY2(labelWithText(*tab, unplugged), qPrintable(unplugged));
    for (const QList<QVariant> &message : qAsConst(messages)) {
        for (const QString &misleading : {QStringLiteral("Mass erase occured! "), QStringLiteral("Done!"),
                                          QStringLiteral("Erasing memory segments Failed  "),
                                          QStringLiteral("Memory verification error ")})
            QVERIFY2(message.at(0).toString() != misleading, qPrintable(misleading));
    }
    QTRY_VERIFY(tab->isEnabled());

    disconnect(tab->loader(), nullptr, this, nullptr);
    session.board.setConfig(BoardConfig());
    session.board.replug();
    QCOMPARE(tab->numBSLDevices() > 0, inLoader);
    if (inLoader) {
        QTRY_VERIFY(labelWithText(*tab, QStringLiteral("1 device(s) in BSL found.")));
        tab->updateStart();
        QVERIFY(labelWithText(*tab, QStringLiteral("Done!")));
    }
    QTRY_VERIFY_WITH_TIMEOUT(session.link.isValidated(), 5000);
    QCOMPARE(session.info.version(), 0x0300);
    QCOMPARE(session.board.memory(0xFFFE, 2), QByteArray::fromHex("1044"));
}

void TestFaults::refusedBoardGivesWayToASupportedOne_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("type 0") << 0 << 0x0300 << "";
    QTest::newRow("type after the last kind") << DeviceKind::all().back().code + 1 << 0x0300 << "";
    QTest::newRow("type 255") << 255 << 0x0300 << "";
    QTest::newRow("firmware 0x0000, update declined") << 1 << 0x0000 << "Firmware Update";
    QTest::newRow("firmware 0x9999") << 1 << 0x9999 << "Newer Firmware Detected";
}

void TestFaults::refusedBoardGivesWayToASupportedOne()
{
    QFETCH(int, type);
    QFETCH(int, firmware);
    QFETCH(QString, prompt);
    const BoardConfig refused = withFaults([&](BoardConfig &c) {
        c.deviceType = type;
        c.firmwareVersion = firmware;
    });
    AppSession session(refused);
    LogCapture log;
    QSignalSpy opened(&session.link, &SerialInterface::opened);
    QVERIFY(!session.connect(0));   // what follows waits for the refusal
    const QStringList expected = prompt.isEmpty() ? QStringList() : QStringList{prompt};
    if (prompt.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("enumerated device %1").arg(type)), 5000);
    else
        QTRY_COMPARE_WITH_TIMEOUT(promptNames(), expected, 5000);
    QCOMPARE(promptNames(), expected);
    QCOMPARE(opened.count(), 0);
    QVERIFY(!session.info.isValidated());
    QVERIFY(!session.window.centralWidget()->isEnabled());

    session.board.unplug();
    session.board.setConfig(BoardConfig());
    session.board.replug();
    QTRY_VERIFY_WITH_TIMEOUT(session.link.isValidated(), 4000);
    QCOMPARE(session.info.deviceType(), 1);
    QTRY_VERIFY(session.window.centralWidget()->isEnabled());
    QTRY_VERIFY(session.link.isStreaming());
    QCOMPARE(promptNames(), expected);
}

// ---------------------------------------------------------------- damaged replies

void TestFaults::lostStopReplyDoesNotStrandStreaming()
{
    AppSession session;
    QVERIFY(session.connect());
    QTRY_VERIFY(session.link.isStreaming());
    StreamWindow *stream = session.window.streamWindow();
    QTRY_VERIFY(stream->isStreaming());
    session.board.setConfig(withFaults([](BoardConfig &c) { c.crcErrorRate = 1; }));
    stream->toggleStreaming();
    // The board stops, but no reply of it gets through.
    QTest::qWait(1000);
    QVERIFY(session.link.isStreaming());

    session.board.setConfig(BoardConfig());
    stream->toggleStreaming();
    QTRY_VERIFY_WITH_TIMEOUT(!session.link.isStreaming(), StopMs);
    QTRY_VERIFY(!stream->isStreaming());
    stream->toggleStreaming();
    QTRY_VERIFY(session.link.isStreaming());
}

void TestFaults::badCrcOnOnePercentForAMinute()
{
    AppSession session(withFaults([](BoardConfig &c) {
        c.crcErrorRate = 0.01;
        c.recordSamples = true;
        c.seed = 11;
    }));
    QVERIFY(session.connect(RecoveryMs));
    QVERIFY(streamingStarted(session));
    SampleCollector samples(session.link);
    const int sentBefore = session.board.recordedSamples().size();
    for (int second = 0; second < 60; second += 5) {
        const int before = samples.proximity.size();
        QTest::qWait(5000);
        QVERIFY2(samples.proximity.size() > before, qPrintable(QStringLiteral("no samples after %1 s").arg(second)));
        QVERIFY(session.link.isValidated());
    }
    // One stop reply in a hundred is damaged too.
    stopStreaming(session);
    QVERIFY(!session.window.streamWindow()->isStreaming());

    QVector<double> sent;
    for (const BoardSample &s : session.board.recordedSamples())
        sent.append(s.proximity);
    // Every delivered sample was sent, in order; only damaged packets are missing.
    int at = 0;
    for (double v : qAsConst(samples.proximity)) {
        while (at < sent.size() && sent.at(at) != v)
            ++at;
        QVERIFY(at < sent.size());
        ++at;
    }
    const int sentSince = sent.size() - sentBefore;
    QVERIFY2(samples.proximity.size() > sentSince * 0.95,
             qPrintable(QStringLiteral("%1 of %2").arg(samples.proximity.size()).arg(sentSince)));
    QCOMPARE(promptNames(), QStringList());
}

void TestFaults::damagedSamplesKeepTheirPlaceInTheLog()
{
    QTemporaryDir dir;
    m_prompts.fileAnswer = dir.filePath(QStringLiteral("damaged.csv"));
    AppSession session(withFaults([](BoardConfig &c) {
        c.crcErrorRate = 0.05;
        c.statusErrorRate = 0.02;
        c.recordSamples = true;
        c.seed = 5;
    }));
    QVERIFY(session.connect(RecoveryMs));
    QVERIFY(streamingStarted(session));
    StreamWindow *stream = session.window.streamWindow();
    QVERIFY(startLogging(*stream));
    QTRY_VERIFY_WITH_TIMEOUT(LogFile::rows(m_prompts.fileAnswer).size() > 3000, 30000);
    logDataButton(*stream)->setChecked(false);
    stopStreaming(session);

    // Read as whole periods from the first row, each stamp points at the sample the board sent then.
    const QList<QStringList> rows = LogFile::rows(m_prompts.fileAnswer);
    const QVector<BoardSample> sent = session.board.recordedSamples();
    const auto rowsMatchFrom = [&](int first) {
        for (const QStringList &row : rows) {
            const qint64 step = LogFile::micros(rows.first().at(0), row.at(0));
            const qint64 at = first + step / 1000;
            if (step % 1000 != 0 || at >= sent.size() || sent.at(int(at)).proximity != row.at(1).toInt())
                return false;
        }
        return true;
    };
    int first = 0;
    while (first < sent.size() && !rowsMatchFrom(first))
        ++first;
    QVERIFY(first < sent.size());
    // Samples were lost on the way, so the stamps span more periods than there are rows.
    QVERIFY(LogFile::micros(rows.first().at(0), rows.last().at(0)) / 1000 >= rows.size() + 100);
    QCOMPARE(promptNames(), QStringList());
}

// ---------------------------------------------------------------- files

void TestFaults::diskFillsUp_data()
{
    QTest::addColumn<int>("writer");
    QTest::addColumn<bool>("fullDevice");   // or a disk that fills up partway through a write
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("success");
    QTest::newRow("settings, full device") << int(SettingsSave) << true << "Cannot write file" << "";
    QTest::newRow("settings, filling") << int(SettingsSave) << false << "Cannot write file" << "settings.csv saved";
    QTest::newRow("test log, filling") << int(TestLog) << false << "Cannot write file" << "no box";
    QTest::newRow("plot export, full device") << int(PlotExport) << true << "Cannot write file" << "";
    QTest::newRow("plot export, filling") << int(PlotExport) << false << "Cannot write file" << "no box";
    QTest::newRow("EMI record, filling") << int(EmiRecord) << false << "Row NOT written" << "Row written";
    QTest::newRow("timer record, full device") << int(TimerRecord) << true << "Row NOT written" << "";
    QTest::newRow("timer record, filling") << int(TimerRecord) << false << "Row NOT written" << "Row written";
    QTest::newRow("logged row, full device") << int(StreamRow) << true << "Cannot write log file"
                                             << "Data points logged";
    QTest::newRow("logged row, filling") << int(StreamRow) << false << "Cannot write log file"
                                         << "Data points logged";
    QTest::newRow("continuous log, filling") << int(StreamLog) << false << "Cannot write log file"
                                             << "Continuous logging stopped";
}

void TestFaults::diskFillsUp()
{
    QFETCH(int, writer);
    QFETCH(bool, fullDevice);
    QFETCH(QString, failure);
    QFETCH(QString, success);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const QString path = writer == TestLog ? dir.filePath(QStringLiteral("logfile_010101000000.csv"))
                                           : dir.filePath(QStringLiteral("settings.csv"));
    m_prompts.fileAnswer = fullDevice ? QStringLiteral("/dev/full") : path;
    if (fullDevice && !QFile::exists(m_prompts.fileAnswer))
        QSKIP("no full device on this system");
    AppSession session;
    RecordTabs tabs;
    QVERIFY(session.connect());
    QTRY_VERIFY(session.link.isStreaming());
    // A writer with no sample to write would write nothing, and so meet no full disk.
    QTRY_VERIFY(session.window.streamWindow()->proximityPlot()->buffer()->size() > 0);
    const auto kind = static_cast<Writer>(writer);

    QByteArray before;
    if (!fullDevice) {
        QVERIFY(write(kind, session, tabs).startsWith(success));
        before = contents(path);
        QVERIFY(!before.isEmpty());
    }
    if (fullDevice) {
        const QString report = write(kind, session, tabs);
        QVERIFY2(report.startsWith(failure), qPrintable(report));
        return;
    }
    // Settings and plot data replace their file; the others append to it.
    const bool whole = kind == SettingsSave || kind == PlotExport;
    {
        // The next write of the same kind fills the disk a little before its end; a continuous
        // log keeps writing until it has grown LogGrowth bytes, so its disk fills well before that.
        const qint64 room = kind == StreamLog ? before.size() + LogGrowth / 4
                                              : (whole ? before.size() / 2 : 2 * before.size() - 10);
        FileSizeLimit limit(room);
        const QString report = write(kind, session, tabs);
        QVERIFY2(report.startsWith(failure), qPrintable(report));
    }
    const QByteArray after = contents(path);
    if (kind == StreamLog) {
        // Rows that reached the disk whole stay; a row cut short does not.
        QVERIFY(after.startsWith(before));
        const int fields = before.left(before.indexOf('\n')).count(',');
        QVERIFY(after.endsWith('\n'));
        for (const QByteArray &row : after.mid(before.size()).split('\n'))
            QVERIFY(row.isEmpty() || row.count(',') == fields);
    } else {
        QCOMPARE(after, before);
    }

    // With room on the disk again the same writer carries on.
    QVERIFY(write(kind, session, tabs).startsWith(success));
    const QByteArray again = contents(path);
    if (whole) {
        // Replaced, not appended to.
        QVERIFY(again.endsWith('\n'));
        QVERIFY(again.size() == after.size() || !again.startsWith(after));
    } else {
        QVERIFY(again.size() > after.size());
        QVERIFY(again.startsWith(after));
    }
    QVERIFY(session.link.isValidated());
}

// One write of a writer; what it reported: a box's text, the status bar or the tab's status.
QString TestFaults::write(Writer writer, AppSession &session, RecordTabs &tabs)
{
    m_prompts.boxes.clear();
    StreamWindow *stream = session.window.streamWindow();
    const auto boxText = [this] { return m_prompts.boxes.isEmpty() ? QStringLiteral("no box") : m_prompts.boxes.last().text; };
    switch (writer) {
    case SettingsSave:
        session.window.save();
        return m_prompts.boxes.isEmpty() ? session.window.statusBar()->currentMessage() : boxText();
    case TestLog:
        session.window.logFile(QStringLiteral("010101000000"));
        return boxText();
    case PlotExport:
        stream->proximityPlot()->exporter()->saveData();
        return boxText();
    case EmiRecord:
        tabs.emi.findChild<QPushButton *>()->click();
        return RecordFixture::status(tabs.emi);
    case TimerRecord:
        tabs.timer.saveData();
        return RecordFixture::status(tabs.timer);
    case StreamRow:
        stream->findChild<QComboBox *>()->setCurrentIndex(1);
        stream->logSelectFile();
        logDataButton(*stream)->setChecked(true);
        return loggingReport(session.window.statusBar()->currentMessage());
    case StreamLog:
        return loggingReport(logContinuously(session));
    }
    return QString();
}

// A logging failure is a warning, posted so that it opens outside the link's handler.
QString TestFaults::loggingReport(const QString &status)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return m_prompts.boxes.isEmpty() ? status : m_prompts.boxes.last().text;
}

// Logs while samples stream in, until LogGrowth more bytes are logged or the logging ends on its own.
QString TestFaults::logContinuously(AppSession &session)
{
    StreamWindow *stream = session.window.streamWindow();
    const qint64 start = QFileInfo(m_prompts.fileAnswer).size();
    if (!startLogging(*stream))
        return QStringLiteral("logging did not start");
    const auto endedOrGrown = [&] {
        return !stream->isLogging() || QFileInfo(m_prompts.fileAnswer).size() > start + LogGrowth;
    };
    const bool grown = QTest::qWaitFor(endedOrGrown, 10000);
    if (grown && stream->isLogging())
        logDataButton(*stream)->setChecked(false);
    return session.window.statusBar()->currentMessage();
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
