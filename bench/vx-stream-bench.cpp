// Runs the program's objects on the virtual board streaming 20,000 samples per second with all
// three charts at depth 60,000, and prints the GUI thread's CPU seconds per wall second and the
// samples received against the samples the board sent.
#include "core/appresources.h"
#include "app/startup.h"
#include "stream/realtimeplot.h"
#include "stream/streamwindow.h"
#include "virtualboard.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>
#include <ctime>

namespace {
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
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

    BoardConfig config;
    config.recordSamples = true;
    VirtualBoard board(config);
    board.start();
    Startup program;
    assemble(app, program);
    MainWindow &window = *program.window;
    SerialInterface &link = *program.link;
    link.open();
    wait(2000);

    StreamWindow *stream = window.streamWindow();
    if (stream->isStreaming())
        stream->toggleStreaming();
    wait(1500);
    link.setVXCLK(2);   // the clock output on shows the inductance and frequency charts
    wait(300);
    qint64 received = 0;
    QObject::connect(&link, &SerialInterface::allData, [&received](const QVector<double> &a, const QVector<double> &) {
        received += a.size();
    });
    const int sentBefore = board.recordedSamples().size();
    stream->findChildren<QDoubleSpinBox *>().at(0)->setValue(0.05);
    // The depth slider stops at 10,000 below 1 ms; the charts themselves take any depth.
    for (RealTimePlot *chart : {stream->proximityPlot(), stream->inductancePlot(), stream->frequencyPlot()})
        chart->setDepth(60000);
    stream->toggleStreaming();

    QElapsedTimer wall;
    wall.start();
    const double cpuStart = threadCpuSeconds();
    wait(seconds * 1000);
    const double cpu = threadCpuSeconds() - cpuStart;
    const double elapsed = wall.elapsed() / 1000.0;
    stream->toggleStreaming();
    wait(1000);
    const int sent = board.recordedSamples().size() - sentBefore;

    QTextStream out(stdout);
    out << "streaming 20000 samples/s for " << elapsed << " s, three charts at depth "
        << stream->proximityPlot()->depth() << "\n";
    out << "GUI thread CPU seconds per wall second: " << QString::number(cpu / elapsed, 'f', 3) << "\n";
    out << "samples received: " << received << " of " << sent << " sent ("
        << QString::number(sent ? 100.0 * received / sent : 0, 'f', 2) << " %; the tail in flight at the stop is"
        << " discarded by design)\n";
    link.close();
    return 0;
}
