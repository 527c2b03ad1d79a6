#pragma once
// The window that brings a board with outdated firmware up to date on its own.
#include "firmware/firmwarehostwindow.h"

class UpdaterWindow : public FirmwareHostWindow
{
    Q_OBJECT
public:
    explicit UpdaterWindow(QMainWindow *mainWindow);

public slots:
    bool setUpdaterFile(const QString &fname);
    void updateStart();
    void deleteUpdaterFile();
    void connected();
    void disconnected();
};
