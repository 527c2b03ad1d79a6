#pragma once
// The window from which a user flashes a firmware file of their choice.
#include <QMainWindow>

class DeviceInfo;

class FirmwareWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit FirmwareWindow(QMainWindow *mainWindow);

    void setDeviceInfo(DeviceInfo *info);

signals:
    void stopStreaming();
    void startBootstraploader();
    void startChecking();
    void stopChecking();

private:
    QMainWindow *m_mainWindow;
    DeviceInfo *m_info = nullptr;
};
