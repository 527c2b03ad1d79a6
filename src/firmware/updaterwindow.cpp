#include "firmware/updaterwindow.h"

#include "firmware/firmwaretab.h"

UpdaterWindow::UpdaterWindow(QMainWindow *mainWindow) : FirmwareHostWindow(mainWindow)
{
    tab()->setUpdaterView();
}

// The tab's result is passed on. A file set from a resource leaves a temporary copy, which
// deleteUpdaterFile removes.
bool UpdaterWindow::setUpdaterFile(const QString &fname)
{
    return tab()->setUpdaterFile(fname);
}

void UpdaterWindow::updateStart()
{
    tab()->updateStart();
}

void UpdaterWindow::deleteUpdaterFile()
{
    tab()->deleteUpdaterFile();
}

void UpdaterWindow::connected()
{
    tab()->connected();
}

void UpdaterWindow::disconnected()
{
    tab()->disconnected();
}
