#include "core/devicekind.h"

#include <QStringList>

const QVector<DeviceKind> &DeviceKind::all()
{
    // code, name, register map, wide proximity, frequency counter, proximity range
    static const QVector<DeviceKind> kinds = {
        {1, "VX200", ":/res/configs/default_VX200.js", true, true, 32768},
        {2, "VX240", ":/res/configs/default_VX240.js", false, true, 128},
        {3, "VX250", ":/res/configs/default_VX250.js", false, false, 128},
    };
    return kinds;
}

const DeviceKind *DeviceKind::byCode(int code)
{
    for (const DeviceKind &kind : all()) {
        if (kind.code == code)
            return &kind;
    }
    return nullptr;
}

const DeviceKind *DeviceKind::byName(const QString &name)
{
    for (const DeviceKind &kind : all()) {
        if (kind.nameText() == name)
            return &kind;
    }
    return nullptr;
}

const DeviceKind &DeviceKind::of(int code)
{
    static const DeviceKind unknown;
    const DeviceKind *kind = byCode(code);
    return kind ? *kind : unknown;
}

QString DeviceKind::listText()
{
    QStringList parts;
    for (const DeviceKind &kind : all())
        parts << QString::number(kind.code) + QLatin1Char(' ') + kind.nameText();
    return parts.join(QLatin1String(", "));
}
