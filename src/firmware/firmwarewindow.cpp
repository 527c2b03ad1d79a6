#include "firmware/firmwarewindow.h"

FirmwareWindow::FirmwareWindow(QMainWindow *mainWindow) : QMainWindow(nullptr), m_mainWindow(mainWindow)
{
    setWindowTitle(tr("Firmware Update"));
    setContextMenuPolicy(Qt::NoContextMenu);
}

void FirmwareWindow::setDeviceInfo(DeviceInfo *info)
{
    m_info = info;
}
