// Continuous logging end to end: the virtual board streams, the program logs every sample, also
// while the charts are frozen.
#include "chart/circularbuffer.h"
#include "chart/realtimeplot.h"
#include "core/appresources.h"
#include "appsession.h"
#include "boardsession.h"
#include "logfile.h"
#include "promptrecorder.h"
#include "stream/streamwindow.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestStreamLogging : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everySampleIsLoggedAndUnplugClosesTheFile();
    void frozenChartsLoseNoSample();
};

void TestStreamLogging::initTestCase()
{
    initAppResources();
}

void TestStreamLogging::everySampleIsLoggedAndUnplugClosesTheFile()
{
    QTemporaryDir dir;
    const QString logName = dir.filePath(QStringLiteral("stream.csv"));
    PromptRecorder prompts;
    prompts.fileAnswer = logName;
    BoardConfig config;
    config.recordSamples = true;
    AppSession session(config);
    QVERIFY(session.connect());
    StreamWindow *stream = session.window.streamWindow();
    QTRY_VERIFY(stream->isStreaming());
    stream->toggleStreaming();
    QTRY_VERIFY_WITH_TIMEOUT(!stream->isStreaming(), 15000);

    SampleCollector samples(session.link);
    // 0.1 ms is the fastest period continuous logging takes: 10,000 samples per second.
    stream->findChildren<QDoubleSpinBox *>().at(0)->setValue(0.1);
    stream->logSelectFile();
    QPushButton *logData = nullptr;
    for (QPushButton *b : stream->findChildren<QPushButton *>())
        logData = b->text() == QStringLiteral("Log Data") ? b : logData;
    logData->setChecked(true);
    QVERIFY(stream->isLogging());
    QTest::qWait(200);
    const int sentBefore = session.board.recordedSamples().size();
    stream->toggleStreaming();
    QTRY_VERIFY(stream->isStreaming());
    // Counted, not timed: a loaded machine drains the board more slowly.
    QTRY_VERIFY_WITH_TIMEOUT(session.board.recordedSamples().size() - sentBefore > 30000, 60000);

    QSignalSpy closed(&session.link, &SerialInterface::closed);
    session.board.unplug();
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 5000);
    QTRY_VERIFY(!stream->isLogging());

    QFile file(logName);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QVERIFY(lines.last().isEmpty());   // the last row is complete
    const int rows = lines.size() - 1;
    QVERIFY2(rows > 25000, qPrintable(QString::number(rows)));
    QCOMPARE(rows, samples.proximity.size());
    QVector<double> sent;
    for (const BoardSample &s : session.board.recordedSamples().mid(sentBefore))
        sent.append(s.proximity);
    QString previous;
    for (int i = 0; i < rows; ++i) {
        const QList<QByteArray> fields = lines.at(i).split(',');
        QCOMPARE(fields.size(), 5);
        QCOMPARE(fields.at(1).toDouble(), sent.at(i));
        const QString now = QString::fromLatin1(fields.at(0));
        if (!previous.isEmpty())
            QCOMPARE(LogFile::micros(previous, now), 100LL);
        previous = now;
    }
}

void TestStreamLogging::frozenChartsLoseNoSample()
{
    QTemporaryDir dir;
    const QString logName = dir.filePath(QStringLiteral("stream.csv"));
    PromptRecorder prompts;
    prompts.fileAnswer = logName;
    AppSession session;
    QVERIFY(session.connect());
    StreamWindow *stream = session.window.streamWindow();
    QTRY_VERIFY(stream->isStreaming());
    RealTimePlot *chart = stream->proximityPlot();
    chart->resize(400, 300);
    QTRY_VERIFY(chart->buffer()->size() > 100);

    stream->logSelectFile();
    for (QPushButton *b : stream->findChildren<QPushButton *>()) {
        if (b->text() == QStringLiteral("Log Data"))
            b->setChecked(true);
    }
    QVERIFY(stream->isLogging());
    SampleCollector samples(session.link);
    const qint64 appendedBefore = chart->buffer()->appended();
    stream->findChild<QPushButton *>(QStringLiteral("freezeButton"))->click();
    QVERIFY(chart->isFrozen());
    const QImage frozen = chart->toImage(chart->size());
    QTRY_VERIFY_WITH_TIMEOUT(samples.proximity.size() > 500, 20000);

    // Every sample reached the buffer, whose newest is the board's newest, while the picture stayed.
    QCOMPARE(chart->buffer()->appended() - appendedBefore, qint64(samples.proximity.size()));
    QCOMPARE(chart->buffer()->point(), samples.proximity.last());
    QCOMPARE(chart->toImage(chart->size()), frozen);

    stream->findChild<QPushButton *>(QStringLiteral("freezeButton"))->click();
    QVERIFY(!chart->isFrozen());
    QVERIFY(chart->toImage(chart->size()) != frozen);
    stream->toggleStreaming();
    QTRY_VERIFY_WITH_TIMEOUT(!stream->isStreaming(), 15000);
    QVERIFY(!stream->isLogging());

    QFile file(logName);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size() - 1, samples.proximity.size());
    QCOMPARE(lines.at(lines.size() - 2).split(',').at(1).toDouble(), samples.proximity.last());
}

QTEST_MAIN(TestStreamLogging)
#include "tst_streamlogging.moc"
