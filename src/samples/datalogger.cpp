#include "samples/datalogger.h"

#include "core/helpers.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString StampFormat = QStringLiteral("dd:MM:yy:hh:mm:ss:zzz");
const QString SecondFormat = QStringLiteral("dd:MM:yy:hh:mm:ss:");

QByteArray joined(const QStringList &fields)
{
    return (fields.join(QLatin1Char(',')) + QLatin1Char(',')).toUtf8();
}

// The last byte of a file, read through a descriptor of its own: the log's is write-only.
bool lastByte(const QByteArray &path, qint64 size, char *byte)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool read = ::pread(fd, byte, 1, size - 1) == 1;
    ::close(fd);
    return read;
}
} // namespace

DataLogger::~DataLogger()
{
    close();
}

bool DataLogger::open(const QString &fileName)
{
    close();
    m_error.clear();
    const QByteArray path = QFile::encodeName(fileName);
    // No seek and no size: a pipe or a device has neither, and O_APPEND puts every row at the end.
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        fail(errno);
        return false;
    }
    if (!openDescriptor(fd, true))
        return false;
    char last = '\n';
    if (m_regular && m_wholeSize > 0 && lastByte(path, m_wholeSize, &last) && last != '\n')
        m_pending = "\n";
    return true;
}

bool DataLogger::openStandardOutput()
{
    close();
    m_error.clear();
    return openDescriptor(STDOUT_FILENO, false);
}

bool DataLogger::openDescriptor(int fd, bool owned)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        fail(errno);
        if (owned)
            ::close(fd);
        return false;
    }
    m_fd = fd;
    m_ownsFd = owned;
    m_regular = S_ISREG(status.st_mode);
    m_wholeSize = m_regular ? qint64(status.st_size) : 0;
    m_pending.clear();
    return true;
}

bool DataLogger::close()
{
    if (m_fd < 0)
        return isHealthy();
    flush();
    if (m_ownsFd && ::close(m_fd) != 0 && isHealthy())
        fail(errno);
    m_fd = -1;
    return isHealthy();
}

void DataLogger::fail(int error)
{
    m_error = qt_error_string(error);
}

void DataLogger::restartClock(double periodMs)
{
    restartClockAt(QDateTime::currentMSecsSinceEpoch(), periodMs);
}

void DataLogger::restartClockAt(qint64 epochMs, double periodMs)
{
    m_clockMs = epochMs;
    m_periodUs = std::llround(periodMs * 1000);
    m_fractionUs = 0;
}

void DataLogger::advance(int samples)
{
    // The remainder is carried along, so fractions are not lost. At 1500 us the first sample adds
    // 1 ms and leaves 500 us; the second totals 2000 and adds 2 ms.
    const qint64 total = m_fractionUs + m_periodUs * samples;
    m_clockMs += total / 1000;
    m_fractionUs = total % 1000;
}

// The text of the second is made once per second of the clock, not for every sample.
QString DataLogger::stamp() const
{
    const qint64 second = m_clockMs - ((m_clockMs % 1000) + 1000) % 1000;
    if (second != m_stampSecond || m_stampPrefix.isEmpty()) {
        m_stampSecond = second;
        m_stampPrefix = cTimeText(QDateTime::fromMSecsSinceEpoch(second, Qt::UTC), SecondFormat);
    }
    return m_stampPrefix + QStringLiteral("%1.%2")
                               .arg(m_clockMs - second, 3, 10, QLatin1Char('0'))
                               .arg(m_fractionUs, 3, 10, QLatin1Char('0'));
}

void DataLogger::writeRow(const QStringList &fields)
{
    m_pending += joined(fields);
    m_pending += '\n';
}

QStringList DataLogger::row(const QString &stamp, const QString &proximity, const QString &inductance,
                            const QString &count, bool wide, const Units &units)
{
    // LogReader relies on this order and on 4 or 7 fields, with the proximity text repeated at
    // index 3 or 5.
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
        // An inductance that could not be computed leaves its field empty.
        const QString l = wide ? numberField(inductance.at(j), 'f', 3) : QString();
        const QString k = wide ? QString::number(counts.at(j), 'f', 0) : QString();
        writeRow(row(stamp(), p, l, k, wide, units));
        advance(1);
    }
    flush();
}

// A write that fails part-way (a full disk, a file-size limit) is cut back to the last whole
// row it wrote, so the file never ends half a row.
bool DataLogger::flush()
{
    const QByteArray bytes = m_pending;
    m_pending.clear();
    if (m_fd < 0 || !isHealthy())
        return false;
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            fail(errno);
            break;
        }
        written += n;
    }
    if (!isHealthy()) {
        const qint64 whole = written > 0 ? bytes.lastIndexOf('\n', int(written) - 1) + 1 : 0;
        if (m_regular && ::ftruncate(m_fd, m_wholeSize + whole) == 0)
            m_wholeSize += whole;
        return false;
    }
    m_wholeSize += written;
    return true;
}

bool DataLogger::appendRow(const QString &fileName, const QStringList &fields, QString *error)
{
    DataLogger logger;
    if (logger.open(fileName)) {
        logger.writeRow(fields);
        if (logger.close())
            return true;
    }
    if (error)
        *error = logger.errorString();
    return false;
}

QString DataLogger::nowStamp()
{
    return cTimeText(QDateTime::currentDateTimeUtc(), StampFormat) + QStringLiteral(".000");
}
