#pragma once
// The view of a firmware update (UpdateFlow): its check boxes are the flow's options, its labels
// and progress dialog show the flow's reports, and it relays the flow's requests. Serves three hosts:
// manufacturer mode (test window), simple view (firmware window), updater view (updater window).
// setDeviceInfo must be called before the tab is used.
#include "flash/updateflow.h"

#include <QString>
#include <QWidget>

#include <memory>

class DataLoggerControls;
class DeviceInfo;
class FirmwareLoader;
class FirmwareLoaderControls;
class QProgressDialog;
class QTimer;

class FirmwareTab : public QWidget
{
    Q_OBJECT
public:
    explicit FirmwareTab(QWidget *parent = nullptr);
    ~FirmwareTab() override;

    void setDeviceInfo(DeviceInfo *info);
    void startCheckBSLHID();
    void stopCheckBSLHID();
    int numBSLDevices() const;

    bool isCheckingBSLHID() const;
    // A flashing run, or the steps that restore the board after it, are under way.
    bool isUpdating() const;
    FirmwareLoader *loader() const;
    QString fileName() const { return m_fileName; }
    QString logStamp() const;
    QProgressDialog *progressDialog() const { return m_progress; }

signals:
    void stopStreaming();
    void resumeStreaming();
    void startBootstraploader();
    void programmed();
    void logFile(const QString &name);
    void startChecking();
    void stopChecking();
    void writeSerialNumber(const QString &serial);
    void writeNewSerialNumber(const QString &firmware);
    void calibrateDevice();
    void saveCurrentToDefaults();
    void readAll();
    void updaterFinished();

public slots:
    void updateStart();
    void fileNameDialog();
    void connected();
    // The test window calls this when streaming stops as well; only boardLeft means the board went.
    void disconnected();
    void boardLeft();
    void setSimpleView();
    void setUpdaterView();
    void manufacturerMode();
    // A ":" resource is first copied to a unique temporary file, since the loader reads plain files only.
    bool setUpdaterFile(const QString &fname);
    // Removes the temporary copy made by setUpdaterFile, if any.
    void deleteUpdaterFile();
    void updateProgress(int value);
    void updateProgress(const QString &message);
    void setFileName(const QString &name);
    void progressFinished();
    void checkBSLHID();
    void toggleCheckBSLHID(bool check);
    void updateFirmware();
    void updateSerialLabel();
    void logData();
    void calibratePass(bool passed);
    void defaultsSaved();

private:
    void followFlow();
    // The check boxes, file and view as the flow's options.
    void syncOptions();
    void showFailure(UpdateFlow::Failure failure, const QString &reason);
    // The updater view flashes a failing board once: the user decides whether it goes again.
    void offerRetry(const QString &reason);
    void showUnfinished(const QString &reason);
    QString serialText() const;
    // Gives the tab back to the user and looks for the board again.
    void resumeChecking();

    DeviceInfo *m_info = nullptr;
    QString m_fileName;
    UpdateFlow *m_flow = nullptr;
    bool m_updaterMode = false;
    bool m_simpleView = false;
    QTimer *m_pollTimer = nullptr;
    bool m_refreshingSerial = false;
    // The poll has said once that the chosen file cannot be flashed; a new choice clears it.
    bool m_fileRefused = false;

    std::unique_ptr<FirmwareLoaderControls> m_controls;
    std::unique_ptr<DataLoggerControls> m_logger;
    QProgressDialog *m_progress = nullptr;
};
