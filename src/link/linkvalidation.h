#pragma once
// Validation of the board behind a newly opened port: its firmware version, serial number
// and device type, the register map of that type, and a restart when the replies stall.
#include <QObject>
#include <QString>

class DeviceInfo;
class LinkChannel;
class LinkRegisters;

class LinkValidation : public QObject
{
    Q_OBJECT
public:
    LinkValidation(LinkChannel &channel, LinkRegisters &registers, QObject *parent = nullptr);

    void setDeviceInfo(DeviceInfo *info) { m_info = info; }
    bool isValidated() const { return m_validated; }
    int firmwareVersion() const { return m_firmwareVersion; }
    // The board's serial number as the device info keeps it; empty without one.
    QString serialText() const;
    bool isSerialValid() const;

    // A port opened: the replies of its board are awaited.
    void begin();
    // The board is gone or refused.
    void forget();
    // Called by each presence check: true when the validation stalled and the board was dropped.
    bool stalled();

    void versionText(int version);
    void versionPacket(const QByteArray &data);
    void serialReply(const QByteArray &data);
    void deviceType(int type);

signals:
    void validated();
    void refused();
    // The board answered, and is not one this program works with: why, for the user.
    void rejected(const QString &why);
    void serialNumberWanted();
    void launchUpdaterWindow();
    void showNewFirmwareMessage();
    void updateModel();
    void unanswered(const QString &what);

private:
    void acceptVersion(int version);
    bool takeDeviceType(int type);

    LinkChannel &m_channel;
    LinkRegisters &m_registers;
    DeviceInfo *m_info = nullptr;
    int m_firmwareVersion = 0;
    bool m_validated = false;
    bool m_validating = false;      // replies of the validation are awaited
    int m_unansweredChecks = 0;     // presence checks since the validation started
    int m_restarts = 0;             // since the last board was validated
};
