#pragma once
// Flashes the board's firmware through its bootstrap loader and, afterwards, restores or
// writes its serial number, calibrates it and saves its defaults. Serves three hosts:
// manufacturer mode (test window), simple view (firmware window), updater view (updater window).
// setDeviceInfo must be called before the tab is used.
#include <QString>
#include <QWidget>

class DeviceInfo;
class FirmwareLoader;
class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressDialog;
class QPushButton;
class QSpinBox;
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
    FirmwareLoader *loader() const { return m_loader; }
    QString fileName() const { return m_fileName; }
    QString logStamp() const { return m_logStamp; }
    QProgressDialog *progressDialog() const { return m_progress; }

signals:
    void stopStreaming();
    void startBootstraploader();
    void programmed();
    void logFile(const QString &name);
    void startChecking();
    void stopChecking();
    void writeSerialNumber(const QString &serial);
    void writeNewSerialNumber(const QString &firmware);
    void readSerialNumber();
    void calibrateDevice();
    void saveCurrentToDefaults();
    void readAll();
    void updaterFinished();

public slots:
    void updateStart();
    void fileNameDialog();
    void connected();
    void disconnected();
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
    void writeSerial();
    void updateSerialLabel();
    void logData();
    void validated();
    void calibratePass(bool passed);
    void defaultsSaved();

private:
    QGroupBox *createLoaderGroup();
    QGroupBox *createLoggerGroup();
    QString copyResource(const QString &resource);
    QString serialText() const;
    // Gives the tab back to the user and looks for the board again.
    void resumeChecking();
    void setCalibrationText(const QString &text, const QColor &color);

    DeviceInfo *m_info = nullptr;
    QString m_serialToRestore;
    bool m_restoreSerialValid = false;
    bool m_writeSerialPending = false;
    bool m_saveAfterCalibration = false;
    QString m_fileName;
    QString m_temporaryCopy;
    QString m_logStamp;
    FirmwareLoader *m_loader = nullptr;
    bool m_updaterMode = false;
    bool m_simpleView = false;
    QTimer *m_pollTimer = nullptr;
    bool m_refreshingSerial = false;

    QGroupBox *m_loggerGroup = nullptr;
    QLabel *m_sourceLabel = nullptr;
    QPushButton *m_openButton = nullptr;
    QLabel *m_fileNameLabel = nullptr;
    QPushButton *m_updateButton = nullptr;
    QCheckBox *m_updateOnConnect = nullptr;
    QCheckBox *m_onlyIfOlder = nullptr;
    QCheckBox *m_writeSerialBox = nullptr;
    QCheckBox *m_forceNewSerial = nullptr;
    QCheckBox *m_calibrateAndSave = nullptr;
    QLabel *m_serialLabel = nullptr;
    QLabel *m_bslStatusLabel = nullptr;
    QLabel *m_calibrationLabel = nullptr;
    QSpinBox *m_startSpin = nullptr;
    QSpinBox *m_stepSpin = nullptr;
    QCheckBox *m_logOnConnect = nullptr;
    QProgressDialog *m_progress = nullptr;
};
