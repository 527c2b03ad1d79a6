#include "core/deviceinfo.h"

#include "core/helpers.h"

#include <QDebug>

DeviceInfo::DeviceInfo(QObject *parent) : QObject(parent) {}

QString DeviceInfo::versionText() const
{
    return hexText(m_version, 4);
}

QString DeviceInfo::deviceName() const
{
    const DeviceKind *known = DeviceKind::byCode(m_deviceType);
    return known ? known->nameText() : QString();
}

void DeviceInfo::setVersion(int version)
{
    if (version == m_version)
        return;
    m_version = version;
    emit versionChanged();
}

// Text and validity count as one value, and both are stored before the signal so that slots read a
// matching pair.
void DeviceInfo::setSerial(const QString &serial, bool valid)
{
    if (serial == m_serial && valid == m_serialValid)
        return;
    m_serial = serial;
    m_serialValid = valid;
    emit serialChanged();
}

void DeviceInfo::setDeviceType(int type)
{
    m_deviceType = type;
}

void DeviceInfo::setCalibrated(bool calibrated)
{
    qDebug() << "emit calibrated deviceinfo";
    emit calibratePass(calibrated);
}

void DeviceInfo::setSettingsSaved()
{
    emit settingsSaved();
}

// Setting false is silent; setting true signals again even when it was already true.
void DeviceInfo::setValidated(bool validated)
{
    m_validated = validated;
    if (validated)
        emit validatedTrue();
}
