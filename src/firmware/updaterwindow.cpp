#include "firmware/updaterwindow.h"

#include <QFile>

UpdaterWindow::UpdaterWindow(QMainWindow *mainWindow) : QMainWindow(nullptr), m_mainWindow(mainWindow)
{
    setWindowTitle(tr("Firmware Update"));
    setContextMenuPolicy(Qt::NoContextMenu);
}

void UpdaterWindow::setDeviceInfo(DeviceInfo *info)
{
    m_info = info;
}

bool UpdaterWindow::setUpdaterFile(const QString &fname)
{
    if (fname.isEmpty())
        return false;
    if (!fname.startsWith(QLatin1Char(':'))) {
        m_fileName = fname;
        return true;
    }
    QFile resource(fname);
    if (!resource.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QFile copy(QStringLiteral("Firmware.txt"));
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    const QByteArray text = resource.readAll();
    if (copy.write(text) != text.size() || !copy.flush())
        return false;
    m_fileName = copy.fileName();
    return true;
}

void UpdaterWindow::deleteUpdaterFile()
{
    QFile::remove(m_fileName);
}

void UpdaterWindow::updateStart() {}
void UpdaterWindow::connected() {}
void UpdaterWindow::disconnected() {}
