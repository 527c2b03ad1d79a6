// The production test log: register table, statistics and identity of each board, one file per test window.
#include "core/appresources.h"
#include "promptrecorder.h"
#include "appsession.h"
#include "stream/streamwindow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestTestLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void twoBoardsInOneFile();
    void statisticsAreOfTheSamplesTheChartsHold_data();
    void statisticsAreOfTheSamplesTheChartsHold();
    void identityNamesTheDevice_data();
    void identityNamesTheDevice();
    void unwritableFolderIsReported();

private:
    QString m_previousDir;
};

void TestTestLog::initTestCase()
{
    initAppResources();
    m_previousDir = QDir::currentPath();
}

void TestTestLog::cleanup()
{
    QDir::setCurrent(m_previousDir);
}

void TestTestLog::twoBoardsInOneFile()
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    AppSession session;
    QVERIFY(session.connect());
    StreamWindow *stream = session.window.streamWindow();
    QTRY_VERIFY(stream->isStreaming());
    stream->toggleStreaming();
    QTRY_VERIFY_WITH_TIMEOUT(!session.link.isStreaming(), 15000);
    // Batches still queued for the window arrive before it hears of the stop.
    QTRY_VERIFY(!stream->isStreaming());
    stream->clearAllPlotData();
    stream->setAllData({0.000123456789, 1234567}, {3000, 3000});
    stream->setAllData({12.5}, {3000});

    session.window.logFile(QStringLiteral("151226120000"));
    session.window.logFile(QStringLiteral("151226120000"));
    QFile file(dir.filePath(QStringLiteral("logfile_151226120000.csv")));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString header = QStringLiteral("Corvale,VX200 EVM GUI,1.0.4.1,Register Configuration File,VX200,0x0300");
    QCOMPARE(lines.count(header), 2);
    QCOMPARE(lines.first(), header);
    QCOMPARE(lines.at(1), QStringLiteral("Address,Value,Default,Type,Register Name"));
    const int names = lines.indexOf(QStringLiteral("MinRp,MaxRp,AvgRp,MinL,MaxL,AvgL"));
    QVERIFY(names > 2);
    const QStringList statistics = lines.at(names + 1).split(QLatin1Char(','));
    QCOMPARE(statistics.at(0), QStringLiteral("0.000123457"));
    QCOMPARE(statistics.at(1), QStringLiteral("1.23457e+06"));
    QCOMPARE(statistics.at(2), QString::asprintf("%g", (0.000123456789 + 1234567 + 12.5) / 3));
    QCOMPARE(lines.at(names + 2),
             QStringLiteral("-----,0x0300,%1,1,VX200").arg(session.info.serial()));
    QCOMPARE(lines.at(names + 3), header);
}

void TestTestLog::statisticsAreOfTheSamplesTheChartsHold_data()
{
    QTest::addColumn<QVector<QVector<double>>>("batches");
    QTest::addColumn<QString>("statistics");

    // The clock output is off: the inductance chart has no samples, so no numbers.
    QTest::newRow("no samples") << QVector<QVector<double>>{} << ",,,,,";
    // The second batch fills the 550 samples of the chart: extremes, average and the samples
    // they are of stay together.
    QTest::newRow("chart just filled") << QVector<QVector<double>>{QVector<double>(549, 500), {100}}
                                       << QString::asprintf("100,500,%g,,,", (549 * 500.0 + 100) / 550);
}

void TestTestLog::statisticsAreOfTheSamplesTheChartsHold()
{
    QFETCH(QVector<QVector<double>>, batches);
    QFETCH(QString, statistics);

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    AppSession session;
    session.info.setDeviceType(1);
    session.window.devSetVXCLK(0);
    StreamWindow *stream = session.window.streamWindow();
    stream->setDepth(550);
    for (const QVector<double> &batch : batches)
        stream->setAllData(batch, QVector<double>(batch.size(), 3000));

    session.window.logFile(QStringLiteral("010127000000"));
    QFile file(dir.filePath(QStringLiteral("logfile_010127000000.csv")));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const int names = lines.indexOf(QStringLiteral("MinRp,MaxRp,AvgRp,MinL,MaxL,AvgL"));
    QVERIFY(names > 0);
    QCOMPARE(lines.at(names + 1), statistics);
}

void TestTestLog::identityNamesTheDevice_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("identity");
    QTest::newRow("VX200") << 1 << "1,VX200";
    QTest::newRow("VX240") << 2 << "2,VX240";
    QTest::newRow("VX250") << 3 << "3,VX250";
    QTest::newRow("no board yet") << 0 << "0,";
}

// The name is the one of the board's type when the record is written, not of an earlier board.
void TestTestLog::identityNamesTheDevice()
{
    QFETCH(int, type);
    QFETCH(QString, identity);

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    AppSession session;
    session.info.setDeviceType(type == 1 ? 2 : 1);
    session.info.setDeviceType(type);
    session.window.logFile(QStringLiteral("010127000000"));
    QFile file(dir.filePath(QStringLiteral("logfile_010127000000.csv")));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.last(), QStringLiteral("-----,0x0000,None,") + identity);
}

void TestTestLog::unwritableFolderIsReported()
{
    PromptRecorder prompts;
    const QList<UserPrompt::Box> &boxes = prompts.boxes;
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    AppSession session;
    // The stamp names a folder that does not exist, so the file cannot be created.
    session.window.logFile(QStringLiteral("missing/010101000000"));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).title, QStringLiteral("Application"));
    QVERIFY(boxes.at(0).text.startsWith(QStringLiteral("Cannot write file logfile_missing/010101000000.csv:\n")));
}

QTEST_MAIN(TestTestLog)
#include "tst_testlog.moc"
