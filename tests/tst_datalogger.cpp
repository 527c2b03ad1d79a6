// The data log's clock: rows stamped by addition, texts as the local time of each row.
#include "samples/datalogger.h"

#include <QDateTime>
#include <QtTest>

class TestDataLogger : public QObject
{
    Q_OBJECT

private slots:
    void stampsFollowTheClockAcrossSeconds();
};

void TestDataLogger::stampsFollowTheClockAcrossSeconds()
{
    const QString format = QStringLiteral("dd:MM:yy:hh:mm:ss:zzz");
    DataLogger logger;
    logger.restartClock(0.7);
    const QString first = logger.stamp();
    QVERIFY(first.endsWith(QLatin1String(".000")));
    const QDateTime start = QLocale::c().toDateTime(first.left(21), format);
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

QTEST_GUILESS_MAIN(TestDataLogger)
#include "tst_datalogger.moc"
