#pragma once
// The application's top-level window and the switchboard between the views and the link: the
// device signals and slots are its own; menus, status, controls, files and firmware windows are parts it holds.
#include "app/firmwarewindows.h"
#include "app/registerfiles.h"

#include <QMainWindow>
#include <QModelIndex>
#include <QVector>

#include <memory>

class ConnectionStatus;
class ControlStrip;
class DeviceInfo;
class GenWindow;
class MainActions;
class QKeyEvent;
class SectionStack;
class QStandardItemModel;
class RegWindow;
class StreamWindow;
class TestLogWriter;
class UpdaterWindow;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    enum Section { RegisterSection = 0, ConfigurationSection = 1, StreamingSection = 2 };

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // assemble passes the address of a model held by Startup and gives the link the same address,
    // so both sides work on one set of items. The window must not delete it.
    void setSourceModel(QStandardItemModel *model);
    void setDeviceInfo(DeviceInfo *info);

    static QString windowTitleText();
    // The size of the window at first start on a screen of this free area.
    static QSize firstSize(const QSize &available);

    StreamWindow *streamWindow() const { return m_streamWindow; }
    UpdaterWindow *updaterWindow() const { return m_firmware->updaterWindow(); }
    FirmwareWindow *firmwareWindow() const { return m_firmware->firmwareWindow(); }
    QString currentFile() const { return m_files->currentFile(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

signals:
    void devInfo();
    void devReadAll();
    void devWriteDefaults();
    void devReadDefaults();
    // A QModelIndex is good only until its model changes, so a receiver has to use it at once and
    // not store it.
    void devRead(const QModelIndex &index);
    void devWrite(const QModelIndex &index, int value);
    void devWriteRead(const QModelIndex &index, int value);
    void devConnect();
    void devDisconnect();
    void devTimerInterval(int ticks);
    // devVXCLK and devLED carry requests to the link, while devSetVXCLK and devSetLED receive its
    // reports. If a report slot emitted the request signal again, the reported state would go back
    // to the link as a new command.
    void devVXCLK(int state);
    void devLED(int state);
    void devStartStreaming();
    void devStopStreaming();
    void devStartBootstraploader();
    void devStartLegacyBootstraploader();
    void devStartChecking();
    void devStopChecking();
    void devWriteSerialNumber(const QString &serial);
    void devWriteNewSerialNumber(const QString &firmware);
    void devReadSerialNumber();
    void devSaveSettings();
    void devCalibrateDevice();

public slots:
    void devUpdateSourceModel();
    void devConnected(const QString &port);
    void devDisconnected(const QString &port);
    void devSetAllData(const QVector<double> &vectora, const QVector<double> &vectorb);
    void devSamplesLost(int count);
    void devSamplesSuspect(int count);
    void devSetTimerInterval(int ticks);
    void devSetStreamingStarted();
    void devSetStreamingStopped();
    void devSetCapPicoFarad(int pf);
    void devSetLED(int state);
    void devSetVXCLK(int state);
    void addDemoWindowAction();
    void launchUpdaterWindow();
    void showNewFirmwareMessage();
    void open();
    void openLog();
    bool save();
    bool saveAs();
    void about();
    void setRegView();
    void setGenView();
    void setStreamView();
    void connectionDialog();
    void toggleTestWindow();
    void showDemoWindow(bool visible);
    void updateDemoWindowIcon(bool visible);
    void logFile(const QString &name);
    void showFirmwareWindow();
    void VXCLKComboChanged(int index);
    void saveSettings();
    void updaterFinished();
    void settingsSaved();
    void devUnanswered(const QString &what);
    void devOpenFailed(const QString &port, const QString &error);

private:
    void enterBootstraploader();
    void createViews();
    void setStreamingControlsEnabled(bool enabled);
    void showSection(int index);
    void restoreHabits();
    void saveHabits() const;

    QStandardItemModel *m_model = nullptr;
    DeviceInfo *m_info = nullptr;
    RegWindow *m_regWindow = nullptr;
    StreamWindow *m_streamWindow = nullptr;
    GenWindow *m_genWindow = nullptr;
    std::unique_ptr<MainActions> m_actions;
    std::unique_ptr<ConnectionStatus> m_status;
    std::unique_ptr<SectionStack> m_sections;
    std::unique_ptr<ControlStrip> m_controls;
    std::unique_ptr<RegisterFiles> m_files;
    std::unique_ptr<TestLogWriter> m_testLog;
    // Goes first: its windows are top-level windows without a parent.
    std::unique_ptr<FirmwareWindows> m_firmware;
    bool m_startStreamingAfterDefaults = false;
};
