/*
 * Adds up blocks of 64 samples once, in the constructor, so that over() can take a run of rows
 * from prefix sums and scan just the loose rows at its ends. The extremes come from the pyramid,
 * which counts in the buffer's absolute index, so rows are offset by the oldest sample held. The
 * buffer has to be filled before construction, as later samples would not enter the sums.
 */
#include "stream/logstatistics.h"

#include "stream/circularbuffer.h"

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
    m_shift = rows > 0 ? valueOfRow(0) : 0;
    const int blocks = rows / kBlock;
    m_sums.resize(blocks + 1);
    m_squares.resize(blocks + 1);
    m_sums[0] = m_squares[0] = 0;
    for (int block = 0; block < blocks; ++block) {
        long double sum = 0;
        long double squares = 0;
        addRun(block * kBlock, (block + 1) * kBlock, sum, squares);
        m_sums[block + 1] = m_sums[block] + sum;
        m_squares[block + 1] = m_squares[block] + squares;
    }
}

double LogStatistics::valueOfRow(int row) const
{
    // The buffer counts back from its newest sample at 0, so row 0 sits at size - 1.
    return m_buffer->value(int(m_buffer->size()) - 1 - row);
}

void LogStatistics::addRun(int begin, int end, long double &sum, long double &squares) const
{
    for (int row = begin; row < end; ++row) {
        const long double value = valueOfRow(row) - m_shift;
        sum += value;
        squares += value * value;
    }
}

LogStatistics::Summary LogStatistics::over(int first, int last) const
{
    const qint64 oldest = m_buffer->appended() - qint64(m_buffer->size());
    const MinMaxPyramid::Extremes extremes = m_pyramid.extremes(oldest + first, oldest + last);
    long double sum = 0;
    long double squares = 0;
    const int end = last + 1;
    // Rows 10..200 give end 201, firstBlock 1 and endBlock 3: the blocks cover 64..191, the two
    // scans 10..63 and 192..200.
    const int firstBlock = (first + kBlock - 1) / kBlock;
    const int endBlock = end / kBlock;
    if (firstBlock < endBlock) {
        addRun(first, firstBlock * kBlock, sum, squares);
        sum += m_sums.at(endBlock) - m_sums.at(firstBlock);
        squares += m_squares.at(endBlock) - m_squares.at(firstBlock);
        addRun(endBlock * kBlock, end, sum, squares);
    } else {
        addRun(first, end, sum, squares);
    }
    Summary summary;
    summary.count = end - first;
    summary.minimum = extremes.low;
    summary.maximum = extremes.high;
    const long double mean = sum / summary.count;
    summary.average = double(mean + m_shift);
    // Rounding can bring the difference just below 0, where std::sqrt would return NaN.
    if (summary.count > 1)
        summary.deviation = double(std::sqrt(std::max(0.0L, (squares - sum * mean) / (summary.count - 1))));
    return summary;
}
