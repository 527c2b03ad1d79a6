#pragma once
// The window that brings a board with outdated firmware up to date on its own.
#include <QMainWindow>

class DeviceInfo;

class UpdaterWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit UpdaterWindow(QMainWindow *mainWindow);

    void setDeviceInfo(DeviceInfo *info);
    QString fileName() const { return m_fileName; }

signals:
    void calibrateDevice();
    void writeSerialNumber(const QString &serial);
    void writeNewSerialNumber(const QString &firmware);
    void startChecking();
    void stopChecking();
    void updaterFinished();
    void saveSettings();
    void readAll();

public slots:
    // Prepares the image to flash; a built-in image (":" path) is copied to "Firmware.txt" first.
    bool setUpdaterFile(const QString &fname);
    void deleteUpdaterFile();
    void updateStart();
    void connected();
    void disconnected();

private:
    QMainWindow *m_mainWindow;
    DeviceInfo *m_info = nullptr;
    QString m_fileName;
};
