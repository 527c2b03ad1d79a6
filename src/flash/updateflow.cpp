#include "flash/updateflow.h"

#include "core/delays.h"
#include "core/deviceinfo.h"
#include "core/identity.h"
#include "flash/firmwareloader.h"
#include "link/serialinterface.h"
#include "loadwell/loadwell.h"
#include "settings/settings.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QTimer>

namespace {
const int NewestOutdatedVersion = Identity::SupportedFirmware - 1;
} // namespace

UpdateFlow::UpdateFlow(QObject *parent)
    : QObject(parent), m_loader(new FirmwareLoader(this)), m_watchdog(new QTimer(this))
{
    m_watchdog->setSingleShot(true);
    connect(m_watchdog, &QTimer::timeout, this, &UpdateFlow::stepTimedOut);
    connect(m_loader, &FirmwareLoader::progressPercent, this, &UpdateFlow::progressPercent);
    connect(m_loader, &FirmwareLoader::progressMessage, this, [this](const QString &message) {
        m_lastMessage = message;
        emit progressMessage(message);
    });
    connect(m_loader, &FirmwareLoader::progressFinished, this, &UpdateFlow::progressFinished);
}

UpdateFlow::~UpdateFlow()
{
    deleteFirmwareCopy();
}

void UpdateFlow::setDeviceInfo(DeviceInfo *info)
{
    // Without this, reports from the former device object would still move the run on.
    if (m_info)
        disconnect(m_info, nullptr, this, nullptr);
    m_info = info;
    connect(info, &DeviceInfo::validatedTrue, this, &UpdateFlow::validated);
    connect(info, &DeviceInfo::calibratePass, this, &UpdateFlow::calibratePass);
    connect(info, &DeviceInfo::settingsSaved, this, &UpdateFlow::defaultsSaved);
}

void UpdateFlow::driveLink(SerialInterface *link)
{
    connect(this, &UpdateFlow::stopStreaming, link, &SerialInterface::stopStreaming);
    connect(this, &UpdateFlow::startBootstraploader, link, &SerialInterface::startBootstraploader);
    connect(this, &UpdateFlow::stopChecking, link, &SerialInterface::stopChecking);
    connect(this, &UpdateFlow::startChecking, link, &SerialInterface::startChecking);
    connect(this, &UpdateFlow::writeSerialNumber, link, &SerialInterface::writeSerialNumber);
    connect(this, &UpdateFlow::writeNewSerialNumber, link, &SerialInterface::writeNewSerialNumber);
    connect(this, &UpdateFlow::calibrateDevice, link, &SerialInterface::calibrateDevice);
    connect(this, &UpdateFlow::readAll, link, &SerialInterface::readAll);
    connect(this, &UpdateFlow::saveCurrentToDefaults, link, &SerialInterface::saveSettings);
    connect(link, &SerialInterface::closed, this, &UpdateFlow::disconnected);
}

int UpdateFlow::numBSLDevices()
{
    return BSL_NumOfUSBDevices(Settings::boardVendorId(), Settings::bootloaderProductId());
}

QString UpdateFlow::fileProblem() const
{
    return m_options.file.isEmpty() ? tr("No file specified.") : FirmwareLoader::fileProblem(m_options.file).trimmed();
}

// ---------------------------------------------------------------- flashing

bool UpdateFlow::start()
{
    if (numBSLDevices() == 0) {
        qDebug() << "current version" << m_info->versionText();
        if (m_options.onlyIfOlder && m_info->version() > NewestOutdatedVersion) {
            // A board that is current again in the middle of a run is that run's to finish.
            if (!m_running)
                emit finished(true, tr("The device already runs firmware %1.").arg(m_info->versionText()));
            return false;
        }
    }
    m_running = true;
    emit started();
    emit status(tr("Starting Update..."));
    if (numBSLDevices() != 0) {
        updateFirmware();
        return true;
    }
    // A file that cannot be flashed must not send a running board into its loader.
    const QString problem = fileProblem();
    if (!problem.isEmpty()) {
        emit status(problem);
        giveUp(Failure::File, problem);
        return true;
    }
    const Delays &delays = Delays::current();
    QTimer::singleShot(delays.stopStreamingBeforeUpdateMs, this, &UpdateFlow::stopStreaming);
    QTimer::singleShot(delays.bootloaderBeforeUpdateMs, this, &UpdateFlow::startBootstraploader);
    QTimer::singleShot(m_options.hosted ? delays.hostedFlashMs : delays.manufacturerFlashMs, this,
                       &UpdateFlow::updateFirmware);
    return true;
}

void UpdateFlow::updateFirmware()
{
    if (m_options.file.isEmpty()) {
        giveUp(Failure::File, tr("No file specified."));
        return;
    }
    // The timer only waits a fixed time, so whether the board did come back as a loader is checked
    // here.
    if (numBSLDevices() == 0) {
        giveUp(Failure::NotInLoader, tr("Device not in BSL Mode.  Please wait for the system to detect the BSL "
                                        "device before manually updating again."));
        return;
    }
    emit status(tr("BSL Device Found.  Loading firmware file..."));
    // The link leaves the board alone while it is flashed; the end of the run lets it look again.
    emit stopChecking();
    if (!m_loader->programFirmware(m_options.file)) {
        emit failed(Failure::Flashing, m_lastMessage.trimmed());
        finish(false, m_lastMessage.trimmed());
        return;
    }
    emit flashed();
    // progressFinished() sets this flag, so the loader's finish report has to arrive before this
    // test. When it is set, the run stays open until the board validates.
    if (!m_writeSerialPending)
        finish(true, m_lastMessage.trimmed());
}

void UpdateFlow::giveUp(Failure failure, const QString &reason)
{
    emit failed(failure, reason);
    finish(false, reason);
    emit startChecking();
    emit resumed();
}

void UpdateFlow::finish(bool ok, const QString &message)
{
    m_watchdog->stop();
    m_step = Step::None;
    if (!m_running)
        return;
    m_running = false;
    emit finished(ok, message);
}

void UpdateFlow::progressFinished()
{
    m_serialToRestore = m_info->serial();
    m_restoreSerialValid = m_info->isSerialValid();
    qDebug() << "progres Finished!";
    if (m_options.writeSerial || m_restoreSerialValid)
        m_writeSerialPending = true;
    if (m_writeSerialPending)
        beginStep(Step::Returning);
    emit startChecking();
    emit resumed();
}

// ---------------------------------------------------------------- after flashing

void UpdateFlow::validated()
{
    qDebug() << "validated";
    if (m_writeSerialPending || m_boardLost)
        afterFlashing();
}

// Also after the board left in the middle and came back: the answers it gave before may not
// have been kept, so every step is done again.
void UpdateFlow::afterFlashing()
{
    m_writeSerialPending = false;
    m_boardLost = false;
    m_savePending = false;
    ++m_sequence;
    qDebug() << "Writing Serial...";
    emit writingSerial();
    beginStep(Step::WritingSerial);
    schedule(Delays::current().stopStreamingBeforeSerialMs, &UpdateFlow::stopStreaming);
    schedule(Delays::current().writeSerialMs, &UpdateFlow::writeSerial);
    m_calibrationPending = m_options.calibrateAndSave;
    if (m_calibrationPending) {
        qDebug() << "Calibrating...";
        emit calibrating();
        schedule(Delays::current().calibrateMs, &UpdateFlow::calibrateDevice);
    }
    m_saveAfterCalibration = true;
}

void UpdateFlow::writeSerial()
{
    if (m_restoreSerialValid && !m_options.forceNewSerial)
        emit writeSerialNumber(m_serialToRestore);
    else
        emit writeNewSerialNumber(m_info->versionText());
    emit serialWritten();
    if (m_calibrationPending) {
        beginStep(Step::Calibrating);
        return;
    }
    emit resumeStreaming();
    finish(true, tr("Serial Written"));
}

void UpdateFlow::calibratePass(bool passed)
{
    if (!m_saveAfterCalibration)
        return;
    m_saveAfterCalibration = false;
    m_calibrationPassed = passed;
    emit calibrated(passed);
    beginStep(Step::Saving);
    emit readAll();
    schedule(Delays::current().saveDefaultsMs, &UpdateFlow::saveDefaults);
}

// Only a save answered after this request ends the flow: the link reports reading the stored
// defaults the same way.
void UpdateFlow::saveDefaults()
{
    m_savePending = true;
    emit saveCurrentToDefaults();
}

void UpdateFlow::defaultsSaved()
{
    if (!m_savePending)
        return;
    m_savePending = false;
    emit saved();
    emit resumeStreaming();
    if (m_calibrationPassed)
        finish(true, tr("Settings Saved"));
    else
        finish(false, tr("Calibration FAILED"));
}

// Requests sent while the board is away are lost: the steps wait for it to be validated again.
void UpdateFlow::disconnected()
{
    if (m_step == Step::None || m_step == Step::Returning || m_boardLost)
        return;
    m_boardLost = true;
    ++m_sequence;
    m_saveAfterCalibration = false;
    m_savePending = false;
    m_watchdog->start(Delays::current().updateStepTimeoutMs);
    emit status(tr("%1: the board was unplugged; waiting for it to come back...").arg(stepText()));
}

// Only a flow that is running is watched: a failed flashing still writes the serial later.
void UpdateFlow::beginStep(Step step)
{
    if (!m_running)
        return;
    m_step = step;
    m_watchdog->start(Delays::current().updateStepTimeoutMs);
}

void UpdateFlow::stepTimedOut()
{
    QString reason;
    if (m_boardLost)
        reason = tr("%1 did not finish: the board was unplugged. Plug it in and run the update again.").arg(stepText());
    else if (m_step == Step::Returning)
        reason = tr("The board did not come back after flashing, so its serial number, calibration and defaults "
                    "were not restored. Unplug it, plug it in again and run the update again.");
    else
        reason = tr("%1 did not finish: the board did not answer. Unplug it, plug it in again and run the update "
                    "again.")
                     .arg(stepText());
    ++m_sequence;
    m_boardLost = false;
    m_writeSerialPending = false;
    m_saveAfterCalibration = false;
    m_savePending = false;
    emit status(reason);
    emit failed(Failure::Unfinished, reason);
    finish(false, reason);
}

QString UpdateFlow::stepText() const
{
    switch (m_step) {
    case Step::WritingSerial:
        return tr("Writing the serial number");
    case Step::Calibrating:
        return tr("Calibrating");
    case Step::Saving:
        return tr("Saving the defaults");
    default:
        return tr("Waiting for the board after flashing");
    }
}

void UpdateFlow::schedule(int ms, void (UpdateFlow::*action)())
{
    const int sequence = m_sequence;
    QTimer::singleShot(ms, this, [this, sequence, action] {
        if (sequence == m_sequence)
            (this->*action)();
    });
}

// ---------------------------------------------------------------- file

bool UpdateFlow::setFirmware(const QString &name)
{
    if (name.isEmpty())
        return false;
    deleteFirmwareCopy();
    QString file = name;
    if (name.startsWith(QLatin1Char(':'))) {
        file = copyResource(name);
        if (file.isEmpty())
            return false;
        m_temporaryCopy = file;
    }
    // setOptions() replaces the whole struct, this path included, so call it before setFirmware()
    // or carry the path over.
    m_options.file = file;
    return true;
}

QString UpdateFlow::copyResource(const QString &resource) const
{
    QFile source(resource);
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray text = source.readAll();
    // Unique and outside the working directory: no user file is overwritten, and a
    // read-only working directory does not matter. Byte for byte, so the CR LF line ends stay.
    // A temp folder that does not exist comes back empty; the copy must not land in "/".
    const QString folder = QDir::tempPath();
    if (folder.isEmpty())
        return QString();
    QTemporaryFile copy(folder + QStringLiteral("/Firmware-XXXXXX.txt"));
    // The file must outlive this local object; the flow then owns it through m_temporaryCopy.
    copy.setAutoRemove(false);
    if (!copy.open())
        return QString();
    // With auto-remove off, a partly written copy has to be removed by hand.
    if (copy.write(text) != text.size() || !copy.flush()) {
        copy.remove();
        return QString();
    }
    return copy.fileName();
}

void UpdateFlow::deleteFirmwareCopy()
{
    if (m_temporaryCopy.isEmpty())
        return;
    QFile::remove(m_temporaryCopy);
    m_temporaryCopy.clear();
}
