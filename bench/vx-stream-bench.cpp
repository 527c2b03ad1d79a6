// Runs the program's objects on the virtual board and prints the GUI thread's CPU seconds per wall
// second in two modes: idle after connecting (1 ms packets, one chart), then 20,000 samples per
// second with all three charts at depth 60,000 (the frequency chart, normally stacked behind the
// inductance chart, is taken out of its stack and shown beside it). Also prints the redraws per
// second of each chart and the samples lost. Last, the same stream with the spectrum window open,
// its CPU as a ratio to the run with it closed: the whole process's, as the window computes on
// a worker thread.
#include "chart/circularbuffer.h"
#include "chart/realtimeplot.h"
#include "core/appresources.h"
#include "app/startup.h"
#include "chart/spectrumview.h"
#include "stream/livespectrum.h"
#include "stream/streamwindow.h"
#include "virtualboard.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>
#include <qwt_plot_canvas.h>
#include <ctime>

namespace {
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Counts the paints of a chart's canvas: a replot paints it at once.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QObject *canvas) { canvas->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

struct Measurement
{
    double elapsed = 0;
    double cpuPerSecond = 0;
    double processCpuPerSecond = 0;
    QVector<double> redrawsPerSecond;
};

Measurement measure(int seconds, const QList<RealTimePlot *> &charts)
{
    QList<PaintCounter *> counters;
    for (RealTimePlot *chart : charts)
        counters.append(new PaintCounter(chart->canvas()));
    QElapsedTimer wall;
    wall.start();
    const double cpuStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double processStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    wait(seconds * 1000);
    Measurement result;
    result.elapsed = wall.elapsed() / 1000.0;
    result.cpuPerSecond = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart) / result.elapsed;
    result.processCpuPerSecond = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart) / result.elapsed;
    for (PaintCounter *counter : counters) {
        result.redrawsPerSecond.append(counter->count / result.elapsed);
        delete counter;
    }
    return result;
}

void print(QTextStream &out, const Measurement &m, const QStringList &names)
{
    out << "  GUI thread CPU seconds per wall second: " << QString::number(m.cpuPerSecond, 'f', 3) << "\n";
    for (int i = 0; i < names.size(); ++i)
        out << "  redraws per second, " << names.at(i) << ": " << QString::number(m.redrawsPerSecond.at(i), 'f', 1)
            << "\n";
}
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    initAppResources();
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 30;
    const int idleSeconds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10;

    BoardConfig config;
    config.recordSamples = true;
    VirtualBoard board(config);
    board.start();
    Startup program;
    assemble(app, program);
    MainWindow &window = *program.window;
    SerialInterface &link = *program.link;
    qint64 received = 0;
    qint64 lost = 0;
    QObject::connect(&link, &SerialInterface::allData, [&received](const QVector<double> &a, const QVector<double> &) {
        received += a.size();
    });
    QObject::connect(&link, &SerialInterface::samplesLost, [&lost](int count) { lost += count; });
    link.open();

    // Connected: the program streams at its default 1 ms period, a packet per sample. Measured
    // once the chart is full, as it is after the first seconds; a filling chart draws less.
    StreamWindow *stream = window.streamWindow();
    const CircularBuffer *shown = stream->proximityPlot()->buffer();
    while (int(shown->size()) < shown->capacity())
        wait(100);
    QTextStream out(stdout);
    const qint64 idleReceivedBefore = received;
    const Measurement idle = measure(idleSeconds, {stream->proximityPlot()});
    out << "idle after connecting, 1 ms packets, one chart, for " << idle.elapsed << " s ("
        << received - idleReceivedBefore << " samples received)\n";
    print(out, idle, {QStringLiteral("proximity")});

    if (stream->isStreaming())
        stream->toggleStreaming();
    wait(1500);
    link.setVXCLK(2);   // the clock output on shows the inductance and frequency charts
    wait(300);
    RealTimePlot *third = stream->frequencyPlot();
    third->setParent(nullptr);
    third->resize(stream->inductancePlot()->size());
    third->show();
    const QList<RealTimePlot *> charts{stream->proximityPlot(), stream->inductancePlot(), third};

    received = 0;
    lost = 0;
    const int sentBefore = board.recordedSamples().size();
    stream->findChildren<QDoubleSpinBox *>().at(0)->setValue(0.05);
    // The depth slider stops at 10,000 below 1 ms; the charts themselves take any depth.
    for (RealTimePlot *chart : charts)
        chart->setDepth(60000);
    stream->toggleStreaming();
    const Measurement busy = measure(seconds, charts);
    stream->spectrum()->open();
    const Measurement spectrum = measure(seconds, charts);
    stream->toggleStreaming();
    wait(1000);
    const int sent = board.recordedSamples().size() - sentBefore;

    out << "streaming 20000 samples/s for " << busy.elapsed << " s, three charts shown at depth "
        << stream->proximityPlot()->depth() << "\n";
    print(out, busy, {QStringLiteral("proximity"), QStringLiteral("inductance"), QStringLiteral("frequency count")});
    out << "  samples received: " << received << " of " << sent << " sent ("
        << QString::number(sent ? 100.0 * received / sent : 0, 'f', 2) << " %; the tail in flight at the stop is"
        << " discarded by design); reported lost by the link: " << lost << "\n";
    out << "streaming 20000 samples/s for " << spectrum.elapsed << " s with the spectrum window open ("
        << stream->spectrum()->view()->computedCount() << " spectra)\n";
    print(out, spectrum, {QStringLiteral("proximity"), QStringLiteral("inductance"), QStringLiteral("frequency count")});
    out << "  process CPU seconds per wall second: closed " << QString::number(busy.processCpuPerSecond, 'f', 3)
        << ", open " << QString::number(spectrum.processCpuPerSecond, 'f', 3) << "\n";
    out << "ratio spectrum-open " << QString::number(spectrum.processCpuPerSecond / busy.processCpuPerSecond, 'f', 2)
        << "\n";
    link.close();
    delete third;
    return 0;
}
