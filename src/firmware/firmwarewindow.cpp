#include "firmware/firmwarewindow.h"

#include "core/userprompt.h"
#include "firmware/firmwaretab.h"

FirmwareWindow::FirmwareWindow(QMainWindow *mainWindow) : FirmwareHostWindow(mainWindow)
{
    tab()->setSimpleView();
}

void FirmwareWindow::aboutToPoll()
{
    UserPrompt::warning(mainWindow(), tr("WARNING"),
                        tr("WARNING:  After flashing non-official firmware, this GUI will no longer function!  "
                           "Please see the User Guide for details."));
}
