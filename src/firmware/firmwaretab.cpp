#include "firmware/firmwaretab.h"

#include "core/identity.h"
#include "core/helpers.h"
#include "core/deviceinfo.h"
#include "core/userprompt.h"
#include "flash/firmwareloader.h"
#include "loadwell/loadwell.h"
#include "model/registermodel.h"
#include "settings/preferences.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTemporaryFile>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const int PollInterval = 1776;
const int NewestOutdatedVersion = Identity::SupportedFirmware - 1;
const int StopStreamingDelay = 1500;
const int BootstraploaderDelay = 2000;
const int HostedFlashDelay = 12000;
const int ManufacturerFlashDelay = 7000;
const int SerialStopStreamingDelay = 500;
const int WriteSerialDelay = 1000;
const int CalibrateDelay = 1500;
const int SaveDefaultsDelay = 1500;
const int SerialRefreshDelay = 1000;
} // namespace

FirmwareTab::FirmwareTab(QWidget *parent)
    : QWidget(parent),
      m_logStamp(QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyhhmmss"))),
      m_loader(new FirmwareLoader(this))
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

    connect(m_loader, &FirmwareLoader::progressPercent, this, qOverload<int>(&FirmwareTab::updateProgress));
    connect(m_loader, &FirmwareLoader::progressMessage, this,
            qOverload<const QString &>(&FirmwareTab::updateProgress));
    connect(m_loader, &FirmwareLoader::progressFinished, this, &FirmwareTab::progressFinished);
}

FirmwareTab::~FirmwareTab()
{
    deleteUpdaterFile();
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
    connect(info, &DeviceInfo::serialChanged, this, &FirmwareTab::updateSerialLabel);
    connect(info, &DeviceInfo::settingsSaved, this, &FirmwareTab::defaultsSaved);
    connect(info, &DeviceInfo::calibratePass, this, &FirmwareTab::calibratePass);
    connect(info, &DeviceInfo::validatedTrue, this, &FirmwareTab::validated);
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
}

void FirmwareTab::setUpdaterView()
{
    setSimpleView();
    m_sourceLabel->setText(tr("Please wait for this dialog to close..."));
    m_openButton->hide();
    m_updateButton->hide();
    m_simpleView = false;
    m_updaterMode = true;
}

void FirmwareTab::manufacturerMode()
{
    for (QCheckBox *box : {m_updateOnConnect, m_writeSerialBox, m_forceNewSerial, m_onlyIfOlder,
                           m_calibrateAndSave, m_logOnConnect})
        box->setChecked(true);
    m_simpleView = false;
    m_updaterMode = false;
}

// ---------------------------------------------------------------- BSL poll

int FirmwareTab::numBSLDevices() const
{
    return BSL_NumOfUSBDevices(Settings::boardVendorId(), Settings::bootloaderProductId());
}

void FirmwareTab::startCheckBSLHID()
{
    if (!m_pollTimer) {
        m_pollTimer = new QTimer(this);
        connect(m_pollTimer, &QTimer::timeout, this, &FirmwareTab::checkBSLHID);
    }
    m_pollTimer->start(PollInterval);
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
    if (m_updateOnConnect->isChecked())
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

// ---------------------------------------------------------------- flashing

void FirmwareTab::updateStart()
{
    if (numBSLDevices() == 0) {
        qDebug() << "current version" << m_info->versionText();
        if (!m_onlyIfOlder->isChecked())
            m_updateOnConnect->setChecked(false);
        else if (m_info->version() > NewestOutdatedVersion)
            return;
    }
    setEnabled(false);
    stopCheckBSLHID();
    m_bslStatusLabel->setText(tr("Starting Update..."));
    if (numBSLDevices() != 0) {
        updateFirmware();
        return;
    }
    // A file that cannot be flashed must not send a running board into its loader.
    const QString problem =
        m_fileName.isEmpty() ? tr("No file specified.") : FirmwareLoader::fileProblem(m_fileName).trimmed();
    if (!problem.isEmpty()) {
        m_bslStatusLabel->setText(problem);
        UserPrompt::warning(this, tr("File Error"), problem);
        resumeChecking();
        return;
    }
    QTimer::singleShot(StopStreamingDelay, this, &FirmwareTab::stopStreaming);
    QTimer::singleShot(BootstraploaderDelay, this, &FirmwareTab::startBootstraploader);
    // The firmware and updater windows give the board longer to come back as a loader.
    QTimer::singleShot(m_simpleView || m_updaterMode ? HostedFlashDelay : ManufacturerFlashDelay, this,
                       &FirmwareTab::updateFirmware);
}

void FirmwareTab::updateFirmware()
{
    if (m_fileName.isEmpty()) {
        UserPrompt::warning(this, tr("File Error"), tr("No file specified."));
        resumeChecking();
        return;
    }
    if (numBSLDevices() != 0) {
        m_bslStatusLabel->setText(tr("BSL Device Found.  Loading firmware file..."));
        // The link leaves the board alone while it is flashed; the end of the run lets it look again.
        emit stopChecking();
        m_progress->setCancelButton(nullptr);
        m_loader->programFirmware(m_fileName);
        return;
    }
    if (!m_updaterMode)
        UserPrompt::warning(this, tr("Device Error"),
                            tr("Device not in BSL Mode.  Please wait for the system to detect the BSL device "
                               "before manually updating again."));
    resumeChecking();
}

void FirmwareTab::resumeChecking()
{
    setEnabled(true);
    emit startChecking();
    startCheckBSLHID();
}

void FirmwareTab::updateProgress(int value)
{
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

void FirmwareTab::progressFinished()
{
    m_serialToRestore = m_info->serial();
    m_restoreSerialValid = m_info->isSerialValid();
    qDebug() << "progres Finished!";
    if (m_writeSerialBox->isChecked() || m_restoreSerialValid)
        m_writeSerialPending = true;
    // A failed run leaves its message up until the user has read it.
    if (m_progress->isVisible())
        m_progress->setCancelButtonText(tr("Close"));
    resumeChecking();
}

// ---------------------------------------------------------------- after flashing

void FirmwareTab::validated()
{
    qDebug() << "validated";
    if (!m_writeSerialPending)
        return;
    qDebug() << "Writing Serial...";
    m_serialLabel->setText(tr("Writing Serial..."));
    QTimer::singleShot(SerialStopStreamingDelay, this, &FirmwareTab::stopStreaming);
    QTimer::singleShot(WriteSerialDelay, this, &FirmwareTab::writeSerial);
    if (m_calibrateAndSave->isChecked()) {
        qDebug() << "Calibrating...";
        setCalibrationText(tr("Calibrating..."), Qt::black);
        QTimer::singleShot(CalibrateDelay, this, &FirmwareTab::calibrateDevice);
    }
    m_writeSerialPending = false;
    m_saveAfterCalibration = true;
}

void FirmwareTab::writeSerial()
{
    if (m_restoreSerialValid && !m_forceNewSerial->isChecked())
        emit writeSerialNumber(m_serialToRestore);
    else
        emit writeNewSerialNumber(m_info->versionText());
}

void FirmwareTab::calibratePass(bool passed)
{
    if (passed)
        setCalibrationText(tr("Calibration Passed"), Qt::darkGreen);
    else
        setCalibrationText(tr("Calibration FAILED"), Qt::red);
    if (!m_saveAfterCalibration)
        return;
    m_serialLabel->setText(tr("Saving..."));
    emit readAll();
    QTimer::singleShot(SaveDefaultsDelay, this, &FirmwareTab::saveCurrentToDefaults);
    m_saveAfterCalibration = false;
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
    QTimer::singleShot(SerialRefreshDelay, this, &FirmwareTab::updateSerialLabel);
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
    m_fileNameLabel->setText(name);
}

bool FirmwareTab::setUpdaterFile(const QString &fname)
{
    if (fname.isEmpty())
        return false;
    QString name = fname;
    if (fname.startsWith(QLatin1Char(':'))) {
        deleteUpdaterFile();
        name = copyResource(fname);
        if (name.isEmpty())
            return false;
        m_temporaryCopy = name;
    }
    setFileName(name);
    for (QCheckBox *box : {m_writeSerialBox, m_onlyIfOlder, m_calibrateAndSave, m_updateOnConnect})
        box->setChecked(true);
    return true;
}

QString FirmwareTab::copyResource(const QString &resource)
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
    copy.setAutoRemove(false);
    if (!copy.open())
        return QString();
    if (copy.write(text) != text.size() || !copy.flush()) {
        copy.remove();
        return QString();
    }
    return copy.fileName();
}

void FirmwareTab::deleteUpdaterFile()
{
    if (m_temporaryCopy.isEmpty())
        return;
    QFile::remove(m_temporaryCopy);
    m_temporaryCopy.clear();
}
