/*
 * Puts the inherited tab into its updater view and stands between it and the rest of the program.
 * Requests travel outwards, from the tab's signals to signals of the window, while the slots hand
 * calls and connection changes inwards to the tab. The window adds no state or decisions of its
 * own.
 */
#include "firmware/updaterwindow.h"

#include "firmware/firmwaretab.h"

UpdaterWindow::UpdaterWindow(QMainWindow *mainWindow) : FirmwareHostWindow(mainWindow)
{
    FirmwareTab *t = tab();
    t->setUpdaterView();
    connect(t, &FirmwareTab::stopStreaming, this, &UpdaterWindow::stopStreaming);
    connect(t, &FirmwareTab::startBootstraploader, this, &UpdaterWindow::startBootstraploader);
    connect(t, &FirmwareTab::calibrateDevice, this, &UpdaterWindow::calibrateDevice);
    connect(t, &FirmwareTab::writeSerialNumber, this, &UpdaterWindow::writeSerialNumber);
    connect(t, &FirmwareTab::writeNewSerialNumber, this, &UpdaterWindow::writeNewSerialNumber);
    // The one relay whose name changes on the way.
    connect(t, &FirmwareTab::saveCurrentToDefaults, this, &UpdaterWindow::saveSettings);
    connect(t, &FirmwareTab::readAll, this, &UpdaterWindow::readAll);
    connect(t, &FirmwareTab::startChecking, this, &UpdaterWindow::startChecking);
    connect(t, &FirmwareTab::stopChecking, this, &UpdaterWindow::stopChecking);
    connect(t, &FirmwareTab::updaterFinished, this, &UpdaterWindow::updaterFinished);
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
