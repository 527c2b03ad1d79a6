#pragma once
// The main window's two firmware windows: the one the user flashes a file from, and the updater
// that brings an outdated board up to date. Their requests reach the link through the main
// window's device signals; the updater's only while an update runs.
#include <QList>
#include <QObject>
#include <QString>

class DeviceInfo;
class FirmwareHostWindow;
class FirmwareTab;
class FirmwareWindow;
class MainWindow;
class StreamWindow;
class UpdaterWindow;

class FirmwareWindows : public QObject
{
    Q_OBJECT
public:
    FirmwareWindows(MainWindow *window, StreamWindow *streamWindow);
    ~FirmwareWindows() override;

    void setDeviceInfo(DeviceInfo *info);
    FirmwareWindow *firmwareWindow() const { return m_firmwareWindow; }
    UpdaterWindow *updaterWindow() const { return m_updaterWindow; }

    // While the updater is shown a board that connects is the updated one: the main window shows
    // it connected once the updater has gone. True when the connection waits for that.
    bool holdConnection(const QString &port);
    void boardLeft();
    // Asks the user, then starts the update; true once it runs.
    bool launchUpdater();
    void finishUpdate();
    void showFirmwareWindow();
    bool updateRunning() const;
    void closeWindows();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relayRequests(FirmwareHostWindow *w);
    void setUpdaterRelays(bool on);
    void resumeStreaming();
    // The firmware tabs of both windows and of the test window, if there is one.
    QList<FirmwareTab *> tabs() const;

    MainWindow *m_window;
    StreamWindow *m_streamWindow;
    DeviceInfo *m_info = nullptr;
    // Top-level windows without a parent.
    FirmwareWindow *m_firmwareWindow;
    UpdaterWindow *m_updaterWindow;
    QString m_portAfterUpdate; // the board validated while the updater window was shown
};
