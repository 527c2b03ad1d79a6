#pragma once
// The window that brings a board with outdated firmware up to date on its own.
#include "firmware/firmwarehostwindow.h"

class UpdaterWindow : public FirmwareHostWindow
{
    Q_OBJECT
public:
    explicit UpdaterWindow(QMainWindow *mainWindow);

signals:
    void stopStreaming();
    void startBootstraploader();
    void calibrateDevice();
    void writeSerialNumber(const QString &serial);
    void writeNewSerialNumber(const QString &firmware);
    void saveSettings();
    void readAll();
    void startChecking();
    void stopChecking();
    void updaterFinished();

public slots:
    bool setUpdaterFile(const QString &fname);
    void updateStart();
    void deleteUpdaterFile();
    void connected();
    void disconnected();
};
