#pragma once
// The streaming data log: an append-only CSV file and the clock that stamps its rows.
// The clock advances by the sampling period per sample, so a batch's rows are evenly spaced.
// Stamps are in UTC: elapsed times then hold across daylight-saving changes and in any zone.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class DataLogger
{
public:
    DataLogger() = default;
    ~DataLogger();
    DataLogger(const DataLogger &) = delete;
    DataLogger &operator=(const DataLogger &) = delete;

    // Opens the file for appending; false with errorString() when it cannot be opened. Devices
    // and pipes (/dev/null, a FIFO) are written in order, never sized or cut back. A file that a
    // crash left in the middle of a row gets its line ended first, so new rows start a line.
    bool open(const QString &fileName);
    // Rows go to the standard output, for pipes.
    bool openStandardOutput();
    // Writes what is left and closes; false when that last write failed.
    bool close();
    bool isOpen() const { return m_fd >= 0; }
    // What the rows are written to, -1 while closed.
    int descriptor() const { return m_fd; }
    // False once a row could not be written (full disk, vanished folder); nothing more is written
    // then, and a file is cut back to its last whole row.
    bool isHealthy() const { return m_error.isEmpty(); }
    // Why the file could not be opened or written, as the system says it.
    QString errorString() const { return m_error; }

    // Restarts the clock at now with a period in milliseconds (steps of 1 us).
    void restartClock(double periodMs);
    // The same from a given instant, in milliseconds since the epoch.
    void restartClockAt(qint64 epochMs, double periodMs);
    void advance(int samples);
    // "dd:MM:yy:hh:mm:ss:zzz" and the fraction of a millisecond as ".nnn".
    QString stamp() const;

    // One row: fields joined by "," with a trailing "," and the line end.
    void writeRow(const QStringList &fields);
    // The unit texts a row carries beside its values.
    struct Units
    {
        QString proximity;
        QString inductance;
    };
    // The fields of one row; wide rows add the inductance, the proximity again and the raw count,
    // narrow ones the proximity again in place of those three.
    static QStringList row(const QString &stamp, const QString &proximity, const QString &inductance,
                           const QString &count, bool wide, const Units &units);
    // A row per sample of a converted batch, each stamped one period after the last, then flushed;
    // wide when the inductance and the counts came with the proximity.
    void writeBatch(const QVector<double> &proximity, const QVector<double> &inductance,
                    const QVector<double> &counts, const Units &units);
    bool flush();

    // Writes one row to a file opened just for it; a row that fails is taken out again, and error
    // (when given) says why.
    static bool appendRow(const QString &fileName, const QStringList &fields, QString *error);
    static QString nowStamp();

private:
    bool openDescriptor(int fd, bool owned);
    bool endPartialLine();
    void fail(int error);

    int m_fd = -1;
    bool m_ownsFd = false;
    bool m_regular = false;     // a regular file, which can be cut back after a torn write
    qint64 m_wholeSize = 0;     // of the file up to its last whole row
    QByteArray m_pending;       // rows not written yet
    QString m_error;
    // Milliseconds since the epoch: advancing is plain arithmetic.
    qint64 m_clockMs = 0;
    qint64 m_periodUs = 0;
    qint64 m_fractionUs = 0;
    mutable qint64 m_stampSecond = 0;   // the clock's second whose text is the prefix
    mutable QString m_stampPrefix;
};
