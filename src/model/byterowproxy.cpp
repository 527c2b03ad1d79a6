#include "model/byterowproxy.h"

#include "model/registermodel.h"

ByteRowProxy::ByteRowProxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

bool ByteRowProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return RegisterModel::isByteRow(sourceModel(), sourceRow)
        && QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}
