#pragma once
// The hidden production and bench-test window behind the login: firmware, timer and EMI tabs
// and the two live averages. Manufacturer mode leaves only the firmware tab.
#include <QMainWindow>

class DeviceInfo;
class EmiTab;
class FirmwareTab;
class QAction;
class QFrame;
class QLabel;
class QScrollArea;
class QTabWidget;
class QToolBar;
class TimerTab;

class TestWindow : public QMainWindow
{
    Q_OBJECT
public:
    // The main window only parents the disclaimer box; the test window itself is top-level.
    explicit TestWindow(QMainWindow *mainWindow);

    void setDeviceInfo(DeviceInfo *info);
    FirmwareTab *firmwareTab() const { return m_firmwareTab; }

signals:
    void stopStreaming();
    void startBootstraploader();
    void logFile(const QString &name);
    void startChecking();
    void stopChecking();
    void writeSerialNumber(const QString &serial);
    void writeNewSerialNumber(const QString &firmware);
    void showDemoWindow(bool visible);
    void calibrateDevice();
    void saveCurrentToDefaults();

public slots:
    void setAvgRpData(const QString &label);
    void setAvgLData(const QString &label);
    void setAvgRpData(double data);
    void setAvgLData(double data);
    void setMinRpData(double data);
    void setMinLData(double data);
    void setMaxRpData(double data);
    void setMaxLData(double data);
    void connected();
    void disconnected();
    void updateDemoWindowIcon(bool visible);
    void manufacturerMode();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void placeOnScreen();
    QFrame *createAveragesFrame();
    QLabel *createAverageLabel();
    void forwardFirmwareTab();

    QMainWindow *m_mainWindow;
    QToolBar *m_toolBar = nullptr;
    QAction *m_demoAct = nullptr;
    QFrame *m_averages = nullptr;
    QLabel *m_avgRp = nullptr;
    QLabel *m_avgL = nullptr;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_content = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    FirmwareTab *m_firmwareTab = nullptr;
    TimerTab *m_timerTab = nullptr;
    EmiTab *m_emiTab = nullptr;
};
