#pragma once
// The sensor chip's register file as the virtual board holds it, shaped by the
// built-in register map of its device type.
#include <QByteArray>
#include <QMap>

struct BoardSample;
struct DeviceKind;

class BoardRegisters
{
public:
    // Loads the byte registers of a kind's register map; false when there is none to read.
    bool load(const DeviceKind &kind);

    bool exists(int address) const { return m_values.contains(address); }
    bool isWritable(int address) const { return m_writable.value(address, false); }
    int value(int address) const { return m_values.value(address, 0); }
    // False when the register refuses writes.
    bool write(int address, int value);

    // Registers 0x01 to 0x09 at power-on come from the stored defaults.
    void powerOn(const QByteArray &defaults);

    // STATUS and the data registers follow the latest measurement.
    void setMeasurement(const BoardSample &sample, const DeviceKind &kind);

    int responseCode() const { return value(0x04) & 0x07; }
    bool isActive() const { return (value(0x0B) & 0x01) != 0; }

private:
    QMap<int, int> m_values;
    QMap<int, bool> m_writable;
};
