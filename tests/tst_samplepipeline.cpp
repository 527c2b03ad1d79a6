// One sequence of the link's batches through the sample pipeline: the charts, the data log and
// the command line's writers get the same numbers, converted once.
#include "chart/circularbuffer.h"
#include "chart/realtimeplot.h"
#include "core/deviceinfo.h"
#include "logfile.h"
#include "promptrecorder.h"
#include "samples/datalogger.h"
#include "samples/samplepipeline.h"
#include "samples/samplewriter.h"
#include "settingsfolder.h"
#include "stream/loggingpanel.h"
#include "stream/streamcharts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>
#include <algorithm>
#include <cmath>

using Batches = QVector<QVector<double>>;

namespace {
constexpr double Capacitance = 100e-12;
constexpr int ResponseCycles = 192;

// The link's batches: proximity words and frequency counts, a count of 0 giving no inductance.
const Batches RawBatches{{0x1234, 0x00FF}, {0xFF00}};
const Batches CountBatches{{3000, 0}, {4096}};

QVector<double> joined(const Batches &batches)
{
    QVector<double> all;
    for (const QVector<double> &batch : batches)
        all += batch;
    return all;
}

// Fields of a log row as the sample's numbers make them, the stamp left out.
QStringList rowOf(double proximity, double inductance, double count, bool wide)
{
    const QString p = QString::number(proximity, 'f', 0);
    if (!wide)
        return {p, QString(), p};
    const QString l = std::isnan(inductance) ? QString() : QString::number(inductance, 'f', 3);
    return {p, QString(), l, QStringLiteral("uH"), p, QString::number(count, 'f', 0)};
}

// A chart's samples, oldest first.
QVector<double> charted(const RealTimePlot *chart)
{
    QVector<double> values = chart->buffer()->values();
    std::reverse(values.begin(), values.end());
    return values;
}

QList<QStringList> unstamped(QList<QStringList> rows)
{
    for (QStringList &row : rows)
        row.removeFirst();
    return rows;
}
} // namespace

class TestSamplePipeline : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everySinkGetsTheSameNumbers_data();
    void everySinkGetsTheSameNumbers();
};

void TestSamplePipeline::initTestCase()
{
    SettingsFolder::isolate();
}

void TestSamplePipeline::everySinkGetsTheSameNumbers_data()
{
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<bool>("secondColumn");
    QTest::addColumn<QVector<double>>("proximity");
    QTest::newRow("wide device") << 1 << true << QVector<double>{4660, 255, 65280};
    QTest::newRow("narrow device") << 2 << true << QVector<double>{18, 0, 255};
    QTest::newRow("wide device, second column off") << 1 << false << QVector<double>{4660, 255, 65280};
}

void TestSamplePipeline::everySinkGetsTheSameNumbers()
{
    QFETCH(int, deviceType);
    QFETCH(bool, secondColumn);
    QFETCH(QVector<double>, proximity);
    QTemporaryDir dir;
    DeviceInfo info;
    info.setDeviceType(deviceType);
    SamplePipeline pipeline;
    pipeline.setDeviceInfo(&info);
    pipeline.setSecondColumn(secondColumn);
    pipeline.setCapacitance(Capacitance);
    pipeline.setResponseCycles(ResponseCycles);

    StreamCharts charts(nullptr);
    pipeline.addSink(&charts);

    const QString panelLog = dir.filePath(QStringLiteral("panel.csv"));
    PromptRecorder prompts;
    prompts.fileAnswer = panelLog;
    LoggingPanel panel(nullptr,
                       {charts.proximityPlot(), charts.inductancePlot(), charts.frequencyPlot(), &pipeline,
                        [] { return 1.0; }},
                       nullptr);
    pipeline.addSink(&panel);
    panel.streamingStarted();
    for (QPushButton *button : panel.findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Log Data"))
            button->setChecked(true);
    }
    QVERIFY(panel.isLogging());

    const QString cliLog = dir.filePath(QStringLiteral("cli.csv"));
    DataLogger csvLog;
    QVERIFY(csvLog.open(cliLog));
    csvLog.restartClock(1.0);
    SampleWriter csv(csvLog);
    pipeline.addSink(&csv);

    DataLogger jsonClock;
    jsonClock.restartClock(1.0);
    QString jsonText;
    QTextStream jsonStream(&jsonText);
    SampleWriter json(jsonClock);
    json.writeJsonLinesTo(&jsonStream);
    pipeline.addSink(&json);

    for (int i = 0; i < RawBatches.size(); ++i)
        pipeline.take(RawBatches.at(i), CountBatches.at(i));
    panel.streamingStopped();
    QVERIFY(!panel.isLogging());
    QVERIFY(csvLog.close());
    QCoreApplication::processEvents();
    QCOMPARE(prompts.boxes.size(), 0);

    const QVector<double> counts = joined(CountBatches);
    QVector<double> inductance;
    QList<QStringList> rows;
    for (int j = 0; j < counts.size(); ++j) {
        inductance << SampleConverter::inductance(counts.at(j), ResponseCycles, Capacitance);
        rows << rowOf(proximity.at(j), inductance.last(), counts.at(j), secondColumn);
    }
    QVERIFY(std::isnan(inductance.at(1)) && inductance.at(0) > 0);

    // The charts; the second column's stay empty while it is off.
    QCOMPARE(charted(charts.proximityPlot()), proximity);
    QCOMPARE(charted(charts.frequencyPlot()), secondColumn ? counts : QVector<double>());
    const QVector<double> henries = charted(charts.inductancePlot());
    QCOMPARE(henries.size(), secondColumn ? inductance.size() : 0);
    for (int j = 0; j < henries.size(); ++j)
        QVERIFY(henries.at(j) == inductance.at(j) || (std::isnan(henries.at(j)) && std::isnan(inductance.at(j))));

    // The data log and the command line's CSV: the same rows.
    QCOMPARE(unstamped(LogFile::rows(panelLog)), rows);
    QCOMPARE(unstamped(LogFile::rows(cliLog)), rows);

    // JSON lines: the same numbers, null where there is no inductance.
    const QStringList lines = jsonText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), proximity.size());
    for (int j = 0; j < lines.size(); ++j) {
        const QJsonObject line = QJsonDocument::fromJson(lines.at(j).toUtf8()).object();
        QCOMPARE(line.value(QStringLiteral("proximity")).toDouble(), proximity.at(j));
        QCOMPARE(line.contains(QStringLiteral("count")), secondColumn);
        if (!secondColumn)
            continue;
        QCOMPARE(line.value(QStringLiteral("count")).toDouble(), counts.at(j));
        const QJsonValue henries = line.value(QStringLiteral("inductance"));
        QCOMPARE(henries.isNull(), std::isnan(inductance.at(j)));
        if (!henries.isNull())
            QCOMPARE(QString::number(henries.toDouble(), 'f', 3), rows.at(j).at(2));
    }
}

QTEST_MAIN(TestSamplePipeline)
#include "tst_samplepipeline.moc"
