#pragma once
// CV-TXT memory-image texts of the MCU16: the walks the updater makes over them
// and the built-in texts.
#include "loadwell/bsldatablock.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace FirmwareText {

constexpr char FirmwareResource[] = ":/res/firmware/VX200 Firmware 0x300.txt";
constexpr char RamBslVersion[] = "00.06.05.34";
constexpr quint32 RamBslEntry = 0x2504;

// The MCU16's flash: an application image starts at its first byte, the reset vector is its last word.
constexpr quint32 FlashStart = 0x4400;
constexpr quint32 FlashEnd = 0x10000;
constexpr quint32 ResetVector = 0xFFFE;

// The MCU16's power-management control word at 0x0120 is written low byte first:
// the low byte must carry the write key, bit 3 of the high byte requests a software reset.
constexpr quint8 PowerControlWriteKey = 0xA5;
constexpr quint8 SoftwareResetRequest = 0x08;

// "@FFFE\r\nFF FF\r\nq" with the text's bytes at 0xFFFE and 0xFFFF in place of the "FF"s it has.
QByteArray extractResetVector(const QByteArray &text);
// Addresses whose flash segments are erased, in order; repeats included.
QList<quint32> erasePlan(const QByteArray &text);
// Blocks close above 4,999 bytes and at every address line (empty ones too).
// A byte that would go past the 10,240-byte buffer closes the full block and
// starts the next one at its own address, so no byte is lost.
QList<BslDataBlock> verificationBlocks(const QByteArray &text);
// Why a firmware text must not be flashed, as a progress message; empty when it may.
// Every line up to the end line must have the exact form the walks count right, every byte
// must go to the flash at an even start, and the image must carry its header and reset vector.
QString imageProblem(const QByteArray &text);
// Hex scan of the first line from its second character.
quint32 firstAddress(const QByteArray &text);

// The built-in texts; the RAM BSL image is a resource, so resources must be initialised.
QByteArray ramBslImage();
// "@FFE0 ", two lines of 16 values and "q": 109 characters. Short passwords are padded with 0xFF.
QByteArray passwordText(const QByteArray &password32);
QByteArray resetVectorTemplate();
QByteArray resetText();

} // namespace FirmwareText
