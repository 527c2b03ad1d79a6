/*
 * Joins a link to a register model and an identity record, without the program's windows. The
 * constructor only wires them; connect() starts the board and waits for the link, after which the
 * value lookups read cells from the shared model.
 */
#include "boardsession.h"

#include "model/registermodel.h"

#include <QSignalSpy>

BoardSession::BoardSession(const BoardConfig &config) : board(config)
{
    link.setSourceModel(&model);
    link.setDeviceInfo(&info);
}

bool BoardSession::connect(int timeoutMs)
{
    QSignalSpy opened(&link, &SerialInterface::opened);
    if (board.devicePath().isEmpty() && !board.start())
        return false;
    // A connected link is not opened again, but success still needs an opened signal after the spy
    // was made.
    if (!link.isConnected())
        link.open();
    return opened.count() > 0 || opened.wait(timeoutMs);
}

QModelIndex BoardSession::valueIndex(int address) const
{
    const QList<int> rows = RegisterModel::byteRows(&model, address, 1);
    return rows.isEmpty() ? QModelIndex() : model.index(rows.first(), RegisterModel::ValueColumn);
}

QString BoardSession::value(int address) const
{
    return valueIndex(address).data().toString();
}

QString BoardSession::defaultValue(int address) const
{
    // Same row, other column; an invalid index stays invalid and reads as empty text.
    return valueIndex(address).siblingAtColumn(RegisterModel::DefaultColumn).data().toString();
}

SampleCollector::SampleCollector(SerialInterface &link)
{
    QObject::connect(&link, &SerialInterface::allData, this,
                     [this](const QVector<double> &a, const QVector<double> &b) {
                         proximity += a;
                         frequency += b;
                         ++batches;
                     });
}
