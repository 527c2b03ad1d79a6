#include "chart/windowstatistics.h"

#include <cmath>
#include <limits>

void WindowStatistics::push(double value)
{
    if (m_next == m_first)
        restartSum(std::isfinite(value) ? value : 0);
    if (std::isfinite(value))
        addToSums(value, 1);
    else
        countNonFinite(value, 1);
    if (!std::isnan(value)) {
        // A value older and no lower than the newest can never be the minimum again.
        while (!m_lowest.empty() && m_lowest.back().value >= value)
            m_lowest.pop_back();
        while (!m_highest.empty() && m_highest.back().value <= value)
            m_highest.pop_back();
        m_lowest.push_back({m_next, value});
        m_highest.push_back({m_next, value});
    }
    ++m_next;
    ++m_pushedSinceRestart;
}

void WindowStatistics::popOldest(double value)
{
    if (std::isfinite(value))
        addToSums(value, -1);
    else
        countNonFinite(value, -1);
    if (!m_lowest.empty() && m_lowest.front().index == m_first)
        m_lowest.pop_front();
    if (!m_highest.empty() && m_highest.front().index == m_first)
        m_highest.pop_front();
    ++m_first;
}

void WindowStatistics::clear()
{
    *this = WindowStatistics();
}

void WindowStatistics::restartSum()
{
    const double average = (m_sum + m_compensation) / qMax<qint64>(1, numbered());
    restartSum(std::isfinite(average) ? average : 0);
}

void WindowStatistics::restartSum(double offset)
{
    m_sum = 0;
    m_compensation = 0;
    m_offset = offset;
    m_shiftedSum = 0;
    m_shiftedCompensation = 0;
    m_squareSum = 0;
    m_squareCompensation = 0;
    m_pushedSinceRestart = 0;
}

void WindowStatistics::addFresh(double value)
{
    if (std::isfinite(value))
        addToSums(value, 1);
}

// NaN stands for a value that could not be computed: it is no sample, so the numbers are of
// the others alone.
qint64 WindowStatistics::numbered() const
{
    return m_next - m_first - m_nans;
}

double WindowStatistics::average() const
{
    const qint64 count = numbered();
    if (count == 0)
        return std::numeric_limits<double>::quiet_NaN();
    if (m_positiveInfinities > 0 && m_negativeInfinities > 0)
        return std::numeric_limits<double>::quiet_NaN();
    if (m_positiveInfinities > 0)
        return std::numeric_limits<double>::infinity();
    if (m_negativeInfinities > 0)
        return -std::numeric_limits<double>::infinity();
    return (m_sum + m_compensation) / count;
}

double WindowStatistics::standardDeviation() const
{
    const qint64 count = numbered();
    if (count == 0 || m_positiveInfinities > 0 || m_negativeInfinities > 0)
        return std::numeric_limits<double>::quiet_NaN();
    if (count < 2)
        return 0;
    return std::sqrt(squaredDeviations() / (count - 1));
}

double WindowStatistics::squaredDeviations() const
{
    const double shifted = m_shiftedSum + m_shiftedCompensation;
    const double squares = (m_squareSum + m_squareCompensation) - shifted * shifted / numbered();
    // Rounding can leave a flat window a hair below zero.
    return qMax(0.0, squares);
}

// The squares around the offset lose digits as (average - offset)^2 outgrows the variance: past
// 100 times, about one part in 10^14. Values that move that far replace nearly the whole window
// first, so a re-sum for it comes at most about once a window.
bool WindowStatistics::offsetIsFar() const
{
    const qint64 count = numbered();
    if (count < 2 || m_positiveInfinities > 0 || m_negativeInfinities > 0)
        return false;
    const double distance = (m_shiftedSum + m_shiftedCompensation) / count;
    const double variance = squaredDeviations() / (count - 1);
    // Beyond the rounding of the offset itself, which a re-sum cannot remove.
    return distance * distance > 100 * variance && std::fabs(distance) > 1e-9 * std::fabs(m_offset);
}

double WindowStatistics::peakToPeak() const
{
    const QwtInterval values = range();
    return values.isValid() ? values.width() : std::numeric_limits<double>::quiet_NaN();
}

QwtInterval WindowStatistics::range() const
{
    if (m_lowest.empty())
        return QwtInterval();
    return QwtInterval(m_lowest.front().value, m_highest.front().value);
}

void WindowStatistics::addCompensated(double &sum, double &compensation, double value)
{
    const double total = sum + value;
    // What the addition rounded away, taken from the smaller of the two.
    if (std::fabs(sum) >= std::fabs(value))
        compensation += (sum - total) + value;
    else
        compensation += (value - total) + sum;
    sum = total;
}

// sign +1 adds the value, -1 takes it away.
void WindowStatistics::addToSums(double value, double sign)
{
    const double shifted = value - m_offset;
    addCompensated(m_sum, m_compensation, sign * value);
    addCompensated(m_shiftedSum, m_shiftedCompensation, sign * shifted);
    addCompensated(m_squareSum, m_squareCompensation, sign * shifted * shifted);
}

void WindowStatistics::countNonFinite(double value, int change)
{
    if (std::isnan(value))
        m_nans += change;
    else if (value > 0)
        m_positiveInfinities += change;
    else
        m_negativeInfinities += change;
}
