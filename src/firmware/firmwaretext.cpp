/*
 * Reads and builds firmware images in the CV-TXT form: a line starting with @ sets an address,
 * lines of hexadecimal byte values follow it, and a line starting with q ends the text.
 * extractResetVector, erasePlan and verificationBlocks split the text with linesOf, take the start
 * address from the first line and let walk visit the rest, each keeping its own running address.
 * They yield the reset vector, the addresses to erase and the blocks to compare by CRC. The
 * builders return small images in the same form. No state is kept between calls.
 */
#include "firmware/firmwaretext.h"

#include <QFile>

namespace {

constexpr char RamBslResource[] = ":/res/firmware/ram_bsl.txt";
constexpr int BlockCloseAbove = 4999;
constexpr int EraseRunAbove = 511;
constexpr quint32 ResetVectorLow = 0xFFFE;
constexpr quint32 ResetVectorHigh = 0xFFFF;

struct Line
{
    QByteArray chars; // without the LF; a CR before it stays
    // False for the last line, even when the text ended with an LF, because linesOf drops the
    // empty piece after it.
    bool hasLf;
};

enum class Kind { Address, Data, End };

QList<Line> linesOf(const QByteArray &text)
{
    // Splitting an empty text still gives one empty piece, so the list is not empty and callers
    // may use first() unchecked.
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
    // The caller keeps k below byteCount, so both indexes lie inside the line. A character that is
    // no hexadecimal digit counts as 0: 3F gives 63, 3? gives 48.
    const int high = hexDigit(line.chars[3 * k]);
    const int low = hexDigit(line.chars[3 * k + 1]);
    return quint8(qMax(high, 0) * 16 + qMax(low, 0));
}

// Visits every line after the first, with whether it is the text's last, up to an end line.
template <typename Visit>
void walk(const QList<Line> &lines, Visit visit)
{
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
    blocks << block;
    block = emptyBlock(nextStart);
}

QByteArray dataLine(const QByteArray &bytes)
{
    return bytes.toHex(' ').toUpper() + " \r\n";
}

} // namespace

namespace FirmwareText {

QByteArray extractResetVector(const QByteArray &text)
{
    // Bytes the text does not set keep the template's FF.
    QByteArray vector = resetVectorTemplate();
    const QList<Line> lines = linesOf(text);
    quint32 address = lineAddress(lines.first());
    walk(lines, [&](const Line &line, bool) {
        if (kindOf(line) == Kind::Address) {
            address = lineAddress(line);
            return;
        }
        // The LF counts here, so a line AA BB with no space at its end has length 6 and yields
        // both bytes; without the LF it would be 5 / 3 = 1.
        const int count = byteCount(line.chars.size() + (line.hasLf ? 1 : 0));
        for (int k = 0; k < count; ++k, ++address) {
            // Offsets 7 and 10 are the two FF values in the template. Replacing two characters by
            // two keeps the later offset valid.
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
        // With 16 bytes to a line, a start of 0x4400 gives the next entry after 32 lines: run is
        // then 512 and address 0x4600.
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
            if (block.byteCount == sizeof(block.data))
                closeBlock(blocks, block, block.startAddress + block.byteCount);
            block.data[block.byteCount++] = byteAt(line, k);
        }
        // Tested only at a line's end: lines of 16 bytes close the block after 313 of them, at
        // 5008 bytes, provided its array holds that many.
        if (block.byteCount > BlockCloseAbove)
            closeBlock(blocks, block, block.startAddress + block.byteCount);
    });
    blocks << block;
    return blocks;
}

quint32 firstAddress(const QByteArray &text)
{
    return lineAddress(linesOf(text).first());
}

QByteArray ramBslImage()
{
    QFile file(QString::fromLatin1(RamBslResource));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray passwordText(const QByteArray &password32)
{
    // Shorter passwords are padded with FF and longer ones cut, so there are two full lines of 16
    // bytes, for 0xFFE0 to 0xFFFF.
    const QByteArray password = password32.leftJustified(32, char(0xFF), true);
    return "@FFE0 \r\n" + dataLine(password.left(16)) + dataLine(password.mid(16)) + "q";
}

QByteArray resetVectorTemplate()
{
    return QByteArrayLiteral("@FFFE\r\nFF FF\r\nq");
}

QByteArray resetText()
{
    const char bytes[] = {char(PowerControlWriteKey), char(SoftwareResetRequest)};
    return "@0120\r\n" + dataLine(QByteArray(bytes, sizeof(bytes))) + "q";
}

} // namespace FirmwareText
