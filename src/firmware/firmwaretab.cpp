#include "firmware/firmwaretab.h"

#include "core/delays.h"
#include "core/identity.h"
#include "core/helpers.h"
#include "core/deviceinfo.h"
#include "core/userprompt.h"
#include "flash/firmwareloader.h"
#include "settings/preferences.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

FirmwareTab::FirmwareTab(QWidget *parent)
    : QWidget(parent),
      m_logStamp(cTimeText(QDateTime::currentDateTime(), QStringLiteral("ddMMyyhhmmss"))),
      m_flow(new UpdateFlow(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(createLoaderGroup());
    m_loggerGroup = createLoggerGroup();
    layout->addWidget(m_loggerGroup);

    // No Cancel button: nothing can stop a run. Not modal either: a modal progress dialog lets
    // every event through, user input too, on each new value once it has been shown for a while.
    m_progress = new QProgressDialog(tr("Operation in Progress."), QString(), 0, 100, this);
    // Without a reset the dialog would show itself after its minimum duration, run or not.
    m_progress->reset();
    followFlow();
    syncOptions();
}

FirmwareTab::~FirmwareTab() = default;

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
    connect(m_flow, &UpdateFlow::status, m_bslStatusLabel, &QLabel::setText);
    connect(m_flow, &UpdateFlow::started, this, [this] {
        setEnabled(false);
        stopCheckBSLHID();
    });
    connect(m_flow, &UpdateFlow::resumed, this, &FirmwareTab::resumeChecking);
    connect(m_flow, &UpdateFlow::failed, this, &FirmwareTab::showFailure);
    connect(m_flow, &UpdateFlow::writingSerial, this, [this] { m_serialLabel->setText(tr("Writing Serial...")); });
    connect(m_flow, &UpdateFlow::calibrating, this,
            [this] { setCalibrationText(tr("Calibrating..."), Qt::black); });
    connect(m_flow, &UpdateFlow::calibrated, this, [this] { m_serialLabel->setText(tr("Saving...")); });

    for (QCheckBox *box : {m_onlyIfOlder, m_writeSerialBox, m_forceNewSerial, m_calibrateAndSave})
        connect(box, &QCheckBox::toggled, this, &FirmwareTab::syncOptions);
}

void FirmwareTab::syncOptions()
{
    UpdateFlow::Options options;
    options.file = m_fileName;
    options.writeSerial = m_writeSerialBox->isChecked();
    options.forceNewSerial = m_forceNewSerial->isChecked();
    options.calibrateAndSave = m_calibrateAndSave->isChecked();
    options.onlyIfOlder = m_onlyIfOlder->isChecked();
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

QGroupBox *FirmwareTab::createLoaderGroup()
{
    auto *group = new QGroupBox(tr("Firmware Loader"), this);
    auto *grid = new QGridLayout(group);
    grid->setRowMinimumHeight(0, 40);

    m_sourceLabel = new QLabel(tr("Source: "), group);
    m_openButton = new QPushButton(tr("Open..."), group);
    m_openButton->setStatusTip(tr("Open CV-TXT firmware file..."));
    connect(m_openButton, &QPushButton::pressed, this, &FirmwareTab::fileNameDialog);
    m_fileNameLabel = new QLabel(group);

    m_updateButton = new QPushButton(tr("Update"), group);
    m_updateButton->setStatusTip(tr("Flash EVM microcontroller"));
    m_updateButton->setFocus();
    connect(m_updateButton, &QPushButton::pressed, this, &FirmwareTab::updateStart);

    m_updateOnConnect = new QCheckBox(tr("Update on Connect"), group);
    connect(m_updateOnConnect, &QCheckBox::clicked, this, &FirmwareTab::toggleCheckBSLHID);
    m_onlyIfOlder =
        new QCheckBox(tr("Only Update if Older Than %1").arg(hexText(Identity::SupportedFirmware, 4)), group);
    m_onlyIfOlder->setChecked(true);
    m_writeSerialBox = new QCheckBox(tr("Write Serial Number"), group);
    m_forceNewSerial = new QCheckBox(tr("Force Write New Serial"), group);
    m_calibrateAndSave = new QCheckBox(tr("Calibrate and Save"), group);

    m_serialLabel = new QLabel(tr("No Serial"), group);
    QPalette blue = m_serialLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_serialLabel->setPalette(blue);
    m_bslStatusLabel = new QLabel(group);
    m_calibrationLabel = new QLabel(group);

    grid->addWidget(m_sourceLabel, 0, 0);
    grid->addWidget(m_openButton, 0, 1, 1, 2);
    grid->addWidget(new QLabel(tr("Filename: "), group), 1, 0);
    grid->addWidget(m_fileNameLabel, 1, 1, 1, 2);
    grid->addWidget(m_updateButton, 2, 0);
    grid->addWidget(m_updateOnConnect, 2, 1);
    grid->addWidget(m_onlyIfOlder, 2, 2);
    grid->addWidget(m_writeSerialBox, 3, 1);
    grid->addWidget(m_forceNewSerial, 3, 2);
    grid->addWidget(m_calibrateAndSave, 4, 1, 1, 2);
    grid->addWidget(m_serialLabel, 5, 0, 1, 3);
    grid->addWidget(m_bslStatusLabel, 6, 0, 1, 3);
    grid->addWidget(m_calibrationLabel, 7, 0, 1, 3);
    return group;
}

QGroupBox *FirmwareTab::createLoggerGroup()
{
    auto *group = new QGroupBox(tr("Data Logger"), this);
    auto *grid = new QGridLayout(group);
    grid->setRowMinimumHeight(0, 40);

    m_startSpin = new QSpinBox(group);
    m_startSpin->setRange(0, 8000);
    m_startSpin->setValue(0);
    m_stepSpin = new QSpinBox(group);
    m_stepSpin->setRange(0, 800);
    m_stepSpin->setValue(1);
    m_logOnConnect = new QCheckBox(tr("Log on Connect"), group);

    grid->addWidget(new QLabel(tr("Filename Start: "), group), 0, 0);
    grid->addWidget(m_startSpin, 0, 1);
    grid->addWidget(new QLabel(tr("Filename Step: "), group), 0, 2);
    grid->addWidget(m_stepSpin, 0, 3);
    grid->addWidget(m_logOnConnect, 1, 0, 1, 4);
    return group;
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
        m_serialLabel->setText(serialText());
}

// ---------------------------------------------------------------- views

void FirmwareTab::setSimpleView()
{
    m_loggerGroup->hide();
    m_updateOnConnect->hide();
    m_writeSerialBox->hide();
    m_forceNewSerial->hide();
    m_onlyIfOlder->hide();
    m_onlyIfOlder->setChecked(false);
    m_calibrateAndSave->hide();
    m_serialLabel->hide();
    m_calibrationLabel->hide();
    m_simpleView = true;
    m_updaterMode = false;
    syncOptions();
}

void FirmwareTab::setUpdaterView()
{
    setSimpleView();
    m_sourceLabel->setText(tr("Please wait for this dialog to close..."));
    m_openButton->hide();
    m_updateButton->hide();
    m_simpleView = false;
    m_updaterMode = true;
    syncOptions();
}

void FirmwareTab::manufacturerMode()
{
    for (QCheckBox *box : {m_updateOnConnect, m_writeSerialBox, m_forceNewSerial, m_onlyIfOlder,
                           m_calibrateAndSave, m_logOnConnect})
        box->setChecked(true);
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
    if (m_pollTimer)
        m_pollTimer->stop();
}

bool FirmwareTab::isCheckingBSLHID() const
{
    return m_pollTimer && m_pollTimer->isActive();
}

void FirmwareTab::toggleCheckBSLHID(bool check)
{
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
        m_bslStatusLabel->setText(tr("No devices in BSL found."));
        return;
    }
    m_bslStatusLabel->setText(tr("%1 device(s) in BSL found.").arg(devices));
    if (!m_updateOnConnect->isChecked())
        return;
    // A board waiting in its loader with nothing to flash is no run and no test-log record;
    // the user is told once, not on every poll.
    const QString problem = m_flow->fileProblem();
    if (!problem.isEmpty()) {
        if (m_fileRefused)
            return;
        m_fileRefused = true;
        m_bslStatusLabel->setText(problem);
        UserPrompt::warning(this, tr("File Error"), problem);
        return;
    }
    connected();
}

void FirmwareTab::connected()
{
    updateSerialLabel();
    m_calibrationLabel->clear();
    if (m_updateOnConnect->isChecked())
        updateStart();
}

void FirmwareTab::disconnected()
{
    m_serialLabel->setText(tr("No Serial"));
    m_calibrationLabel->clear();
}

void FirmwareTab::boardLeft()
{
    m_flow->disconnected();
}

// ---------------------------------------------------------------- flashing

void FirmwareTab::updateStart()
{
    // Without the version gate an update on connect is a one-off.
    if (!m_onlyIfOlder->isChecked() && numBSLDevices() == 0)
        m_updateOnConnect->setChecked(false);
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
        m_updateOnConnect->setChecked(false);
        // Asked once the run has unwound.
        QMetaObject::invokeMethod(this, [this, reason] { offerRetry(reason); }, Qt::QueuedConnection);
    } else if (failure == UpdateFlow::Failure::Unfinished) {
        showUnfinished(reason);
    }
}

void FirmwareTab::offerRetry(const QString &reason)
{
    m_bslStatusLabel->setText(tr("The update failed: %1").arg(reason));
    if (!UserPrompt::question(this, tr("The firmware update failed: %1").arg(reason),
                              tr("The board was not updated. Try again?")))
        return;
    m_updateOnConnect->setChecked(true);
    updateStart();
}

// The updater view asks the user to wait for it to close; that no longer happens.
void FirmwareTab::showUnfinished(const QString &reason)
{
    if (m_updaterMode)
        m_sourceLabel->setText(reason);
    m_serialLabel->setText(tr("Update not finished"));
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
    if (!m_progress->isVisible()) {
        m_progress->show();
        m_progress->setEnabled(true);
    }
    m_progress->setValue(qMax(value, 0));
    qDebug() << value;
}

void FirmwareTab::updateProgress(const QString &message)
{
    m_progress->setLabelText(message);
    m_bslStatusLabel->setText(message);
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
        setCalibrationText(tr("Calibration Passed"), Qt::darkGreen);
    else
        setCalibrationText(tr("Calibration FAILED"), Qt::red);
}

void FirmwareTab::setCalibrationText(const QString &text, const QColor &color)
{
    QPalette palette = m_calibrationLabel->palette();
    palette.setColor(QPalette::WindowText, color);
    m_calibrationLabel->setPalette(palette);
    m_calibrationLabel->setText(text);
}

void FirmwareTab::defaultsSaved()
{
    m_serialLabel->setText(tr("Settings Saved"));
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
    m_serialLabel->setText(text);
    if (m_logOnConnect->isChecked())
        logData();
}

QString FirmwareTab::serialText() const
{
    return (m_info->isSerialValid() ? tr("Valid Serial: ") : tr("Invalid Serial: ")) + m_info->serial();
}

void FirmwareTab::logData()
{
    emit logFile(m_logStamp);
    m_startSpin->setValue(m_startSpin->value() + m_stepSpin->value());
}

// ---------------------------------------------------------------- file choice

void FirmwareTab::fileNameDialog()
{
    const QString firmwareFolder = QStringLiteral("firmware");
    const QString name =
        UserPrompt::openFileName(this, QString(), Preferences::folder(firmwareFolder, QString()), QString(), QString());
    if (name.isEmpty())
        return;
    Preferences::rememberFolderOf(firmwareFolder, name);
    setFileName(name);
}

void FirmwareTab::setFileName(const QString &name)
{
    m_fileName = name;
    m_fileRefused = false;
    m_fileNameLabel->setText(name);
    syncOptions();
}

bool FirmwareTab::setUpdaterFile(const QString &fname)
{
    if (!m_flow->setFirmware(fname))
        return false;
    setFileName(m_flow->options().file);
    for (QCheckBox *box : {m_writeSerialBox, m_onlyIfOlder, m_calibrateAndSave, m_updateOnConnect})
        box->setChecked(true);
    return true;
}

void FirmwareTab::deleteUpdaterFile()
{
    m_flow->deleteFirmwareCopy();
}
