/*
 * Computes the link's checksums one byte at a time over a running value, using a table built at
 * compile time for the 8-bit form and shifts for the 16-bit one.
 */
#include "link/crc8.h"

#include <array>

namespace {

constexpr std::array<uint8_t, 256> makeTable()
{
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        uint8_t crc = static_cast<uint8_t>(i);
        // Index 1 shifts up to 0x80 in seven rounds; the eighth drops the top bit and leaves 0x07.
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint8_t>((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
        table[static_cast<size_t>(i)] = crc;
    }
    return table;
}

constexpr std::array<uint8_t, 256> kTable = makeTable();

} // namespace

void Crc8::update(uint8_t byte)
{
    m_value = kTable[(m_value ^ byte) & 0xFF];
}

void Crc8::update(const QByteArray &bytes)
{
    for (char c : bytes)
        update(static_cast<uint8_t>(c));
}

void Crc8::update16(uint8_t byte)
{
    // CCITT-FALSE needs a start of 0xFFFF, which the caller must set, as the default is 0.
    unsigned x = (byte ^ (m_value >> 8)) & 0xFFu;
    x ^= x >> 4;
    m_value = static_cast<uint16_t>(((m_value << 8) ^ (x << 12) ^ (x << 5) ^ x) & 0xFFFFu);
}

uint8_t Crc8::tableEntry(uint8_t index)
{
    return kTable[index];
}

uint8_t Crc8::of(const QByteArray &bytes)
{
    Crc8 crc;
    crc.update(bytes);
    return static_cast<uint8_t>(crc.value());
}
