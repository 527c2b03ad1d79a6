/*
 * Converts in both directions and keeps no state: requests and text commands go out, and raw
 * sample bytes come in as numbers. The decoders expect a whole sample or block, already cut from
 * the stream.
 */
#include "link/linkpacket.h"

#include "core/helpers.h"
#include "link/crc8.h"

namespace LinkPacket {

QByteArray request(uint8_t command, const QByteArray &data)
{
    QByteArray packet;
    packet.reserve(HeaderSize + data.size() + 1);
    packet.append(static_cast<char>(StartByte));
    packet.append(static_cast<char>(command));
    packet.append(static_cast<char>(0x01));
    packet.append(static_cast<char>(0x00));
    // The length has one byte, so data may hold at most 255 bytes.
    packet.append(static_cast<char>(data.size()));
    packet.append(data);
    return packet;
}

QByteArray withCrc(QByteArray packet)
{
    packet.append(static_cast<char>(Crc8::of(packet)));
    return packet;
}

QString textCommand(int code)
{
    return QStringLiteral("%1\n").arg(code, 2, 16, QLatin1Char('0'));
}

QString textCommand(int code, int parameter)
{
    // Code 0x08 with parameter 5000 gives 081388. The mask keeps the parameter within four digits.
    return QStringLiteral("%1%2\n")
        .arg(code, 2, 16, QLatin1Char('0'))
        .arg(parameter & 0xFFFF, 4, 16, QLatin1Char('0'));
}

// 20 ticks give 1 / 0.02 * 100 = 5000. Zero must not get here, as infinity has no int value.
int legacyRate(int ticks)
{
    return static_cast<int>(1.0 / (ticks * 0.001) * 100);
}

void decodeSample(const QByteArray &data, double *proximity, double *frequency)
{
    *proximity = byteAt(data, 0) * 256 + byteAt(data, 1);
    *frequency = byteAt(data, 2) * 65536 + byteAt(data, 3) * 256 + byteAt(data, 4);
}

void decodeLegacyBlock(const QByteArray &block, QVector<double> *proximity, QVector<double> *frequency)
{
    proximity->resize(LegacySamples);
    frequency->resize(LegacySamples);
    for (int i = 0; i < LegacySamples; ++i) {
        (*proximity)[i] = byteAt(block, 2 * i) * 256 + byteAt(block, 2 * i + 1);
        // The frequencies follow 512 two-byte proximities; the last one ends at byte 2559.
        const int f = 1024 + 3 * i;
        (*frequency)[i] = byteAt(block, f) * 65536 + byteAt(block, f + 1) * 256 + byteAt(block, f + 2);
    }
}

} // namespace LinkPacket
