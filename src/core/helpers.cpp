#include "core/helpers.h"

#include "core/identity.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QLocale>

QString hexText(qint64 value, int width)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(width, QLatin1Char('0'));
}

QString cTimeText(const QDateTime &time, const QString &format)
{
    return QLocale::c().toString(time, format);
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

bool isOwnDescriptor(const QStringList &fields, const QString &kind)
{
    return fields.size() >= 5 && fields.at(0) == QLatin1String(Identity::Company)
        && fields.at(1) == QLatin1String(Identity::Program)
        && versionNumber(fields.at(2)) <= versionNumber(QLatin1String(Identity::Version))
        && fields.at(3) == kind && fields.at(4) == QLatin1String(Identity::Device);
}
