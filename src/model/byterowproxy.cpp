/*
 * Filters a table by its Level cell first and the inherited filter second. An empty or non-numeric
 * Level converts to 0 and so passes the first test.
 */
#include "model/byterowproxy.h"

#include "model/registermodel.h"

ByteRowProxy::ByteRowProxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

bool ByteRowProxy::isByteRow(int sourceRow) const
{
    return sourceModel()->index(sourceRow, RegisterModel::LevelColumn).data().toString().toInt() == 0;
}

bool ByteRowProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return isByteRow(sourceRow) && QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}
