#pragma once
// Reads a data log back into numbers: both row layouts, stamps turned into milliseconds since
// the first row. The file is read in blocks and parsed byte by byte, so millions of rows take
// seconds, and a file that shrinks meanwhile reads as far as it goes.
// A log whose column was toggled while logging mixes the layouts: it reads as wide, and its
// narrow rows hold NaN for the inductance and the count they do not carry.
#include <QCoreApplication>
#include <QString>
#include <QVector>
#include <functional>
#include <limits>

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
        TooLarge,  // more rows than the reading may keep: read up to the line before the first one over
    };

    struct Options
    {
        // Keeps every n-th row only, for a log too large to hold whole.
        int keepEvery = 1;
        // The most rows kept; the reading stops before the next.
        qint64 mostRows = std::numeric_limits<qint64>::max();
    };

    struct Result
    {
        Verdict verdict = Verdict::Refused;
        // Cut off: the line cut off; stopped or refused: the line that is not a row (1-based, 0: no line).
        qint64 line = 0;
        // Why the line that stopped the reading, or a refused file, is not a log's.
        QString reason;
        // Rows cut short, each where a run of logging ended abruptly and a later run was appended
        // on the next line: skipped, so that the later run is read. The first one's line, and how many.
        qint64 firstCutRow = 0;
        qint64 cutRows = 0;
        int keptEvery = 1;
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

    static Result read(const QString &fileName, const Progress &progress, const Options &options);
    static Result read(const QString &fileName, const Progress &progress = Progress())
    {
        return read(fileName, progress, Options());
    }
    static Result parse(const char *data, qint64 size, const Progress &progress, const Options &options);
    static Result parse(const char *data, qint64 size, const Progress &progress = Progress())
    {
        return parse(data, size, progress, Options());
    }
    // About how many rows the file holds, from its size and its first line; 0 when it cannot be read.
    static qint64 estimatedRows(const QString &fileName);
    // The most rows one column can hold.
    static qint64 mostRowsOfAColumn();
};
