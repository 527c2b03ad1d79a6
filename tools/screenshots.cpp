// Takes the README's screenshots: the program on a virtual board, one picture per section.
// Run headless: QT_QPA_PLATFORM=offscreen build/tools/vx-screenshots docs/images
// (with QT_SCALE_FACTOR=2 for pictures at a device pixel ratio of 2)
#include "chart/histogramview.h"
#include "chart/realtimeplot.h"
#include "core/appresources.h"
#include "app/startup.h"
#include "core/userprompt.h"
#include "demo/demowindow.h"
#include "production/testwindow.h"
#include "samples/datalogger.h"
#include "stream/streamwindow.h"
#include "viewer/allanview.h"
#include "viewer/logviewer.h"
#include "chart/spectrumview.h"
#include "stream/livespectrum.h"
#include "virtualboard.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QtMath>

#include <functional>

namespace {
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void shoot(QWidget &widget, const QDir &out, const QString &name)
{
    wait(200);
    widget.grab().save(out.filePath(name));
}
// The shown section at a large and at a small screen's size.
void shootAtSizes(QWidget &window, const QList<QSize> &sizes, const QDir &out, const char *section)
{
    for (const QSize &size : sizes) {
        window.resize(size);
        shoot(window, out, QStringLiteral("%1-%2x%3.png").arg(QLatin1String(section)).arg(size.width()).arg(size.height()));
    }
}
// A minute at 1,000 samples/s, as the logger writes it: the proximity of each row, and the
// inductance and count that follow from it.
QString writeLog(const QTemporaryDir &dir, const QString &name, const std::function<double(int)> &proximityAt)
{
    const QString fileName = dir.filePath(name);
    DataLogger logger;
    logger.open(fileName);
    logger.restartClock(1.0);
    QVector<double> proximity, inductance, counts;
    for (int j = 0; j < 60000; ++j) {
        proximity << proximityAt(j);
        inductance << 18.2 - proximity.last() / 5000;
        counts << 3800000 + proximity.last() * 4;
    }
    logger.writeBatch(proximity, inductance, counts, {QString(), QStringLiteral("uH")});
    logger.close();
    return fileName;
}

// Uniform in (0, 1).
double uniform(quint32 &seed)
{
    seed = seed * 1103515245u + 12345u;
    return (double(seed >> 8) + 0.5) / double(1u << 24);
}

// A target swinging past the coil.
QString writeSwingLog(const QTemporaryDir &dir)
{
    quint32 seed = 3;
    return writeLog(dir, QStringLiteral("proximity-log.csv"), [&seed](int j) {
        seed = seed * 1103515245u + 12345u;
        return 12000 + 9000 * qMax(0.0, qSin(j * 2 * M_PI / 15000)) + double((seed >> 8) % 120);
    });
}

// A still target: Gaussian noise on a slow drift, so the Allan deviation falls as white noise
// does and then rises with the drift.
QString writeNoiseLog(const QTemporaryDir &dir)
{
    quint32 seed = 5;
    return writeLog(dir, QStringLiteral("noise-log.csv"), [&seed](int j) {
        const double gauss = std::sqrt(-2 * std::log(uniform(seed))) * std::cos(2 * M_PI * uniform(seed));
        return std::round(20000 + 0.002 * j + 3 * gauss);
    });
}
} // namespace

int main(int argc, char *argv[])
{
    // A settings folder of its own: the pictures show the program as it first starts, not as
    // whoever runs this last left it.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    initAppResources();
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));

    // A 50 Hz hum under the noise, so that the spectrum has a peak to show.
    BoardConfig config;
    config.signal.sineAmplitude = 200;
    VirtualBoard board(config);
    board.start();
    Startup program;
    assemble(app, program);
    program.link->open();
    wait(2500);
    program.link->setVXCLK(2);   // the clock output on shows the inductance chart too
    MainWindow &window = *program.window;
    wait(4000);

    window.show();
    const QList<QSize> sizes{{1600, 1000}, {1024, 700}};
    window.setStreamView();
    shootAtSizes(window, sizes, out, "streaming");
    StreamWindow *stream = window.streamWindow();
    stream->showDemoWindow(true);
    wait(1500);
    shoot(*stream->demoWindow(), out, QStringLiteral("demo.png"));
    stream->showDemoWindow(false);
    stream->spectrum()->open();
    stream->spectrum()->view()->setBand(45, 55);
    wait(6000);
    shoot(*stream->spectrum()->view(), out, QStringLiteral("spectrum.png"));
    stream->spectrum()->view()->close();

    // The test window's disclaimer is answered here; the window itself needs no login.
    UserPrompt::setBoxHandler([](const UserPrompt::Box &) { return UserPrompt::Answer::Ok; });
    TestWindow testWindow(&window);
    testWindow.setDeviceInfo(&program.info);
    testWindow.show();
    shoot(testWindow, out, QStringLiteral("testwindow.png"));
    testWindow.hide();

    QTemporaryDir logDir;
    std::unique_ptr<LogViewer> viewer(LogViewer::open(writeSwingLog(logDir), nullptr));
    viewer->resize(1200, 900);
    viewer->chart(0)->setAxisScale(QwtPlot::xBottom, 14000, 26000);
    shoot(*viewer, out, QStringLiteral("logviewer.png"));
    viewer.reset();

    const QString noiseLog = writeNoiseLog(logDir);
    viewer.reset(LogViewer::open(noiseLog, nullptr));
    viewer->chart(0)->setScale(QwtPlot::xBottom, 10000, 12000);
    viewer->chart(0)->applyPendingScales();
    {
        HistogramView histogram({{viewer->chart(0), viewer->chart(0), HistogramView::Word::Proximity}});
        histogram.setDeviceKind(1);
        histogram.resize(1000, 460);
        histogram.show();
        shoot(histogram, out, QStringLiteral("histogram.png"));
    }
    viewer.reset();
    {
        AllanView allan(LogReader::read(noiseLog));
        allan.resize(1400, 500);
        allan.show();
        while (allan.isComputing())
            wait(100);
        shoot(allan, out, QStringLiteral("allan.png"));
    }

    // The register views take input only while streaming is stopped.
    emit window.devStopStreaming();
    wait(500);
    window.setRegView();
    shootAtSizes(window, sizes, out, "registers");
    window.setGenView();
    shootAtSizes(window, sizes, out, "configuration");
    program.link->close();
    return 0;
}
