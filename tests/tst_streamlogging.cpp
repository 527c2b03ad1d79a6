// Continuous logging end to end: the virtual board streams, the program logs every sample.
#include "core/appresources.h"
#include "core/userprompt.h"
#include "appsession.h"
#include "boardsession.h"
#include "logfile.h"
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
    void cleanup();
    void everySampleIsLoggedAndUnplugClosesTheFile();
};

void TestStreamLogging::initTestCase()
{
    initAppResources();
}

void TestStreamLogging::cleanup()
{
    UserPrompt::setFileHandler({});
}

void TestStreamLogging::everySampleIsLoggedAndUnplugClosesTheFile()
{
    QTemporaryDir dir;
    const QString logName = dir.filePath(QStringLiteral("stream.csv"));
    UserPrompt::setFileHandler([&](const UserPrompt::FileDialog &) { return logName; });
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

QTEST_MAIN(TestStreamLogging)
#include "tst_streamlogging.moc"
