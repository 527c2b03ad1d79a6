/*
 * Reads and writes the user's INI file through a QSettings object opened anew for each call, so
 * callers share no object and need no setup. The typed getters go through value and check what
 * they get, falling back to the built-in default when it is malformed.
 */
#include "settings/settings.h"

#include "core/identity.h"

#include <QSettings>

namespace {
QSettings store()
{
    // QSettings cannot be copied or moved, so it has to be returned directly, not through a named
    // local.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QLatin1String(Identity::Company),
                     QLatin1String(Identity::Program));
}

quint16 idValue(const QString &key, quint16 fallback)
{
    bool ok = false;
    // Base 0 accepts "0xC0A1" as well as "49313", while a leading 0 means octal. Too large a
    // number gives the fallback and is not cut to 16 bits.
    const uint id = Settings::value(key, fallback).toString().toUInt(&ok, 0);
    return ok && id <= 0xFFFF ? static_cast<quint16>(id) : fallback;
}
} // namespace

quint16 Settings::boardVendorId()
{
    return idValue(QStringLiteral("usb/vendorId"), 0xC0A1);
}

quint16 Settings::serialProductId()
{
    return idValue(QStringLiteral("usb/serialProductId"), 0x0A20);
}

quint16 Settings::bootloaderProductId()
{
    return idValue(QStringLiteral("usb/bootloaderProductId"), 0x0A21);
}

QByteArray Settings::serialScrambleKey()
{
    static const QByteArray builtIn("Vx2kEvm#Lnk7Qz!Cor9aLe$Tp4Rw8J");
    const QByteArray key = value(QStringLiteral("link/serialScrambleKey"), builtIn).toString().toLatin1();
    return key.size() >= 16 ? key : builtIn;
}

QByteArray Settings::bootloaderPassword()
{
    static const QByteArray builtIn = QByteArray::fromHex("FFFFFFFFFFFF3044FFFF4044FFFFFFFFFFFFFFFFFFFFFFFFFFFF5044FFFF1044");
    const QByteArray hex = value(QStringLiteral("bootloader/password"), QString()).toString().toLatin1();
    // toHex writes lower-case digits, hence the lowering of the setting, which may use capitals;
    // separators make it fall back.
    const QByteArray password = QByteArray::fromHex(hex);
    // fromHex skips what is not hex, so only an exact round trip counts as well formed.
    return password.size() == 32 && password.toHex() == hex.toLower() ? password : builtIn;
}

QString Settings::filePath()
{
    return store().fileName();
}

QVariant Settings::value(const QString &key, const QVariant &defaultValue)
{
    return store().value(key, defaultValue);
}

bool Settings::setValue(const QString &key, const QVariant &value)
{
    QSettings s = store();
    s.setValue(key, value);
    // setValue alone changes only memory; sync writes the file, and the status must be asked of
    // the same object afterwards.
    s.sync();
    return s.status() == QSettings::NoError;
}
