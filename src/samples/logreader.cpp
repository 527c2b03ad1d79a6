#include "samples/logreader.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

const qint64 kProgressBytes = qint64(4) << 20;
const qint64 kBlockBytes = qint64(1) << 18;
const int kLongestCutRow = 160;
// "dd:MM:yy:hh:mm:ss:zzz.fff"; the first 18 characters name the second.
const int kStampLength = 25;
const int kSecondLength = 18;
const int kWideFields = 7;
const int kNarrowFields = 4;
const double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Whole and fraction digits together stay below 2^53, so one division rounds them correctly.
const int kFastDigits = 15;

// A half-open range into the caller's buffer: it owns nothing, has no terminator and is valid only
// as long as the buffer.
struct Field
{
    const char *begin;
    const char *end;
    int length() const { return int(end - begin); }
    bool operator==(const Field &other) const
    {
        return length() == other.length() && std::memcmp(begin, other.begin, size_t(length())) == 0;
    }
};

enum class RowError { None, Fields, Stamp, Number, Repeat };

struct Row
{
    qint64 instantUs;
    double proximity;
    double inductance;
    double count;
    bool wide;
};

bool isDigit(char c)
{
    // Characters below '0' wrap to huge unsigned values, so one comparison checks both ends.
    return unsigned(c - '0') <= 9;
}

bool twoDigits(const char *p, int &value)
{
    // Two bytes must be readable at p; value stays untouched on failure.
    if (!isDigit(p[0]) || !isDigit(p[1]))
        return false;
    value = (p[0] - '0') * 10 + (p[1] - '0');
    return true;
}

bool threeDigits(const char *p, int &value)
{
    int tens = 0;
    if (!isDigit(p[0]) || !twoDigits(p + 1, tens))
        return false;
    value = (p[0] - '0') * 100 + tens;
    return true;
}

// Digits from p while they fit the fast path; returns where they end.
const char *readDigits(const char *p, const char *end, int room, qint64 &value)
{
    const char *start = p;
    // Continues from the value passed in, so whole and fraction digits build one integer: "12.5"
    // gives 12, then 125. At the limit it stops in front of the next digit, which the caller
    // notices as unread text.
    while (p < end && isDigit(*p) && p - start < room)
        value = value * 10 + (*p++ - '0');
    return p;
}

// What the logger writes, [-]digits[.digits], without a conversion through text objects.
bool fastNumber(const Field &field, double &out)
{
    const char *p = field.begin;
    const bool negative = p < field.end && *p == '-';
    p += negative ? 1 : 0;
    qint64 scaled = 0;
    const char *wholeEnd = readDigits(p, field.end, kFastDigits, scaled);
    if (wholeEnd == p)
        return false;
    int decimals = 0;
    if (wholeEnd < field.end && *wholeEnd == '.') {
        // The fraction gets only the digits the whole part left over. After 15 whole digits there
        // is no room, decimals is 0 and the slow path takes the field.
        const char *fractionEnd = readDigits(wholeEnd + 1, field.end, kFastDigits - int(wholeEnd - p), scaled);
        decimals = int(fractionEnd - wholeEnd - 1);
        if (decimals == 0)
            return false;
        wholeEnd = fractionEnd;
    }
    if (wholeEnd != field.end)
        return false;
    // "-12.345" arrives as 12345 with 3 decimals and gives -12.345. Negating the double rather
    // than the integer keeps the sign of "-0".
    out = (negative ? -double(scaled) : double(scaled)) / kPowersOfTen[decimals];
    return true;
}

// Anything else a number can be written as (long digit runs, exponents, nan, inf).
bool number(const Field &field, double &out)
{
    if (fastNumber(field, out))
        return true;
    bool ok = false;
    // Wraps the field's bytes without copying them; an empty field fails here.
    out = QByteArray::fromRawData(field.begin, field.length()).toDouble(&ok);
    // The charts and their statistics take finite values only.
    return ok && std::isfinite(out);
}

// The logger leaves the field empty when the inductance could not be computed: no value, NaN.
bool inductanceOf(const Field &field, double &out)
{
    if (field.length() > 0)
        return number(field, out);
    out = std::numeric_limits<double>::quiet_NaN();
    return true;
}

// Turns stamps into microseconds since the first one. A stamp is read as the wall clock it
// shows, with no time zone: the logger writes UTC, so no daylight-saving change moves it and
// the log reads alike in every zone. The date is worked out only when the second changes.
class StampClock
{
public:
    // The stamp's instant in microseconds on its own scale; only a well-formed stamp has one.
    bool read(const Field &field, qint64 &instantUs)
    {
        int millis = 0;
        int micros = 0;
        if (field.length() != kStampLength || field.begin[kSecondLength + 3] != '.'
            || !threeDigits(field.begin + kSecondLength, millis) || !threeDigits(field.begin + kSecondLength + 4, micros))
            return false;
        if (!m_valid || std::memcmp(field.begin, m_second, kSecondLength) != 0) {
            if (!lookUp(field.begin))
                return false;
        }
        instantUs = (m_secondMs + millis) * 1000 + micros;
        return true;
    }

    // The row's time in milliseconds since the first row taken.
    double take(qint64 instantUs)
    {
        qint64 sinceFirst = instantUs + m_shiftUs;
        if (!m_hasOrigin)
            m_originUs = sinceFirst;
        sinceFirst -= m_originUs;
        followLocalTime(sinceFirst);
        m_hasOrigin = true;
        return double(sinceFirst) / 1000;
    }

private:
    // Earlier versions stamped local time, whose clock steps an hour at a daylight-saving change.
    // Within a run the rows are evenly spaced, so a step that differs from the one before by
    // exactly an hour is that change, and is taken out of this row and the rows after it.
    void followLocalTime(qint64 &sinceFirst)
    {
        const qint64 step = sinceFirst - m_lastUs;
        const qint64 change = step - m_lastStepUs;
        if (m_hasOrigin && m_lastStepUs > 0 && (change == kHourUs || change == -kHourUs)) {
            m_shiftUs -= change;
            sinceFirst -= change;
        }
        m_lastStepUs = m_hasOrigin ? sinceFirst - m_lastUs : 0;
        m_lastUs = sinceFirst;
    }

    bool lookUp(const char *stamp)
    {
        int parts[6];
        for (int k = 0; k < 6; ++k) {
            if (stamp[3 * k + 2] != ':' || !twoDigits(stamp + 3 * k, parts[k]))
                return false;
        }
        const QDate date(2000 + parts[2], parts[1], parts[0]);
        const QTime clock(parts[3], parts[4], parts[5]);
        if (!date.isValid() || !clock.isValid())
            return false;
        m_secondMs = date.toJulianDay() * kDayMs + clock.msecsSinceStartOfDay();
        m_valid = true;
        std::memcpy(m_second, stamp, kSecondLength);
        return true;
    }

    static constexpr qint64 kDayMs = 86400000;
    static constexpr qint64 kHourUs = qint64(3600) * 1000000;
    char m_second[kSecondLength] = {};
    qint64 m_secondMs = 0;
    qint64 m_originUs = 0;   // the first row taken
    qint64 m_shiftUs = 0;    // the local-time steps taken out so far
    qint64 m_lastUs = 0;     // the row before, since the first
    qint64 m_lastStepUs = 0; // from the row before the one before
    bool m_hasOrigin = false;
    bool m_valid = false; // a second has been looked up
};

// The fields between commas; a row closes with a comma, so nothing follows the last one.
int split(const char *begin, const char *end, Field *fields, int room)
{
    int count = 0;
    const char *start = begin;
    for (const char *p = begin; p < end; ++p) {
        if (*p != ',')
            continue;
        // One field too many ends the split before it could write past the array.
        if (count == room)
            return -1;
        fields[count++] = {start, p};
        start = p + 1;
    }
    // "a,b," gives 2 fields and "a,b" gives -1. An empty line gives 0, which parseRow refuses as a
    // wrong field count.
    return start == end ? count : -1;
}

RowError parseRow(const char *begin, const char *end, StampClock &clock, Row &row)
{
    Field fields[kWideFields];
    const int count = split(begin, end, fields, kWideFields);
    if (count != kWideFields && count != kNarrowFields)
        return RowError::Fields;
    row.wide = count == kWideFields;
    if (!clock.read(fields[0], row.instantUs))
        return RowError::Stamp;
    if (!(fields[row.wide ? 5 : 3] == fields[1]))
        return RowError::Repeat;
    if (!number(fields[1], row.proximity))
        return RowError::Number;
    if (row.wide && (!inductanceOf(fields[3], row.inductance) || !number(fields[6], row.count)))
        return RowError::Number;
    return RowError::None;
}

void append(LogReader::Result &result, const Row &row, double time)
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    if (row.wide && result.inductance.size() < result.rows()) {
        result.inductance.fill(none, result.rows());
        result.count.fill(none, result.rows());
    }
    result.time.append(time);
    result.proximity.append(row.proximity);
    if (row.wide) {
        result.inductance.append(row.inductance);
        result.count.append(row.count);
        ++result.wideRows;
    } else if (result.wideRows > 0) {
        result.inductance.append(none);
        result.count.append(none);
    }
}

QString reasonOf(RowError error)
{
    switch (error) {
    case RowError::Fields:
        return LogReader::tr("a log row has 4 or 7 fields, each closed by a comma");
    case RowError::Stamp:
        return LogReader::tr("the time stamp is not of the form dd:MM:yy:hh:mm:ss:zzz.fff");
    case RowError::Number:
        return LogReader::tr("a value is not a number");
    case RowError::Repeat:
        return LogReader::tr("the proximity value is not repeated where a log row repeats it");
    case RowError::None:
        break;
    }
    return QString();
}

LogReader::Result refused(qint64 line, const QString &reason)
{
    LogReader::Result result;
    result.line = line;
    result.reason = reason;
    return result;
}

// A row is never shorter than 32 bytes, whatever a foreign first line is.
qint64 estimate(const char *data, qint64 length, qint64 total)
{
    const void *lineEnd = std::memchr(data, '\n', size_t(length));
    const qint64 firstLine = qMax<qint64>(32, lineEnd ? static_cast<const char *>(lineEnd) - data + 1 : length);
    return total / firstLine + total / firstLine / 8 + 16;
}

// What a crash leaves of a row: the start of a stamp, then fields of digits, signs, points,
// letters (units, nan) and fewer commas than a whole row has, and no line end of its own.
bool isCutRow(const char *begin, const char *end)
{
    static const char stamp[] = "dd:dd:dd:dd:dd:dd:ddd.ddd";
    if (end - begin < 1 || end - begin > kLongestCutRow)
        return false;
    const char *p = begin;
    for (int k = 0; p < end && k < kStampLength; ++k, ++p) {
        if (stamp[k] == 'd' ? !isDigit(*p) : *p != stamp[k])
            return false;
    }
    int commas = 0;
    for (; p < end; ++p) {
        const char c = *p;
        if (c == ',')
            ++commas;
        else if (!isDigit(c) && c != '.' && c != '-' && c != '+' && !std::isalpha(static_cast<unsigned char>(c)))
            return false;
    }
    return commas < kWideFields;
}

// Lines in, rows out: one block of the file after another, each of whole lines.
class Parser
{
public:
    Parser(const LogReader::Options &options, const LogReader::Progress &progress, qint64 total)
        : m_progress(progress)
        , m_total(total)
        , m_mostRows(qMin(options.mostRows, LogReader::mostRowsOfAColumn()))
    {
        m_result.keptEvery = qMax(1, options.keepEvery);
    }

    bool done() const { return m_done; }

    // Parses the whole lines of [begin, end); returns where the rest after the last line end begins.
    const char *lines(const char *begin, const char *end)
    {
        if (m_line == 0)
            reserve(begin, end);
        const char *p = begin;
        while (p < end && !m_done) {
            const char *lineEnd = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
            if (!lineEnd)
                break;
            ++m_line;
            const char *rowEnd = lineEnd > p && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
            take(p, rowEnd);
            m_read += lineEnd + 1 - p;
            p = lineEnd + 1;
            if (m_progress && m_read >= m_nextReport && !m_done) {
                m_nextReport += kProgressBytes;
                if (!m_progress(m_read, qMax(m_total, m_read)))
                    conclude(LogReader::Verdict::Cancelled, 0, QString());
            }
        }
        return p;
    }

    // A line that does not fit a block is no row.
    LogReader::Result tooLong()
    {
        ++m_line;
        stop(LogReader::tr("a line is longer than any log row"));
        return m_result;
    }

    // The rest after the last line end, at the end of the file.
    LogReader::Result finish(qint64 rest)
    {
        if (m_done)
            return m_result;
        if (m_result.rows() == 0) {
            const qint64 line = rest > 0 ? m_line + 1 : qMax<qint64>(m_result.firstCutRow, 1);
            return refused(line, LogReader::tr("it holds no whole line"));
        }
        if (rest > 0)
            conclude(LogReader::Verdict::CutOff, m_line + 1, QString());
        else
            conclude(LogReader::Verdict::Whole, 0, QString());
        return m_result;
    }

private:
    void reserve(const char *begin, const char *end)
    {
        const qint64 rows = qMin(estimate(begin, end - begin, m_total) / m_result.keptEvery, m_mostRows);
        m_result.time.reserve(int(rows));
        m_result.proximity.reserve(int(rows));
    }

    void take(const char *begin, const char *end)
    {
        Row row;
        const RowError error = parseRow(begin, end, m_clock, row);
        if (error == RowError::None) {
            keep(row);
        } else if (isCutRow(begin, end)) {
            noteCutRow();
        } else if (!takeGlued(begin, end)) {
            stop(reasonOf(error));
        }
    }

    // Earlier versions appended a new run straight after a row a crash had cut short.
    bool takeGlued(const char *begin, const char *end)
    {
        for (const char *q = begin + 1; end - q >= kStampLength && q - begin <= kLongestCutRow; ++q) {
            Row row;
            if (q[2] == ':' && isCutRow(begin, q) && parseRow(q, end, m_clock, row) == RowError::None) {
                noteCutRow();
                keep(row);
                return true;
            }
        }
        return false;
    }

    void noteCutRow()
    {
        if (m_result.cutRows++ == 0)
            m_result.firstCutRow = m_line;
    }

    void keep(const Row &row)
    {
        // A countdown, not a division per row.
        if (--m_untilKept > 0) {
            m_clock.take(row.instantUs);
            return;
        }
        m_untilKept = m_result.keptEvery;
        if (m_result.rows() >= m_mostRows) {
            conclude(LogReader::Verdict::TooLarge, m_line, QString());
            return;
        }
        append(m_result, row, m_clock.take(row.instantUs));
    }

    // Rows appended after a damaged one are not taken for a log's: the file is read up to it.
    void stop(const QString &reason)
    {
        if (m_result.rows() == 0) {
            m_result = refused(m_line, reason);
            m_done = true;
            return;
        }
        conclude(LogReader::Verdict::StoppedAt, m_line, reason);
    }

    void conclude(LogReader::Verdict verdict, qint64 line, const QString &reason)
    {
        m_result.verdict = verdict;
        m_result.line = line;
        m_result.reason = reason;
        m_done = true;
    }

    const LogReader::Progress &m_progress;
    qint64 m_total;
    LogReader::Result m_result;
    StampClock m_clock;
    qint64 m_line = 0;
    qint64 m_mostRows;
    int m_untilKept = 1;
    qint64 m_read = 0;
    qint64 m_nextReport = kProgressBytes;
    bool m_done = false;
};

} // namespace

LogReader::Result LogReader::read(const QString &fileName, const Progress &progress, const Options &options)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return refused(0, file.errorString());
    Parser parser(options, progress, file.size());
    QByteArray block(kBlockBytes, Qt::Uninitialized);
    qint64 carried = 0;   // the start of a line, from the end of the block before
    qint64 total = 0;
    for (;;) {
        const qint64 n = file.read(block.data() + carried, block.size() - carried);
        if (n < 0)
            return refused(0, file.errorString());
        if (n == 0)
            break;
        total += n;
        const char *end = block.constData() + carried + n;
        const char *rest = parser.lines(block.constData(), end);
        if (parser.done())
            return parser.finish(0);
        carried = end - rest;
        if (carried == block.size())
            return parser.tooLong();
        std::memmove(block.data(), rest, size_t(carried));
    }
    if (total == 0)
        return refused(0, tr("the file is empty"));
    return parser.finish(carried);
}

LogReader::Result LogReader::parse(const char *data, qint64 size, const Progress &progress, const Options &options)
{
    if (size == 0)
        return refused(0, tr("the file is empty"));
    Parser parser(options, progress, size);
    const char *rest = parser.lines(data, data + size);
    return parser.finish(data + size - rest);
}

qint64 LogReader::estimatedRows(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray start = file.read(4096);
    return start.isEmpty() ? 0 : estimate(start.constData(), start.size(), file.size());
}

qint64 LogReader::mostRowsOfAColumn()
{
    // A column is one array of doubles, whose bytes a signed int counts.
    return (std::numeric_limits<int>::max() - 64) / qint64(sizeof(double));
}
