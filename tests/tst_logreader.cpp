// Data logs read back: what the logger wrote comes back with its values and stamps, and files
// that are cut off or are no log at all get the verdict that says so.
#include "logfile.h"
#include "samples/logreader.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// Writes logs with LogFile, reads them back with LogReader and compares them row by row. Hand-made
// bytes then go through the same reader to check its verdict, the line it names and the rows it
// keeps. The sample columns are computed from the row number, so the expected values need no
// stored file, and files live in a temporary directory of each test. The last test parses from
// memory and looks at the progress callback, which can also stop the reading.
Q_DECLARE_METATYPE(LogReader::Verdict)

namespace {

// A valid narrow row: the stamp, the proximity, an empty field, the proximity again and a closing
// comma. Several rows of otherFiles_data break just one of these parts.
const char *const kRow = "16:12:26:06:28:35:000.250,1234,,1234,\n";

using Columns = LogFile::Batch;

Columns samples(int count, bool wide)
{
    Columns columns;
    for (int j = 0; j < count; ++j) {
        // Begins at -100 so that negative values are logged too, and wraps at row 886: 886 * 37 =
        // 32782, less 32768 is 14, which gives -86.
        columns.proximity << (j * 37) % 32768 - 100;
        if (wide) {
            // The step has four decimals while the log keeps three, so rounding matters: row 1 is
            // 1.5137 and is logged as 1.514.
            columns.inductance << 1.5 + j * 0.0137;
            columns.counts << 4000000 + j * 11;
        }
    }
    return columns;
}

// Returns an empty name when writing fails. The file is removed together with dir, so dir must
// outlive its use.
QString writeLog(const QTemporaryDir &dir, const QVector<Columns> &batches, double periodMs)
{
    const QString fileName = dir.filePath(QStringLiteral("log.csv"));
    return LogFile::write(fileName, batches, periodMs) ? fileName : QString();
}

// Append mode creates a file that does not exist yet, so this also makes new files, even empty
// ones. Without text mode the line ends reach the disk as given.
bool appendBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

// The value as the log holds it: the logger rounds to its decimals.
double written(double value, int decimals)
{
    return QString::number(value, 'f', decimals).toDouble();
}

} // namespace

// The macro must stand outside any namespace and after the alias it names. With the element type
// declared, Qt handles QVector<Columns> as a test column by itself.
Q_DECLARE_METATYPE(Columns)

class TestLogReader : public QObject
{
    Q_OBJECT

private slots:
    void loggedRowsReadBack_data();
    void loggedRowsReadBack();
    void otherFiles_data();
    void otherFiles();
    void cutOffLogKeepsItsWholeRows();
    void progressCanCancel();
};

void TestLogReader::loggedRowsReadBack_data()
{
    QTest::addColumn<QVector<Columns>>("batches");
    QTest::addColumn<double>("periodMs");
    QTest::addColumn<bool>("mixed");
    // Periods that cross several seconds and a fraction that does not add up evenly.
    QTest::newRow("narrow") << QVector<Columns>{samples(3000, false), samples(512, false)} << 0.7 << false;
    QTest::newRow("wide") << QVector<Columns>{samples(2048, true)} << 1.25 << false;
    QTest::newRow("column shown midway") << QVector<Columns>{samples(300, false), samples(300, true)} << 10.0 << true;
    QTest::newRow("column hidden midway") << QVector<Columns>{samples(300, true), samples(300, false)} << 10.0 << true;
}

void TestLogReader::loggedRowsReadBack()
{
    QFETCH(QVector<Columns>, batches);
    QFETCH(double, periodMs);
    QFETCH(bool, mixed);
    QTemporaryDir dir;
    const QString fileName = writeLog(dir, batches, periodMs);
    QVERIFY(!fileName.isEmpty());

    const LogReader::Result result = LogReader::read(fileName);
    QCOMPARE(result.verdict, LogReader::Verdict::Whole);
    QCOMPARE(result.isMixed(), mixed);
    // Counts rows over all batches, while j starts again in each batch; times go on across the
    // border between batches.
    int row = 0;
    for (const Columns &batch : batches) {
        for (int j = 0; j < batch.proximity.size(); ++j, ++row) {
            QCOMPARE(result.time.at(row), row * periodMs);
            QCOMPARE(result.proximity.at(row), written(batch.proximity.at(j), 0));
            if (!batch.inductance.isEmpty()) {
                QCOMPARE(result.inductance.at(row), written(batch.inductance.at(j), 3));
                QCOMPARE(result.count.at(row), batch.counts.at(j));
            } else if (result.isWide()) {
                // As soon as one batch is wide, the result has the wide columns for all rows, and
                // the narrow rows hold NaN in them. NaN equals nothing, not even itself, so it
                // needs isnan.
                QVERIFY(std::isnan(result.inductance.at(row)) && std::isnan(result.count.at(row)));
            }
        }
    }
    QCOMPARE(result.rows(), row);
}

void TestLogReader::otherFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<LogReader::Verdict>("verdict");
    QTest::addColumn<qint64>("line");
    QTest::addColumn<int>("rows");
    const QByteArray row(kRow);
    const auto refused = LogReader::Verdict::Refused;
    // Line numbers start at 1; 0 means that there is no line to blame.
    QTest::newRow("empty") << QByteArray() << refused << qint64(0) << 0;
    QTest::newRow("foreign csv") << QByteArray("name,value\nfoo,1\n") << refused << qint64(1) << 0;
    // Rows after a damaged line are not taken: the file is read up to it.
    QTest::newRow("foreign line within") << row + row + "# note\n" + row << LogReader::Verdict::StoppedAt << qint64(3)
                                         << 2;
    QTest::newRow("infinite value") << QByteArray("16:12:26:06:28:35:000.250,inf,,inf,\n") << refused << qint64(1) << 0;
    QTest::newRow("no closing comma") << QByteArray("16:12:26:06:28:35:000.250,1,,1\n") << refused << qint64(1) << 0;
    QTest::newRow("day 32") << QByteArray("32:12:26:06:28:35:000.250,1,,1,\n") << refused << qint64(1) << 0;
    QTest::newRow("stamp without fraction") << QByteArray("16:12:26:06:28:35:000,1,,1,\n") << refused << qint64(1) << 0;
    QTest::newRow("value not a number") << QByteArray("16:12:26:06:28:35:000.250,x,,x,\n") << refused << qint64(1) << 0;
    QTest::newRow("proximity not repeated") << QByteArray("16:12:26:06:28:35:000.250,1,,2,\n") << refused << qint64(1) << 0;
    QTest::newRow("only a partial line") << QByteArray("16:12:26:06:28") << refused << qint64(1) << 0;
    QTest::newRow("windows line ends") << QByteArray("16:12:26:06:28:35:000.250,-7,,-7,\r\n")
                                       << LogReader::Verdict::Whole << qint64(0) << 1;
    // Exponents are accepted, and so is a count too long for a double to hold exactly. Only the
    // verdict and the number of rows are checked for this file, not the values.
    QTest::newRow("numbers in other notations")
        << QByteArray("16:12:26:06:28:35:000.250,1e3,,1e3,\n16:12:26:06:28:35:001.000,5,,5,uH,5,123456789012345678,\n")
        << LogReader::Verdict::Whole << qint64(0) << 2;
}

void TestLogReader::otherFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(LogReader::Verdict, verdict);
    QFETCH(qint64, line);
    QFETCH(int, rows);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("file.csv"));
    QVERIFY(appendBytes(fileName, bytes));

    const LogReader::Result result = LogReader::read(fileName);
    QCOMPARE(result.verdict, verdict);
    QCOMPARE(result.line, line);
    // A reason must be given exactly when the verdict is Refused or StoppedAt.
    QCOMPARE(result.reason.isEmpty(),
             verdict != LogReader::Verdict::Refused && verdict != LogReader::Verdict::StoppedAt);
    if (verdict != LogReader::Verdict::Refused)
        QCOMPARE(result.rows(), rows);
}

void TestLogReader::cutOffLogKeepsItsWholeRows()
{
    QTemporaryDir dir;
    const Columns batch = samples(100, true);
    const QString fileName = writeLog(dir, {batch}, 1);
    QVERIFY(appendBytes(fileName, QByteArray("16:12:26:06:28:35:000.250,12,,0.0")));

    const LogReader::Result result = LogReader::read(fileName);
    QCOMPARE(result.verdict, LogReader::Verdict::CutOff);
    QCOMPARE(result.line, qint64(101));
    QCOMPARE(result.rows(), 100);
    QCOMPARE(result.proximity.last(), batch.proximity.last());
    // No part of the broken row may remain in one column, or the columns would differ in length.
    QCOMPARE(result.count.size(), 100);
}

void TestLogReader::progressCanCancel()
{
    QByteArray bytes;
    // 300000 rows of 38 bytes are 11.4 million bytes, enough for progress to be reported more than
    // once.
    for (int k = 0; k < 300000; ++k)
        bytes += kRow;
    QVector<qint64> reports;
    const LogReader::Result whole = LogReader::parse(bytes.constData(), bytes.size(), [&](qint64 done, qint64 total) {
        reports << done;
        // Returning false cancels the reading, so a wrong total would show up as a verdict other
        // than Whole.
        return total == bytes.size();
    });
    QCOMPARE(whole.verdict, LogReader::Verdict::Whole);
    QCOMPARE(whole.rows(), 300000);
    QVERIFY(reports.size() >= 2);
    QVERIFY(std::is_sorted(reports.begin(), reports.end()));

    // Refusing the very first report must end the reading with its own verdict, not as a damaged
    // or cut-off log.
    const LogReader::Result cancelled = LogReader::parse(bytes.constData(), bytes.size(), [](qint64, qint64) { return false; });
    QCOMPARE(cancelled.verdict, LogReader::Verdict::Cancelled);
}

// Nothing here needs a GUI application, so the test also runs without a display.
QTEST_GUILESS_MAIN(TestLogReader)
#include "tst_logreader.moc"
