// vx200-evm analyze on logs the program wrote: the figures of a known signal as JSON and as
// text, a log without inductance, and the files it refuses with their exit status.
#include "clirun.h"
#include "logfile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// A 40 Hz sine of amplitude 20 on a slow count, at 0.5 ms a sample.
LogFile::Batch signal(int count, bool wide)
{
    LogFile::Batch batch;
    for (int i = 0; i < count; ++i) {
        const double proximity = std::round(20000 + 20 * std::sin(2 * M_PI * 40 * i / 2000.0) + (i % 3));
        batch.proximity << proximity;
        if (wide) {
            batch.inductance << 12.5 + 0.01 * std::sin(2 * M_PI * 40 * i / 2000.0);
            batch.counts << 4000000 + (i % 5);
        }
    }
    return batch;
}

// Narrow rows at 1 ms from 10:00:00 on the first of January, stamped ms after it.
QByteArray rowsAt(const QVector<int> &stampsMs)
{
    QByteArray text;
    for (int i = 0; i < stampsMs.size(); ++i) {
        const int ms = stampsMs[i];
        const QByteArray value = QByteArray::number(100 + (i % 2) * 4);
        text += QStringLiteral("01:01:27:10:%1:%2:%3.000,")
                    .arg(ms / 60000, 2, 10, QLatin1Char('0'))
                    .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
                    .arg(ms % 1000, 3, 10, QLatin1Char('0'))
                    .toLatin1()
                + value + ",," + value + ",\n";
    }
    return text;
}

} // namespace

class TestAnalyzeCommand : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_dir.reset(new QTemporaryDir); }
    void printsTheFiguresOfALog();
    void logWithoutInductanceHasProximityOnly();
    void gapInTheStampsIsSaidAndSkipped();
    void refusesWhatItCannotAnalyse_data();
    void refusesWhatItCannotAnalyse();

private:
    QString path(const char *name) const { return m_dir->filePath(QLatin1String(name)); }
    CliRun analyze(const QStringList &arguments) const
    {
        return CliRun::run(QStringList{QStringLiteral("analyze")} + arguments, m_dir->path());
    }

    QScopedPointer<QTemporaryDir> m_dir;
};

void TestAnalyzeCommand::printsTheFiguresOfALog()
{
    QVERIFY(LogFile::write(path("log.csv"), {signal(20000, true)}, 0.5));
    const CliRun run = analyze({path("log.csv"), QStringLiteral("--json"), QStringLiteral("--segment"), QStringLiteral("512")});
    QVERIFY2(run.status == 0, run.err.constData());
    const QJsonObject json = run.json();
    QCOMPARE(json.value("rows").toInt(), 20000);
    QCOMPARE(json.value("rate_hz").toDouble(), 2000.0);
    QCOMPARE(json.value("segment").toInt(), 512);
    const QJsonObject channels = json.value("channels").toObject();
    QCOMPARE(channels.keys(), (QStringList{"inductance", "proximity"}));

    const QJsonObject proximity = channels.value("proximity").toObject();
    for (const char *key : {"unit", "mean", "std", "peak_to_peak", "effective_bits", "noise_free_bits", "noise_density"})
        QVERIFY2(proximity.contains(QLatin1String(key)), key);
    QCOMPARE(proximity.value("unit").toString(), QStringLiteral("counts"));
    QVERIFY(qAbs(proximity.value("mean").toDouble() - 20001) < 0.1);
    const QJsonArray peaks = proximity.value("peaks").toArray();
    QCOMPARE(peaks.size(), 5);
    QVERIFY(qAbs(peaks.at(0).toObject().value("hz").toDouble() - 40) <= 2000.0 / 512);
    QVERIFY(qAbs(peaks.at(0).toObject().value("amplitude").toDouble() - 20) < 0.5);
    const QJsonArray adev = proximity.value("adev").toArray();
    QCOMPARE(adev.first().toObject().value("tau_s").toDouble(), 0.0005);
    QCOMPARE(adev.last().toObject().value("tau_s").toDouble(), 0.0005 * 1024);

    const QJsonObject inductance = channels.value("inductance").toObject();
    QCOMPARE(inductance.value("unit").toString(), QStringLiteral("nH"));
    QVERIFY(qAbs(inductance.value("mean").toDouble() - 12500) < 0.5);
    QVERIFY(qAbs(inductance.value("peaks").toArray().at(0).toObject().value("amplitude").toDouble() - 10) < 0.5);

    // The same figures as lines, with the C locale's numbers whatever the user's.
    const CliRun text = analyze({path("log.csv"), QStringLiteral("--segment"), QStringLiteral("512")});
    QCOMPARE(text.status, 0);
    QVERIFY2(text.out.startsWith("20000 rows at 2000 Hz\n"), text.out.constData());
    QVERIFY(text.out.contains("\nproximity (counts), 20000 rows\n"));
    QVERIFY(text.out.contains("\ninductance (nH), 20000 rows\n"));
    QVERIFY(text.out.contains("  adev tau 0.0005 s  "));
    QVERIFY(text.out.contains("  peak 39."));
}

void TestAnalyzeCommand::logWithoutInductanceHasProximityOnly()
{
    QVERIFY(LogFile::write(path("narrow.csv"), {signal(300, false)}, 1));
    const CliRun run = analyze({path("narrow.csv"), QStringLiteral("--json")});
    QVERIFY2(run.status == 0, run.err.constData());
    const QJsonObject channels = run.json().value("channels").toObject();
    QCOMPARE(channels.keys(), QStringList{"proximity"});
    // 300 rows fill no segment of 1024: no density, no peaks, but the statistics and the Allan deviation.
    const QJsonObject proximity = channels.value("proximity").toObject();
    QVERIFY(proximity.value("noise_density").isNull());
    QVERIFY(proximity.value("peaks").toArray().isEmpty());
    QCOMPARE(proximity.value("adev").toArray().size(), 5);

    const CliRun text = analyze({path("narrow.csv")});
    QVERIFY(text.out.contains("no spectrum: fewer rows than one segment of 1024"));
}

void TestAnalyzeCommand::gapInTheStampsIsSaidAndSkipped()
{
    QVector<int> stamps;
    for (int i = 0; i < 100; ++i)
        stamps << i;
    for (int i = 0; i < 300; ++i)
        stamps << 5000 + i;
    QFile file(path("gap.csv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(rowsAt(stamps));
    file.close();
    const CliRun run = analyze({path("gap.csv"), QStringLiteral("--json")});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.err.contains("gap.csv: the stamps have a gap; analysed the longest stretch without one, rows 101 to 400."),
             run.err.constData());
    const QJsonObject json = run.json();
    QCOMPARE(json.value("rows").toInt(), 400);
    QCOMPARE(json.value("rate_hz").toDouble(), 1000.0);
    QCOMPARE(json.value("gap").toBool(), true);
    QCOMPARE(json.value("first_row").toInt(), 101);
    QCOMPARE(json.value("rows_analysed").toInt(), 300);
    const QJsonObject proximity = json.value("channels").toObject().value("proximity").toObject();
    QCOMPARE(proximity.value("rows").toInt(), 300);
    // Two codes in turn: 2 from the mean, a step of 4, each sample's difference from the next.
    QCOMPARE(proximity.value("mean").toDouble(), 102.0);
    QCOMPARE(proximity.value("peak_to_peak").toDouble(), 4.0);
    QVERIFY(qAbs(proximity.value("adev").toArray().first().toObject().value("adev").toDouble() - std::sqrt(8.0)) < 0.02);
}

void TestAnalyzeCommand::refusesWhatItCannotAnalyse_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");
    const QByteArray row = "01:01:27:10:00:00:000.000,100,,100,\n";
    QTest::newRow("missing") << QByteArray() << QStringList() << 5 << "No such file";
    QTest::newRow("empty") << QByteArray("") << QStringList() << 5 << "the file is empty";
    QTest::newRow("foreign") << QByteArray("name,value\nfoo,1\n") << QStringList() << 5 << "is not a data log";
    QTest::newRow("cut off") << row + "01:01:27:10:00:00:001.000,10" << QStringList() << 5 << "line 2 is cut off";
    QTest::newRow("stops at a line") << row + "hello\n" << QStringList() << 5 << "line 2 is not a log row";
    QTest::newRow("segment no power of two") << row << QStringList{"--segment", "1000"} << 2 << "--segment";
    QTest::newRow("segment no number") << row << QStringList{"--segment", "x"} << 2 << "--segment";
    QTest::newRow("unknown device") << row << QStringList{"--device", "VX999"} << 2 << "1 VX200";
    QTest::newRow("no log") << QByteArray("-") << QStringList() << 2 << "one LOG";
}

void TestAnalyzeCommand::refusesWhatItCannotAnalyse()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, says);
    QStringList arguments = options;
    if (content != "-") {
        if (!content.isNull()) {
            QFile file(path("log.csv"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        arguments.prepend(path("log.csv"));
    }
    const CliRun run = analyze(arguments);
    QCOMPARE(run.status, status);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(QString::fromUtf8(run.err).contains(says), run.err.constData());
}

QTEST_GUILESS_MAIN(TestAnalyzeCommand)
#include "tst_analyzecommand.moc"
