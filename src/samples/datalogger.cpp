#include "samples/datalogger.h"

#include "core/helpers.h"
#include "model/csvio.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>
#include <cmath>

namespace {
const QString StampFormat = QStringLiteral("dd:MM:yy:hh:mm:ss:zzz");
const QString SecondFormat = QStringLiteral("dd:MM:yy:hh:mm:ss:");

QString joined(const QStringList &fields)
{
    return fields.join(QLatin1Char(',')) + QLatin1Char(',');
}
} // namespace

bool DataLogger::open(const QString &fileName)
{
    close();
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    m_flushedSize = m_file.size();
    m_stream.setDevice(&m_file);
    return true;
}

bool DataLogger::openStandardOutput()
{
    close();
    if (!m_file.open(stdout, QIODevice::WriteOnly | QIODevice::Text))
        return false;
    m_flushedSize = 0;
    m_stream.setDevice(&m_file);
    return true;
}

void DataLogger::close()
{
    if (!m_file.isOpen())
        return;
    flush();
    const bool healthy = isHealthy();
    m_stream.setDevice(nullptr);
    m_file.close();
    // A device such as /dev/full holds nothing to cut back.
    if (!healthy && QFileInfo(m_file).isFile())
        QFile::resize(m_file.fileName(), m_flushedSize);
}

bool DataLogger::isHealthy() const
{
    return m_stream.status() == QTextStream::Ok && m_file.error() == QFileDevice::NoError;
}

QString DataLogger::errorString() const
{
    return m_file.errorString();
}

void DataLogger::restartClock(double periodMs)
{
    m_clockMs = QDateTime::currentMSecsSinceEpoch();
    m_periodUs = std::llround(periodMs * 1000);
    m_fractionUs = 0;
}

void DataLogger::advance(int samples)
{
    const qint64 total = m_fractionUs + m_periodUs * samples;
    m_clockMs += total / 1000;
    m_fractionUs = total % 1000;
}

// Local time is looked up once per second of the clock: per row it would stat the zone file
// for every sample.
QString DataLogger::stamp() const
{
    const qint64 second = m_clockMs - ((m_clockMs % 1000) + 1000) % 1000;
    if (second != m_stampSecond || m_stampPrefix.isEmpty()) {
        m_stampSecond = second;
        m_stampPrefix = cTimeText(QDateTime::fromMSecsSinceEpoch(second), SecondFormat);
    }
    return m_stampPrefix + QStringLiteral("%1.%2")
                               .arg(m_clockMs - second, 3, 10, QLatin1Char('0'))
                               .arg(m_fractionUs, 3, 10, QLatin1Char('0'));
}

void DataLogger::writeRow(const QStringList &fields)
{
    m_stream << joined(fields) << '\n';
}

QStringList DataLogger::row(const QString &stamp, const QString &proximity, const QString &inductance,
                            const QString &count, bool wide, const Units &units)
{
    QStringList fields{stamp, proximity, units.proximity};
    if (wide)
        fields << inductance << units.inductance << proximity << count;
    else
        fields << proximity;
    return fields;
}

void DataLogger::writeBatch(const QVector<double> &proximity, const QVector<double> &inductance,
                            const QVector<double> &counts, const Units &units)
{
    const bool wide = inductance.size() == proximity.size() && counts.size() == proximity.size();
    for (int j = 0; j < proximity.size(); ++j) {
        const QString p = QString::number(proximity.at(j), 'f', 0);
        const QString l = wide ? QString::number(inductance.at(j), 'f', 3) : QString();
        const QString k = wide ? QString::number(counts.at(j), 'f', 0) : QString();
        writeRow(row(stamp(), p, l, k, wide, units));
        advance(1);
    }
    flush();
}

void DataLogger::flush()
{
    m_stream.flush();
    m_file.flush();
    if (isHealthy())
        m_flushedSize = m_file.size();
}

bool DataLogger::appendRow(const QString &fileName, const QStringList &fields, QString *error)
{
    // A trailing empty field gives the row its closing ",".
    CsvIo writer;
    if (writer.appendLine(fileName, QStringList(fields) << QString()))
        return true;
    *error = writer.errorString();
    return false;
}

QString DataLogger::nowStamp()
{
    return cTimeText(QDateTime::currentDateTime(), StampFormat) + QStringLiteral(".000");
}
