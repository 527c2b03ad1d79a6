// The data log's clock and its file: rows stamped by addition in UTC, appended whole to files,
// devices and pipes, and a write that fails says why and leaves no half row.
#include "filesizelimit.h"
#include "samples/datalogger.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const DataLogger::Units kUnits{QString(), QStringLiteral("uH")};

QVector<double> ramp(int count)
{
    QVector<double> values;
    for (int j = 0; j < count; ++j)
        values << 1000 + j;
    return values;
}

QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
} // namespace

class TestDataLogger : public QObject
{
    Q_OBJECT

private slots:
    void stampsFollowTheClockAcrossSeconds();
    void failedWriteSaysWhyAndLeavesWholeRows_data();
    void failedWriteSaysWhyAndLeavesWholeRows();
    void devicesAndPipesAreWrittenInOrder_data();
    void devicesAndPipesAreWrittenInOrder();
    void rowsAfterAPartialLineStartANewLine_data();
    void rowsAfterAPartialLineStartANewLine();
};

void TestDataLogger::stampsFollowTheClockAcrossSeconds()
{
    const QString format = QStringLiteral("dd:MM:yy:hh:mm:ss:zzz");
    DataLogger logger;
    logger.restartClock(0.7);
    const QString first = logger.stamp();
    QVERIFY(first.endsWith(QLatin1String(".000")));
    QDateTime start = QLocale::c().toDateTime(first.left(21), format);
    start.setTimeSpec(Qt::UTC);
    QVERIFY(start.isValid());
    // 3,000 rows of 0.7 ms cross two seconds or more.
    for (qint64 row = 0; row < 3000; ++row) {
        const qint64 micros = row * 700;
        const QString expected = QLocale::c().toString(start.addMSecs(micros / 1000), format)
                                 + QStringLiteral(".%1").arg(micros % 1000, 3, 10, QLatin1Char('0'));
        QCOMPARE(logger.stamp(), expected);
        logger.advance(1);
    }
}

void TestDataLogger::failedWriteSaysWhyAndLeavesWholeRows_data()
{
    QTest::addColumn<bool>("fullDevice");
    QTest::addColumn<QString>("cause");
    QTest::newRow("file size limit, mid-row") << false << "File too large";
    QTest::newRow("full device") << true << "No space left on device";
}

void TestDataLogger::failedWriteSaysWhyAndLeavesWholeRows()
{
    QFETCH(bool, fullDevice);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString fileName = fullDevice ? QStringLiteral("/dev/full") : dir.filePath(QStringLiteral("log.csv"));
    if (fullDevice && !QFile::exists(fileName))
        QSKIP("no full device on this system");
    DataLogger logger;
    QVERIFY(logger.open(fileName));
    logger.restartClock(1);
    logger.writeBatch(ramp(10), {}, {}, kUnits);
    QVERIFY(logger.isHealthy() != fullDevice);
    const QByteArray before = fullDevice ? QByteArray() : contents(fileName);
    {
        // The next batch lands in part: a few whole rows and then half of one.
        FileSizeLimit limit(before.size() + before.size() / 3 + 7);
        logger.writeBatch(ramp(512), {}, {}, kUnits);
    }
    QVERIFY(!logger.isHealthy());
    QCOMPARE(logger.errorString(), cause);
    QVERIFY(!logger.close());
    QCOMPARE(logger.errorString(), cause);
    if (fullDevice)
        return;
    const QByteArray after = contents(fileName);
    QVERIFY(after.startsWith(before));
    QVERIFY2(after.size() > before.size() && after.endsWith('\n'), after.right(80).constData());
    for (const QByteArray &line : after.split('\n'))
        QVERIFY(line.isEmpty() || line.count(',') == 4);
    // Appending goes on once there is room again.
    QVERIFY(DataLogger::appendRow(fileName, {"a", "b", "", "b"}, nullptr));
    QVERIFY(contents(fileName).endsWith(after.mid(after.lastIndexOf('\n', after.size() - 2) + 1) + "a,b,,b,\n"));
}

void TestDataLogger::devicesAndPipesAreWrittenInOrder_data()
{
    QTest::addColumn<bool>("fifo");
    QTest::newRow("null device") << false;
    QTest::newRow("fifo") << true;
}

void TestDataLogger::devicesAndPipesAreWrittenInOrder()
{
    QFETCH(bool, fifo);
    QTemporaryDir dir;
    const QString fileName = fifo ? dir.filePath(QStringLiteral("pipe")) : QStringLiteral("/dev/null");
    int reader = -1;
    if (fifo) {
        QCOMPARE(::mkfifo(QFile::encodeName(fileName).constData(), 0600), 0);
        // A reader first, so that opening for writing does not wait for one.
        reader = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
    }
    DataLogger logger;
    QVERIFY2(logger.open(fileName), qPrintable(logger.errorString()));
    logger.restartClock(1);
    logger.writeBatch(ramp(100), ramp(100), ramp(100), kUnits);
    QVERIFY2(logger.isHealthy(), qPrintable(logger.errorString()));
    QVERIFY(logger.close());
    if (!fifo)
        return;
    QByteArray received(65536, 0);
    const ssize_t n = ::read(reader, received.data(), size_t(received.size()));
    ::close(reader);
    received.resize(int(qMax<ssize_t>(0, n)));
    QCOMPARE(received.count('\n'), 100);
    QVERIFY(received.endsWith(",uH,1099,1099,\n"));
}

void TestDataLogger::rowsAfterAPartialLineStartANewLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("single");
    const QByteArray whole("16:12:26:06:28:35:000.250,12,,12,\n");
    QTest::newRow("continuous after a cut row") << whole + "16:12:26:06:28:35:001.250,1" << false;
    QTest::newRow("single after a cut row") << whole + "16:12:26:06:28:35:001.250,1" << true;
    QTest::newRow("continuous after whole rows") << whole << false;
    QTest::newRow("continuous into an empty file") << QByteArray() << false;
}

void TestDataLogger::rowsAfterAPartialLineStartANewLine()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, single);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("log.csv"));
    QVERIFY(writeFile(fileName, before));
    if (single) {
        QVERIFY(DataLogger::appendRow(fileName, {"row", "7", "", "7"}, nullptr));
    } else {
        DataLogger logger;
        QVERIFY(logger.open(fileName));
        logger.writeRow({"row", "7", "", "7"});
        QVERIFY(logger.close());
    }
    const QByteArray ended = before.isEmpty() || before.endsWith('\n') ? before : before + '\n';
    QCOMPARE(contents(fileName), ended + "row,7,,7,\n");
}

QTEST_GUILESS_MAIN(TestDataLogger)
#include "tst_datalogger.moc"
