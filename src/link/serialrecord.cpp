#include "link/serialrecord.h"

#include "link/crc8.h"

#include <QRegularExpression>

namespace SerialRecord {

QByteArray build(const QDateTime &now, const QString &versionText, const QByteArray &random)
{
    // The date and time as numbers: a detour through text would follow the user's digits.
    const QDate date = now.date();
    const QTime time = now.time();
    QByteArray record;
    for (const int part : {date.day(), date.month(), date.year() % 100, time.hour(), time.minute(), time.second()})
        record.append(static_cast<char>(part));
    record.append('G');
    record.append('\0');
    // The version's four hex digits, "0x" dropped.
    record.append(versionText.right(4).rightJustified(4, QLatin1Char('0')).toLatin1());
    record.append(random.left(3).leftJustified(3, '\0'));
    record.append(static_cast<char>(Crc8::of(record)));
    return record;
}

char randomByte(int r)
{
    // A draw of 0 gives -1, which the mask turns into 255; draws 1 to 255 give 0, and 32767 gives
    // 255.
    return static_cast<char>(static_cast<int>(r / 32767.0 * 256 - 1) & 0xFF);
}

QByteArray scramble(QByteArray bytes, const QByteArray &key)
{
    // XOR undoes itself, so a second pass with the same key restores the bytes. Bytes beyond the
    // key's length stay unchanged.
    for (int i = 0; i < bytes.size() && i < key.size(); ++i)
        bytes[i] = static_cast<char>(bytes.at(i) ^ key.at(i));
    return bytes;
}

bool fromText(const QString &text, QByteArray *bytes)
{
    static const QRegularExpression hex32(QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Fa-f]{32}")));
    if (!hex32.match(text).hasMatch())
        return false;
    *bytes = QByteArray::fromHex(text.toLatin1());
    return true;
}

Reply parse(const QByteArray &data)
{
    Crc8 crc;
    QString text;
    for (int i = 0; i < Size; ++i) {
        const auto byte = static_cast<uint8_t>(data.at(i));
        text += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        crc.update(byte);
    }
    return {text, crc.value() == static_cast<uint8_t>(data.at(ReplySize - 1))};
}

} // namespace SerialRecord
