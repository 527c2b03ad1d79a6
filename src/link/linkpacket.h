#pragma once
// Wire forms of the link: byte packets (without their CRC, which serialWrite appends)
// and two-digit text commands.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>

namespace LinkPacket {

constexpr uint8_t StartByte = 0x4C;
constexpr int HeaderSize = 5;       // start, command, reserved, status, length
constexpr int TextReplySize = 32;
constexpr int LegacyBlockSize = 2560;
constexpr int LegacySamples = 512;
constexpr int SampleSize = 5;      // data bytes of a sample packet

enum Command : uint8_t {
    FirmwareVersion = 0x02,
    DeviceType = 0x03,
    StartStreaming = 0x05,
    StopStreaming = 0x06,
    StreamingStopped = 0x07,
    ReadSerial = 0x08,
    WriteSerial = 0x09,
    StartBootloader = 0x0A,
    ReadRegister = 0x10,
    WriteRegister = 0x11,
    ReadSample = 0x30,
    ClockOutput = 0x31,
    Led = 0x32,
    Calibrate = 0x33,
    ReadDefaults = 0x34,
    SaveDefaults = 0x3A
};

enum TextCommand {
    TextStopLegacy = 0x07,
    TextLegacyRate = 0x08,
    TextVersion = 0x09,
    TextStartLegacy = 0x0B,
    TextBootloader = 0x04
};

// Bytes 0 to 4+N of a request; the CRC is appended when it is written.
QByteArray request(uint8_t command, const QByteArray &data = QByteArray());
// A whole packet including its CRC, as the board sends it.
QByteArray withCrc(QByteArray packet);

QString textCommand(int code);
QString textCommand(int code, int parameter);

// Samples per second of the legacy mode for an interval in 10 us ticks.
int legacyRate(int ticks);

// Raw sample values, most significant byte first.
void decodeSample(const QByteArray &data, double *proximity, double *frequency);
void decodeLegacyBlock(const QByteArray &block, QVector<double> *proximity, QVector<double> *frequency);

} // namespace LinkPacket
