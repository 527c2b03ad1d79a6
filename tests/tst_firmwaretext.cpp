/*
 * Checks the CV-TXT handling in FirmwareText: address lines, data lines of hex values and an end
 * line go in; erase plans, memory blocks, reset-vector texts, password texts and error messages
 * come out. The helpers turn plans and blocks into short strings, so an expected result fits in
 * one literal and a mismatch shows whole. Some tests feed hand-written texts, others walk the
 * built-in image, which is loaded once and then shared. The settings file lives in a temporary
 * directory and is removed before each test row, so a stored password cannot reach the next one.
 */
#include "core/appresources.h"
#include "flash/firmwaretext.h"
#include "settings/settings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace FirmwareText;

namespace {

// No prefix and no zero padding: 0x0120 becomes "120", and expected strings have to spell it that
// way.
QString hex(quint32 value)
{
    return QString::number(value, 16).toUpper();
}

QString planText(const QList<quint32> &plan)
{
    QStringList parts;
    for (quint32 address : plan)
        parts << hex(address);
    return parts.join(' ');
}

// "start:bytes" per block; long blocks show their size in brackets.
QString blocksText(const QList<BslDataBlock> &blocks)
{
    QStringList parts;
    for (const BslDataBlock &b : blocks) {
        // The length is passed along because block data may contain zero bytes, where a plain C
        // string would end.
        const QByteArray data(reinterpret_cast<const char *>(b.data), int(b.byteCount));
        // Sixteen bytes are still written out, seventeen become "[17]". A block without data
        // leaves nothing after the colon, as in "1000:".
        const QString bytes = data.size() <= 16 ? QString::fromLatin1(data.toHex().toUpper())
                                                : QStringLiteral("[%1]").arg(data.size());
        parts << hex(b.startAddress) + ':' + bytes;
    }
    return parts.join(' ');
}

// The bytes the blocks put at first..first+count-1; erased flash (0xFF) elsewhere.
QByteArray memory(const QList<BslDataBlock> &blocks, quint32 first, int count)
{
    QByteArray bytes(count, char(0xFF));
    for (const BslDataBlock &b : blocks) {
        for (quint32 i = 0; i < b.byteCount; ++i) {
            // Signed 64-bit arithmetic lets a block that begins before first give negative offsets
            // instead of wrapping round. With first at 0xFFE0, the two bytes of a block at 0xFFDE
            // land at -2 and -1 and are left out. Where blocks overlap, the later one in the list
            // wins.
            const qint64 at = qint64(b.startAddress) + i - first;
            if (at >= 0 && at < count)
                bytes[int(at)] = char(b.data[i]);
        }
    }
    return bytes;
}

// An address line and count bytes (0, 1, 2, …) in lines of 16 values.
QByteArray dataText(quint32 address, int count)
{
    QByteArray text = "@" + QByteArray::number(address, 16) + "\r\n";
    for (int i = 0; i < count; i += 16) {
        // qMin ends the last line early: 511 bytes give 31 lines of 16 values and one of 15.
        // Values wrap round after FF. No end line is added, so a caller appends "q" or a further
        // address itself.
        for (int k = i; k < qMin(count, i + 16); ++k)
            text += QByteArray::number(k & 0xFF, 16).rightJustified(2, '0') + ' ';
        text += "\r\n";
    }
    return text;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, which initTestCase turns into a failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs initTestCase once, then init before each test function and each data row. The _data
// slots also run after initTestCase, which is why imageProblem_data can build its rows from
// m_image.
class TstFirmwareText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void builtInImageForm();
    void builtInImageWalks();
    void builtInResetVector();
    void ramBslImage();
    void resetText();

    void firstAddress_data();
    void firstAddress();
    void lineForms_data();
    void lineForms();
    void eraseRunCounter_data();
    void eraseRunCounter();
    void blockBufferLimit_data();
    void blockBufferLimit();
    void imageProblem_data();
    void imageProblem();

    void passwordDefaultIsImageVectorArea();
    void passwordSetting_data();
    void passwordSetting();

private:
    QTemporaryDir m_settingsDir;
    // Text of the built-in image. Tests cut and change copies of it and leave this one as it was
    // read.
    QByteArray m_image;
};

void TstFirmwareText::initTestCase()
{
    initAppResources();
    QVERIFY(m_settingsDir.isValid());
    // setPath does not affect QSettings objects that already exist, so it has to run before the
    // first use of Settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    m_image = readFile(QString::fromLatin1(FirmwareResource));
    QVERIFY(!m_image.isEmpty());
}

void TstFirmwareText::init()
{
    // passwordDefaultIsImageVectorArea expects no stored password, and passwordSetting stores a
    // new one for each row.
    QFile::remove(Settings::filePath());
}

void TstFirmwareText::builtInImageForm()
{
    // This size, like the addresses and block sizes in the next tests, belongs to one particular
    // image. When the image is replaced, these numbers have to change with it.
    QCOMPARE(m_image.size(), 56193);
    QVERIFY(m_image.endsWith("\r\nq\r\n"));
    // Equal counts mean that no LF stands without a CR before it.
    QCOMPARE(m_image.count('\n'), m_image.count("\r\n"));

    QList<QByteArray> lines = m_image.split('\n');
    lines.removeLast(); // after the final LF
    QByteArrayList addressLines;
    for (const QByteArray &line : qAsConst(lines)) {
        if (line.startsWith('@'))
            addressLines << line.chopped(1);
        else if (line != "q\r")
            QVERIFY2(line.endsWith(" \r") && line.size() <= 16 * 3 + 1, line.constData());
    }
    // The comparison is case-sensitive. Other tests search the image for "@FFDE" and "@fffe" and
    // depend on exactly this mixture of cases.
    const QByteArrayList expected{"@4400", "@FFDE", "@ffe6", "@ffea", "@fffa", "@fffe"};
    QCOMPARE(addressLines, expected);
}

void TstFirmwareText::builtInImageWalks()
{
    // The qualifier is needed: inside the class the test slot of the same name hides the function
    // that the using directive brings in. The same goes for ramBslImage, resetText and
    // imageProblem.
    QCOMPARE(FirmwareText::firstAddress(m_image), quint32(0x4400));

    QList<quint32> plan;
    // The run at 0x4400 holds 17954 bytes, which is 35 times 512 plus 34. It therefore gives its
    // start and 35 steps of 0x200, the last at 0x8A00.
    for (quint32 a = 0x4400; a <= 0x8A00; a += 0x200)
        plan << a;
    // When another address line follows, the plan also gets the address just after the run: 0x8A22
    // is 0x8A00 plus the 34 remaining bytes, and the two bytes at 0xFFDE give 0xFFE0. The last
    // run, at 0xFFFE, is closed by the end line and adds nothing more.
    plan << 0x8A22 << 0xFFDE << 0xFFE0 << 0xFFE6 << 0xFFE8 << 0xFFEA << 0xFFEC << 0xFFFA << 0xFFFC << 0xFFFE;
    QCOMPARE(planText(erasePlan(m_image)), planText(plan));

    const QList<BslDataBlock> blocks = verificationBlocks(m_image);
    // Blocks of one run join without a gap: 0x4400 plus 5008 is 0x5790. Three blocks of 5008 and
    // one of 2930 make 17954 bytes, ending at 0x8A22 as in the erase plan.
    QCOMPARE(blocksText(blocks), QStringLiteral("4400:[5008] 5790:[5008] 6B20:[5008] 7EB0:[2930] "
                                                "FFDE:2044 FFE6:3044 FFEA:4044 FFFA:5044 FFFE:1044"));
    // The header: magic "VX" and the version 0x0300, low byte first.
    QCOMPARE(memory(blocks, 0x4400, 4), QByteArray::fromHex("56580003"));
}

void TstFirmwareText::builtInResetVector()
{
    const QByteArray vector = extractResetVector(m_image);
    QCOMPARE(vector, QByteArray("@FFFE\r\n10 44\r\nq"));
    QCOMPARE(blocksText(verificationBlocks(vector)), QStringLiteral("FFFE:1044"));
    QCOMPARE(blocksText(verificationBlocks(resetVectorTemplate())), QStringLiteral("FFFE:FFFF"));

    // Everything but the two vector blocks.
    const QByteArray withoutReset = m_image.left(m_image.indexOf("@fffe")) + "q\r\n";
    // Without data at 0xFFFE the extraction falls back to the template, whose FF FF equals erased
    // flash.
    QCOMPARE(extractResetVector(withoutReset), resetVectorTemplate());
    QCOMPARE(resetVectorTemplate(), QByteArray("@FFFE\r\nFF FF\r\nq"));
}

void TstFirmwareText::ramBslImage()
{
    const QByteArray text = FirmwareText::ramBslImage();
    QVERIFY(text.endsWith(" \r\nq"));
    QCOMPARE(text.count('\n'), text.count("\r\n"));
    // Together with the line above, this means that address lines too end in a space before their
    // CR LF.
    QCOMPARE(text.count('\n'), text.count(" \r\n"));

    const QList<BslDataBlock> blocks = verificationBlocks(text);
    QCOMPARE(blocksText(blocks), QStringLiteral("2500:[117] 2576:[2676]"));
    const QByteArray version = memory(blocks, 0x2500, 4);
    QCOMPARE(version, QByteArray::fromHex("00060534"));
    QCOMPARE(QString::fromLatin1(version.toHex('.')), QString::fromLatin1(RamBslVersion));
    // The first block has 117 bytes, so its last one is at 0x2574. The entry has to lie inside
    // that block, after its first byte.
    QVERIFY(RamBslEntry > 0x2500 && RamBslEntry <= 0x2574);
}

void TstFirmwareText::resetText()
{
    const QByteArray text = FirmwareText::resetText();
    QCOMPARE(text, QByteArray("@0120\r\nA5 08 \r\nq"));
    QCOMPARE(blocksText(verificationBlocks(text)), QStringLiteral("120:A508"));
}

void TstFirmwareText::firstAddress_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint32>("address");

    QTest::newRow("lower case, trailing space") << QByteArray("@ffe0 \r\n00 \r\nq") << quint32(0xFFE0);
    // firstAddress reads what follows the first character, whatever that character is. Checking
    // for '@' is left to imageProblem.
    QTest::newRow("first character not checked") << QByteArray("#2500\r\nq") << quint32(0x2500);
    // This reader is more lenient than imageProblem, which rejects "@ 4400".
    QTest::newRow("scan skips blanks and 0x") << QByteArray("@ 0x2576\nq") << quint32(0x2576);
    QTest::newRow("no line end") << QByteArray("@4400") << quint32(0x4400);
}

void TstFirmwareText::firstAddress()
{
    QFETCH(QByteArray, text);
    QFETCH(quint32, address);
    QCOMPARE(FirmwareText::firstAddress(text), address);
}

void TstFirmwareText::lineForms_data()
{
    // One text goes through three readers, and they need not agree on it: the LF row below gives a
    // one-byte block but a complete reset vector.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("blocks");
    QTest::addColumn<QByteArray>("resetVector");

    // FFFE appears twice in the plan, once as the end of the run at FFFC and once as the start of
    // the next run. Duplicates are kept.
    QTest::newRow("trailing space")
        << QByteArray("@FFFC\r\nEA 49 \r\n@FFFE\r\n12 34 \r\nq\r\n")
        << "FFFC FFFE FFFE" << "FFFC:EA49 FFFE:1234" << QByteArray("@FFFE\r\n12 34\r\nq");
    QTest::newRow("lower case addresses and digits")
        << QByteArray("@fffc\r\nEA 49 \r\n@fffe\r\nab cd \r\nq\r\n")
        << "FFFC FFFE FFFE" << "FFFC:EA49 FFFE:ABCD" << QByteArray("@FFFE\r\nab cd\r\nq");
    // The CR still counts, so the line keeps its last byte.
    QTest::newRow("no trailing space, CR LF")
        << QByteArray("@FFFC\r\nEA 49\r\n@FFFE\r\n12 34\r\nq\r\n")
        << "FFFC FFFE FFFE" << "FFFC:EA49 FFFE:1234" << QByteArray("@FFFE\r\n12 34\r\nq");
    // Only the reset-vector extraction counts the LF.
    QTest::newRow("no trailing space, LF")
        << QByteArray("@FFFC\nEA 49\n@FFFE\n12 34\nq\n")
        << "FFFC FFFD FFFE" << "FFFC:EA FFFE:12" << QByteArray("@FFFE\r\n12 34\r\nq");
    QTest::newRow("missing end line")
        << QByteArray("@FFFC\r\nEA 49 \r\n@FFFE\r\n12 34 \r\n")
        << "FFFC FFFE FFFE" << "FFFC:EA49 FFFE:1234" << QByteArray("@FFFE\r\n12 34\r\nq");
    // A last address line without data still opens an empty block, but the plan has FFFE only once
    // here.
    QTest::newRow("ends on an address line")
        << QByteArray("@FFFC\r\nEA 49 \r\n@FFFE")
        << "FFFC FFFE" << "FFFC:EA49 FFFE:" << QByteArray("@FFFE\r\nFF FF\r\nq");
    // An upper-case Q ends the text as well.
    QTest::newRow("nothing read after the end line")
        << QByteArray("@FFFC\r\nEA 49 \r\nQ\r\n@FFFE\r\n12 34 \r\n")
        << "FFFC" << "FFFC:EA49" << QByteArray("@FFFE\r\nFF FF\r\nq");
    QTest::newRow("two address lines in a row")
        << QByteArray("@1000\r\n@FFFE\r\n12 34 \r\nq")
        << "1000 1000 FFFE" << "1000: FFFE:1234" << QByteArray("@FFFE\r\n12 34\r\nq");
    // The data starts one byte before the vector, so 01 belongs to FFFD, and 02 and 03 are the
    // vector although they stand on different lines.
    QTest::newRow("reset vector across lines")
        << QByteArray("@FFFD\r\n01 02 \r\n03 \r\nq")
        << "FFFD" << "FFFD:010203" << QByteArray("@FFFE\r\n02 03\r\nq");
}

void TstFirmwareText::lineForms()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, plan);
    QFETCH(QString, blocks);
    QFETCH(QByteArray, resetVector);

    QCOMPARE(planText(erasePlan(text)), plan);
    QCOMPARE(blocksText(verificationBlocks(text)), blocks);
    QCOMPARE(extractResetVector(text), resetVector);
}

void TstFirmwareText::eraseRunCounter_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("plan");

    // Below 512 bytes there is no intermediate step, only the end of the run: 0x1000 plus 511 is
    // 0x11FF.
    QTest::newRow("511 bytes") << dataText(0x1000, 511) + "@2000\r\nq" << "1000 11FF 2000";
    // The step after 512 bytes and the end of the run fall on the same address, so 1200 is listed
    // twice.
    QTest::newRow("512 bytes") << dataText(0x1000, 512) + "@2000\r\nq" << "1000 1200 1200 2000";
    QTest::newRow("513 bytes") << dataText(0x1000, 513) + "@2000\r\nq" << "1000 1200 1201 2000";
    QTest::newRow("1024 bytes") << dataText(0x1000, 1024) + "q" << "1000 1200 1400";
    // With no line after the data the step to 1200 is not added; in the row above, the "q" line is
    // enough to bring out 1400.
    QTest::newRow("512 bytes on the last line") << dataText(0x1000, 512) << "1000";
}

void TstFirmwareText::eraseRunCounter()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, plan);
    QCOMPARE(planText(erasePlan(text)), plan);
}

void TstFirmwareText::blockBufferLimit_data()
{
    QTest::addColumn<int>("lineBytes");
    QTest::addColumn<QString>("blocks");

    // The buffer holds 10240 bytes, 0x2800, so the next block starts at 0x3800. An exactly full
    // buffer closes at once and leaves an empty block behind it.
    QTest::newRow("fills the buffer") << 10240 << "1000:[10240] 3800:";
    QTest::newRow("past the buffer") << 12000 << "1000:[10240] 3800:[1760]";
    // Two full blocks take 20480 of the 25000 bytes, and 4520 remain for the block at 0x6000.
    QTest::newRow("past it twice") << 25000 << "1000:[10240] 3800:[10240] 6000:[4520]";
}

// One data line longer than the block buffer: full blocks close and the rest carries on.
void TstFirmwareText::blockBufferLimit()
{
    QFETCH(int, lineBytes);
    QFETCH(QString, blocks);

    QByteArray bytes;
    for (int i = 0; i < lineBytes; ++i)
        bytes += char(i * 7);
    const QByteArray text = "@1000\r\n" + bytes.toHex(' ') + " \r\nq";

    const QList<BslDataBlock> result = verificationBlocks(text);
    QCOMPARE(blocksText(result), blocks);
    QCOMPARE(memory(result, 0x1000, lineBytes), bytes);
}

namespace {
const QByteArray SmallHeader = "@4400\r\n56 58 00 03 \r\n";

// A small image: its header at the start of the flash and a reset vector, either of them replaceable.
QByteArray smallImage(const QByteArray &header = SmallHeader, const QByteArray &vector = "@FFFE\r\n04 44 \r\n")
{
    return header + vector + "q\r\n";
}
} // namespace

void TstFirmwareText::imageProblem_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problem");

    const QString none;
    const QString notFirst = QStringLiteral("Firmware file does not start with an address line.\r\n");
    const auto notCvTxt = [](int line) {
        return QStringLiteral("Firmware file line %1 is not a CV-TXT line.\r\n").arg(line);
    };
    const auto outside = [](int line) {
        return QStringLiteral("Firmware file line %1 addresses memory outside the flash.\r\n").arg(line);
    };
    const QString noHeader = QStringLiteral("Firmware file has no image at the start of the flash.\r\n");
    const QString noVector = QStringLiteral("Firmware file has no sound reset vector.\r\n");
    QByteArray lfImage = m_image;
    lfImage.replace("\r\n", "\n");
    const int vectors = m_image.indexOf("@FFDE");
    // Cuts the three characters of "q\r\n" off the vector part, because an end line in the middle
    // would hide the blocks that follow it.
    const QByteArray vectorsFirst = m_image.mid(vectors, m_image.size() - vectors - 3) + m_image.left(vectors);

    QTest::newRow("built-in image") << m_image << none;
    QTest::newRow("built-in image read as text") << lfImage << none;
    QTest::newRow("vector blocks first") << vectorsFirst << none;
    QTest::newRow("no end line") << smallImage().chopped(3) << none;
    QTest::newRow("nothing read after the end line") << smallImage() + QByteArray::fromHex("00FF") + "garbage" << none;
    QTest::newRow("empty") << QByteArray() << QStringLiteral("Firmware file is empty.\r\n");
    QTest::newRow("three lines of garbage") << QByteArray("hello\r\nworld\r\n!\r\n") << notFirst;
    QTest::newRow("binary") << QByteArray::fromHex("00FF7F454C4602010100") << notFirst;
    const char16_t utf16[] = u"\uFEFF@4400\r\n56 58 \r\n";
    // The subtracted two bytes are the terminating zero of the char16_t array.
    QTest::newRow("UTF-16") << QByteArray(reinterpret_cast<const char *>(utf16), sizeof utf16 - 2) << notFirst;
    // Seven characters, "@4400\r\n", are dropped, so the text begins with a data line.
    QTest::newRow("data before the first address") << smallImage().mid(7) << notFirst;
    // Read as text, a file with CR line ends is one long line.
    QTest::newRow("CR line ends") << QByteArray(smallImage()).replace("\r\n", "") << notCvTxt(1);
    QTest::newRow("blank line") << smallImage("@4400\r\n\r\n56 58 \r\n") << notCvTxt(2);
    QTest::newRow("value without its space") << smallImage("@4400\r\n56 58\r\n") << notCvTxt(2);
    QTest::newRow("three-digit value") << smallImage("@4400\r\n56 580 \r\n") << notCvTxt(2);
    QTest::newRow("not hexadecimal") << smallImage("@4400\r\n56 5G \r\n") << notCvTxt(2);
    // Cut to 32 bits this address would be 0x4400 and look valid, so it has to be refused for its
    // length.
    QTest::newRow("address too long to read") << smallImage("@100004400\r\n56 58 \r\n") << notCvTxt(1);
    QTest::newRow("address with blanks") << smallImage("@ 4400\r\n56 58 \r\n") << notCvTxt(1);
    QTest::newRow("address below the flash") << smallImage("@2500\r\n56 58 \r\n") << outside(1);
    QTest::newRow("address beyond the flash") << smallImage(SmallHeader, "@10000\r\n00 \r\n") << outside(3);
    // The third byte would go to 0x10000. The data line is reported, not its address line.
    QTest::newRow("run past the end of the flash") << smallImage(SmallHeader, "@FFFE\r\n04 44 00 \r\n") << outside(4);
    QTest::newRow("odd address") << smallImage("@4401\r\n56 58 \r\n")
                                 << QStringLiteral("Firmware file line 1 has an odd address.\r\n");
    QTest::newRow("no header") << smallImage("@4600\r\n56 58 \r\n") << noHeader;
    QTest::newRow("no reset vector") << smallImage(SmallHeader, "") << noVector;
    // Only 0xFFFE is given; the high byte at 0xFFFF is missing.
    QTest::newRow("half a reset vector") << smallImage(SmallHeader, "@FFFE\r\n04 \r\n") << noVector;
    QTest::newRow("erased reset vector") << smallImage(SmallHeader, "@FFFE\r\nFF FF \r\n") << noVector;
    // Low byte first, 00 24 is 0x2400, and 05 44 in the next row is the odd address 0x4405.
    QTest::newRow("reset vector below the flash") << smallImage(SmallHeader, "@FFFE\r\n00 24 \r\n") << noVector;
    QTest::newRow("odd reset vector") << smallImage(SmallHeader, "@FFFE\r\n05 44 \r\n") << noVector;
}

void TstFirmwareText::imageProblem()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);
    QCOMPARE(FirmwareText::imageProblem(text), problem);
}

void TstFirmwareText::passwordDefaultIsImageVectorArea()
{
    const QByteArray password = Settings::bootloaderPassword();
    // The password is the 32 bytes from 0xFFE0 to 0xFFFF, with FF wherever the image has no data.
    QCOMPARE(password, memory(verificationBlocks(m_image), 0xFFE0, 32));

    const QByteArray text = passwordText(password);
    // 8 characters of address line, 32 values of 3, two line ends of 2 and the final q make 109.
    QCOMPARE(text.size(), 109);
    QVERIFY(text.startsWith("@FFE0 \r\n"));
    QVERIFY(text.endsWith(" \r\nq"));
    QCOMPARE(text.count("\r\n"), 3);
    const QList<BslDataBlock> blocks = verificationBlocks(text);
    QCOMPARE(blocks.size(), 1);
    QCOMPARE(memory(blocks, 0xFFE0, 32), password);
}

void TstFirmwareText::passwordSetting_data()
{
    // A stored password counts only as exactly 64 hex digits, 32 bytes, in either case. The other
    // rows fall back to the built-in one.
    const QByteArray own = QByteArray::fromHex("000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("used");

    QTest::newRow("64 digits") << QString::fromLatin1(own.toHex().toUpper()) << true;
    QTest::newRow("lower case") << QString::fromLatin1(own.toHex()) << true;
    QTest::newRow("63 digits") << QString::fromLatin1(own.toHex().chopped(1)) << false;
    QTest::newRow("66 digits") << QString::fromLatin1(own.toHex() + "00") << false;
    QTest::newRow("not hex") << QString::fromLatin1(own.toHex().replace(0, 2, "GG")) << false;
    QTest::newRow("spaces") << QString::fromLatin1(own.toHex(' ')) << false;
}

void TstFirmwareText::passwordSetting()
{
    QFETCH(QString, stored);
    QFETCH(bool, used);

    const QByteArray builtIn = memory(verificationBlocks(m_image), 0xFFE0, 32);
    Settings::setValue(QStringLiteral("bootloader/password"), stored);
    const QByteArray password = Settings::bootloaderPassword();
    QCOMPARE(password, used ? QByteArray::fromHex(stored.toLatin1()) : builtIn);
    // passwordText writes 16 bytes to a line in upper case, whatever case was stored.
    QVERIFY(passwordText(password).contains(password.left(16).toHex(' ').toUpper() + " \r\n"));
}

// No window system is needed. The .moc include below supplies the meta-object code for the
// Q_OBJECT class declared in this source.
QTEST_GUILESS_MAIN(TstFirmwareText)
#include "tst_firmwaretext.moc"
