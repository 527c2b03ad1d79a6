#pragma once
// The register table's proxy: passes whole-byte (level-0) rows only, and of those the
// rows that match the user's filter.
#include <QSortFilterProxyModel>

class ByteRowProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ByteRowProxy(QObject *parent = nullptr);

    // True when the source row's Level reads 0 as an integer.
    bool isByteRow(int sourceRow) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};
