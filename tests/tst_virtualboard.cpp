// The whole link end to end against the virtual board, through a real pseudo-terminal.
#include "core/identity.h"
#include "core/appresources.h"
#include "promptrecorder.h"
#include "boardsession.h"
#include "link/linkpacket.h"
#include "link/portlister.h"
#include "loaderserver.h"
#include "loadwell/bsldevices.h"
#include "virtualbootloader.h"
#include "logcapture.h"
#include "pseudoterminal.h"
#include "model/registermodel.h"
#include "scriptedboard.h"
#include "settings/settings.h"

#include <QProcess>
#include <unistd.h>
#include <QSignalSpy>
#include <QtTest>

class TestVirtualBoard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void discoveryMatchesManufacturerAndTakesTheFirst();
    void presenceIsTheDeviceNode();
    void validatesASupportedBoard();
    void firmwareOutsideTheSupportedVersion_data();
    void firmwareOutsideTheSupportedVersion();
    void unknownDeviceTypeIsClosedSilentlyAndRetried();
    void mapIsReloadedOnlyWhenTheTypeChanges();
    void registersAndDefaults();
    void streamingDeliversEverySampleInOrder_data();
    void streamingDeliversEverySampleInOrder();
    void unplugWhileStreaming_data();
    void unplugWhileStreaming();
    void damagedPacketsCostOnlyThemselves();
    void ledClockAndCalibration();
    void serialWriteAndReadBack();
    void connectionInformationBox();
    void standaloneSimulatorServesItsPort();
    void standaloneSimulatorKeepsALinkAcrossPlugs();
    void loaderIsServedWhileOnUsb();
    void standaloneSimulatorOffersWhatWorks_data();
    void standaloneSimulatorOffersWhatWorks();
};

namespace {
// The size check has to come first: std::equal with three iterators would read past the end of a
// shorter whole. An empty part counts as a prefix.
bool isPrefix(const QVector<double> &part, const QVector<double> &whole)
{
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// The board's own record of what it sent, against which the received samples are compared. Tests
// that need it configure the board with recording().
QVector<double> recordedProximity(const BoardSession &session)
{
    QVector<double> values;
    for (const BoardSample &s : session.board.recordedSamples())
        values.append(s.proximity);
    return values;
}

// Legacy samples that can be in flight at a stop: what the terminal's buffer holds, the port's
// block-sized read buffer, and up to two blocks a pump the board sends before it reads the stop.
// A stop discards what is in flight, and on a loaded machine the program may lag until the line is full.
int legacySamplesTheLineHolds()
{
    PseudoTerminal pty;
    pty.open();
    const QByteArray chunk(512, '\0');
    int held = 0;
    // Fills the terminal with nobody reading and adds up what was accepted, partial writes
    // included. The loop ends when write() returns zero or less, so the master side must be
    // non-blocking, or the last write would hang.
    for (ssize_t n = 0; (n = ::write(pty.masterFd(), chunk.constData(), chunk.size())) > 0;)
        held += static_cast<int>(n);
    // The three blocks are one for the read buffer and two for a pump. A legacy sample takes five
    // bytes, so the division turns bytes into samples.
    return (held + 3 * LinkPacket::LegacyBlockSize) / 5;
}

QVector<double> recordedFrequency(const BoardSession &session)
{
    QVector<double> values;
    for (const BoardSample &s : session.board.recordedSamples())
        values.append(s.frequency);
    return values;
}

BoardConfig recording()
{
    BoardConfig config;
    config.recordSamples = true;
    return config;
}
} // namespace

void TestVirtualBoard::initTestCase()
{
    initAppResources();
}

void TestVirtualBoard::discoveryMatchesManufacturerAndTakesTheFirst()
{
    // All three are announced with the same vendor and product ids. The stranger's manufacturer
    // differs in the case of one letter alone, and that must be enough to pass it over.
    ScriptedBoard stranger, first, second;
    const auto announce = [](const ScriptedBoard &board, const QString &manufacturer) {
        PortEntry entry;
        entry.portName = entry.systemLocation = board.path();
        entry.manufacturer = manufacturer;
        entry.vendorId = Settings::boardVendorId();
        entry.productId = Settings::serialProductId();
        PortLister::addVirtual(entry);
    };
    announce(stranger, QStringLiteral("corvale"));
    announce(first, QStringLiteral("Corvale"));
    announce(second, QStringLiteral("Corvale"));
    SerialInterface link;
    link.stopChecking();
    QVERIFY(link.open());
    // The first matching port gets the opening request. The other two must have received nothing
    // at all, so ports are not probed by writing to them.
    QVERIFY(first.expect("09\n"));
    QVERIFY(stranger.drain().isEmpty());
    QVERIFY(second.drain().isEmpty());
    // The entries were added through static calls and belong to no link, so they would still be
    // listed for later tests.
    for (const ScriptedBoard *board : {&stranger, &first, &second})
        PortLister::removeVirtual(board->path());
}

// The presence check of an open board looks at its device node, which goes with the board,
// and lists no ports: this one is listed nowhere.
void TestVirtualBoard::presenceIsTheDeviceNode()
{
    // Declared outside the block so the path can still be asked about once the board is destroyed.
    QString path;
    {
        ScriptedBoard board;
        path = board.path();
        QVERIFY(PortLister::isPresent(path));
    }
    QVERIFY(!PortLister::isPresent(path));
    QVERIFY(!PortLister::isPresent(QString()));
}

void TestVirtualBoard::validatesASupportedBoard()
{
    BoardSession session;
    // Attached before connecting, since the map is loaded while the board is being validated.
    QSignalSpy updateModel(&session.link, &SerialInterface::updateModel);
    QVERIFY(session.connect());
    QCOMPARE(updateModel.count(), 1);
    QVERIFY(session.link.isValidated());
    QVERIFY(session.info.isValidated());
    QCOMPARE(session.info.version(), 0x0300);
    QCOMPARE(session.info.deviceType(), 1);
    QVERIFY(session.info.isSerialValid());
    QCOMPARE(session.info.serial().size(), 32);
    QVERIFY(RegisterModel::rowOfKey(&session.model, QStringLiteral("OUTPUT_DATA_RATE_RAW")) >= 0);
}

void TestVirtualBoard::firmwareOutsideTheSupportedVersion_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<bool>("offerUpdate");
    QTest::newRow("older 0x0250") << 0x0250 << true;
    QTest::newRow("newer 0x0301") << 0x0301 << false;
}

void TestVirtualBoard::firmwareOutsideTheSupportedVersion()
{
    QFETCH(int, firmware);
    QFETCH(bool, offerUpdate);
    BoardConfig config;
    config.firmwareVersion = firmware;
    BoardSession session(config);
    QSignalSpy update(&session.link, &SerialInterface::launchUpdaterWindow);
    QSignalSpy tooNew(&session.link, &SerialInterface::showNewFirmwareMessage);
    QSignalSpy opened(&session.link, &SerialInterface::opened);
    QVERIFY(!session.connect(0));   // what follows waits for the refusal
    QTRY_COMPARE_WITH_TIMEOUT(update.count() + tooNew.count(), 1, 5000);
    QCOMPARE(update.count(), offerUpdate ? 1 : 0);
    QCOMPARE(tooNew.count(), offerUpdate ? 0 : 1);
    QCOMPARE(opened.count(), 0);
    QVERIFY(session.link.isConnected());
    QCOMPARE(session.link.firmwareVersion(), firmware);
    QCOMPARE(session.info.version(), 0);
}

void TestVirtualBoard::unknownDeviceTypeIsClosedSilentlyAndRetried()
{
    BoardConfig config;
    config.deviceType = 4;
    BoardSession session(config);
    LogCapture log;
    QSignalSpy opened(&session.link, &SerialInterface::opened);
    QSignalSpy closed(&session.link, &SerialInterface::closed);
    QVERIFY(!session.connect(0));   // what follows waits for the retry
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("opened...validating")) >= 2, 5000);
    QVERIFY(log.contains(QStringLiteral("enumerated device 4")));
    QCOMPARE(opened.count() + closed.count(), 0);
    QVERIFY(!session.link.isValidated());
}

void TestVirtualBoard::mapIsReloadedOnlyWhenTheTypeChanges()
{
    BoardSession session;
    QVERIFY(session.connect());
    // Recording starts after the first connection, so the initial map load is not in the list.
    QStringList events;
    connect(&session.link, &SerialInterface::updateModel, this, [&] { events << "updateModel"; });
    connect(&session.link, &SerialInterface::opened, this, [&] { events << "opened"; });
    connect(&session.link, &SerialInterface::closed, this, [&] { events << "closed"; });

    session.board.unplug();
    QTRY_COMPARE_WITH_TIMEOUT(events, QStringList({"closed"}), 5000);
    QVERIFY(!session.info.isValidated());
    session.board.replug();
    // Same device type as before, so the board returns with no updateModel between the two events.
    QTRY_COMPARE_WITH_TIMEOUT(events, QStringList({"closed", "opened"}), 5000);

    BoardConfig vx240;
    vx240.deviceType = 2;
    session.board.setConfig(vx240);
    // No event loop runs between unplug and replug, so the link must notice the loss even though
    // the board is back at once.
    session.board.unplug();
    session.board.replug();
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 5, 4000);
    // The new map must be in place before opened tells listeners that the board is ready.
    QCOMPARE(events.mid(2), QStringList({"closed", "updateModel", "opened"}));
    QCOMPARE(session.info.deviceType(), 2);
    // The old type's key is gone, which shows that the model is replaced and not merged.
    QCOMPARE(RegisterModel::rowOfKey(&session.model, QStringLiteral("PROXIMITY_DATA_MSB")), -1);
}

void TestVirtualBoard::registersAndDefaults()
{
    BoardSession session;
    QVERIFY(session.connect());
    session.link.readAll();
    // Rows are read in the map's key order, not by address: wait for both.
    QTRY_VERIFY(!session.value(0x25).isEmpty());
    QTRY_COMPARE(session.value(0x20).left(2), QStringLiteral("0x"));

    session.link.writeRead(session.valueIndex(0x01), 0x13);
    QTRY_COMPARE(session.value(0x01), QStringLiteral("0x13"));

    LogCapture log;
    // Kept for comparison: after the ignored write, a fresh read must bring back this same text.
    // The fixed wait gives that read time to answer, as there is no change to wait for.
    const QString revision = session.value(0x00);
    session.link.writeRead(session.valueIndex(0x00), 0x55);   // read-only: nothing is sent
    session.link.regRead(session.valueIndex(0x00));
    QTest::qWait(100);
    QCOMPARE(session.value(0x00), revision);

    // This signal follows both saveSettings() and readDefaults(), which is why the second wait
    // below expects a count of 2.
    QSignalSpy saved(&session.info, &DeviceInfo::settingsSaved);
    session.link.saveSettings();
    QTRY_COMPARE(saved.count(), 1);
    QCOMPARE(session.defaultValue(0x01), QStringLiteral("0x13"));
    // Changes the current value after the save, so the two diverge: reading the defaults must give
    // 0x13 again and leave the current 0x05 alone.
    session.link.writeRead(session.valueIndex(0x01), 0x05);
    session.link.readDefaults();
    QTRY_COMPARE(saved.count(), 2);
    QCOMPARE(session.defaultValue(0x01), QStringLiteral("0x13"));
    QCOMPARE(session.value(0x01), QStringLiteral("0x05"));
}

void TestVirtualBoard::streamingDeliversEverySampleInOrder_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("millis");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("tail");
    // A tick is 10 microseconds: 50000 ticks are 500 ms, 100 are 1 ms, and 5 are 50 microseconds
    // or 20,000 samples a second. 1800 ms hold three full polling periods, of which two samples
    // are required.
    QTest::newRow("polled every 500 ms") << 50000 << 1800 << 2 << 1;
    QTest::newRow("board-timed at 1 kHz") << 100 << 2000 << 1500 << 50;
    // Ten seconds at this rate are 200,000 samples, of which 195,000 must arrive. The tail is
    // measured at run time because the terminal's buffer size belongs to the system.
    QTest::newRow("legacy at 20,000 per second for 10 s") << 5 << 10000 << 195000 << legacySamplesTheLineHolds();
}

void TestVirtualBoard::streamingDeliversEverySampleInOrder()
{
    QFETCH(int, ticks);
    QFETCH(int, millis);
    QFETCH(int, minimum);
    QFETCH(int, tail);
    BoardSession session(recording());
    QVERIFY(session.connect());
    SampleCollector samples(session.link);
    QSignalSpy started(&session.link, &SerialInterface::streamingStarted);
    QSignalSpy stopped(&session.link, &SerialInterface::streamingStopped);
    session.link.setTimerInterval(ticks);
    session.link.startStreaming();
    QTRY_COMPARE(started.count(), 1);
    // Until the samples are there rather than for a time: a loaded machine polls late.
    QTRY_VERIFY_WITH_TIMEOUT(samples.proximity.size() >= minimum, 4 * millis);
    session.link.stopStreaming();
    // A loaded machine may need a while to drain what is buffered before the stop's reply.
    QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 15000);
    QVERIFY(!session.link.isStreaming());
    QTest::qWait(100);

    const QVector<double> sentProximity = recordedProximity(session);
    // Only what was in flight when the stop purged the port may be missing, and only at the end:
    // never more than the line holds, however far a loaded machine let the program fall behind.
    QVERIFY(isPrefix(samples.proximity, sentProximity));
    QVERIFY(isPrefix(samples.frequency, recordedFrequency(session)));
    QVERIFY(sentProximity.size() - samples.proximity.size() <= tail);
}

void TestVirtualBoard::unplugWhileStreaming_data()
{
    // The three intervals cover the three ways of streaming, since each has its own state to wind
    // down when the port disappears.
    QTest::addColumn<int>("ticks");
    QTest::newRow("polled") << 50000;
    QTest::newRow("board-timed") << 100;
    QTest::newRow("legacy") << 50;
}

void TestVirtualBoard::unplugWhileStreaming()
{
    QFETCH(int, ticks);
    BoardSession session;
    QVERIFY(session.connect());
    QSignalSpy started(&session.link, &SerialInterface::streamingStarted);
    QSignalSpy closed(&session.link, &SerialInterface::closed);
    session.link.setTimerInterval(ticks);
    session.link.startStreaming();
    QTRY_COMPARE(started.count(), 1);
    session.board.unplug();
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 2000);
    // Nothing may keep running on the lost port. The poll timer matters most in the polled row,
    // where it would go on sending requests.
    QVERIFY(!session.link.isStreaming());
    QVERIFY(!session.link.isPollTimerActive());
    QVERIFY(!session.link.isValidated());

    // The board comes back and streams again.
    session.board.replug();
    QVERIFY(session.connect(2500));
    // The interval is not set again. The spy was not cleared, so a count of 2 means one
    // confirmation per connection.
    session.link.startStreaming();
    QTRY_COMPARE(started.count(), 2);
}

void TestVirtualBoard::damagedPacketsCostOnlyThemselves()
{
    BoardConfig config = recording();
    config.crcErrorRate = 0.02;
    config.garbageRate = 0.02;
    config.statusErrorRate = 0.01;
    config.seed = 7;
    BoardSession session(config);
    QVERIFY(session.connect(5000));
    SampleCollector samples(session.link);
    QSignalSpy started(&session.link, &SerialInterface::streamingStarted);
    session.link.setTimerInterval(100);
    // The start reply itself may be damaged; asking again is what a user would do.
    QTRY_VERIFY_WITH_TIMEOUT((session.link.startStreaming(), started.count() >= 1), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(recordedProximity(session).size() > 2500, 10000);
    const int sentBy = recordedProximity(session).size();
    // What was sent by then arrives but for the damaged packets, on a loaded machine too.
    QTRY_VERIFY_WITH_TIMEOUT(samples.proximity.size() > sentBy * 0.9, 10000);
    const QVector<double> sent = recordedProximity(session);
    // Every delivered sample was sent, in order; only damaged packets are missing.
    int at = 0;
    for (double v : samples.proximity) {
        while (at < sent.size() && sent.at(at) != v)
            ++at;
        QVERIFY(at < sent.size());
        ++at;
    }
}

void TestVirtualBoard::ledClockAndCalibration()
{
    BoardSession session;
    QVERIFY(session.connect());
    QSignalSpy led(&session.link, &SerialInterface::LED);
    QSignalSpy clock(&session.link, &SerialInterface::VXCLK);
    QSignalSpy calibrated(&session.info, &DeviceInfo::calibratePass);
    session.link.setLED(2);
    // The reply to -1 must report 2, and the board's LED must still be in state 2, so this call
    // reads the state without changing it.
    session.link.setLED(-1);
    session.link.setVXCLK(5);
    session.link.calibrateDevice();
    QTRY_COMPARE(led.count(), 2);
    QTRY_COMPARE(clock.count(), 1);
    QTRY_COMPARE(calibrated.count(), 1);
    QCOMPARE(led.at(1).at(0).toInt(), 2);
    QCOMPARE(clock.at(0).at(0).toInt(), 5);
    QCOMPARE(session.board.ledState(), 2);
    QCOMPARE(calibrated.at(0).at(0).toBool(), true);

    BoardConfig failing;
    failing.failCalibration = true;
    // The new configuration reaches a connected board without a replug, so the next calibration
    // already fails.
    session.board.setConfig(failing);
    session.link.calibrateDevice();
    QTRY_COMPARE(calibrated.count(), 2);
    QCOMPARE(calibrated.at(1).at(0).toBool(), false);
}

void TestVirtualBoard::serialWriteAndReadBack()
{
    BoardSession session;
    QVERIFY(session.connect());
    QSignalSpy changed(&session.info, &DeviceInfo::serialChanged);
    const QString serial = QStringLiteral("0102030405060708090A0B0C0D0E0F10");
    session.link.writeSerialNumber(serial);
    QTRY_COMPARE(session.info.serial(), serial);

    // Both writes go through serialChanged, so the count of 2 stands for the fixed serial and the
    // newly made one.
    session.link.writeNewSerialNumber(session.info.versionText());
    QTRY_COMPARE(changed.count(), 2);
    const QString fresh = session.info.serial();
    // Skips the first six bytes, 12 hex digits, and compares the next six: 47 00 30 33 30 30.
    QCOMPARE(fresh.mid(12, 12), QStringLiteral("470030333030"));   // "G", 0, then the version digits "0300"
    QVERIFY(session.info.isSerialValid());

    LogCapture log;
    // A serial of the wrong length is refused with a log line before the call returns. The wait
    // then allows for a reply that would have changed the serial.
    session.link.writeSerialNumber(QStringLiteral("12345"));
    QVERIFY(log.contains(QStringLiteral("32 hexadecimal digits")));
    QTest::qWait(100);
    QCOMPARE(session.info.serial(), fresh);
}

void TestVirtualBoard::connectionInformationBox()
{
    PromptRecorder prompts;
    const QList<UserPrompt::Box> &boxes = prompts.boxes;
    BoardSession session;
    session.link.stopChecking();
    session.link.infoMessage();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).kind, UserPrompt::Kind::Warning);
    QCOMPARE(boxes.at(0).title, QStringLiteral("Connection"));
    QCOMPARE(boxes.at(0).text, QStringLiteral("Device not connected"));

    QVERIFY(session.connect());
    session.link.infoMessage();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(1).kind, UserPrompt::Kind::About);
    QCOMPARE(boxes.at(1).text, QStringLiteral("Port : %1<br/>Firmware Version : 0.3.0.0<br/>Serial : %2")
                                   .arg(session.link.portName(), session.info.serial()));
}

void TestVirtualBoard::standaloneSimulatorServesItsPort()
{
    QProcess help;
    help.start(QStringLiteral(VX_SIM_BINARY), {QStringLiteral("--help")});
    QVERIFY(help.waitForFinished(5000));
    const QByteArray text = help.readAllStandardOutput();
    for (const char *option : {"--type", "--firmware", "--crc-errors", "--garbage", "--drop", "--status-errors",
                               "--board-serial", "--stream-fault", "--answer-fault"})
        QVERIFY2(text.contains(option), option);

    const QString serial = QStringLiteral("0102030405060708090A0B0C0D0E0F10");
    QProcess sim;
    sim.start(QStringLiteral(VX_SIM_BINARY),
              {QStringLiteral("--type"), QStringLiteral("3"), QStringLiteral("--board-serial"), serial});
    QVERIFY(sim.waitForReadyRead(5000));
    const QString path = QString::fromLocal8Bit(sim.readLine()).trimmed();
    QVERIFY(path.startsWith(QLatin1String("/dev/")));

    DeviceInfo info;
    QStandardItemModel model;
    SerialInterface link;
    link.stopChecking();
    link.setSourceModel(&model);
    link.setDeviceInfo(&info);
    link.setFixedPort(path);
    QSignalSpy opened(&link, &SerialInterface::opened);
    QVERIFY(link.open());
    QVERIFY(opened.wait(3000));
    QCOMPARE(info.deviceType(), 3);
    QCOMPARE(info.serial(), serial);
    link.close();
    sim.terminate();
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitCode(), 0);
}

// A link opened as a fixed port finds the board again once it is plugged in under a new path, and
// leads nowhere while the board is out.
void TestVirtualBoard::standaloneSimulatorKeepsALinkAcrossPlugs()
{
    QTemporaryDir dir;
    const QString linkPath = dir.filePath(QStringLiteral("board"));
    QProcess sim;
    // The loader it is sent into is announced among this test's programs only.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    sim.setProcessEnvironment(environment);
    sim.start(QStringLiteral(VX_SIM_BINARY), {QStringLiteral("--link"), linkPath});
    QVERIFY(sim.waitForReadyRead(10000));
    const QString first = QString::fromLocal8Bit(sim.readLine()).trimmed();
    QCOMPARE(QFileInfo(linkPath).symLinkTarget(), first);

    DeviceInfo info;
    QStandardItemModel model;
    SerialInterface link;
    link.setSourceModel(&model);
    link.setDeviceInfo(&info);
    link.setFixedPort(linkPath);
    QSignalSpy opened(&link, &SerialInterface::opened);
    QSignalSpy closed(&link, &SerialInterface::closed);
    link.open();
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 10000);
    // While the device is gone its name may go to another terminal: the link goes with it.
    sim.write("unplug\n");
    QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 10000);
    QTRY_VERIFY(!QFileInfo(linkPath).isSymLink());
    sim.write("plug\n");
    QVERIFY(sim.waitForReadyRead(10000));
    const QString second = QString::fromLocal8Bit(sim.readLine()).trimmed();
    QCOMPARE(QFileInfo(linkPath).symLinkTarget(), second);
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 2, 10000);
    link.startBootstraploader();
    QTRY_VERIFY(!QFileInfo(linkPath).isSymLink());
    link.close();
    sim.terminate();
    QVERIFY(sim.waitForFinished(10000));
    QVERIFY(!QFileInfo(linkPath).isSymLink());

    // A file of that name that is no link is left alone.
    QFile plain(linkPath);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    sim.start(QStringLiteral(VX_SIM_BINARY), {QStringLiteral("--link"), linkPath});
    QVERIFY(sim.waitForFinished(10000));
    QCOMPARE(sim.exitCode(), 2);
    QVERIFY(QFileInfo(linkPath).isFile() && !QFileInfo(linkPath).isSymLink());
}

// The loader served on a pseudo-terminal is reached through its announcement, and only while it
// is on USB; announcements of dead processes or of anything but a terminal are passed over.
void TestVirtualBoard::loaderIsServedWhileOnUsb()
{
    QTemporaryDir runtime;
    const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const quint16 vendor = Settings::boardVendorId();
    const quint16 product = Settings::bootloaderProductId();
    BoardConfig config;
    config.blankFlash = true;
    config.announcePort = false;
    VirtualBoard board(config);
    // Served from another thread, as from another process: the calls here block until answered.
    QThread thread;
    QObject home;
    home.moveToThread(&thread);
    thread.start();
    LoaderServer *server = nullptr;
    QMetaObject::invokeMethod(&home, [&] { server = new LoaderServer(board.loader()); },
                              Qt::BlockingQueuedConnection);
    const auto stop = qScopeGuard([&] {
        QMetaObject::invokeMethod(&home, [&] { delete server; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
        qputenv("XDG_RUNTIME_DIR", before);
    });
    board.start();
    QTRY_COMPARE_WITH_TIMEOUT(BslDevices::count(vendor, product), 2, 10000);
    PseudoTerminal other;
    QVERIFY(other.open());
    const QString folder = runtime.filePath(QStringLiteral("vx-evm-sim"));
    QVERIFY(QFile::link(other.slavePath(), folder + QStringLiteral("/loader.999999999")));
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), folder + QStringLiteral("/loader.1")));

    // This process's own loader first, then the announced one.
    QCOMPARE(BslDevices::count(vendor, product), 2);
    const std::shared_ptr<BslDevice> remote = BslDevices::find(vendor, product, 1);
    QVERIFY(remote->open());
    const QByteArray erased(VirtualBootloader::PasswordSize, '\xFF');   // a blank board's vectors
    QVERIFY(remote->unlock(erased));
    QVERIFY(remote->write(VirtualBootloader::RamStart, QByteArrayLiteral("\x12\x34")));
    uint16_t crc = 0;
    QVERIFY(!remote->crc(VirtualBootloader::RamStart, 2, &crc));   // only the RAM loader computes CRCs
    QCOMPARE(board.memory(VirtualBootloader::RamStart, 2), QByteArrayLiteral("\x12\x34"));

    board.unplug();
    QTRY_COMPARE_WITH_TIMEOUT(BslDevices::count(vendor, product), 0, 10000);
    QVERIFY(!remote->unlock(erased));
}

void TestVirtualBoard::standaloneSimulatorOffersWhatWorks_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QByteArray("vx-evm-sim ") + Identity::Version + '\n' << QByteArray();
    QTest::newRow("bad serial") << QStringList{"--board-serial", "0102"} << 2 << QByteArray()
                                << QByteArray("--board-serial needs 32 hexadecimal digits");
}

void TestVirtualBoard::standaloneSimulatorOffersWhatWorks()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QProcess sim;
    sim.start(QStringLiteral(VX_SIM_BINARY), arguments);
    QVERIFY(sim.waitForFinished(10000));
    QCOMPARE(sim.exitCode(), exitCode);
    QCOMPARE(sim.readAllStandardOutput(), out);
    QVERIFY2(sim.readAllStandardError().startsWith(err), qPrintable(err));

    QProcess help;
    help.start(QStringLiteral(VX_SIM_BINARY), {QStringLiteral("--help")});
    QVERIFY(help.waitForFinished(10000));
    const QByteArray text = help.readAllStandardOutput();
    // Its loader is served to other programs, so the loader's options are offered.
    QVERIFY2(text.contains("--version") && text.contains("--blank") && text.contains("--bsl-erase-fails"),
             text.constData());
}

QTEST_MAIN(TestVirtualBoard)
#include "tst_virtualboard.moc"
