#pragma once
// The firmware update as a sequence beneath any window: flash a CV-TXT file through the board's
// bootstrap loader and, once the board is back and validated, restore or write its serial
// number, calibrate it and save its register defaults. The host forwards the requests to the
// link (or lets driveLink do it) and shows the reports; the firmware tab is one host, the
// command line another.
//
// finished(ok, message) comes once for each start() that found something to do:
// - a file that cannot be flashed, a board not in its loader, a failed flashing: ok false, the
//   reason as message (also reported by failed);
// - the board already current while onlyIfOlder is set: ok true at once, nothing done;
// - flashed, and no serial to write (writeSerial off and the board's serial was not valid):
//   ok true once flashed;
// - a serial to write, calibrateAndSave off: ok true once the write is requested (a restored
//   serial reads back unchanged, so the board's answer cannot be told apart);
// - a serial to write, calibrateAndSave on: once the defaults are saved; ok only when the
//   calibration passed (the defaults are saved after a failed one all the same).
// A failed flashing still arms the serial write for the board's next validation, as after success.
// After a flashing each step is bounded: a board that does not come back, leaves and does not
// return, or does not answer ends the flow with ok false (failed Unfinished), naming the step. A
// board that leaves and is validated again meanwhile goes through the steps after flashing once more.
#include <QObject>
#include <QString>

class DeviceInfo;
class FirmwareLoader;
class QTimer;
class SerialInterface;

class UpdateFlow : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString file;
        bool writeSerial = false;
        bool forceNewSerial = false;
        bool calibrateAndSave = false;
        bool onlyIfOlder = true;
        // The board gets longer to come back as a loader: the firmware and updater windows, and an
        // outdated board entering its loader by its old text command.
        bool hosted = false;
    };

    enum class Failure { File, NotInLoader, Flashing, Unfinished };
    Q_ENUM(Failure)

    explicit UpdateFlow(QObject *parent = nullptr);
    ~UpdateFlow() override;

    void setDeviceInfo(DeviceInfo *info);
    void setOptions(const Options &options) { m_options = options; }
    const Options &options() const { return m_options; }
    // Sets the file; a ":" resource is first copied to a temporary file of the flow's own, since
    // the loader reads plain files only. False when the copy cannot be made.
    bool setFirmware(const QString &name);
    // Removes the temporary copy made by setFirmware, if any.
    void deleteFirmwareCopy();
    FirmwareLoader *loader() const { return m_loader; }
    // From start() until finished: the board may be half-written or not yet restored.
    bool isRunning() const { return m_running; }
    // For a host without a relay: every request goes to the link's slot of the same service.
    void driveLink(SerialInterface *link);

    static int numBSLDevices();
    // Why the chosen file cannot be flashed, or empty when it can.
    QString fileProblem() const;

signals:
    void stopStreaming();
    // The steps after flashing are done: the stream they stopped may run again.
    void resumeStreaming();
    void startBootstraploader();
    void stopChecking();
    void startChecking();
    void writeSerialNumber(const QString &serial);
    void writeNewSerialNumber(const QString &firmware);
    void calibrateDevice();
    void readAll();
    void saveCurrentToDefaults();

    void progressPercent(int percent);
    void progressMessage(const QString &message);
    void status(const QString &message);
    // The board is being prepared or flashed; resumed gives it back to the link and the poll.
    void started();
    void resumed();
    void failed(UpdateFlow::Failure failure, const QString &reason);

    void flashed();
    void writingSerial();
    void serialWritten();
    void calibrating();
    void calibrated(bool passed);
    void saved();
    void finished(bool ok, const QString &message);

public slots:
    // False when the board already runs current firmware and onlyIfOlder is set.
    bool start();
    void updateFirmware();
    void validated();
    void calibratePass(bool passed);
    void defaultsSaved();
    // The link lost the board.
    void disconnected();

private:
    enum class Step { None, Returning, WritingSerial, Calibrating, Saving };
    void beginStep(Step step);
    void afterFlashing();
    void stepTimedOut();
    QString stepText() const;
    // Runs action after ms unless the steps were restarted or ended meanwhile.
    void schedule(int ms, void (UpdateFlow::*action)());
    void progressFinished();
    void writeSerial();
    void saveDefaults();
    void giveUp(Failure failure, const QString &reason);
    void finish(bool ok, const QString &message);
    QString copyResource(const QString &resource) const;

    DeviceInfo *m_info = nullptr;
    FirmwareLoader *m_loader;
    Options m_options;
    QString m_temporaryCopy;
    QString m_lastMessage;
    QString m_serialToRestore;
    bool m_restoreSerialValid = false;
    bool m_writeSerialPending = false;
    bool m_calibrationPending = false;
    bool m_saveAfterCalibration = false;
    bool m_savePending = false;
    bool m_calibrationPassed = false;
    bool m_running = false;
    Step m_step = Step::None;
    bool m_boardLost = false;
    int m_sequence = 0;
    QTimer *m_watchdog;
};
