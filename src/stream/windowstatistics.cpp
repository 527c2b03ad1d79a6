#include "stream/windowstatistics.h"

#include <cmath>
#include <limits>

void WindowStatistics::push(double value)
{
    if (std::isfinite(value))
        addToSum(value);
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
        addToSum(-value);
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
    m_sum = 0;
    m_compensation = 0;
    m_pushedSinceRestart = 0;
}

void WindowStatistics::addFresh(double value)
{
    if (std::isfinite(value))
        addToSum(value);
}

double WindowStatistics::average() const
{
    const qint64 count = m_next - m_first;
    if (count == 0)
        return 0;
    if (m_nans > 0 || (m_positiveInfinities > 0 && m_negativeInfinities > 0))
        return std::numeric_limits<double>::quiet_NaN();
    if (m_positiveInfinities > 0)
        return std::numeric_limits<double>::infinity();
    if (m_negativeInfinities > 0)
        return -std::numeric_limits<double>::infinity();
    return (m_sum + m_compensation) / count;
}

QwtInterval WindowStatistics::range() const
{
    if (m_lowest.empty())
        return QwtInterval();
    return QwtInterval(m_lowest.front().value, m_highest.front().value);
}

void WindowStatistics::addToSum(double value)
{
    const double sum = m_sum + value;
    // What the addition rounded away, taken from the smaller of the two.
    if (std::fabs(m_sum) >= std::fabs(value))
        m_compensation += (m_sum - sum) + value;
    else
        m_compensation += (value - sum) + m_sum;
    m_sum = sum;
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
