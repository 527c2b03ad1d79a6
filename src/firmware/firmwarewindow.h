#pragma once
// The window from which a user flashes a firmware file of their choice.
#include "firmware/firmwarehostwindow.h"

class FirmwareWindow : public FirmwareHostWindow
{
    Q_OBJECT
public:
    explicit FirmwareWindow(QMainWindow *mainWindow);

protected:
    void aboutToPoll() override;
};
