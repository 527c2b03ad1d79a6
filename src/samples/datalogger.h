#pragma once
// The streaming data log: an append-only CSV file and the clock that stamps its rows.
// The clock advances by the sampling period per sample, so a batch's rows are evenly spaced.
#include <QFile>
#include <QString>
#include <QTextStream>
#include <QVector>

class DataLogger
{
public:
    // Opens the file for appending; false with errorString() when it cannot be opened.
    bool open(const QString &fileName);
    // Rows go to the standard output, for pipes.
    bool openStandardOutput();
    // After a failed write the file is cut back to its last whole flush, so no row ends half written.
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    // False once a row could not be written (full disk, vanished folder).
    bool isHealthy() const;
    QString errorString() const;

    // Restarts the clock at now with a period in milliseconds (steps of 1 us).
    void restartClock(double periodMs);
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
    void flush();

    // Writes one row to a file opened just for it; a row that fails is taken out again.
    static bool appendRow(const QString &fileName, const QStringList &fields, QString *error);
    static QString nowStamp();

private:
    QFile m_file;
    QTextStream m_stream;
    qint64 m_flushedSize = 0;   // of the file at its last flush without error
    // Milliseconds since the epoch: advancing is plain arithmetic, and only a written stamp
    // looks up the local time.
    qint64 m_clockMs = 0;
    qint64 m_periodUs = 0;
    qint64 m_fractionUs = 0;
    mutable qint64 m_stampSecond = 0;   // the clock's second whose text is the prefix
    mutable QString m_stampPrefix;
};
