#pragma once
// The program's long-lived objects, wired as start-up wires them, on a virtual board.
#include "core/deviceinfo.h"
#include "app/mainwindow.h"
#include "boardconfig.h"
#include "link/serialinterface.h"
#include "virtualboard.h"

#include <QStandardItemModel>

class QAction;

class AppSession
{
public:
    explicit AppSession(const BoardConfig &config = BoardConfig());

    VirtualBoard board;
    DeviceInfo info;
    QStandardItemModel model;
    MainWindow window;
    SerialInterface link;

    bool connect(int timeoutMs = 3000);
    QAction *action(const QString &text) const;
    QModelIndex valueIndex(int address) const;
    QString value(int address) const;
};
