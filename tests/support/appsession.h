#pragma once
// The program's long-lived objects, wired as start-up wires them, on a virtual board.
#include "app/startup.h"
#include "boardconfig.h"
#include "virtualboard.h"

class QAction;

class AppSession
{
public:
    explicit AppSession(const BoardConfig &config = BoardConfig());

    VirtualBoard board;
    Startup program;
    DeviceInfo &info;
    QStandardItemModel &model;
    MainWindow &window;
    SerialInterface &link;

    bool connect(int timeoutMs = 3000);
    QAction *action(const QString &text) const;
    QModelIndex valueIndex(int address) const;
    QString value(int address) const;
};
