#include "samples/allandeviation.h"

#include <QtMath>
#include <future>

namespace {

// The running sum with the mean removed first, so that six million large values keep their
// differences: average n from i is (phase[i + n] - phase[i]) / n.
QVector<double> phaseOf(const double *values, int count)
{
    double mean = 0;
    for (int i = 0; i < count; ++i)
        mean += values[i];
    mean /= count;
    QVector<double> phase(count + 1);
    phase[0] = 0;
    for (int i = 0; i < count; ++i)
        phase[i + 1] = phase[i] + (values[i] - mean);
    return phase;
}

} // namespace

AllanDeviation::Point AllanDeviation::at(const QVector<double> &phase, int samples, double rateHz)
{
    const int terms = phase.size() - 2 * samples;
    double sum = 0;
    for (int i = 0; i < terms; ++i) {
        const double d = phase[i + 2 * samples] - 2 * phase[i + samples] + phase[i];
        sum += d * d;
    }
    Point point;
    point.samples = samples;
    point.tauS = samples / rateHz;
    point.adev = std::sqrt(sum / (2.0 * samples * samples * terms));
    point.error = point.adev / std::sqrt(double(phase.size() - 1) / samples);
    return point;
}

QVector<AllanDeviation::Point> AllanDeviation::octaves(const double *values, int count, double rateHz)
{
    QVector<Point> points;
    if (count < 10 || !(rateHz > 0))
        return points;
    const QVector<double> phase = phaseOf(values, count);
    // Each averaging time is a pass over the whole record of its own: they run side by side.
    std::vector<std::future<Point>> pending;
    for (int samples = 1; samples <= count / 10; samples *= 2)
        pending.push_back(std::async(std::launch::async, [&phase, samples, rateHz] { return at(phase, samples, rateHz); }));
    for (std::future<Point> &point : pending)
        points << point.get();
    return points;
}
