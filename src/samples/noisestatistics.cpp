#include "samples/noisestatistics.h"

#include <QtMath>
#include <limits>

NoiseStatistics NoiseStatistics::of(const double *values, int count)
{
    NoiseStatistics statistics;
    if (count <= 0)
        return statistics;
    statistics.m_count = count;
    statistics.m_min = statistics.m_max = values[0];
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += values[i];
        statistics.m_min = qMin(statistics.m_min, values[i]);
        statistics.m_max = qMax(statistics.m_max, values[i]);
    }
    statistics.m_mean = sum / count;
    // Two passes: the squares of deviations, not of values, keep a large offset exact.
    double squares = 0;
    for (int i = 0; i < count; ++i)
        squares += (values[i] - statistics.m_mean) * (values[i] - statistics.m_mean);
    statistics.m_std = count > 1 ? std::sqrt(squares / (count - 1)) : 0;
    return statistics;
}

NoiseStatistics::Histogram NoiseStatistics::histogram(const double *values, int count, int bins)
{
    Histogram histogram;
    if (count <= 0 || bins <= 0)
        return histogram;
    const NoiseStatistics statistics = of(values, count);
    histogram.low = statistics.m_min;
    histogram.width = statistics.peakToPeak() > 0 ? statistics.peakToPeak() / bins : 1;
    histogram.counts.fill(0, bins);
    for (int i = 0; i < count; ++i) {
        const int bin = int((values[i] - histogram.low) / histogram.width);
        ++histogram.counts[qBound(0, bin, bins - 1)];
    }
    return histogram;
}

double NoiseStatistics::effectiveBits(double fullScale) const
{
    return m_std > 0 ? std::log2(fullScale / m_std) : std::numeric_limits<double>::infinity();
}

double NoiseStatistics::noiseFreeBits(double fullScale) const
{
    return m_std > 0 ? std::log2(fullScale / (6.6 * m_std)) : std::numeric_limits<double>::infinity();
}
