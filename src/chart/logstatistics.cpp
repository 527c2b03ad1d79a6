#include "chart/logstatistics.h"

#include "chart/circularbuffer.h"

#include <cmath>

namespace {
const int kBlock = 64;
} // namespace

LogStatistics::LogStatistics(const CircularBuffer *buffer)
    : m_buffer(buffer)
    , m_pyramid(buffer)
{
    m_pyramid.update();
    const int rows = int(buffer->size());
    for (int row = 0; row < rows && m_shift == 0; ++row)
        m_shift = std::isnan(valueOfRow(row)) ? 0 : valueOfRow(row);
    const int blocks = rows / kBlock;
    m_sums.resize(blocks + 1);
    m_squares.resize(blocks + 1);
    m_counts.resize(blocks + 1);
    m_sums[0] = m_squares[0] = 0;
    m_counts[0] = 0;
    for (int block = 0; block < blocks; ++block) {
        Sums run;
        addRun(block * kBlock, (block + 1) * kBlock, run);
        m_sums[block + 1] = m_sums[block] + run.sum;
        m_squares[block + 1] = m_squares[block] + run.squares;
        m_counts[block + 1] = m_counts[block] + run.count;
    }
}

double LogStatistics::valueOfRow(int row) const
{
    return m_buffer->value(int(m_buffer->size()) - 1 - row);
}

// A NaN row holds no value (a narrow row of a mixed log, an inductance that could not be
// computed): it is no sample.
void LogStatistics::addRun(int begin, int end, Sums &run) const
{
    for (int row = begin; row < end; ++row) {
        const double sample = valueOfRow(row);
        if (std::isnan(sample))
            continue;
        const long double value = sample - m_shift;
        run.sum += value;
        run.squares += value * value;
        ++run.count;
    }
}

LogStatistics::Summary LogStatistics::over(int first, int last) const
{
    const qint64 oldest = m_buffer->appended() - qint64(m_buffer->size());
    const MinMaxPyramid::Extremes extremes = m_pyramid.extremes(oldest + first, oldest + last);
    Sums run;
    const int end = last + 1;
    const int firstBlock = (first + kBlock - 1) / kBlock;
    const int endBlock = end / kBlock;
    if (firstBlock < endBlock) {
        addRun(first, firstBlock * kBlock, run);
        run.sum += m_sums.at(endBlock) - m_sums.at(firstBlock);
        run.squares += m_squares.at(endBlock) - m_squares.at(firstBlock);
        run.count += m_counts.at(endBlock) - m_counts.at(firstBlock);
        addRun(endBlock * kBlock, end, run);
    } else {
        addRun(first, end, run);
    }
    Summary summary;
    summary.count = run.count;
    if (summary.count == 0)
        return summary;
    summary.minimum = extremes.low;
    summary.maximum = extremes.high;
    const long double mean = run.sum / summary.count;
    summary.average = double(mean + m_shift);
    if (summary.count > 1)
        summary.deviation = double(std::sqrt(std::max(0.0L, (run.squares - run.sum * mean) / (summary.count - 1))));
    return summary;
}
