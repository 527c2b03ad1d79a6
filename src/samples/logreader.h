#pragma once
// Reads a data log back into numbers: both row layouts, stamps turned into milliseconds since
// the first row. The file is mapped and parsed byte by byte, so millions of rows take seconds.
// A log whose column was toggled while logging mixes the layouts: it reads as wide, and its
// narrow rows hold NaN for the inductance and the count they do not carry.
#include <QCoreApplication>
#include <QString>
#include <QVector>
#include <functional>

class LogReader
{
    Q_DECLARE_TR_FUNCTIONS(LogReader)
public:
    enum class Verdict {
        Whole,     // every line read
        CutOff,    // the last line has no end: read up to the line before it
        StoppedAt, // a line after some rows is not a row: read up to the line before it
        Refused,   // not a data log
        Cancelled, // the progress callback said stop
    };

    struct Result
    {
        Verdict verdict = Verdict::Refused;
        // Cut off: the line cut off; stopped or refused: the line that is not a row (1-based, 0: no line).
        qint64 line = 0;
        // Why the line that stopped the reading, or a refused file, is not a log's.
        QString reason;
        QVector<double> time; // ms since the first row, with the fraction
        QVector<double> proximity;
        QVector<double> inductance; // empty when no row is wide
        QVector<double> count;
        int wideRows = 0;

        int rows() const { return proximity.size(); }
        bool isWide() const { return wideRows > 0; }
        bool isMixed() const { return wideRows > 0 && wideRows < rows(); }
    };

    // Told the bytes read so far and the file size now and then; returning false cancels.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    static Result read(const QString &fileName, const Progress &progress = Progress());
    static Result parse(const char *data, qint64 size, const Progress &progress = Progress());
};
