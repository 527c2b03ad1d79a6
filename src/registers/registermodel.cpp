/*
 * Helpers over the text cells of the register table: addresses and values are hexadecimal strings,
 * so lookups compare text and cellValue parses it back.
 */
#include "registers/registermodel.h"

#include <QStandardItemModel>

namespace RegisterModel {

QStringList headerTexts()
{
    // The empty text holds position 12, which keeps "Type" at 13.
    return {QStringLiteral("Register Name"), QStringLiteral("Address"), QStringLiteral("Dir"),
            QStringLiteral("Default"), QStringLiteral("Value"), QStringLiteral("Level"),
            QStringLiteral("Size"), QStringLiteral("Min"), QStringLiteral("Max"),
            QStringLiteral("WriteMask"), QStringLiteral("ReadMask"), QStringLiteral("ShortDesc"),
            QString(), QStringLiteral("Type"), QStringLiteral("Read Type"),
            QStringLiteral("Write Type")};
}

QString hexText(qint64 value, int width)
{
    // Pads but never cuts: with width 2, 10 gives "0x0A" and 300 gives "0x12C".
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(width, QLatin1Char('0'));
}

int cellValue(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 16);
    // Empty, malformed and overflowing text all give 0, so callers that must tell these from a
    // real zero test the text first.
    return ok ? v : 0;
}

bool isByteRow(const QStandardItemModel *model, int row)
{
    const QStandardItem *level = model->item(row, LevelColumn);
    if (!level)
        return false;
    bool ok = false;
    // ok rules out text such as "abc", which also converts to 0.
    return level->text().toInt(&ok) == 0 && ok;
}

QList<int> byteRows(const QStandardItemModel *model, int firstAddress, int count)
{
    QList<int> rows;
    for (int a = firstAddress; a < firstAddress + count; ++a) {
        const auto items = model->findItems(hexText(a, 2), Qt::MatchExactly, AddressColumn);
        for (const QStandardItem *item : items) {
            if (isByteRow(model, item->row())) {
                rows.append(item->row());
                // One row per address at most; an address without a byte row adds nothing, so the
                // list can be shorter than count.
                break;
            }
        }
    }
    return rows;
}

int rowOfKey(const QStandardItemModel *model, const QString &key)
{
    const auto items = model->findItems(key, Qt::MatchExactly, KeyColumn);
    return items.isEmpty() ? -1 : items.first()->row();
}

} // namespace RegisterModel
