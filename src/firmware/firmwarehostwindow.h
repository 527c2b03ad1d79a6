#pragma once
// A top-level window around one FirmwareTab; the tab polls for boards in BSL mode
// only while the window is shown. The window passes on every request the tab makes.
#include <QMainWindow>

class DeviceInfo;
class FirmwareTab;

class FirmwareHostWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit FirmwareHostWindow(QMainWindow *mainWindow);

    void setDeviceInfo(DeviceInfo *info);
    FirmwareTab *tab() const { return m_tab; }

signals:
    void stopStreaming();
    void resumeStreaming();
    void startBootstraploader();
    void logFile(const QString &name);
    void startChecking();
    void stopChecking();
    void writeSerialNumber(const QString &serial);
    void writeNewSerialNumber(const QString &firmware);
    void calibrateDevice();
    void saveCurrentToDefaults();
    void readAll();
    void updaterFinished();

protected:
    QMainWindow *mainWindow() const { return m_mainWindow; }
    // Runs before the poll starts, on every show by the program (not on a restore from minimised).
    virtual void aboutToPoll() {}
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void relayTab();

    QMainWindow *m_mainWindow;
    FirmwareTab *m_tab;
};
