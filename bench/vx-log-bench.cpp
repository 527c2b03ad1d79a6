// Writes a data log through the logger (by default 6,000,000 wide rows: ten minutes at
// 10,000 samples/s), then times reading it back and opening it in the log viewer.
// Usage: vx-log-bench [rows] [narrow]
#include "samples/datalogger.h"
#include "samples/logreader.h"
#include "viewer/logviewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtMath>

namespace {

const int kBatch = 512;
const double kPeriodMs = 0.1;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// A slow wave under noise, in batches as the streaming view logs them.
void writeLog(const QString &fileName, int rows, bool wide)
{
    // The first row is written with a period of 0.1 ms set before it, which matches the 10,000
    // samples/s of the default run.
    DataLogger logger;
    logger.open(fileName);
    logger.restartClock(kPeriodMs);
    quint32 seed = 1;
    for (int written = 0; written < rows; written += kBatch) {
        // The last batch is cut to the rows that remain: 1000 rows go out as 512 and then 488.
        const int count = qMin(kBatch, rows - written);
        QVector<double> proximity(count);
        // A narrow log passes empty vectors for these two columns.
        QVector<double> inductance(wide ? count : 0);
        QVector<double> counts(wide ? count : 0);
        for (int j = 0; j < count; ++j) {
            // The seed is fixed, so runs with the same arguments log the same values. The unsigned
            // product wraps around by definition, and the shift below skips the low bits, which
            // repeat soonest.
            seed = seed * 1103515245u + 12345u;
            const double noise = double((seed >> 8) % 200);
            // The phase counts rows across batches, so the wave has no jump at a batch edge. One
            // wave takes about 62,800 rows, or 6.3 s of log.
            proximity[j] = 16000 + 8000 * qSin((written + j) * 1e-4) + noise;
            if (wide) {
                inductance[j] = 12 + proximity[j] / 4000;
                counts[j] = 4000000 + proximity[j] * 3;
            }
        }
        logger.writeBatch(proximity, inductance, counts, {QString(), QStringLiteral("uH")});
    }
    logger.close();
}

double seconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    const QStringList args = app.arguments();
    // The row count has to come first: toInt() gives 0 for a word, and the write loop then does
    // not run.
    const int rows = args.size() > 1 ? args.at(1).toInt() : 6000000;
    const bool wide = !args.contains(QStringLiteral("narrow"));

    // The folder and the log in it are deleted when dir goes out of scope.
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("log.csv"));
    QElapsedTimer timer;
    timer.start();
    writeLog(fileName, rows, wide);
    out() << QStringLiteral("wrote %1 %2 rows (%3 MB) in %4 s\n")
                 .arg(rows)
                 .arg(wide ? QStringLiteral("wide") : QStringLiteral("narrow"))
                 .arg(QFileInfo(fileName).size() / 1e6, 0, 'f', 1)
                 .arg(seconds(timer), 0, 'f', 2);

    timer.restart();
    const LogReader::Result log = LogReader::read(fileName);
    out() << QStringLiteral("read %1 rows in %2 s\n").arg(log.rows()).arg(seconds(timer), 0, 'f', 3);

    timer.restart();
    LogViewer viewer(fileName, log);
    viewer.show();
    out() << QStringLiteral("viewer built in %1 s\n").arg(seconds(timer), 0, 'f', 3);
    timer.restart();
    // repaint() draws before it returns; processEvents() then handles what is still queued, so
    // both count.
    viewer.repaint();
    app.processEvents();
    out() << QStringLiteral("first drawing in %1 s\n").arg(seconds(timer), 0, 'f', 3);
    out().flush();
    // The exit code lets a script notice a log that did not read back whole.
    return log.verdict == LogReader::Verdict::Whole ? 0 : 1;
}
