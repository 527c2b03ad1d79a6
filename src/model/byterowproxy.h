#pragma once
// The register table's proxy: passes whole-byte (level-0) rows only, and of those the
// rows that match the user's filter.
#include <QSortFilterProxyModel>

class ByteRowProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ByteRowProxy(QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};
