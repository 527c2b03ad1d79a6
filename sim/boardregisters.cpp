#include "boardregisters.h"

#include "boardsignal.h"
#include "core/devicekind.h"
#include "model/registermodel.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
constexpr int StatusRegister = 0x20;
constexpr int DefaultRegisters = 9;

int thresholdOf(const BoardRegisters &regs, int lsb, const DeviceKind &kind)
{
    // The 8-bit parts keep one threshold byte, compared with the proximity's upper byte.
    return kind.wideProximity ? regs.value(lsb) | (regs.value(lsb + 1) << 8) : regs.value(lsb + 1) << 8;
}
} // namespace

bool BoardRegisters::load(const DeviceKind &kind)
{
    m_values.clear();
    m_writable.clear();
    QFile file(kind.registerMapPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject top = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = top.begin(); it != top.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        if (!entry.value(QLatin1String("level")).isDouble() || entry.value(QLatin1String("level")).toInt() != 0)
            continue;
        const int address = RegisterModel::cellValue(entry.value(QLatin1String("code")).toString());
        const QJsonObject types = entry.value(QLatin1String("types")).toObject();
        m_values.insert(address, 0);
        m_writable.insert(address, types.value(QLatin1String("w")).toString() == QLatin1String("Write Byte"));
    }
    m_values[StatusRegister] = 0x20;   // oscillator running, data ready, wake-up idle
    m_values[0x0A] = 0x04;             // the interrupt pin signals Data Ready, which streaming needs
    return true;
}

bool BoardRegisters::write(int address, int value)
{
    if (!isWritable(address))
        return false;
    m_values[address] = value & 0xFF;
    return true;
}

void BoardRegisters::powerOn(const QByteArray &defaults)
{
    // Byte i belongs to address i + 1. A short array leaves the remaining registers as they were,
    // and the uint8_t cast keeps bytes from 0x80 up from turning negative.
    for (int i = 0; i < DefaultRegisters && i < defaults.size(); ++i) {
        if (exists(i + 1))
            m_values[i + 1] = static_cast<uint8_t>(defaults.at(i));
    }
}

void BoardRegisters::setMeasurement(const BoardSample &sample, const DeviceKind &kind)
{
    const auto store = [this](int address, int v) {
        if (exists(address))
            m_values[address] = v & 0xFF;
    };
    store(0x21, sample.proximity);
    store(0x22, sample.proximity >> 8);   // the 8-bit parts have only this byte
    store(0x23, sample.frequency);
    store(0x24, sample.frequency >> 8);
    store(0x25, sample.frequency >> 16);

    int status = m_values.value(StatusRegister) & ~0x10;
    if (sample.proximity < thresholdOf(*this, 0x08, kind))
        status |= 0x10;   // proximity fell below the low threshold
    m_values[StatusRegister] = status;
}
