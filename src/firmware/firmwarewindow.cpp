/*
 * Puts the inherited tab into its simple view, passes four of its requests on as signals of the
 * window itself, and answers aboutToPoll with a warning, shown over the main window, about
 * flashing non-official firmware.
 */
#include "firmware/firmwarewindow.h"

#include "core/userprompt.h"
#include "firmware/firmwaretab.h"

FirmwareWindow::FirmwareWindow(QMainWindow *mainWindow) : FirmwareHostWindow(mainWindow)
{
    FirmwareTab *t = tab();
    t->setSimpleView();
    connect(t, &FirmwareTab::stopStreaming, this, &FirmwareWindow::stopStreaming);
    connect(t, &FirmwareTab::startBootstraploader, this, &FirmwareWindow::startBootstraploader);
    connect(t, &FirmwareTab::startChecking, this, &FirmwareWindow::startChecking);
    connect(t, &FirmwareTab::stopChecking, this, &FirmwareWindow::stopChecking);
}

void FirmwareWindow::aboutToPoll()
{
    UserPrompt::warning(mainWindow(), tr("WARNING"),
                        tr("WARNING:  After flashing non-official firmware, this GUI will no longer function!  "
                           "Please see the User Guide for details."));
}
