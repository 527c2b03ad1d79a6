#include "firmware/firmwaretab.h"

#include "core/delays.h"
#include "core/deviceinfo.h"
#include "core/userprompt.h"
#include "firmware/dataloggercontrols.h"
#include "firmware/firmwareloadercontrols.h"
#include "flash/firmwareloader.h"
#include "settings/preferences.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGroupBox>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

FirmwareTab::FirmwareTab(QWidget *parent)
    : QWidget(parent),
      m_flow(new UpdateFlow(this)),
      m_controls(std::make_unique<FirmwareLoaderControls>(this)),
      m_logger(std::make_unique<DataLoggerControls>(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_controls->group());
    layout->addWidget(m_logger->group());

    // No Cancel button: nothing can stop a run. Not modal either: a modal progress dialog lets
    // every event through, user input too, on each new value once it has been shown for a while.
    m_progress = new QProgressDialog(tr("Operation in Progress."), QString(), 0, 100, this);
    // Without a reset the dialog would show itself after its minimum duration, run or not.
    m_progress->reset();
    followFlow();
    syncOptions();
}

FirmwareTab::~FirmwareTab() = default;

QString FirmwareTab::logStamp() const
{
    return m_logger->logStamp();
}

void FirmwareTab::followFlow()
{
    connect(m_flow, &UpdateFlow::stopStreaming, this, &FirmwareTab::stopStreaming);
    connect(m_flow, &UpdateFlow::resumeStreaming, this, &FirmwareTab::resumeStreaming);
    connect(m_flow, &UpdateFlow::startBootstraploader, this, &FirmwareTab::startBootstraploader);
    connect(m_flow, &UpdateFlow::stopChecking, this, &FirmwareTab::stopChecking);
    connect(m_flow, &UpdateFlow::startChecking, this, &FirmwareTab::startChecking);
    connect(m_flow, &UpdateFlow::writeSerialNumber, this, &FirmwareTab::writeSerialNumber);
    connect(m_flow, &UpdateFlow::writeNewSerialNumber, this, &FirmwareTab::writeNewSerialNumber);
    connect(m_flow, &UpdateFlow::calibrateDevice, this, &FirmwareTab::calibrateDevice);
    connect(m_flow, &UpdateFlow::readAll, this, &FirmwareTab::readAll);
    connect(m_flow, &UpdateFlow::saveCurrentToDefaults, this, &FirmwareTab::saveCurrentToDefaults);

    connect(m_flow, &UpdateFlow::progressPercent, this, qOverload<int>(&FirmwareTab::updateProgress));
    connect(m_flow, &UpdateFlow::progressMessage, this, qOverload<const QString &>(&FirmwareTab::updateProgress));
    connect(m_flow->loader(), &FirmwareLoader::progressFinished, this, &FirmwareTab::progressFinished);
    connect(m_flow, &UpdateFlow::status, this, [this](const QString &message) { m_controls->setStatus(message); });
    connect(m_flow, &UpdateFlow::started, this, [this] {
        setEnabled(false);
        stopCheckBSLHID();
    });
    connect(m_flow, &UpdateFlow::resumed, this, &FirmwareTab::resumeChecking);
    connect(m_flow, &UpdateFlow::failed, this, &FirmwareTab::showFailure);
    connect(m_flow, &UpdateFlow::writingSerial, this,
            [this] { m_controls->setSerialText(tr("Writing Serial...")); });
    connect(m_flow, &UpdateFlow::calibrating, this,
            [this] { m_controls->setCalibration(tr("Calibrating..."), Qt::black); });
    connect(m_flow, &UpdateFlow::calibrated, this, [this] { m_controls->setSerialText(tr("Saving...")); });
    m_controls->watchOptions([this] { syncOptions(); });
}

void FirmwareTab::syncOptions()
{
    UpdateFlow::Options options;
    options.file = m_fileName;
    m_controls->fillOptions(&options);
    // The firmware and updater windows give the board longer to come back as a loader.
    options.hosted = m_simpleView || m_updaterMode;
    m_flow->setOptions(options);
}

bool FirmwareTab::isUpdating() const
{
    return m_flow->isRunning() || FirmwareLoader::isRunning();
}

FirmwareLoader *FirmwareTab::loader() const
{
    return m_flow->loader();
}

void FirmwareTab::setDeviceInfo(DeviceInfo *info)
{
    if (m_info)
        disconnect(m_info, nullptr, this, nullptr);
    m_info = info;
    qDebug().nospace() << "linking device info with updaterMode: " << m_updaterMode;
    m_flow->setDeviceInfo(info);
    connect(info, &DeviceInfo::serialChanged, this, &FirmwareTab::updateSerialLabel);
    connect(info, &DeviceInfo::settingsSaved, this, &FirmwareTab::defaultsSaved);
    connect(info, &DeviceInfo::calibratePass, this, &FirmwareTab::calibratePass);
    // A tab opened after the board connected has missed its serial.
    if (info->isValidated())
        m_controls->setSerialText(serialText());
}

// ---------------------------------------------------------------- views

void FirmwareTab::setSimpleView()
{
    m_logger->group()->hide();
    m_controls->showSimple();
    m_simpleView = true;
    m_updaterMode = false;
    syncOptions();
}

void FirmwareTab::setUpdaterView()
{
    m_logger->group()->hide();
    m_controls->showUpdater();
    m_simpleView = false;
    m_updaterMode = true;
    syncOptions();
}

void FirmwareTab::manufacturerMode()
{
    m_controls->checkManufacturerOptions();
    m_logger->checkLogOnConnect();
    m_simpleView = false;
    m_updaterMode = false;
    syncOptions();
}

// ---------------------------------------------------------------- BSL poll

int FirmwareTab::numBSLDevices() const
{
    return UpdateFlow::numBSLDevices();
}

void FirmwareTab::startCheckBSLHID()
{
    if (!m_pollTimer) {
        m_pollTimer = new QTimer(this);
        connect(m_pollTimer, &QTimer::timeout, this, &FirmwareTab::checkBSLHID);
    }
    m_pollTimer->start(Delays::current().loaderPollMs);
}

void FirmwareTab::stopCheckBSLHID()
{
    // Can be called before polling has ever started, when there is no timer yet.
    if (m_pollTimer)
        m_pollTimer->stop();
}

bool FirmwareTab::isCheckingBSLHID() const
{
    return m_pollTimer && m_pollTimer->isActive();
}

void FirmwareTab::toggleCheckBSLHID(bool check)
{
    // Unticking does not stop the poll, which goes on showing the number of boards found. The
    // second test keeps a tick from restarting the interval of a running timer.
    if (check && !isCheckingBSLHID())
        startCheckBSLHID();
}

void FirmwareTab::checkBSLHID()
{
    // While a run has the loader, counting boards could only start a second run.
    if (FirmwareLoader::isRunning())
        return;
    const int devices = numBSLDevices();
    if (devices <= 0) {
        m_controls->setStatus(tr("No devices in BSL found."));
        return;
    }
    m_controls->setStatus(tr("%1 device(s) in BSL found.").arg(devices));
    if (!m_controls->updateOnConnect())
        return;
    // A board waiting in its loader with nothing to flash is no run and no test-log record;
    // the user is told once, not on every poll.
    const QString problem = m_flow->fileProblem();
    if (!problem.isEmpty()) {
        if (m_fileRefused)
            return;
        m_fileRefused = true;
        m_controls->setStatus(problem);
        UserPrompt::warning(this, tr("File Error"), problem);
        return;
    }
    connected();
}

void FirmwareTab::connected()
{
    updateSerialLabel();
    m_controls->clearCalibration();
    if (m_controls->updateOnConnect())
        updateStart();
}

void FirmwareTab::disconnected()
{
    m_controls->setSerialText(tr("No Serial"));
    m_controls->clearCalibration();
}

void FirmwareTab::boardLeft()
{
    m_flow->disconnected();
}

// ---------------------------------------------------------------- flashing

void FirmwareTab::updateStart()
{
    // Without the version gate an update on connect is a one-off.
    if (!m_controls->onlyIfOlder() && numBSLDevices() == 0)
        m_controls->setUpdateOnConnect(false);
    m_flow->start();
}

void FirmwareTab::updateFirmware()
{
    m_flow->updateFirmware();
}

void FirmwareTab::showFailure(UpdateFlow::Failure failure, const QString &reason)
{
    if (failure == UpdateFlow::Failure::File)
        UserPrompt::warning(this, tr("File Error"), reason);
    else if (failure == UpdateFlow::Failure::NotInLoader && !m_updaterMode)
        UserPrompt::warning(this, tr("Device Error"), reason);
    else if (failure == UpdateFlow::Failure::Flashing && m_updaterMode) {
        // The poll would find the board still in its loader and flash it again, without end.
        m_controls->setUpdateOnConnect(false);
        // Asked once the run has unwound.
        QMetaObject::invokeMethod(this, [this, reason] { offerRetry(reason); }, Qt::QueuedConnection);
    } else if (failure == UpdateFlow::Failure::Unfinished) {
        showUnfinished(reason);
    }
}

void FirmwareTab::offerRetry(const QString &reason)
{
    m_controls->setStatus(tr("The update failed: %1").arg(reason));
    if (!UserPrompt::question(this, tr("The firmware update failed: %1").arg(reason),
                              tr("The board was not updated. Try again?")))
        return;
    m_controls->setUpdateOnConnect(true);
    updateStart();
}

// The updater view asks the user to wait for it to close; that no longer happens.
void FirmwareTab::showUnfinished(const QString &reason)
{
    if (m_updaterMode)
        m_controls->setSource(reason);
    m_controls->setSerialText(tr("Update not finished"));
    UserPrompt::warning(this, tr("Update Error"), reason);
}

void FirmwareTab::resumeChecking()
{
    // A run holds back the user's input until it is over. Once it has unwound, that input is
    // delivered while the tab is still disabled: a press on "Update" made during the run must
    // not start another.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Posted events too: from within one, processing events need not deliver the others.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            setEnabled(true);
            startCheckBSLHID();
        },
        Qt::QueuedConnection);
}

void FirmwareTab::updateProgress(int value)
{
    // A new run: the Close button of a failed one goes.
    if (value < 0)
        m_progress->setCancelButton(nullptr);
    // A finished run has hidden the dialog, so the next one has to show it again.
    if (!m_progress->isVisible()) {
        m_progress->show();
        m_progress->setEnabled(true);
    }
    // The -1 of a new run is shown as 0. On reaching 100 the dialog resets and hides itself, which
    // is QProgressDialog's default; a run that stops short stays visible, and progressFinished
    // relies on that to tell the two apart.
    m_progress->setValue(qMax(value, 0));
    qDebug() << value;
}

void FirmwareTab::updateProgress(const QString &message)
{
    m_progress->setLabelText(message);
    m_controls->setStatus(message);
}

// The flow has looked at the serial and given the board back to the link by now.
void FirmwareTab::progressFinished()
{
    // A failed run leaves its message up until the user has read it.
    if (m_progress->isVisible())
        m_progress->setCancelButtonText(tr("Close"));
}

// ---------------------------------------------------------------- after flashing

void FirmwareTab::calibratePass(bool passed)
{
    if (passed)
        m_controls->setCalibration(tr("Calibration Passed"), Qt::darkGreen);
    else
        m_controls->setCalibration(tr("Calibration FAILED"), Qt::red);
}

void FirmwareTab::defaultsSaved()
{
    m_controls->setSerialText(tr("Settings Saved"));
    QTimer::singleShot(Delays::current().serialRefreshMs, this, &FirmwareTab::updateSerialLabel);
    if (!m_updaterMode)
        return;
    qDebug() << "updaterFinished";
    emit updaterFinished();
}

void FirmwareTab::updateSerialLabel()
{
    // Marking the serial "None" calls back through serialChanged; one refresh is enough.
    if (m_refreshingSerial)
        return;
    QScopedValueRollback<bool> guard(m_refreshingSerial, true);
    QString text;
    if (numBSLDevices() > 0) {
        text = tr("No Serial");
        m_info->setSerial(QStringLiteral("None"), false);
    } else {
        text = serialText();
    }
    m_controls->setSerialText(text);
    if (m_logger->logOnConnect())
        logData();
}

QString FirmwareTab::serialText() const
{
    return (m_info->isSerialValid() ? tr("Valid Serial: ") : tr("Invalid Serial: ")) + m_info->serial();
}

void FirmwareTab::logData()
{
    emit logFile(m_logger->logStamp());
    m_logger->advance();
}

// ---------------------------------------------------------------- file choice

void FirmwareTab::fileNameDialog()
{
    const QString firmwareFolder = QStringLiteral("firmware");
    const QString name =
        UserPrompt::openFileName(this, QString(), Preferences::folder(firmwareFolder, QString()), QString(), QString());
    // An empty name means the dialog was cancelled; the earlier file and folder stay in use.
    if (name.isEmpty())
        return;
    // The next dialog then opens in the folder of this file.
    Preferences::rememberFolderOf(firmwareFolder, name);
    setFileName(name);
}

void FirmwareTab::setFileName(const QString &name)
{
    m_fileName = name;
    m_fileRefused = false;
    m_controls->setFileName(name);
    syncOptions();
}

bool FirmwareTab::setUpdaterFile(const QString &fname)
{
    if (!m_flow->setFirmware(fname))
        return false;
    setFileName(m_flow->options().file);
    m_controls->checkUpdaterOptions();
    return true;
}

void FirmwareTab::deleteUpdaterFile()
{
    m_flow->deleteFirmwareCopy();
}
