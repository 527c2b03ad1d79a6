// Measures the sample buffer's append cost and a chart's redraw cost, and prints
// times and ratios from this one run.
#include "chart/circularbuffer.h"
#include "chart/realtimeplot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTextStream>
#include <QtMath>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

const int kCapacity = 60000;
const int kBatch = 512;
const int kFrameBatch = 400;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// A sine under noise that swings from side to side every sample, the worst case for a plain
// curve. A chart gives it a period of a third of its depth: then every depth draws the same
// picture, a band three waves long that fills each pixel column, and the ratios between
// depths show what the depth costs rather than how much ink a denser trace needs.
class Signal
{
public:
    explicit Signal(double period = 12566) : m_phaseStep(2 * M_PI / period) {}
    QVector<double> next(int count)
    {
        QVector<double> batch(count);
        for (double &value : batch) {
            m_seed = m_seed * 1103515245u + 12345u;
            const double noise = double((m_seed >> 8) % 20001) / 20000.0 - 0.5;
            value = 128 + 60 * qSin(m_index * m_phaseStep) + (m_index % 2 ? 1 : -1) * (40 + 4 * noise);
            ++m_index;
        }
        return batch;
    }

private:
    quint32 m_seed = 7;
    qint64 m_index = 0;
    double m_phaseStep;
};

// Median time of one call in microseconds.
double medianMicros(int runs, const std::function<void()> &prepare, const std::function<void()> &measured)
{
    QVector<double> times;
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        prepare();
        timer.start();
        measured();
        times << timer.nsecsElapsed() / 1000.0;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

void benchAppend()
{
    Signal signal;
    const QVector<double> batch = signal.next(kBatch);

    CircularBuffer ring;
    ring.setCapacity(kCapacity);
    while (int(ring.size()) < kCapacity)
        ring.append(kBatch, signal.next(kBatch));
    const double ringTime = medianMicros(2001, [] {}, [&] { ring.append(kBatch, batch); });

    // The same rule on a plain vector: trim the tail, insert each value at the front.
    QVector<double> vector(kCapacity);
    const double perValueTime = medianMicros(21, [] {}, [&] {
        vector.resize(kCapacity - kBatch);
        for (double value : batch)
            vector.prepend(value);
    });
    // Its best case: one block inserted at the front.
    const double blockTime = medianMicros(201, [] {}, [&] {
        vector.resize(kCapacity - kBatch);
        vector.insert(0, kBatch, 0.0);
        std::reverse_copy(batch.cbegin(), batch.cend(), vector.begin());
    });

    out() << "append " << kBatch << " samples into a full " << kCapacity << "-sample buffer (median):\n";
    out() << QString::asprintf("  ring buffer, statistics kept     %10.2f us\n", ringTime);
    out() << QString::asprintf("  vector, front insert per value   %10.2f us   ratio to ring %8.0f\n",
                               perValueTime, perValueTime / ringTime);
    out() << QString::asprintf("  vector, front insert as a block  %10.2f us   ratio to ring %8.1f\n",
                               blockTime, blockTime / ringTime);
}

// Processor time of one call: preemption on a loaded machine does not count.
double cpuMillis(const std::function<void()> &measured)
{
    const std::clock_t start = std::clock();
    measured();
    return double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC;
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// An 800 x 600 chart of the given depth, full of the signal.
struct Chart
{
    explicit Chart(int depth)
        : depth(depth), signal(depth / 3.0)
    {
        plot.resize(800, 600);
        plot.show();
        QApplication::processEvents();
        plot.setDepth(depth);
        while (int(plot.buffer()->size()) < depth)
            plot.setPlotData(kBatch, signal.next(kBatch));
    }

    // One frame's new samples, then the redraw.
    double frameMillis()
    {
        plot.setPlotData(kFrameBatch, signal.next(kFrameBatch));
        return cpuMillis([this] { plot.replot(); });
    }

    double fullMillis()
    {
        plot.setReduction(false);
        QVector<double> times;
        for (int frame = 0; frame < kFrames; ++frame)
            times << frameMillis();
        plot.setReduction(true);
        return median(times);
    }

    static const int kFrames = 61;
    const int depth;
    RealTimePlot plot;
    Signal signal;
};

// The charts take turns frame by frame, so that a change in the machine's load falls
// on every depth alike and the ratios hold.
QVector<double> reducedMillis(const std::vector<std::unique_ptr<Chart>> &charts)
{
    QVector<QVector<double>> times(int(charts.size()));
    for (int frame = -5; frame < Chart::kFrames; ++frame) {
        for (size_t k = 0; k < charts.size(); ++k) {
            const double time = charts[k]->frameMillis();
            if (frame >= 0)
                times[int(k)] << time;
        }
    }
    QVector<double> medians;
    for (const QVector<double> &chartTimes : qAsConst(times))
        medians << median(chartTimes);
    return medians;
}

// The plain drawing of a million samples takes seconds a frame; it is measured only
// where it is the comparison that matters.
const int kFullUpTo = 60000;

void benchReplot()
{
    out() << "replot of an 800 x 600 chart, noisy signal, " << kFrameBatch
          << " new samples a frame (median processor time):\n";
    std::vector<std::unique_ptr<Chart>> charts;
    for (const int depth : {5000, 20000, 60000, 1000000})
        charts.push_back(std::make_unique<Chart>(depth));
    const QVector<double> reduced = reducedMillis(charts);
    for (size_t k = 0; k < charts.size(); ++k) {
        Chart &chart = *charts[k];
        const double time = reduced.at(int(k));
        QString full = QStringLiteral("full not measured");
        if (chart.depth <= kFullUpTo) {
            const double fullTime = chart.fullMillis();
            full = QString::asprintf("full %6.2f ms, full/reduced %5.1f", fullTime, fullTime / time);
        }
        out() << QString::asprintf("  depth %7d: reduced %5.2f ms, reduced vs depth 5000 %4.2f, ", chart.depth, time,
                                   time / reduced.first())
              << full << '\n';
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The chart's own debug lines would drown the results.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    benchAppend();
    benchReplot();
    out().flush();
    return 0;
}
