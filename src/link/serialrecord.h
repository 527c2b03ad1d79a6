#pragma once
// The board's 16-byte serial-number record: building, scrambling and checking it.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace SerialRecord {

constexpr int Size = 16;
// A read reply carries the 16 bytes, one unexamined byte and the check byte.
constexpr int ReplySize = 18;

struct Reply
{
    QString text;   // 32 uppercase hex digits
    bool valid;     // CRC-8 of the 16 bytes equals the check byte
};

// Record of the given time and firmware version text ("0x0300"); random holds three bytes.
QByteArray build(const QDateTime &now, const QString &versionText, const QByteArray &random);

// One random byte from a draw r of 0 to 32767.
char randomByte(int r);

QByteArray scramble(QByteArray bytes, const QByteArray &key);

// The bytes of a 32-digit hex text; false for any other text.
bool fromText(const QString &text, QByteArray *bytes);

// Reads a serial-number reply of at least ReplySize data bytes.
Reply parse(const QByteArray &data);

} // namespace SerialRecord
