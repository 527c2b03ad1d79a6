/*
 * Decides whether a CV-TXT firmware text may be flashed and derives from it what the loader needs.
 * For a firmware file imageProblem must come first, as it does in FirmwareLoader: it checks the
 * lines up to the end line, and extractResetVector, erasePlan and verificationBlocks rely on the
 * form it enforces and report no errors themselves. These three share linesOf, walk and byteCount,
 * so they agree on where a line's bytes lie. Other functions supply the texts for the password,
 * the RAM loader, the blank reset vector and the restart. Nothing is kept between calls.
 */
#include "flash/firmwaretext.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

namespace {

constexpr char RamBslResource[] = ":/res/firmware/ram_bsl.txt";
constexpr int BlockCloseAbove = 4999;
constexpr int EraseRunAbove = 511;
constexpr quint32 ResetVectorLow = FirmwareText::ResetVector;
constexpr quint32 ResetVectorHigh = FirmwareText::ResetVector + 1;
// Eight digits are 32 bits, so an accepted address cannot overflow the quint32 in lineAddress.
constexpr int MaxAddressDigits = 8;

struct Line
{
    QByteArray chars; // without the LF; a CR before it stays
    bool hasLf;
};

enum class Kind { Address, Data, End };

QList<Line> linesOf(const QByteArray &text)
{
    // An empty text still splits into one empty piece, so first() on the result is valid.
    QList<QByteArray> pieces = text.split('\n');
    // A final LF ends the last line; it does not start another.
    if (pieces.size() > 1 && pieces.last().isEmpty())
        pieces.removeLast();
    QList<Line> lines;
    for (int i = 0; i < pieces.size(); ++i)
        lines << Line{pieces[i], i < pieces.size() - 1};
    return lines;
}

Kind kindOf(const Line &line)
{
    // Anything but @, q or Q at the start makes a data line, and so does an empty line.
    const char first = line.chars.isEmpty() ? '\0' : line.chars[0];
    if (first == '@')
        return Kind::Address;
    return first == 'q' || first == 'Q' ? Kind::End : Kind::Data;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Reads like "%lx" from the second character: leading white space and a "0x" are skipped.
quint32 lineAddress(const Line &line)
{
    const QByteArray &s = line.chars;
    int i = 1;
    while (i < s.size() && QByteArrayLiteral(" \t\r\v\f").contains(s[i]))
        ++i;
    if (s.mid(i, 2).toLower() == "0x" && i + 2 < s.size() && hexDigit(s[i + 2]) >= 0)
        i += 2;
    quint32 address = 0;
    for (; i < s.size() && hexDigit(s[i]) >= 0; ++i)
        address = address * 16 + quint32(hexDigit(s[i]));
    return address;
}

// ⌈(L − 2) / 3⌉, which for every L ≥ 0 is L / 3 in integer division.
int byteCount(int length)
{
    return length / 3;
}

quint8 byteAt(const Line &line, int k)
{
    const int high = hexDigit(line.chars[3 * k]);
    const int low = hexDigit(line.chars[3 * k + 1]);
    return quint8(qMax(high, 0) * 16 + qMax(low, 0));
}

// Visits every line after the first, with whether it is the text's last, up to an end line.
template <typename Visit>
void walk(const QList<Line> &lines, Visit visit)
{
    // The first line is left to the caller, which reads the start address from it. The end line
    // and whatever follows it are ignored.
    for (int i = 1; i < lines.size() && kindOf(lines[i]) != Kind::End; ++i)
        visit(lines[i], i == lines.size() - 1);
}

BslDataBlock emptyBlock(quint32 startAddress)
{
    BslDataBlock block{};
    block.startAddress = startAddress;
    return block;
}

void closeBlock(QList<BslDataBlock> &blocks, BslDataBlock &block, quint32 nextStart)
{
    // nextStart is passed by value, so a caller may compute it from the block being closed.
    blocks << block;
    block = emptyBlock(nextStart);
}

QString problemText(const char *text)
{
    // Looked up under FirmwareLoader, the context that class's own tr() calls use.
    return QCoreApplication::translate("FirmwareLoader", text);
}

QString lineProblem(const char *text, int index)
{
    return problemText(text).arg(index + 1);
}

// A line's characters without the CR of a CR LF line end.
QByteArray withoutCr(const QByteArray &chars)
{
    return chars.endsWith('\r') ? chars.chopped(1) : chars;
}

bool allHex(const QByteArray &chars)
{
    return std::all_of(chars.begin(), chars.end(), [](char c) { return hexDigit(c) >= 0; });
}

// "@", one to eight hexadecimal digits and at most one space.
bool wellFormedAddress(const QByteArray &chars)
{
    // A 0x prefix is refused here although lineAddress would read it, because x is no hexadecimal
    // digit.
    const QByteArray digits = chars.mid(1).endsWith(' ') ? chars.mid(1).chopped(1) : chars.mid(1);
    return !digits.isEmpty() && digits.size() <= MaxAddressDigits && allHex(digits);
}

// Values of two hexadecimal digits, each followed by one space: the only form whose bytes
// every walk counts as the loader writes them.
bool wellFormedData(const QByteArray &chars)
{
    // AA BB followed by a space is 6 characters and passes; without that space it is 5 and fails.
    if (chars.isEmpty() || chars.size() % 3 != 0)
        return false;
    for (int i = 0; i < chars.size(); i += 3) {
        if (!allHex(chars.mid(i, 2)) || chars.at(i + 2) != ' ')
            return false;
    }
    return true;
}

// What an image puts where the board looks for its header and its reset vector.
struct ImageLandmarks
{
    bool header = false;
    int vectorBytes = 0;
    quint32 vector = 0;

    void note(quint32 address, quint8 byte)
    {
        header = header || address == FirmwareText::FlashStart;
        if (address == ResetVectorLow || address == ResetVectorHigh) {
            // Counts writes, not addresses: an image that sets both bytes and then one of them
            // again reaches 3 and is refused.
            ++vectorBytes;
            // Low byte first: 0x00 and 0x44 give 0x4400.
            vector |= quint32(byte) << (address == ResetVectorHigh ? 8 : 0);
        }
    }
    // The reset vector must name an instruction in the flash.
    bool vectorSound() const
    {
        // An erased vector, 0xFFFF, is odd and fails here.
        return vectorBytes == 2 && vector >= FirmwareText::FlashStart && vector % 2 == 0;
    }
};

QByteArray dataLine(const QByteArray &bytes)
{
    return bytes.toHex(' ').toUpper() + " \r\n";
}

} // namespace

namespace FirmwareText {

QByteArray extractResetVector(const QByteArray &text)
{
    QByteArray vector = resetVectorTemplate();
    const QList<Line> lines = linesOf(text);
    quint32 address = lineAddress(lines.first());
    walk(lines, [&](const Line &line, bool) {
        if (kindOf(line) == Kind::Address) {
            address = lineAddress(line);
            return;
        }
        // For lines that passed imageProblem the LF changes nothing: n values take 3n characters,
        // and 3n + 1, or 3n + 2 with a CR, still divides to n.
        const int count = byteCount(line.chars.size() + (line.hasLf ? 1 : 0));
        for (int k = 0; k < count; ++k, ++address) {
            if (address == ResetVectorLow || address == ResetVectorHigh)
                vector.replace(address == ResetVectorLow ? 7 : 10, 2, line.chars.mid(3 * k, 2));
        }
    });
    return vector;
}

QList<quint32> erasePlan(const QByteArray &text)
{
    const QList<Line> lines = linesOf(text);
    quint32 address = lineAddress(lines.first());
    QList<quint32> plan{address};
    int run = 0;
    walk(lines, [&](const Line &line, bool last) {
        if (kindOf(line) == Kind::Address) {
            // The address after the old range's last byte goes in too: one line of 16 bytes at
            // 0x4400 followed by @FFFE gives 0x4400, 0x4410 and 0xFFFE.
            plan << address;
            address = lineAddress(line);
            if (!last) {
                plan << address;
                run = 0;
            }
            return;
        }
        const int count = byteCount(line.chars.size());
        address += quint32(count);
        run += count;
        // run restarts with each entry added here, so a long range gets one after every 512 bytes
        // or slightly more, depending on the line length. The text's last line adds none, but a
        // data line before an end line is not the last.
        if (!last && run > EraseRunAbove) {
            plan << address;
            run = 0;
        }
    });
    return plan;
}

QList<BslDataBlock> verificationBlocks(const QByteArray &text)
{
    const QList<Line> lines = linesOf(text);
    QList<BslDataBlock> blocks;
    BslDataBlock block = emptyBlock(lineAddress(lines.first()));
    walk(lines, [&](const Line &line, bool) {
        if (kindOf(line) == Kind::Address) {
            closeBlock(blocks, block, lineAddress(line));
            return;
        }
        const int count = byteCount(line.chars.size());
        for (int k = 0; k < count; ++k) {
            // A long line can fill the array midway; its remaining bytes go on in a new block at
            // the following address.
            if (block.byteCount == sizeof(block.data))
                closeBlock(blocks, block, block.startAddress + block.byteCount);
            block.data[block.byteCount++] = byteAt(line, k);
        }
        if (block.byteCount > BlockCloseAbove)
            closeBlock(blocks, block, block.startAddress + block.byteCount);
    });
    // Added even when it holds no bytes, as after a block closed by the last data line.
    blocks << block;
    return blocks;
}

QString imageProblem(const QByteArray &text)
{
    if (text.isEmpty())
        return problemText("Firmware file is empty.\r\n");
    const QList<Line> lines = linesOf(text);
    // The walks read the first line as an address without testing it, so its kind is settled here.
    if (kindOf(lines.first()) != Kind::Address)
        return problemText("Firmware file does not start with an address line.\r\n");
    ImageLandmarks landmarks;
    quint32 address = 0;
    // Starts at 0, unlike walk, so that the first address line is checked as well and sets
    // address.
    for (int i = 0; i < lines.size() && kindOf(lines[i]) != Kind::End; ++i) {
        const QByteArray chars = withoutCr(lines[i].chars);
        if (kindOf(lines[i]) == Kind::Address) {
            if (!wellFormedAddress(chars))
                return lineProblem("Firmware file line %1 is not a CV-TXT line.\r\n", i);
            address = lineAddress(lines[i]);
            if (address < FlashStart || address >= FlashEnd)
                return lineProblem("Firmware file line %1 addresses memory outside the flash.\r\n", i);
            if (address % 2 != 0)
                return lineProblem("Firmware file line %1 has an odd address.\r\n", i);
            continue;
        }
        if (!wellFormedData(chars))
            return lineProblem("Firmware file line %1 is not a CV-TXT line.\r\n", i);
        const int count = byteCount(chars.size());
        // Equality is allowed: a range may fill the flash to its last byte, and address then
        // stands at FlashEnd. Further data there fails this same test.
        if (address + quint32(count) > FlashEnd)
            return lineProblem("Firmware file line %1 addresses memory outside the flash.\r\n", i);
        for (int k = 0; k < count; ++k, ++address)
            landmarks.note(address, byteAt(lines[i], k));
    }
    if (!landmarks.header)
        return problemText("Firmware file has no image at the start of the flash.\r\n");
    if (!landmarks.vectorSound())
        return problemText("Firmware file has no sound reset vector.\r\n");
    return QString();
}

quint32 firstAddress(const QByteArray &text)
{
    return lineAddress(linesOf(text).first());
}

QByteArray ramBslImage()
{
    // A resource that cannot be opened gives an empty image, without a message.
    QFile file(QString::fromLatin1(RamBslResource));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray passwordText(const QByteArray &password32)
{
    const QByteArray password = password32.leftJustified(32, char(0xFF), true);
    return "@FFE0 \r\n" + dataLine(password.left(16)) + dataLine(password.mid(16)) + "q";
}

QByteArray resetVectorTemplate()
{
    return QByteArrayLiteral("@FFFE\r\nFF FF\r\nq");
}

QByteArray resetText()
{
    // The array is no terminated string, so its length is passed explicitly.
    const char bytes[] = {char(PowerControlWriteKey), char(SoftwareResetRequest)};
    return "@0120\r\n" + dataLine(QByteArray(bytes, sizeof(bytes))) + "q";
}

} // namespace FirmwareText
