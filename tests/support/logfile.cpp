/*
 * Writes logs through the program's logger and reads them back as text fields, with stamps turned
 * into microseconds for comparing times.
 */
#include "logfile.h"

#include "samples/datalogger.h"

#include <QFile>

namespace {
// Microseconds since midnight.
qint64 stampMicros(const QString &stamp)
{
    // The day, month and year parts are skipped. A stamp ending in "00:00:01:250.004" gives
    // 1000000 + 250 * 1000 + 4 = 1250004.
    const QStringList parts = stamp.split(QLatin1Char(':'));
    const QStringList millis = parts.value(6).split(QLatin1Char('.'));
    return ((parts.value(3).toLongLong() * 60 + parts.value(4).toLongLong()) * 60 + parts.value(5).toLongLong())
               * 1000000
           + millis.value(0).toLongLong() * 1000 + millis.value(1).toLongLong();
}
} // namespace

namespace LogFile {

QList<QStringList> rows(const QString &fileName)
{
    QFile file(fileName);
    QList<QStringList> result;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return result;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        QStringList fields = QString::fromLatin1(line).split(QLatin1Char(','));
        // The last field goes whatever it holds, so rows must end with a comma.
        fields.removeLast();
        result << fields;
    }
    return result;
}

qint64 micros(const QString &from, const QString &to)
{
    constexpr qint64 Day = 86400000000LL;
    // Adding a day keeps the difference positive over midnight: from 23:59:59:999.000 to
    // 00:00:00:001.500 gives 2500. Gaps of a day or more lose their whole days.
    return (stampMicros(to) - stampMicros(from) + Day) % Day;
}

} // namespace LogFile

bool LogFile::write(const QString &fileName, const QVector<Batch> &batches, double periodMs)
{
    DataLogger logger;
    if (!logger.open(fileName))
        return false;
    logger.restartClock(periodMs);
    for (const Batch &batch : batches)
        logger.writeBatch(batch.proximity, batch.inductance, batch.counts, {QString(), QStringLiteral("uH")});
    logger.close();
    return true;
}
