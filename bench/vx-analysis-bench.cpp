// Times the noise estimators against a plain pass over the same samples (summing them), in the
// same run, so that the ratio holds on a machine of any speed and load: Welch's spectrum of
// 1,000,000 samples in 8,192-point segments, the Allan deviation of 6,000,000, and then
// vx200-evm analyze of a 6,000,000-row log written by the program's logger.
// Usage: vx-analysis-bench [rows]
#include "samples/allandeviation.h"
#include "samples/datalogger.h"
#include "samples/loganalysis.h"
#include "samples/noisespectrum.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtMath>
#include <functional>

namespace {

const int kBatch = 512;
const double kPeriodMs = 0.1;
const int kRepeats = 5;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// A 50 Hz hum and a slow wave under noise, at 10,000 samples/s.
QVector<double> signal(int count)
{
    QVector<double> values(count);
    quint32 seed = 1;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        values[i] = 16000 + 3 * qSin(2 * M_PI * 50 * i * kPeriodMs / 1000) + 2000 * qSin(i * 1e-5)
                    + double((seed >> 8) % 200) / 10;
    }
    return values;
}

// The best of a few runs, in seconds: the least disturbed by other work on the machine.
double best(const std::function<void()> &work)
{
    double fastest = 1e9;
    for (int i = 0; i < kRepeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        fastest = qMin(fastest, timer.nsecsElapsed() / 1e9);
    }
    return fastest;
}

double plainPass(const QVector<double> &values, int count)
{
    volatile double kept = 0;
    const double seconds = best([&] {
        double sum = 0;
        for (int i = 0; i < count; ++i)
            sum += values[i];
        kept = sum;
    });
    Q_UNUSED(kept);
    return seconds;
}

void report(const char *what, double seconds, double plain)
{
    out() << QStringLiteral("  %1 %2 ms   plain pass %3 ms   ratio %4\n")
                 .arg(QLatin1String(what), -34)
                 .arg(seconds * 1000, 8, 'f', 2)
                 .arg(plain * 1000, 6, 'f', 2)
                 .arg(seconds / plain, 6, 'f', 1);
}

void writeLog(const QString &fileName, const QVector<double> &values)
{
    DataLogger logger;
    logger.open(fileName);
    logger.restartClock(kPeriodMs);
    for (int written = 0; written < values.size(); written += kBatch) {
        const int count = qMin(kBatch, values.size() - written);
        const QVector<double> proximity = values.mid(written, count);
        QVector<double> inductance(count);
        QVector<double> counts(count);
        for (int j = 0; j < count; ++j) {
            inductance[j] = 12 + proximity[j] / 4000;
            counts[j] = std::round(4000000 + proximity[j] * 3);
        }
        logger.writeBatch(proximity, inductance, counts, {QString(), QStringLiteral("uH")});
    }
    logger.close();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = app.arguments().size() > 1 ? app.arguments().at(1).toInt() : 6000000;
    const QVector<double> values = signal(rows);
    const double rateHz = 1000 / kPeriodMs;

    out() << QStringLiteral("estimators, best of %1 runs:\n").arg(kRepeats);
    const int spectrumRows = qMin(rows, 1000000);
    const double spectrum = best([&] { NoiseSpectrum::welch(values.constData(), spectrumRows, rateHz, 8192).peaks(); });
    report(qPrintable(QStringLiteral("spectrum of %1, 8192-point").arg(spectrumRows)), spectrum,
           plainPass(values, spectrumRows));
    const double adev = best([&] { AllanDeviation::octaves(values.constData(), rows, rateHz); });
    report(qPrintable(QStringLiteral("Allan deviation of %1").arg(rows)), adev, plainPass(values, rows));

    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("log.csv"));
    writeLog(fileName, values);
    out() << QStringLiteral("vx200-evm analyze of a %1-row log (%2 MB), once:\n")
                 .arg(rows)
                 .arg(QFileInfo(fileName).size() / 1e6, 0, 'f', 1);
    QElapsedTimer step;
    step.start();
    const LogReader::Result log = LogReader::read(fileName);
    const double reading = step.nsecsElapsed() / 1e9;
    step.restart();
    LogAnalysis::of(log, 1024, DeviceKind::of(1));
    out() << QStringLiteral("  in process: reading %1 s, figures %2 s\n")
                 .arg(reading, 0, 'f', 2)
                 .arg(step.nsecsElapsed() / 1e9, 0, 'f', 2);
    QProcess analyze;
    analyze.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    analyze.start(QStringLiteral(VX_CLI_BINARY), {QStringLiteral("analyze"), fileName, QStringLiteral("--json")});
    analyze.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    analyze.readAllStandardOutput();
    out() << QStringLiteral("  the command: %1 s, exit status %2\n").arg(seconds, 0, 'f', 2).arg(analyze.exitCode());
    out().flush();
    return analyze.exitStatus() == QProcess::NormalExit && analyze.exitCode() == 0 ? 0 : 1;
}
