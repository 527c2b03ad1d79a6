// How the framer cuts the board's bytes into packets and text replies, and what it drops.
#include "link/linkframer.h"
#include "link/linkpacket.h"
#include "logcapture.h"

#include <QtTest>

using namespace LinkPacket;

namespace {

// Builds a reply out of a request by putting the status into byte 3. The CRC comes last, so that
// it is computed over the bytes as sent; the packets then fail only for the reason a test intends.
QByteArray packet(int command, const QByteArray &data, int status = 0)
{
    QByteArray bytes = request(static_cast<uint8_t>(command), data);
    bytes[3] = static_cast<char>(status);
    return withCrc(bytes);
}

// The data is the address followed by the value, so 0x03 and 0x5A show up as "035a" in the
// expected frames.
QByteArray registerReply(int address, int value)
{
    return packet(ReadRegister, QByteArray(1, char(address)) + char(value));
}

QString describe(const LinkFramer::Frame &frame)
{
    // Indexed by the frame's kind, so the words must stay in the order of the enumeration in
    // LinkFramer.
    static const char *const kinds[] = {"none", "packet", "crc", "refused", "length", "stale"};
    // A stale frame holds dropped bytes and no command, so only their number is shown.
    if (frame.kind == LinkFramer::Frame::Stale)
        return QStringLiteral("stale %1").arg(frame.data.size());
    // The command is padded to two hexadecimal digits, so 0x08 reads "08". With no data the text
    // ends in a space, as the "unknown code" row expects.
    return QStringLiteral("%1 %2 %3").arg(QLatin1String(kinds[frame.kind]))
        .arg(frame.command, 2, 16, QLatin1Char('0'))
        .arg(QString::fromLatin1(frame.data.toHex()));
}

} // namespace

class TestLinkFramer : public QObject
{
    Q_OBJECT
private slots:
    void cutting_data();
    void cutting();
    void checks_data();
    void checks();
    void textReplies_data();
    void textReplies();
};

// Chunks are fed one after the other, and whatever is whole is taken after each.
void TestLinkFramer::cutting_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<int>("left");

    // Five header bytes come first (start, command, a fixed byte, status, data length), then two
    // data bytes, then the CRC. The splits after 1, 4 and 7 bytes below follow from that.
    const QByteArray reply = registerReply(0x03, 0x5A);
    const QStringList one{"packet 10 035a"};
    QTest::newRow("whole packet") << QByteArrayList{reply} << one << 0;
    QTest::newRow("split after the start byte") << QByteArrayList{reply.left(1), reply.mid(1)} << one << 0;
    QTest::newRow("split before the length") << QByteArrayList{reply.left(4), reply.mid(4)} << one << 0;
    QTest::newRow("split before the CRC") << QByteArrayList{reply.left(7), reply.mid(7)} << one << 0;
    QTest::newRow("incomplete") << QByteArrayList{reply.left(7)} << QStringList() << 7;
    QTest::newRow("two in one chunk, in order")
        << QByteArrayList{registerReply(0x01, 0x13) + registerReply(0x0B, 0x01)}
        << QStringList{"packet 10 0113", "packet 10 0b01"} << 0;
    // Bytes in front of a packet vanish without a frame of their own: one packet comes out and
    // nothing is left.
    QTest::newRow("garbage before the start byte goes with the packet")
        << QByteArrayList{QByteArray::fromHex("0011223344ff") + reply} << one << 0;
    QTest::newRow("garbage alone stays up to 64 bytes") << QByteArrayList{QByteArray(64, '\x11')} << QStringList() << 64;
    // 40 bytes may wait, but 40 + 25 = 65 passes the limit of 64, and the whole buffer is dropped
    // as one stale frame.
    QTest::newRow("more than 64 bytes of garbage are dropped")
        << QByteArrayList{QByteArray(40, '\x11'), QByteArray(25, '\x11')} << QStringList{"stale 65"} << 0;
    // A start byte announcing 255 data bytes would swallow everything that follows.
    QByteArray swallowing = QByteArray::fromHex("4c100100ff") + QByteArray(27, '\x11');
    // The buffer grows to 32, then 64, which is still allowed, then 75, which is dropped. The
    // reply that follows is cut normally, so the framer recovers by itself.
    QTest::newRow("a long announced packet is stale once over 64 bytes")
        << QByteArrayList{swallowing, QByteArray(32, '\x11'), QByteArray(11, '\x11'), reply}
        << QStringList{"stale 75", "packet 10 035a"} << 0;
    // More than 64 bytes arrive at once, but the packet is taken out first and the 20 bytes behind
    // it are within the limit.
    QTest::newRow("only what is left after the cut counts")
        << QByteArrayList{QByteArray(60, '\x11') + reply + QByteArray(20, '\x22')}
        << QStringList{"packet 10 035a"} << 20;
    QTest::newRow("a start byte without a whole header waits")
        << QByteArrayList{QByteArray::fromHex("4c1001")} << QStringList() << 3;
}

void TestLinkFramer::cutting()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(QStringList, frames);
    QFETCH(int, left);
    LinkFramer framer;
    QStringList cut;
    for (const QByteArray &chunk : chunks) {
        framer.feed(chunk);
        // Takes frames until the framer reports None, since one chunk may complete several. Doing
        // so after each chunk lets the stale limit act between chunks.
        for (LinkFramer::Frame frame = framer.next(); frame.kind != LinkFramer::Frame::None; frame = framer.next())
            cut << describe(frame);
    }
    QCOMPARE(cut, frames);
    // Incomplete input has to stay buffered, waiting for the next chunk.
    QCOMPARE(framer.buffered(), left);
}

// One whole packet: what the framer makes of it, and the line it logs.
void TestLinkFramer::checks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("logged");

    QByteArray corrupted = registerReply(0x02, 0x22);
    // Byte 6 is the second data byte. It is changed after the CRC was added, so the two no longer
    // agree, and the frame still reports the changed data.
    corrupted[6] = char(0x23);
    QTest::newRow("bad CRC") << corrupted << "crc 10 0223" << "crc error, calculated: ";
    // The status is logged as a signed byte, so 0x80 appears as -128. The next row, 0x7F, is the
    // highest status that still passes.
    QTest::newRow("error status") << packet(ReadRegister, QByteArray::fromHex("0244"), 0x80) << "refused 10 0244"
                                  << "packet error: -128";
    QTest::newRow("status below 0x80") << packet(ReadRegister, QByteArray::fromHex("0244"), 0x7F) << "packet 10 0244"
                                       << "process:";
    // A register reply carries exactly an address and a value, so three bytes are refused although
    // the CRC is right.
    QTest::newRow("register reply of 3") << packet(ReadRegister, QByteArray::fromHex("020155")) << "length 10 020155"
                                         << "Error Length";
    QTest::newRow("sample of 4") << packet(ReadSample, QByteArray::fromHex("01020304")) << "length 30 01020304"
                                 << "Error Length";
    QTest::newRow("defaults of 8") << packet(ReadDefaults, QByteArray(8, '\x01')) << "length 34 0101010101010101"
                                   << "Error Length";
    QTest::newRow("LED of 2") << packet(Led, QByteArray(2, '\x01')) << "length 32 0101" << "Error Length";
    QTest::newRow("serial of 17") << packet(ReadSerial, QByteArray(17, '\0')) << QString("length 08 " + QString(34, '0'))
                                  << "Error Length";
    QTest::newRow("version of 3, with its length") << packet(FirmwareVersion, QByteArray::fromHex("000300"))
                                                   << "length 02 000300" << "Error Length 3";
    QTest::newRow("type of 1, with its length") << packet(DeviceType, QByteArray::fromHex("01")) << "length 03 01"
                                                << "Error Length 1";
    // The length is a minimum for this command: one byte is refused above, three are accepted.
    QTest::newRow("type of 3 is enough") << packet(DeviceType, QByteArray::fromHex("000100")) << "packet 03 000100"
                                         << "process:";
    // This command has no length check, so any data reaches the caller as a packet.
    QTest::newRow("unchecked code") << packet(StartStreaming, QByteArray::fromHex("0102")) << "packet 05 0102"
                                    << "process:";
    QTest::newRow("unknown code") << packet(0x22, QByteArray()) << "packet 22 " << "process:";
}

void TestLinkFramer::checks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, frame);
    QFETCH(QString, logged);
    LogCapture log;
    LinkFramer framer;
    framer.feed(bytes);
    QCOMPARE(describe(framer.next()), frame);
    QVERIFY2(log.contains(logged), qPrintable(log.lines().join(QLatin1Char('\n'))));
    // The single packet is used up whatever its outcome, so a refused one is not reported twice.
    QCOMPARE(framer.next().kind, LinkFramer::Frame::None);
}

void TestLinkFramer::textReplies_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("isVersion");   // a reply the version is taken from

    const auto block = [](const QByteArray &text) { return text.leftJustified(TextReplySize, '\0', true); };
    QTest::newRow("version") << block("09 VER: 0300") << 0x09 << QByteArray("09 VER: 0300") << 0x0300 << true;
    QTest::newRow("older version") << block("09 VER: 0250") << 0x09 << QByteArray("09 VER: 0250") << 0x0250 << true;
    QTest::newRow("0B") << block("0B") << 0x0B << QByteArray("0B") << 0 << false;
    QTest::newRow("0b") << block("0b") << 0x0B << QByteArray("0b") << 0 << false;
    QTest::newRow("not hexadecimal") << block("ZZ junk") << 0 << QByteArray("ZZ junk") << 0 << false;
    QTest::newRow("text ends at the first NUL") << block(QByteArray("08\0junk 0300", 12)) << 0x08 << QByteArray("08")
                                                << 0 << false;
    QTest::newRow("no NUL: all 32 bytes") << QByteArray(TextReplySize, '7') << 0x77 << QByteArray(TextReplySize, '7')
                                          << 0x7777 << false;
    QTest::newRow("the version's code, no digits where the version goes")
        << block("09 VER: \xb0\x83\xa0\xc0") << 0x09 << QByteArray("09 VER: \xb0\x83\xa0\xc0") << 0x0300 << false;
    QTest::newRow("the version's code, cut short") << block("09 VER: 03") << 0x09 << QByteArray("09 VER: 03") << 0x0300
                                                   << false;
}

void TestLinkFramer::textReplies()
{
    QFETCH(QByteArray, block);
    QFETCH(int, code);
    QFETCH(QByteArray, text);
    QFETCH(int, version);
    QFETCH(bool, isVersion);
    const LinkFramer::TextReply reply = LinkFramer::textReply(block);
    QCOMPARE(reply.code, code);
    QCOMPARE(reply.text, text);
    QCOMPARE(LinkFramer::textVersion(reply.text), version);
    QCOMPARE(LinkFramer::isVersionReply(reply), isVersion);
}

// Creates only a QCoreApplication, so this test runs without a display.
QTEST_GUILESS_MAIN(TestLinkFramer)
#include "tst_linkframer.moc"
