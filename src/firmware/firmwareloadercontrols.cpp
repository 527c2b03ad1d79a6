#include "firmware/firmwareloadercontrols.h"

#include "core/helpers.h"
#include "core/identity.h"
#include "firmware/firmwaretab.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

FirmwareLoaderControls::FirmwareLoaderControls(FirmwareTab *tab)
{
    createWidgets(tab);
    layOut();
}

void FirmwareLoaderControls::createWidgets(FirmwareTab *tab)
{
    m_group = new QGroupBox(FirmwareTab::tr("Firmware Loader"), tab);
    m_sourceLabel = new QLabel(FirmwareTab::tr("Source: "), m_group);
    m_openButton = new QPushButton(FirmwareTab::tr("Open..."), m_group);
    m_openButton->setStatusTip(FirmwareTab::tr("Open CV-TXT firmware file..."));
    QObject::connect(m_openButton, &QPushButton::pressed, tab, &FirmwareTab::fileNameDialog);
    m_fileNameLabel = new QLabel(m_group);

    m_updateButton = new QPushButton(FirmwareTab::tr("Update"), m_group);
    m_updateButton->setStatusTip(FirmwareTab::tr("Flash EVM microcontroller"));
    m_updateButton->setFocus();
    QObject::connect(m_updateButton, &QPushButton::pressed, tab, &FirmwareTab::updateStart);

    m_updateOnConnect = new QCheckBox(FirmwareTab::tr("Update on Connect"), m_group);
    QObject::connect(m_updateOnConnect, &QCheckBox::clicked, tab, &FirmwareTab::toggleCheckBSLHID);
    m_onlyIfOlder = new QCheckBox(
        FirmwareTab::tr("Only Update if Older Than %1").arg(hexText(Identity::SupportedFirmware, 4)), m_group);
    m_onlyIfOlder->setChecked(true);
    m_writeSerialBox = new QCheckBox(FirmwareTab::tr("Write Serial Number"), m_group);
    m_forceNewSerial = new QCheckBox(FirmwareTab::tr("Force Write New Serial"), m_group);
    m_calibrateAndSave = new QCheckBox(FirmwareTab::tr("Calibrate and Save"), m_group);

    m_serialLabel = new QLabel(FirmwareTab::tr("No Serial"), m_group);
    QPalette blue = m_serialLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_serialLabel->setPalette(blue);
    m_bslStatusLabel = new QLabel(m_group);
    m_calibrationLabel = new QLabel(m_group);
}

void FirmwareLoaderControls::layOut()
{
    auto *grid = new QGridLayout(m_group);
    grid->setRowMinimumHeight(0, 40);
    grid->addWidget(m_sourceLabel, 0, 0);
    grid->addWidget(m_openButton, 0, 1, 1, 2);
    grid->addWidget(new QLabel(FirmwareTab::tr("Filename: "), m_group), 1, 0);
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
}

void FirmwareLoaderControls::watchOptions(const std::function<void()> &onChange)
{
    for (QCheckBox *box : {m_onlyIfOlder, m_writeSerialBox, m_forceNewSerial, m_calibrateAndSave})
        QObject::connect(box, &QCheckBox::toggled, m_group, onChange);
}

void FirmwareLoaderControls::fillOptions(UpdateFlow::Options *options) const
{
    options->writeSerial = m_writeSerialBox->isChecked();
    options->forceNewSerial = m_forceNewSerial->isChecked();
    options->calibrateAndSave = m_calibrateAndSave->isChecked();
    options->onlyIfOlder = m_onlyIfOlder->isChecked();
}

bool FirmwareLoaderControls::updateOnConnect() const
{
    return m_updateOnConnect->isChecked();
}

void FirmwareLoaderControls::setUpdateOnConnect(bool checked)
{
    m_updateOnConnect->setChecked(checked);
}

bool FirmwareLoaderControls::onlyIfOlder() const
{
    return m_onlyIfOlder->isChecked();
}

void FirmwareLoaderControls::checkUpdaterOptions()
{
    for (QCheckBox *box : {m_writeSerialBox, m_onlyIfOlder, m_calibrateAndSave, m_updateOnConnect})
        box->setChecked(true);
}

void FirmwareLoaderControls::checkManufacturerOptions()
{
    for (QCheckBox *box : {m_updateOnConnect, m_writeSerialBox, m_forceNewSerial, m_onlyIfOlder, m_calibrateAndSave})
        box->setChecked(true);
}

void FirmwareLoaderControls::showSimple()
{
    m_updateOnConnect->hide();
    m_writeSerialBox->hide();
    m_forceNewSerial->hide();
    m_onlyIfOlder->hide();
    m_onlyIfOlder->setChecked(false);
    m_calibrateAndSave->hide();
    m_serialLabel->hide();
    m_calibrationLabel->hide();
}

void FirmwareLoaderControls::showUpdater()
{
    showSimple();
    m_sourceLabel->setText(FirmwareTab::tr("Please wait for this dialog to close..."));
    m_openButton->hide();
    m_updateButton->hide();
}

void FirmwareLoaderControls::setSource(const QString &text)
{
    m_sourceLabel->setText(text);
}

void FirmwareLoaderControls::setFileName(const QString &name)
{
    m_fileNameLabel->setText(name);
}

void FirmwareLoaderControls::setSerialText(const QString &text)
{
    m_serialLabel->setText(text);
}

void FirmwareLoaderControls::setStatus(const QString &text)
{
    m_bslStatusLabel->setText(text);
}

void FirmwareLoaderControls::setCalibration(const QString &text, const QColor &color)
{
    QPalette palette = m_calibrationLabel->palette();
    palette.setColor(QPalette::WindowText, color);
    m_calibrationLabel->setPalette(palette);
    m_calibrationLabel->setText(text);
}

void FirmwareLoaderControls::clearCalibration()
{
    m_calibrationLabel->clear();
}
