/*
 * Checks the byte-level helpers of the link against fixed numbers, with no port or board involved.
 * Known check values pin the CRC code first; the packet, sample and serial record tests then build
 * on it, some using it to compute their expected bytes. A broken CRC can therefore fail several
 * tests at once, and the CRC tests are the ones to read first. Table-driven tests take their rows
 * from the slot of the same name ending in _data.
 */
#include "link/crc8.h"
#include "link/linkpacket.h"
#include "link/serialrecord.h"

#include <QtTest>

class TestLinkPackets : public QObject
{
    Q_OBJECT
private slots:
    void crc8CheckValueAndTable();
    void crc16CheckValue();
    void workedPackets_data();
    void workedPackets();
    void textCommands();
    void legacyRate_data();
    void legacyRate();
    void decodeSample();
    void decodeLegacyBlock();
    void serialRecordLayout();
    void serialRecordReply();
    void serialTextMustBe32HexDigits_data();
    void serialTextMustBe32HexDigits();
};

void TestLinkPackets::crc8CheckValueAndTable()
{
    // 0xF4 is the standard check value of CRC-8 with polynomial 0x07 and a zero start value.
    QCOMPARE(Crc8::of("123456789"), uint8_t(0xF4));
    QCOMPARE(Crc8::tableEntry(1), uint8_t(0x07));
    QCOMPARE(Crc8::tableEntry(128), uint8_t(0x89));
    // Only the low byte of the accumulator takes part in the table step.
    Crc8 crc(0x1200);
    // The table index is the low byte 0x00 xor 0x01, which gives entry 1, or 0x07. The 0x12 in the
    // high byte affects neither the index nor the result.
    crc.update(uint8_t(0x01));
    QCOMPARE(crc.value(), uint16_t(0x07));
    // A packet followed by its CRC checks to zero.
    QCOMPARE(Crc8::of(LinkPacket::withCrc(QByteArray::fromHex("4c1001000b"))), uint8_t(0));
}

void TestLinkPackets::crc16CheckValue()
{
    // The same accumulator class also runs a 16-bit CRC. The start value matters: 0x29B1 is the
    // check value of the CCITT polynomial 0x1021 started at 0xFFFF, not at zero.
    Crc8 crc(0xFFFF);
    for (char c : QByteArray("123456789"))
        crc.update16(static_cast<uint8_t>(c));
    QCOMPARE(crc.value(), uint16_t(0x29B1));
}

void TestLinkPackets::workedPackets_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("device type") << 0x03 << QByteArray() << QByteArray::fromHex("4c030100000f");
    // The fifth byte counts the data bytes: 02 here for 0b 01, and 00 in the row above, where the
    // CRC follows directly.
    QTest::newRow("read register 0x0B") << 0x10 << QByteArray::fromHex("0b01") << QByteArray::fromHex("4c100100020b0160");
    // The expected CRC comes from withCrc() itself, so this row proves only the bytes before it;
    // the two rows above hold literal CRC bytes.
    QTest::newRow("stop streaming") << 0x06 << QByteArray::fromHex("01")
                                    << LinkPacket::withCrc(QByteArray::fromHex("4c0601000101"));
}

void TestLinkPackets::workedPackets()
{
    QFETCH(int, command);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, wire);
    QCOMPARE(LinkPacket::withCrc(LinkPacket::request(static_cast<uint8_t>(command), data)), wire);
}

void TestLinkPackets::textCommands()
{
    QCOMPARE(LinkPacket::textCommand(0x09), QStringLiteral("09\n"));
    QCOMPARE(LinkPacket::textCommand(0x0B), QStringLiteral("0b\n"));
    // The argument follows the command as hex digits: 2000 is 0x07d0, giving 08 then 07d0. Digits
    // are lower case and the line feed ends the command.
    QCOMPARE(LinkPacket::textCommand(0x08, 2000), QStringLiteral("0807d0\n"));
}

void TestLinkPackets::legacyRate_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("rate");
    QTest::newRow("50 ticks") << 50 << 2000;
    // The rows fit 100000 / ticks with the fraction dropped: 100000 / 99 is 1010.1 and becomes
    // 1010.
    QTest::newRow("99 ticks") << 99 << 1010;
    QTest::newRow("5 ticks, 20000 per second") << 5 << 20000;
}

void TestLinkPackets::legacyRate()
{
    QFETCH(int, ticks);
    QFETCH(int, rate);
    QCOMPARE(LinkPacket::legacyRate(ticks), rate);
}

void TestLinkPackets::decodeSample()
{
    double proximity = 0;
    double frequency = 0;
    // A sample is five bytes, high byte first: 0x1234 is 4660 for proximity and 0x001000 is 4096
    // for frequency.
    LinkPacket::decodeSample(QByteArray::fromHex("1234001000"), &proximity, &frequency);
    QCOMPARE(proximity, 4660.0);
    QCOMPARE(frequency, 4096.0);
    // With all bits set, both values must stay positive, so neither field may be read as signed.
    LinkPacket::decodeSample(QByteArray::fromHex("ffffffffff"), &proximity, &frequency);
    QCOMPARE(proximity, 65535.0);
    QCOMPARE(frequency, 16777215.0);
}

void TestLinkPackets::decodeLegacyBlock()
{
    // A block holds 512 two-byte proximity values, then 512 three-byte frequency values, so
    // frequency starts at 2 * 512 = 1024. Only the first and last entry of each run are filled,
    // which catches an offset or stride error.
    QByteArray block(LinkPacket::LegacyBlockSize, '\0');
    block[0] = '\x12';
    block[1] = '\x34';
    block[2 * 511] = '\xFF';
    block[2 * 511 + 1] = '\xFE';
    block[1024] = '\x01';
    block[1025] = '\x02';
    block[1026] = '\x03';
    // The last frequency value starts at 1024 + 3 * 511 = 2557. Its middle byte at 2558 stays
    // zero, hence 0xAB0001.
    block[2557] = '\xAB';
    block[2559] = '\x01';
    QVector<double> proximity;
    QVector<double> frequency;
    LinkPacket::decodeLegacyBlock(block, &proximity, &frequency);
    QCOMPARE(proximity.size(), 512);
    QCOMPARE(frequency.size(), 512);
    QCOMPARE(proximity.first(), double(0x1234));
    QCOMPARE(proximity.last(), double(0xFFFE));
    QCOMPARE(frequency.first(), double(0x010203));
    QCOMPARE(frequency.last(), double(0xAB0001));
}

// Record layout: bytes 0 to 7 open with day, month, two-digit year, hour, minute and second (15,
// 12, 26 are 0f 0c 1a); bytes 8 to 11 hold the version text without its 0x; bytes 12 to 14 are the
// caller's three bytes; byte 15 is the CRC of the 15 before it.
void TestLinkPackets::serialRecordLayout()
{
    const QDateTime when(QDate(2026, 12, 15), QTime(4, 5, 6));
    const QByteArray record = SerialRecord::build(when, QStringLiteral("0x0300"), QByteArray::fromHex("a1b2c3"));
    QCOMPARE(record.size(), 16);
    QCOMPARE(record.left(8), QByteArray::fromHex("0f0c1a0405064700"));
    QCOMPARE(record.mid(8, 4), QByteArray("0300"));
    QCOMPARE(record.mid(12, 3), QByteArray::fromHex("a1b2c3"));
    QCOMPARE(uint8_t(record.at(15)), Crc8::of(record.left(15)));
    // Zero maps to 0xFF rather than to 0, while 16384, about half the range, gives 127.
    QCOMPARE(uint8_t(SerialRecord::randomByte(0)), uint8_t(0xFF));
    QCOMPARE(uint8_t(SerialRecord::randomByte(32767)), uint8_t(0xFF));
    QCOMPARE(uint8_t(SerialRecord::randomByte(16384)), uint8_t(127));
    const QByteArray key("0123456789abcdefXXXXXXXXXXXXXX");
    // Scrambling twice with one key must restore the record. The check after it is needed because
    // a scramble that changed nothing would pass this one too.
    QCOMPARE(SerialRecord::scramble(SerialRecord::scramble(record, key), key), record);
    QVERIFY(SerialRecord::scramble(record, key) != record);
}

void TestLinkPackets::serialRecordReply()
{
    const QByteArray bytes = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // A reply is 18 bytes: the 16 serial bytes, a zero byte, and at index 17 the CRC, computed
    // over the serial bytes alone.
    const QByteArray good = bytes + '\x00' + char(Crc8::of(bytes));
    const SerialRecord::Reply reply = SerialRecord::parse(good);
    QCOMPARE(reply.text, QStringLiteral("00112233445566778899AABBCCDDEEFF"));
    QVERIFY(reply.valid);
    QByteArray bad = good;
    // Flipping one bit of the CRC leaves the serial bytes intact, so only the CRC comparison can
    // make the reply invalid.
    bad[17] = char(bad.at(17) ^ 1);
    QVERIFY(!SerialRecord::parse(bad).valid);
}

void TestLinkPackets::serialTextMustBe32HexDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("32 digits") << "00112233445566778899AABBCCDDEEFF" << true;
    QTest::newRow("lower case") << "00112233445566778899aabbccddeeff" << true;
    QTest::newRow("31 digits") << "0011223344556677889AABBCCDDEEFF" << false;
    QTest::newRow("34 digits") << "00112233445566778899AABBCCDDEEFF00" << false;
    QTest::newRow("not hex") << "00112233445566778899AABBCCDDEEFG" << false;
    QTest::newRow("None") << "None" << false;
    // A regular expression ending in $ would let this one through, since $ also matches just
    // before a final line feed.
    QTest::newRow("trailing line feed") << "00112233445566778899AABBCCDDEEFF\n" << false;
}

void TestLinkPackets::serialTextMustBe32HexDigits()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QByteArray bytes;
    QCOMPARE(SerialRecord::fromText(text, &bytes), accepted);
    if (accepted)
        QCOMPARE(bytes.size(), 16);
}

QTEST_GUILESS_MAIN(TestLinkPackets)
#include "tst_linkpackets.moc"
