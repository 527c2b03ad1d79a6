#pragma once
// Settings of the system: read from the user's settings file when it holds them,
// otherwise the built-in defaults. The file is ~/.config/Corvale/VX200 EVM GUI.ini.
#include <QByteArray>
#include <QString>
#include <QVariant>

class Settings
{
public:
    // The board's USB vendor identifier, shared by its serial function and its bootstrap loader.
    static quint16 boardVendorId();
    // Product identifier of the board's serial-port function.
    static quint16 serialProductId();
    // Product identifier of the board's bootstrap loader.
    static quint16 bootloaderProductId();
    // At least 16 bytes (a shorter setting is ignored); the first 16 scramble a serial-number record on the wire.
    static QByteArray serialScrambleKey();
    // 32 bytes for the interrupt-vector area 0xFFE0-0xFFFF; stored as 64 hex digits.
    // The default is that area of the built-in firmware image, so it unlocks without a mass erase.
    static QByteArray bootloaderPassword();

    static QString filePath();
    static QVariant value(const QString &key, const QVariant &defaultValue);
    // False when the file could not be written (an unwritable folder, a full disk).
    static bool setValue(const QString &key, const QVariant &value);
};
