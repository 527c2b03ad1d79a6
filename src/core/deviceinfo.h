#pragma once
// The one shared record of what is known about the connected board.
#include "core/devicekind.h"

#include <QObject>
#include <QString>

class DeviceInfo : public QObject
{
    Q_OBJECT
public:
    explicit DeviceInfo(QObject *parent = nullptr);

    int version() const { return m_version; }
    QString versionText() const;
    QString serial() const { return m_serial; }
    bool isSerialValid() const { return m_serialValid; }
    // The name of the board's device type, empty while the type is unknown.
    QString deviceName() const;
    int deviceType() const { return m_deviceType; }
    const DeviceKind &kind() const { return DeviceKind::of(m_deviceType); }
    bool isValidated() const { return m_validated; }

signals:
    void serialChanged();
    void versionChanged();
    // Emitted for a failed calibration too, with false.
    void calibratePass(bool passed);
    // No field records this event, so an object connected later cannot ask for it.
    void settingsSaved();
    void validatedTrue();

public slots:
    void setVersion(int version);
    void setSerial(const QString &serial, bool valid);
    void setDeviceType(int type);
    void setCalibrated(bool calibrated);
    void setSettingsSaved();
    void setValidated(bool validated);

private:
    int m_version = 0;
    QString m_serial = QStringLiteral("None");
    bool m_serialValid = false;
    int m_deviceType = 0;
    bool m_validated = false;
};
