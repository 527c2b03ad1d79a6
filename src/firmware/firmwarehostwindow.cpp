#include "firmware/firmwarehostwindow.h"

#include "firmware/firmwaretab.h"

#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

FirmwareHostWindow::FirmwareHostWindow(QMainWindow *mainWindow)
    : QMainWindow(nullptr), m_mainWindow(mainWindow), m_tab(new FirmwareTab)
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(m_tab);
    setCentralWidget(central);
    setWindowTitle(tr("Firmware Update"));
    setContextMenuPolicy(Qt::NoContextMenu);
    setUnifiedTitleAndToolBarOnMac(true);
    statusBar()->show();
    resize(360, 180);
    relayTab();
}

void FirmwareHostWindow::relayTab()
{
    FirmwareTab *t = m_tab;
    connect(t, &FirmwareTab::stopStreaming, this, &FirmwareHostWindow::stopStreaming);
    connect(t, &FirmwareTab::resumeStreaming, this, &FirmwareHostWindow::resumeStreaming);
    connect(t, &FirmwareTab::startBootstraploader, this, &FirmwareHostWindow::startBootstraploader);
    connect(t, &FirmwareTab::logFile, this, &FirmwareHostWindow::logFile);
    connect(t, &FirmwareTab::startChecking, this, &FirmwareHostWindow::startChecking);
    connect(t, &FirmwareTab::stopChecking, this, &FirmwareHostWindow::stopChecking);
    connect(t, &FirmwareTab::writeSerialNumber, this, &FirmwareHostWindow::writeSerialNumber);
    connect(t, &FirmwareTab::writeNewSerialNumber, this, &FirmwareHostWindow::writeNewSerialNumber);
    connect(t, &FirmwareTab::calibrateDevice, this, &FirmwareHostWindow::calibrateDevice);
    connect(t, &FirmwareTab::saveCurrentToDefaults, this, &FirmwareHostWindow::saveCurrentToDefaults);
    connect(t, &FirmwareTab::readAll, this, &FirmwareHostWindow::readAll);
    connect(t, &FirmwareTab::updaterFinished, this, &FirmwareHostWindow::updaterFinished);
}

void FirmwareHostWindow::setDeviceInfo(DeviceInfo *info)
{
    m_tab->setDeviceInfo(info);
}

void FirmwareHostWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    aboutToPoll();
    m_tab->startCheckBSLHID();
}

void FirmwareHostWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    // Minimising is a spontaneous hide, so the poll goes on meanwhile.
    if (!event->spontaneous())
        m_tab->stopCheckBSLHID();
}
