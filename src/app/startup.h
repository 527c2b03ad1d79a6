#pragma once
// The long-lived objects of the window program beside its application object, made and
// wired the one way the program, its tests, benchmarks and tools all use.
#include "app/mainwindow.h"
#include "core/deviceinfo.h"
#include "link/serialinterface.h"

#include <QStandardItemModel>

#include <memory>

class QApplication;

struct Startup
{
    DeviceInfo info;
    QStandardItemModel model;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<SerialInterface> link;
};

// Makes the main window and the link, hands both the model and the record, connects them
// and shows the window. Opening the board is left to the caller.
void assemble(QApplication &app, Startup &program);
