// What the link sends, byte for byte, for register access, streaming and services.
#include "core/appresources.h"
#include "core/delays.h"
#include "link/linkpacket.h"
#include "link/memorylinkport.h"
#include "link/seriallinkport.h"
#include "linkfixture.h"
#include "logcapture.h"
#include "model/registermodel.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace LinkPacket;

class TestLinkRequests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void nothingLeavesBeforeValidation();
    void writeProtectWrap();
    void writeDefaultsWritesReadsAndReadsAll();
    void saveSettingsFillsMissingRegistersWithZero();
    void streamingStartByInterval_data();
    void streamingStartByInterval();
    void tooShortIntervalsAreRefused();
    void polledStopIsImmediateBoardTimedWaitsForTheReply();
    void unknownTextReplyEndsLegacyStreaming();
    void stopCommandSurvivesSamplesTakenForItsReply();
    void ledAndClockPackets();
    void closingWhileStreamingStopsFirst();
    void bootloaderEntryClosesTheLink_data();
    void bootloaderEntryClosesTheLink();
    void boardGoneBeforeTheLinkLetsItGoIsClosedOnce();
    void stopReplyKeepsRequestsOnTheirWayOut();
    void openFailuresAreNamed_data();
    void openFailuresAreNamed();
    void portsThatWillNotOpenSayWhy_data();
    void portsThatWillNotOpenSayWhy();
    void lostRepliesAreAskedForAgainThenReported();

private:
    void connectBoard(int deviceType = 1);
    bool startLegacyStreaming();
    static QByteArray writePacket(int address, int value);

    std::unique_ptr<LinkFixture> m_fx;
};

void TestLinkRequests::initTestCase()
{
    initAppResources();
}

void TestLinkRequests::connectBoard(int deviceType)
{
    m_fx = std::make_unique<LinkFixture>();
    QVERIFY(m_fx->connectBoard(deviceType));
}

void TestLinkRequests::cleanup()
{
    m_fx.reset();
}

QByteArray TestLinkRequests::writePacket(int address, int value)
{
    return ScriptedBoard::packet(WriteRegister, QByteArray(1, char(address)) + char(value));
}

void TestLinkRequests::nothingLeavesBeforeValidation()
{
    LinkFixture fixture;
    QVERIFY(fixture.connectBoard());
    fixture.link.close();
    fixture.board.drain();
    // The map stays loaded, but a closed, unvalidated link sends nothing.
    SerialInterface fresh;
    fresh.stopChecking();
    fresh.setSourceModel(&fixture.model);
    fresh.readAll();
    fresh.readDefaults();
    fresh.saveSettings();
    fresh.setLED(1);
    fresh.startStreaming();
    QVERIFY(fixture.board.drain().isEmpty());
}

void TestLinkRequests::writeProtectWrap()
{
    connectBoard();
    // Bit fields never reach the board on their own.
    const int field = RegisterModel::rowOfKey(&m_fx->model, QStringLiteral("POWER_MODE"));
    m_fx->link.write(m_fx->model.index(field, RegisterModel::ValueColumn), 1);
    QVERIFY(m_fx->board.drain().isEmpty());

    m_fx->link.write(m_fx->valueIndex(0x01), 0x13);
    QCOMPARE(m_fx->board.drain(), writePacket(0x01, 0x13));

    // A read reply setting the chip active turns write protection on.
    m_fx->board.sendPacket(ReadRegister, QByteArray::fromHex("0b01"));
    QTRY_COMPARE(m_fx->valueIndex(0x0B).data().toString(), QStringLiteral("0x01"));
    m_fx->link.write(m_fx->valueIndex(0x01), 0x13);
    QCOMPARE(m_fx->board.drain(), writePacket(0x0B, 0x00) + writePacket(0x01, 0x13) + writePacket(0x0B, 0x01));
    // A single register write is the one packet, active chip or not.
    m_fx->link.regWrite(m_fx->valueIndex(0x01), 0x14);
    QCOMPARE(m_fx->board.drain(), writePacket(0x01, 0x14));

    m_fx->link.write(m_fx->valueIndex(0x0B), 0x00);
    QCOMPARE(m_fx->board.drain(), writePacket(0x0B, 0x00));
}

void TestLinkRequests::writeDefaultsWritesReadsAndReadsAll()
{
    connectBoard();
    m_fx->board.sendPacket(ReadDefaults, QByteArray::fromHex("1f3f8a0700800000ff"));
    QTRY_COMPARE(m_fx->model.itemFromIndex(m_fx->valueIndex(0x09).siblingAtColumn(RegisterModel::DefaultColumn))->text(),
                 QStringLiteral("0xFF"));
    m_fx->board.drain();
    m_fx->link.writeDefaults();
    const QByteArray sent = m_fx->board.drain();
    QVERIFY(sent.contains(writePacket(0x01, 0x1F) + ScriptedBoard::packet(ReadRegister, QByteArray::fromHex("0101"))));
    QVERIFY(sent.contains(writePacket(0x09, 0xFF)));
    // Registers with a default are read twice: after their write and in the final read-all.
    QCOMPARE(sent.count(ScriptedBoard::packet(ReadRegister, QByteArray::fromHex("0901"))), 2);
    QCOMPARE(sent.count(ScriptedBoard::packet(ReadRegister, QByteArray::fromHex("2001"))), 1);
}

void TestLinkRequests::saveSettingsFillsMissingRegistersWithZero()
{
    connectBoard(2);   // the VX240 map has no registers 0x06 and 0x08
    for (int address = 1; address <= 9; ++address) {
        if (m_fx->valueIndex(address).isValid())
            m_fx->board.sendPacket(ReadRegister, QByteArray(1, char(address)) + char(0x10 + address));
    }
    QTRY_COMPARE(m_fx->valueIndex(0x09).data().toString(), QStringLiteral("0x19"));
    m_fx->link.saveSettings();
    QCOMPARE(m_fx->board.drain(), ScriptedBoard::packet(SaveDefaults, QByteArray::fromHex("111213141500170019")));
}

void TestLinkRequests::streamingStartByInterval_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("49999 board-timed") << 49999 << ScriptedBoard::packet(StartStreaming, QByteArray::fromHex("014fc30030"));
    QTest::newRow("100 board-timed") << 100 << ScriptedBoard::packet(StartStreaming, QByteArray::fromHex("0164000030"));
    QTest::newRow("99 legacy") << 99 << QByteArray("0803f2\n");
    QTest::newRow("50000 polled") << 50000 << ScriptedBoard::packet(ReadSample, {});
}

void TestLinkRequests::streamingStartByInterval()
{
    QFETCH(int, ticks);
    QFETCH(QByteArray, wire);
    connectBoard();
    QSignalSpy started(&m_fx->link, &SerialInterface::streamingStarted);
    m_fx->link.setTimerInterval(ticks);
    m_fx->link.startStreaming();
    QCOMPARE(started.count(), ticks >= 50000 ? 1 : 0);
    QVERIFY(m_fx->board.expect(wire, 2000));
    m_fx->link.startStreaming();   // ignored while a start is running or pending
    if (ticks >= 50000) {
        // Well inside the 500 ms poll period: the second start sent nothing of its own.
        QCOMPARE(m_fx->board.drain(150), QByteArray());
        QVERIFY(m_fx->board.expect(wire, 2000));
    }
}

void TestLinkRequests::tooShortIntervalsAreRefused()
{
    connectBoard();
    LogCapture log;
    for (int ticks : {0, 1, -5}) {
        m_fx->link.setTimerInterval(ticks);
        m_fx->link.startStreaming();
    }
    QVERIFY(m_fx->board.drain().isEmpty());
    QCOMPARE(log.count(QStringLiteral("interval too short")), 3);
}

void TestLinkRequests::polledStopIsImmediateBoardTimedWaitsForTheReply()
{
    connectBoard();
    QSignalSpy stopped(&m_fx->link, &SerialInterface::streamingStopped);
    m_fx->link.setTimerInterval(50000);
    m_fx->link.startStreaming();
    m_fx->link.stopStreaming();
    QCOMPARE(stopped.count(), 1);
    QVERIFY(!m_fx->link.isPollTimerActive());

    m_fx->link.setTimerInterval(1000);
    m_fx->link.startStreaming();
    m_fx->board.sendPacket(StartStreaming, {});
    QTRY_VERIFY(m_fx->link.isStreaming());
    m_fx->link.stopStreaming();
    QCOMPARE(stopped.count(), 1);
    // The stop leaves with the next received data, then the board's reply ends streaming.
    m_fx->board.drain();
    m_fx->board.sendPacket(ReadSample, QByteArray::fromHex("1234001000"));
    QVERIFY(m_fx->board.expect(ScriptedBoard::packet(StopStreaming, QByteArray(1, '\x01'))));
    m_fx->board.sendPacket(StopStreaming, {});
    QTRY_COMPARE(stopped.count(), 2);
    QVERIFY(!m_fx->link.isStreaming());
}

// Connects and goes through the legacy start handshake at 20,000 samples per second.
bool TestLinkRequests::startLegacyStreaming()
{
    connectBoard();
    m_fx->link.setTimerInterval(50);
    m_fx->link.startStreaming();
    if (!m_fx->board.expect("0807d0\n"))
        return false;
    m_fx->board.send(ScriptedBoard::textReply("08"));
    if (!m_fx->board.expect("0b\n"))
        return false;
    m_fx->board.send(ScriptedBoard::textReply("0B"));
    return QTest::qWaitFor([this] { return m_fx->link.isLegacyStreaming(); });
}

void TestLinkRequests::unknownTextReplyEndsLegacyStreaming()
{
    QVERIFY(startLegacyStreaming());
    QSignalSpy stopped(&m_fx->link, &SerialInterface::streamingStopped);
    m_fx->link.stopStreaming();
    m_fx->board.send(QByteArray(LegacyBlockSize, '\0'));
    QVERIFY(m_fx->board.expect("07\n"));
    m_fx->board.send(ScriptedBoard::textReply("ZZ junk"));
    QTRY_COMPARE(stopped.count(), 1);
    QVERIFY(!m_fx->link.isStreaming());
}

// Samples still in flight after the stop command read as an unknown reply and end streaming
// at once; the stop command written just before must still reach the board.
void TestLinkRequests::stopCommandSurvivesSamplesTakenForItsReply()
{
    QVERIFY(startLegacyStreaming());
    QSignalSpy stopped(&m_fx->link, &SerialInterface::streamingStopped);
    m_fx->link.stopStreaming();
    // More samples than a block at once, before the stop command has left the port; whether a
    // whole block is taken first depends on how the bytes arrive.
    m_fx->board.send(QByteArray(LegacyBlockSize + TextReplySize, '\x11'));
    QTRY_COMPARE(stopped.count(), 1);
    QCOMPARE(m_fx->board.drain(), QByteArray("07\n"));
}

void TestLinkRequests::ledAndClockPackets()
{
    connectBoard();
    m_fx->link.setLED(-1);
    m_fx->link.setLED(2);
    m_fx->link.setVXCLK(-1);
    m_fx->link.setVXCLK(5);
    QCOMPARE(m_fx->board.drain(), ScriptedBoard::packet(Led, {}) + ScriptedBoard::packet(Led, QByteArray(1, '\x02'))
                                   + ScriptedBoard::packet(ClockOutput, {})
                                   + ScriptedBoard::packet(ClockOutput, QByteArray(1, '\x05')));
}

void TestLinkRequests::closingWhileStreamingStopsFirst()
{
    connectBoard();
    m_fx->link.setTimerInterval(1000);
    m_fx->link.startStreaming();
    m_fx->board.sendPacket(StartStreaming, {});
    QTRY_VERIFY(m_fx->link.isStreaming());
    m_fx->board.drain();
    QSignalSpy closed(&m_fx->link, &SerialInterface::closed);
    m_fx->link.close();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(m_fx->board.drain(), ScriptedBoard::packet(StopStreaming, QByteArray(1, '\x01')));
}

void TestLinkRequests::bootloaderEntryClosesTheLink_data()
{
    QTest::addColumn<bool>("legacy");
    QTest::newRow("packet") << false;
    QTest::newRow("text command") << true;
}

void TestLinkRequests::bootloaderEntryClosesTheLink()
{
    QFETCH(bool, legacy);
    connectBoard();
    m_fx->link.startChecking();
    QSignalSpy closed(&m_fx->link, &SerialInterface::closed);
    if (legacy)
        m_fx->link.legacyStartBootstraploader();
    else
        m_fx->link.startBootstraploader();
    QCOMPARE(closed.count(), 0);   // not at once: the board is given time to read the request
    QCOMPARE(m_fx->board.drain(), legacy ? QByteArray("04\n") : ScriptedBoard::packet(StartBootloader, {}));
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 3000);
    QVERIFY(!m_fx->link.isValidated());
    // The presence check goes on: a board reset in its loader, not flashed, is opened again.
    QVERIFY(m_fx->link.isCheckTimerActive());
    QTRY_VERIFY_WITH_TIMEOUT(m_fx->link.isConnected(), 3000);

    // The update tools stop the check while they flash; the board's leaving does not restart it.
    connectBoard();
    m_fx->link.startBootstraploader();
    m_fx->link.stopChecking();
    QSignalSpy left(&m_fx->link, &SerialInterface::closed);
    QTRY_COMPARE_WITH_TIMEOUT(left.count(), 1, 3000);
    QVERIFY(!m_fx->link.isCheckTimerActive());

    // Without a board there is nothing to close: the presence check keeps looking for one.
    SerialInterface idle;
    if (legacy)
        idle.legacyStartBootstraploader();
    else
        idle.startBootstraploader();
    QTest::qWait(Delays::current().leaveForLoaderMs + 200);
    QVERIFY(idle.isCheckTimerActive());
}

// A board that leaves for its loader at once may be found gone by the presence check before the
// link lets it go: it is closed once, and the board found again meanwhile stays open.
void TestLinkRequests::boardGoneBeforeTheLinkLetsItGoIsClosedOnce()
{
    const Delays before = Delays::current();
    const auto restore = qScopeGuard([before] { Delays::setCurrent(before); });
    Delays delays = before;
    delays.presenceCheckMs = 50;
    delays.presenceJitterMs = 0;
    delays.leaveForLoaderMs = 1000;
    Delays::setCurrent(delays);
    connectBoard();
    QSignalSpy closed(&m_fx->link, &SerialInterface::closed);
    m_fx->link.startBootstraploader();
    m_fx->port->close();
    m_fx->link.startChecking();
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx->link.isConnected(), 3000);
    QTest::qWait(delays.leaveForLoaderMs + 200);
    QCOMPARE(closed.count(), 1);
    QVERIFY(m_fx->link.isConnected());
}

// A reply purges what came in, never what is still on its way out: the requests the board has
// not read yet survive a stop reply.
void TestLinkRequests::stopReplyKeepsRequestsOnTheirWayOut()
{
    connectBoard();
    // They wait in the port's output until the board reads them.
    for (int i = 0; i < 200; ++i)
        m_fx->link.readAll();
    m_fx->link.setLED(3);
    QSignalSpy stopped(&m_fx->link, &SerialInterface::streamingStopped);
    m_fx->board.sendPacket(StopStreaming, {});
    QTRY_COMPARE(stopped.count(), 1);
    QVERIFY(m_fx->board.expect(ScriptedBoard::packet(Led, QByteArray(1, '\x03')), 20000));
}

void TestLinkRequests::lostRepliesAreAskedForAgainThenReported()
{
    connectBoard();
    QSignalSpy unanswered(&m_fx->link, &SerialInterface::unanswered);
    const QByteArray defaults = ScriptedBoard::packet(ReadDefaults, {});
    const QByteArray led = ScriptedBoard::packet(Led, {});
    m_fx->link.readDefaults();
    m_fx->link.setLED(-1);
    m_fx->link.read(m_fx->valueIndex(0x0B));
    QVERIFY(m_fx->board.expect(defaults + led));
    m_fx->board.sendPacket(Led, QByteArray(1, '\x01'));
    m_fx->board.sendPacket(ReadRegister, QByteArray("\x0B\x00", 2));
    // Only the request whose reply never came is sent again, each time its reply is overdue.
    for (int resend = 0; resend < 3; ++resend)
        QVERIFY(m_fx->board.expect(defaults, 5000));
    QVERIFY(unanswered.wait(5000));
    QCOMPARE(unanswered.count(), 1);
    QCOMPARE(unanswered.at(0).at(0).toString(), QStringLiteral("the stored defaults"));
    QVERIFY(!m_fx->board.drain().contains(led));
}

Q_DECLARE_METATYPE(LinkPort::OpenFailure)

// The serial library says "permission" both for a device this user may not use and for one held
// exclusively by another program; the device's access bits tell them apart.
void TestLinkRequests::openFailuresAreNamed_data()
{
    QTest::addColumn<QSerialPort::SerialPortError>("error");
    QTest::addColumn<bool>("accessible");
    QTest::addColumn<LinkPort::OpenFailure>("failure");
    QTest::newRow("gone") << QSerialPort::DeviceNotFoundError << false << LinkPort::OpenFailure::Missing;
    QTest::newRow("no access") << QSerialPort::PermissionError << false << LinkPort::OpenFailure::Denied;
    QTest::newRow("held elsewhere") << QSerialPort::PermissionError << true << LinkPort::OpenFailure::InUse;
    QTest::newRow("other") << QSerialPort::OpenError << true << LinkPort::OpenFailure::Other;
    QTest::newRow("none") << QSerialPort::NoError << true << LinkPort::OpenFailure::None;
}

void TestLinkRequests::openFailuresAreNamed()
{
    QFETCH(QSerialPort::SerialPortError, error);
    QFETCH(bool, accessible);
    QFETCH(LinkPort::OpenFailure, failure);
    QCOMPARE(SerialLinkPort::failureOf(error, accessible), failure);
}

// A port that is not there is no board, quietly; one that will not open says why, each time.
void TestLinkRequests::portsThatWillNotOpenSayWhy_data()
{
    QTest::addColumn<LinkPort::OpenFailure>("failure");
    QTest::addColumn<bool>("reported");
    QTest::newRow("missing") << LinkPort::OpenFailure::Missing << false;
    QTest::newRow("denied") << LinkPort::OpenFailure::Denied << true;
    QTest::newRow("in use") << LinkPort::OpenFailure::InUse << true;
}

void TestLinkRequests::portsThatWillNotOpenSayWhy()
{
    QFETCH(LinkPort::OpenFailure, failure);
    QFETCH(bool, reported);
    LinkFixture fixture;
    fixture.port->failOpening(failure, QStringLiteral("why"));
    QSignalSpy failed(&fixture.link, &SerialInterface::openFailed);
    QVERIFY(!fixture.link.open());
    QCOMPARE(fixture.link.openFailure(), failure);
    QCOMPARE(failed.count(), reported ? 1 : 0);
    if (reported)
        QCOMPARE(failed.at(0).at(1).toString(), QStringLiteral("why"));
    fixture.port->failOpening(LinkPort::OpenFailure::None);
    QVERIFY(fixture.link.open());
}

QTEST_MAIN(TestLinkRequests)
#include "tst_linkrequests.moc"
