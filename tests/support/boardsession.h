#pragma once
// A link that finds a virtual board the way it finds a USB board.
#include "core/deviceinfo.h"
#include "boardconfig.h"
#include "link/serialinterface.h"
#include "virtualboard.h"

#include <QStandardItemModel>
#include <QVector>

class BoardSession
{
public:
    explicit BoardSession(const BoardConfig &config = BoardConfig());

    VirtualBoard board;
    DeviceInfo info;
    QStandardItemModel model;
    SerialInterface link;

    // Opens the board and waits until the link validated it.
    bool connect(int timeoutMs = 3000);
    // Index of the value cell of a register address.
    QModelIndex valueIndex(int address) const;
    QString value(int address) const;
    QString defaultValue(int address) const;
};

// Every sample delivered by the link while alive, oldest first.
class SampleCollector : public QObject
{
    Q_OBJECT
public:
    explicit SampleCollector(SerialInterface &link);
    QVector<double> proximity;
    QVector<double> frequency;
    int batches = 0;
};
