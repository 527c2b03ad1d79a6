#pragma once
// A link on the in-memory port, with the register model and identity record it fills and a
// scripted board on the port's other side.
#include "core/deviceinfo.h"
#include "link/serialinterface.h"
#include "scriptedboard.h"

#include <QStandardItemModel>
#include <QTemporaryFile>

class MemoryLinkPort;

class LinkFixture
{
public:
    LinkFixture();

    // Validates the board as the given device type and takes what the link sent meanwhile.
    bool connectBoard(int deviceType = 1);
    QModelIndex valueIndex(int address) const;
    // The register's value text; empty when the map has no such register.
    QString valueOf(int address) const;

    DeviceInfo info;
    QStandardItemModel model;
    SerialInterface link;
    MemoryLinkPort *const port;   // the link's
    ScriptedBoard board;

private:
    QTemporaryFile m_device;   // the fixed port's path, so that the presence check finds it
};
