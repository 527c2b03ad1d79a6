#include "core/helpers.h"

#include <QAbstractItemModel>

QString hexText(qint64 value, int width)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(width, QLatin1Char('0'));
}

QString cellText(const QAbstractItemModel *model, int row, int column)
{
    return model->index(row, column).data().toString();
}

unsigned byteAt(const QByteArray &data, int i)
{
    return static_cast<uint8_t>(data.at(i));
}

double versionNumber(QString text)
{
    return text.remove(QLatin1Char('.')).toDouble();
}
