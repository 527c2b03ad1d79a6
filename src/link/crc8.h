#pragma once
// CRC accumulator of the link: CRC-8/SMBUS (table step) for packets and serial
// records, and a CRC-16/CCITT-FALSE step for firmware verification.
#include <QByteArray>
#include <cstdint>

class Crc8
{
public:
    explicit Crc8(uint16_t start = 0) : m_value(start) {}

    void setValue(uint16_t value) { m_value = value; }
    uint16_t value() const { return m_value; }

    // crc = table[crc XOR byte]; only the low 8 bits of the value take part.
    void update(uint8_t byte);
    void update(const QByteArray &bytes);
    void update16(uint8_t byte);

    static uint8_t tableEntry(uint8_t index);
    static uint8_t of(const QByteArray &bytes);

private:
    uint16_t m_value;
};
