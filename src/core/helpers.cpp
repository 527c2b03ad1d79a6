#include "core/helpers.h"

#include "core/identity.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QFile>
#include <QLocale>

#include <cmath>
#include <cstring>

QString hexText(qint64 value, int width)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(width, QLatin1Char('0'));
}

bool readHexCode(const QString &text, int *code)
{
    bool ok = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    *code = ok ? static_cast<int>(text.mid(2).toUInt(&ok, 16)) : 0;
    return ok;
}

QString cTimeText(const QDateTime &time, const QString &format)
{
    return QLocale::c().toString(time, format);
}

QString numberField(double value, char format, int precision)
{
    return std::isnan(value) ? QString() : QString::number(value, format, precision);
}

QString writeFailure(const QFileDevice &file, int error)
{
    const bool known = file.error() != QFileDevice::NoError && file.errorString() != QFile().errorString();
    return known || error == 0 ? file.errorString() : QString::fromLocal8Bit(std::strerror(error));
}

QString noValueText()
{
    return QString(QChar(0x2014)); // em dash
}

QSize frameExtent(const QRect &frameGeometry, const QSize &size, int titleBarHeight)
{
    const QSize extent = frameGeometry.size() - size;
    return extent.height() > 0 ? extent : QSize(0, titleBarHeight);
}

QRect fittedInto(QRect frame, const QRect &available)
{
    frame.setSize(frame.size().boundedTo(available.size()));
    frame.moveLeft(qBound(available.left(), frame.left(), available.right() + 1 - frame.width()));
    frame.moveTop(qBound(available.top(), frame.top(), available.bottom() + 1 - frame.height()));
    return frame;
}

QString cellText(const QAbstractItemModel *model, int row, int column)
{
    return model->index(row, column).data().toString();
}

// Plain char may be signed, so without the cast byte 0xFF would widen to 4294967295 instead of
// 255.
unsigned byteAt(const QByteArray &data, int i)
{
    return static_cast<uint8_t>(data.at(i));
}

double versionNumber(QString text)
{
    return text.remove(QLatin1Char('.')).toDouble();
}

// The size test comes first, since at() needs an existing index.
bool isOwnDescriptor(const QStringList &fields, const QString &kind)
{
    return fields.size() >= 5 && fields.at(0) == QLatin1String(Identity::Company)
        && fields.at(1) == QLatin1String(Identity::Program)
        && versionNumber(fields.at(2)) <= versionNumber(QLatin1String(Identity::Version))
        && fields.at(3) == kind && fields.at(4) == QLatin1String(Identity::Device);
}
