// The link's receive path, fed byte for byte through the in-memory port.
#include "core/appresources.h"
#include "link/linkpacket.h"
#include "linkfixture.h"
#include "logcapture.h"
#include "model/registermodel.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

using LinkPacket::ReadRegister;

class TestLinkReceive : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void validationLoadsTheMapAndOpens();
    void fragmentedPacketIsProcessedOnce();
    void shortFinalFragmentIsProcessedAtOnce();
    void twoPacketsInOneReadInOrder();
    void garbageBeforeStartByteIsSkipped();
    void badCrcThenGoodPacket();
    void statusErrorIsLoggedAndIgnored();
    void wrongLengths_data();
    void wrongLengths();
    void unknownCodeSendsStopWhenValidated();
    void staleInputAbove64BytesIsDropped();
    void partialPacketDoesNotOutliveTheConnection();
    void legacyTextRepliesAndBlocks_data();
    void legacyTextRepliesAndBlocks();
    void legacyBlocksTheBoardCannotHaveSentAreSuspect();
    void noiseWhileValidatingIsNoReply_data();
    void noiseWhileValidatingIsNoReply();

private:
    QByteArray registerReply(int address, int value) const;

    std::unique_ptr<LinkFixture> m_fx;
};

void TestLinkReceive::initTestCase()
{
    // Runs once, before the first init() connects a board.
    initAppResources();
}

void TestLinkReceive::init()
{
    m_fx = std::make_unique<LinkFixture>();
    // A failure here makes Qt Test skip the test function, so test bodies can rely on a validated
    // link.
    QVERIFY(m_fx->connectBoard());
}

void TestLinkReceive::cleanup()
{
    m_fx.reset();
}

// Builds the board's answer to a register read. With two data bytes the packet is 8 bytes long:
// five header bytes, address at index 5, value at index 6, CRC at index 7. The tests that cut or
// damage a reply depend on these positions.
QByteArray TestLinkReceive::registerReply(int address, int value) const
{
    return ScriptedBoard::packet(ReadRegister, QByteArray(1, char(address)) + char(value));
}

void TestLinkReceive::validationLoadsTheMapAndOpens()
{
    QVERIFY(m_fx->link.isValidated());
    QCOMPARE(m_fx->info.version(), 0x0300);
    QCOMPARE(m_fx->info.deviceType(), 1);
    QCOMPARE(m_fx->info.serial(), QStringLiteral("00112233445566778899AABBCCDDEEFF"));
    QVERIFY(m_fx->info.isSerialValid());
    // Finding a register by key shows that validation filled the model with a register map.
    QVERIFY(RegisterModel::rowOfKey(&m_fx->model, QStringLiteral("POWER_CONFIG")) >= 0);
}

void TestLinkReceive::fragmentedPacketIsProcessedOnce()
{
    QSignalSpy updated(&m_fx->link, &SerialInterface::updated);
    const QByteArray reply = registerReply(0x03, 0x5A);
    // Three bytes end inside the header, before the length byte, so the link cannot yet know how
    // long the packet is.
    m_fx->board.send(reply.left(3));
    // Lets the link read the first part by itself; without the pause both parts could arrive in
    // one read.
    QTest::qWait(50);
    m_fx->board.send(reply.mid(3));
    QTRY_COMPARE(updated.count(), 1);
    QCOMPARE(m_fx->valueOf(0x03), QStringLiteral("0x5A"));
    // QTRY_COMPARE returns as soon as the count reaches 1, so this extra wait is what would reveal
    // a second, duplicate update.
    QTest::qWait(50);
    QCOMPARE(updated.count(), 1);
}

void TestLinkReceive::shortFinalFragmentIsProcessedAtOnce()
{
    // A stopped board sends nothing more, so a last fragment of a few bytes must not wait for more.
    QSignalSpy updated(&m_fx->link, &SerialInterface::updated);
    const QByteArray reply = registerReply(0x03, 0x11);
    // Holds back only the CRC, so the final fragment is a single byte.
    m_fx->board.send(reply.left(7));
    QTest::qWait(50);
    m_fx->board.send(reply.mid(7));
    QTRY_COMPARE(updated.count(), 1);
    QCOMPARE(m_fx->valueOf(0x03), QStringLiteral("0x11"));
}

void TestLinkReceive::twoPacketsInOneReadInOrder()
{
    QSignalSpy updated(&m_fx->link, &SerialInterface::updated);
    m_fx->board.send(registerReply(0x01, 0x13) + registerReply(0x0B, 0x01));
    QTRY_COMPARE(updated.count(), 2);
    QCOMPARE(m_fx->valueOf(0x01), QStringLiteral("0x13"));
    QCOMPARE(m_fx->valueOf(0x0B), QStringLiteral("0x01"));
    // Both values being right does not prove the order. The first signal's index must lead to the
    // row of address 0x01, the packet sent first.
    const auto first = updated.at(0).at(0).value<QModelIndex>();
    QCOMPARE(m_fx->model.item(first.row(), RegisterModel::AddressColumn)->text(), QStringLiteral("0x01"));
    // The value is kept in both roles.
    QCOMPARE(m_fx->model.itemFromIndex(first)->data(RegisterModel::DataRole).toString(), QStringLiteral("0x13"));
}

void TestLinkReceive::garbageBeforeStartByteIsSkipped()
{
    QSignalSpy updated(&m_fx->link, &SerialInterface::updated);
    // None of the six leading bytes is 0x4c, the start byte, so the link has to search past all of
    // them.
    m_fx->board.send(QByteArray::fromHex("0011223344ff") + registerReply(0x02, 0x21));
    QTRY_COMPARE(updated.count(), 1);
    QCOMPARE(m_fx->valueOf(0x02), QStringLiteral("0x21"));
}

void TestLinkReceive::badCrcThenGoodPacket()
{
    LogCapture log;
    QSignalSpy updated(&m_fx->link, &SerialInterface::updated);
    QByteArray bad = registerReply(0x02, 0x22);
    // Changes the value from 0x22 to 0x23 but keeps the old CRC. Register 0x02 must stay empty,
    // and the good packet right behind must still be found.
    bad[6] = char(0x23);
    m_fx->board.send(bad + registerReply(0x03, 0x24));
    QTRY_COMPARE(updated.count(), 1);
    QVERIFY(log.contains(QStringLiteral("crc error, calculated: ")));
    QCOMPARE(m_fx->valueOf(0x02), QString());
    QCOMPARE(m_fx->valueOf(0x03), QStringLiteral("0x24"));
}

void TestLinkReceive::statusErrorIsLoggedAndIgnored()
{
    LogCapture log;
    QSignalSpy updated(&m_fx->link, &SerialInterface::updated);
    // The packet is well formed apart from its status byte. 0x80 is logged as a signed value,
    // hence -128.
    m_fx->board.send(ScriptedBoard::packet(ReadRegister, QByteArray::fromHex("0244"), 0x80));
    // Waiting for the log line first proves the packet was handled; otherwise the zero count below
    // could pass merely because nothing had arrived yet.
    QTRY_VERIFY(log.contains(QStringLiteral("packet error: -128")));
    QCOMPARE(updated.count(), 0);
    QCOMPARE(m_fx->valueOf(0x02), QString());
}

void TestLinkReceive::wrongLengths_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("lost");  // samples the board sent that are known lost
    QTest::newRow("register reply of 3") << int(ReadRegister) << QByteArray::fromHex("020155") << 0;
    QTest::newRow("sample of 4") << int(LinkPacket::ReadSample) << QByteArray::fromHex("01020304") << 1;
    QTest::newRow("sample of 6") << int(LinkPacket::ReadSample) << QByteArray::fromHex("010203040506") << 1;
    QTest::newRow("defaults of 8") << int(LinkPacket::ReadDefaults) << QByteArray(8, '\x01') << 0;
    QTest::newRow("LED of 2") << int(LinkPacket::Led) << QByteArray(2, '\x01') << 0;
    QTest::newRow("serial of 17") << int(LinkPacket::ReadSerial) << QByteArray(17, '\x01') << 0;
}

void TestLinkReceive::wrongLengths()
{
    QFETCH(int, command);
    QFETCH(QByteArray, data);
    QFETCH(int, lost);
    LogCapture log;
    QSignalSpy samples(&m_fx->link, &SerialInterface::allData);
    QSignalSpy lostSamples(&m_fx->link, &SerialInterface::samplesLost);
    QSignalSpy leds(&m_fx->link, &SerialInterface::LED);
    QSignalSpy saved(&m_fx->info, &DeviceInfo::settingsSaved);
    const QString serial = m_fx->info.serial();
    m_fx->board.sendPacket(command, data);
    QTRY_VERIFY(log.contains(QStringLiteral("Error Length")));
    QCOMPARE(m_fx->valueOf(0x02), QString());
    QCOMPARE(samples.count() + leds.count() + saved.count(), 0);
    QCOMPARE(lostSamples.count(), lost);
    QCOMPARE(m_fx->info.serial(), serial);
    QVERIFY(!m_fx->board.drain().contains(ScriptedBoard::packet(LinkPacket::DeviceType, {})));
}

void TestLinkReceive::unknownCodeSendsStopWhenValidated()
{
    // The link answers a command code it does not know with a stop request.
    m_fx->board.sendPacket(0x22, QByteArray());
    QVERIFY(m_fx->board.expect(ScriptedBoard::packet(LinkPacket::StopStreaming, QByteArray(1, '\x01'))));
}

// The stale input is 5 header bytes plus 70 more, 75 in all: over the limit of 64, yet far short
// of the 255 data bytes announced, so it could never complete as a packet.
void TestLinkReceive::staleInputAbove64BytesIsDropped()
{
    QSignalSpy updated(&m_fx->link, &SerialInterface::updated);
    LogCapture log;
    // A start byte announcing 255 data bytes would swallow everything that follows.
    QByteArray stale = QByteArray::fromHex("4c100100ff");
    stale.append(QByteArray(70, '\x11'));
    m_fx->board.send(stale);
    // All of it is read (32 bytes a pass) and dropped before the good reply follows.
    QTRY_VERIFY(log.contains(QStringLiteral("unusable input dropped")));
    m_fx->board.send(registerReply(0x05, 0x02));
    QTRY_COMPARE(updated.count(), 1);
    QCOMPARE(m_fx->valueOf(0x05), QStringLiteral("0x02"));
}

void TestLinkReceive::partialPacketDoesNotOutliveTheConnection()
{
    // Seven of eight bytes leave the link waiting for a CRC. If the fragment were kept, the first
    // byte of the next reply would be taken for it.
    m_fx->board.send(registerReply(0x03, 0x11).left(7));
    // The link must have read the fragment before it closes, or there would be nothing left over
    // to test.
    QTest::qWait(50);
    m_fx->link.close();
    m_fx->board.drain();
    // The next board's serial reply must not be glued to the old fragment.
    m_fx->link.checkIfActive();   // the presence check reopens a port the link closed itself
    QVERIFY(m_fx->board.validate(m_fx->link));
}

// The board may echo the start command in either letter case, and both must start streaming.
void TestLinkReceive::legacyTextRepliesAndBlocks_data()
{
    QTest::addColumn<QByteArray>("startReply");
    QTest::newRow("0B") << QByteArray("0B");
    QTest::newRow("0b") << QByteArray("0b");
}

// Walks through a whole legacy session: rate command and echo, start command and echo, one block
// of samples, then stop and echo. Each command is awaited before its echo is sent, since the link
// moves on only when the echo arrives.
void TestLinkReceive::legacyTextRepliesAndBlocks()
{
    QFETCH(QByteArray, startReply);
    LogCapture log;
    QSignalSpy started(&m_fx->link, &SerialInterface::streamingStarted);
    QSignalSpy stopped(&m_fx->link, &SerialInterface::streamingStopped);
    QSignalSpy samples(&m_fx->link, &SerialInterface::allData);
    m_fx->link.setTimerInterval(50);
    m_fx->link.startStreaming();
    // An interval of 50 ticks gives a rate of 2000, sent as hex 07d0 behind command 08.
    QVERIFY(m_fx->board.expect("0807d0\n"));
    m_fx->board.send(ScriptedBoard::textReply("08"));
    QVERIFY(m_fx->board.expect("0b\n"));
    m_fx->board.send(ScriptedBoard::textReply(startReply));
    QTRY_COMPARE(started.count(), 1);
    QVERIFY(log.contains(QStringLiteral("legacy streaming started")));

    QByteArray block(LinkPacket::LegacyBlockSize, '\0');
    for (int i = 0; i < 512; ++i) {
        // Proximity entry i is set to i, high byte first. Entry 300 is 0x012C, so bytes 600 and
        // 601 hold 01 and 2C; an index above 255 makes the high byte count.
        block[2 * i] = char(i >> 8);
        block[2 * i + 1] = char(i);
        block[1024 + 3 * i + 2] = char(i);
    }
    // The cut falls inside the proximity half, so the link must collect both parts and report one
    // set of samples, not two.
    m_fx->board.send(block.left(1000));
    QTest::qWait(30);
    m_fx->board.send(block.mid(1000));
    QTRY_COMPARE(samples.count(), 1);
    const auto proximity = samples.at(0).at(0).value<QVector<double>>();
    QCOMPARE(proximity.size(), 512);
    QCOMPARE(proximity.at(300), 300.0);

    // Only asks for the stop. Streaming ends later, when the board has echoed command 07.
    m_fx->link.stopStreaming();
    m_fx->board.send(block);   // the next block carries the stop hand-off
    QVERIFY(m_fx->board.expect("07\n"));
    m_fx->board.send(ScriptedBoard::textReply("07"));
    QTRY_COMPARE(stopped.count(), 1);
    QVERIFY(!m_fx->link.isStreaming());
}

// Blocks carry no CRC: a repeat of the last block, and blocks beyond what the rate allows
// (a flood of noise), reach no allData and are counted as suspect.
void TestLinkReceive::legacyBlocksTheBoardCannotHaveSentAreSuspect()
{
    QSignalSpy samples(&m_fx->link, &SerialInterface::allData);
    QSignalSpy suspect(&m_fx->link, &SerialInterface::samplesSuspect);
    m_fx->link.setTimerInterval(50);   // 2000 samples a second: a block each 256 ms
    m_fx->link.startStreaming();
    QVERIFY(m_fx->board.expect("0807d0\n"));
    m_fx->board.send(ScriptedBoard::textReply("08"));
    QVERIFY(m_fx->board.expect("0b\n"));
    m_fx->board.send(ScriptedBoard::textReply("0B"));
    QTRY_VERIFY(m_fx->link.isStreaming());
    const auto blockOf = [](int seed) {
        QByteArray block(LinkPacket::LegacyBlockSize, '\0');
        for (int i = 0; i < block.size(); ++i)
            block[i] = char((i * 7 + seed * 13) ^ (i >> 3));
        return block;
    };
    m_fx->board.send(blockOf(0));
    QTRY_COMPARE(samples.count(), 1);
    m_fx->board.send(blockOf(0));
    QTRY_COMPARE(suspect.count(), 1);
    QCOMPARE(suspect.at(0).at(0).toInt(), 512);
    QCOMPARE(samples.count(), 1);
    // Ten blocks at once, two and a half seconds' worth: a few may be a backlog, not all.
    const int flood = 10;
    for (int k = 1; k <= flood; ++k)
        m_fx->board.send(blockOf(k));
    QTRY_COMPARE(samples.count() + suspect.count(), 2 + flood);
    QVERIFY2(samples.count() <= 6, qPrintable(QString::number(samples.count())));
}

// Until the board is validated the only text it sends is its version: a block of noise in its
// place neither starts nor stops a stream, writes nothing to the board, and is no version, even
// one that begins with the version's code.
void TestLinkReceive::noiseWhileValidatingIsNoReply_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("a legacy start") << QByteArray("0B\x93\xff");
    QTest::newRow("a legacy rate") << QByteArray("08\x01\xfe");
    QTest::newRow("a legacy stop") << QByteArray("07\x8c");
    QTest::newRow("the version's code, digits of an older one") << QByteArray("09\xa4\x13\x7f\xeeR\x01\xb0\x82\xa5\xc0");
    QTest::newRow("the version's code, digits of the supported one")
        << QByteArray("09\xa4\x13\x7f\xeeR\x01\xb0\x83\xa0\xc0");
}

void TestLinkReceive::noiseWhileValidatingIsNoReply()
{
    QFETCH(QByteArray, text);
    LinkFixture fx;
    QSignalSpy started(&fx.link, &SerialInterface::streamingStarted);
    QSignalSpy stopped(&fx.link, &SerialInterface::streamingStopped);
    QSignalSpy outdated(&fx.link, &SerialInterface::launchUpdaterWindow);
    QSignalSpy newer(&fx.link, &SerialInterface::showNewFirmwareMessage);
    QVERIFY(fx.link.open());
    QVERIFY(fx.board.expect("09\n"));
    fx.board.send(ScriptedBoard::textReply(text));
    QCOMPARE(fx.board.drain(), QByteArray());
    QCOMPARE(started.count() + stopped.count() + outdated.count() + newer.count(), 0);
    QVERIFY(!fx.link.isStreaming());
    QCOMPARE(fx.info.version(), 0);
    QVERIFY(!fx.link.isValidated());
}

QTEST_MAIN(TestLinkReceive)
#include "tst_linkreceive.moc"
