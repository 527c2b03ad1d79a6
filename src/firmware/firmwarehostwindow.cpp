/*
 * Puts a FirmwareTab into a window of its own and ties the tab's polling to showing and hiding. On
 * a show by the program aboutToPoll runs first, so a subclass can prepare before the poll starts.
 */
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
