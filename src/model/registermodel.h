#pragma once
// Conventions of the one shared register model: a flat QStandardItemModel with
// sixteen columns, one row per register map entry.
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

class QAbstractItemModel;
class QStandardItemModel;

namespace RegisterModel {

enum Column {
    NameColumn = 0,
    AddressColumn = 1,
    DirColumn = 2,
    DefaultColumn = 3,
    ValueColumn = 4,
    LevelColumn = 5,
    SizeColumn = 6,
    MinColumn = 7,
    MaxColumn = 8,
    WriteMaskColumn = 9,
    ReadMaskColumn = 10,
    ShortDescColumn = 11,
    KeyColumn = 12,
    TypeColumn = 13,
    ReadTypeColumn = 14,
    WriteTypeColumn = 15,
    ColumnCount = 16
};

// Role 257: the link's copy of a byte value, and the entry object in the key column.
constexpr int DataRole = Qt::UserRole + 1;

// Header texts in column order.
QStringList headerTexts();

// A cell's text read with base 16 ("0x" optional); text that does not parse reads as 0.
int cellValue(const QString &text);

// True when the row's "Level" text reads 0 as a decimal integer; an empty or unparsable level
// names no whole-register row, so the table, the settings file and the link all pass it by.
bool isByteRow(const QAbstractItemModel *model, int row);

// True when the model has whole-register rows and the board's value of every one has been read.
bool valuesRead(const QStandardItemModel *model);

// Level-0 rows of the consecutive addresses first .. first + count - 1; missing addresses add nothing.
QList<int> byteRows(const QStandardItemModel *model, int firstAddress, int count);

// What restoring a register's value from a settings file asks of the board, by its "Dir" text:
// write-only registers are written, read-write ones written and read back, read-only ones read.
enum class Restore { Nothing, Write, WriteRead, Read };
Restore restoreOf(const QString &dir);
// Row of the first key-column item whose text equals key, or -1.
int rowOfKey(const QStandardItemModel *model, const QString &key);

} // namespace RegisterModel
