/*
 * Parses a log held in memory, line by line, into columns of numbers. Each line is split into
 * fields that point into the buffer, its stamp becomes milliseconds since the first row, its
 * numbers are converted and the row is appended. Damage before the first good row refuses the
 * file; later damage ends the reading but keeps the rows before it. The stamp clock carries state
 * from row to row, so lines must be parsed in file order.
 */
#include "samples/logreader.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// 4 MiB between two progress calls.
const qint64 kProgressBytes = qint64(4) << 20;
// "dd:MM:yy:hh:mm:ss:zzz.fff"; the first 18 characters name the second.
const int kStampLength = 25;
const int kSecondLength = 18;
const int kWideFields = 7;
const int kNarrowFields = 4;
// Indexed by the number of decimals; each entry is exact as a double, which the single division in
// fastNumber needs.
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
    double time;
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

// Turns stamps into milliseconds since the first one. Local time is looked up only when the
// second changes: per row it would look up the time zone millions of times.
class StampClock
{
public:
    bool time(const Field &field, double &out)
    {
        int millis = 0;
        int micros = 0;
        // The length test comes first because it makes the fixed offsets readable: milliseconds at
        // 18 to 20, the dot at 21, microseconds at 22 to 24.
        if (field.length() != kStampLength || field.begin[kSecondLength + 3] != '.'
            || !threeDigits(field.begin + kSecondLength, millis) || !threeDigits(field.begin + kSecondLength + 4, micros))
            return false;
        // Rows within one second share their first 18 characters and skip the lookup, which has
        // already checked them.
        if (!m_valid || std::memcmp(field.begin, m_second, kSecondLength) != 0) {
            if (!lookUp(field.begin))
                return false;
        }
        // Integer microseconds keep the sum exact. If the first row is 250.500 ms into its second,
        // the origin is 250500; a row at the start of the next second has 1000000 and gets 749.5
        // ms.
        const qint64 sinceFirstSecond = (m_secondMs - m_firstMs + millis) * 1000 + micros;
        if (!m_hasOrigin)
            m_originUs = sinceFirstSecond;
        m_hasOrigin = true;
        out = double(sinceFirstSecond - m_originUs) / 1000;
        return true;
    }

private:
    bool lookUp(const char *stamp)
    {
        int parts[6];
        for (int k = 0; k < 6; ++k) {
            // Checks the colons at 2, 5, 8, 11, 14 and 17 together with the pairs before them.
            if (stamp[3 * k + 2] != ':' || !twoDigits(stamp + 3 * k, parts[k]))
                return false;
        }
        // The stamp runs day, month, two-digit year, so the parts go in reversed and the year
        // counts from 2000.
        const QDate date(2000 + parts[2], parts[1], parts[0]);
        const QTime clock(parts[3], parts[4], parts[5]);
        if (!date.isValid() || !clock.isValid())
            return false;
        m_secondMs = QDateTime(date, clock).toMSecsSinceEpoch();
        if (!m_valid)
            m_firstMs = m_secondMs;
        m_valid = true;
        // Stored only after all checks pass, so a bad stamp never becomes the cached second. It
        // has no terminator and is compared by length.
        std::memcpy(m_second, stamp, kSecondLength);
        return true;
    }

    char m_second[kSecondLength] = {};
    qint64 m_secondMs = 0;
    qint64 m_firstMs = 0;   // the first row's second
    qint64 m_originUs = 0;  // the first row, in microseconds from its second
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
    if (!clock.time(fields[0], row.time))
        return RowError::Stamp;
    // The repeated text is compared as bytes, so the proximity is converted only once. The unit
    // fields are not examined.
    if (!(fields[row.wide ? 5 : 3] == fields[1]))
        return RowError::Repeat;
    if (!number(fields[1], row.proximity))
        return RowError::Number;
    // A narrow row leaves inductance and count unset; append reads them only when wide is true.
    if (row.wide && (!number(fields[3], row.inductance) || !number(fields[6], row.count)))
        return RowError::Number;
    return RowError::None;
}

void append(LogReader::Result &result, const Row &row)
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    // The first wide row after narrow ones fills the gap: after 3 narrow rows both columns get 3
    // NaN and then the new value, 4 entries like the time column. This must happen before the time
    // is appended. A log without wide rows leaves both columns empty.
    if (row.wide && result.inductance.size() < result.rows()) {
        result.inductance.fill(none, result.rows());
        result.count.fill(none, result.rows());
    }
    result.time.append(row.time);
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

void reserve(LogReader::Result &result, const char *data, qint64 size)
{
    const void *lineEnd = std::memchr(data, '\n', size_t(size));
    // No row is shorter than 32 bytes, whatever a foreign first line is.
    const qint64 firstLine = qMax<qint64>(32, lineEnd ? static_cast<const char *>(lineEnd) - data + 1 : size);
    // Estimates rows from the first line's length, plus an eighth and 16 spare: 64000 bytes with a
    // 64-byte line reserve 1000 + 125 + 16 = 1141. It is only a hint; the columns still grow if
    // lines get shorter.
    const int rows = int(qMin<qint64>(std::numeric_limits<int>::max() / 16, size / firstLine + size / firstLine / 8 + 16));
    result.time.reserve(rows);
    result.proximity.reserve(rows);
}

} // namespace

LogReader::Result LogReader::read(const QString &fileName, const Progress &progress)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return refused(0, file.errorString());
    const qint64 size = file.size();
    if (size == 0)
        return parse(nullptr, 0, progress);
    // The mapping lasts as long as file is open, and parse finishes before that ends; the result
    // holds numbers and text of its own, no pointers into it.
    if (const uchar *mapped = file.map(0, size))
        return parse(reinterpret_cast<const char *>(mapped), size, progress);
    // Devices and pipes cannot be mapped.
    const QByteArray bytes = file.readAll();
    return parse(bytes.constData(), bytes.size(), progress);
}

LogReader::Result LogReader::parse(const char *data, qint64 size, const Progress &progress)
{
    // Has to come before reserve, which searches the data that is null here.
    if (size == 0)
        return refused(0, tr("the file is empty"));
    Result result;
    reserve(result, data, size);
    StampClock clock;
    const char *const end = data + size;
    qint64 line = 0;
    qint64 nextReport = kProgressBytes;
    for (const char *p = data; p < end; ++line) {
        const char *lineEnd = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!lineEnd) {
            if (result.rows() == 0)
                return refused(line + 1, tr("it holds no whole line"));
            // The unfinished last line is not parsed; the rows before it stay, and line names the
            // cut one, counted from 1.
            result.verdict = Verdict::CutOff;
            result.line = line + 1;
            return result;
        }
        // Accepts "\r\n" line ends too; the first test keeps an empty line from looking at the
        // byte before it.
        const char *rowEnd = lineEnd > p && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
        Row row;
        const RowError error = parseRow(p, rowEnd, clock, row);
        if (error != RowError::None) {
            if (result.rows() == 0)
                return refused(line + 1, reasonOf(error));
            // Rows appended after a damaged one are not taken for a log's: the file is read up to it.
            result.verdict = Verdict::StoppedAt;
            result.line = line + 1;
            result.reason = reasonOf(error);
            return result;
        }
        append(result, row);
        p = lineEnd + 1;
        // Checked after whole rows only, so a cancelled result ends on a complete row. A file
        // under 4 MiB never triggers a call, and an empty callback is skipped.
        if (progress && p - data >= nextReport) {
            nextReport += kProgressBytes;
            if (!progress(p - data, size)) {
                result.verdict = Verdict::Cancelled;
                return result;
            }
        }
    }
    result.verdict = Verdict::Whole;
    return result;
}
