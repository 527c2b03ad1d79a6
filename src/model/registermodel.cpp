#include "model/registermodel.h"

#include "core/helpers.h"

#include <QMap>
#include <QStandardItemModel>

namespace RegisterModel {

// Must stay in step with the Column enum. CsvIo finds its columns by these texts and writes them
// into its files, so a renamed header no longer matches files saved earlier.
QStringList headerTexts()
{
    return {QStringLiteral("Register Name"), QStringLiteral("Address"), QStringLiteral("Dir"),
            QStringLiteral("Default"), QStringLiteral("Value"), QStringLiteral("Level"),
            QStringLiteral("Size"), QStringLiteral("Min"), QStringLiteral("Max"),
            QStringLiteral("WriteMask"), QStringLiteral("ReadMask"), QStringLiteral("ShortDesc"),
            QString(), QStringLiteral("Type"), QStringLiteral("Read Type"),
            QStringLiteral("Write Type")};
}

int cellValue(const QString &text)
{
    bool ok = false;
    // "10" reads as 16. A value beyond int, such as "0xFFFFFFFF", fails to parse and gives 0.
    const int v = text.trimmed().toInt(&ok, 16);
    return ok ? v : 0;
}

bool isByteRow(const QAbstractItemModel *model, int row)
{
    bool ok = false;
    return cellText(model, row, LevelColumn).toInt(&ok) == 0 && ok;
}

bool valuesRead(const QStandardItemModel *model)
{
    bool any = false;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (!isByteRow(model, row))
            continue;
        const QStandardItem *value = model->item(row, ValueColumn);
        if (!value || value->text().isEmpty())
            return false;
        any = true;
    }
    return any;
}

// One pass over the rows: an entry may claim any count of bytes, and only the rows can match.
QList<int> byteRows(const QStandardItemModel *model, int firstAddress, int count)
{
    // Computed in 64 bits, since the sum could overflow an int.
    const qint64 end = qint64(firstAddress) + count;
    QMap<qint64, int> rowOfAddress;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QStandardItem *item = model->item(row, AddressColumn);
        if (!item || !isByteRow(model, row))
            continue;
        bool ok = false;
        const qint64 address = item->text().mid(2).toLongLong(&ok, 16);
        // Only the address's own text counts: "0x06", not "0x6" or "6".
        if (ok && address >= firstAddress && address < end && item->text() == hexText(address, 2)
            && !rowOfAddress.contains(address))
            rowOfAddress.insert(address, row);
    }
    // The map yields rows by ascending address, not by model order. With missing addresses, a
    // position in the list is not an offset from firstAddress.
    return rowOfAddress.values();
}

int rowOfKey(const QStandardItemModel *model, const QString &key)
{
    const auto items = model->findItems(key, Qt::MatchExactly, KeyColumn);
    return items.isEmpty() ? -1 : items.first()->row();
}

// Only these exact spellings count; an empty text or "WR" restores nothing.
Restore restoreOf(const QString &dir)
{
    if (dir == QLatin1String("W"))
        return Restore::Write;
    if (dir == QLatin1String("RW"))
        return Restore::WriteRead;
    return dir == QLatin1String("R") ? Restore::Read : Restore::Nothing;
}

} // namespace RegisterModel
