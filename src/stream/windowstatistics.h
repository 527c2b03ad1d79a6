#pragma once
// Average and extremes of a sliding window of samples, kept up to date as samples come and go,
// so reading them costs the same at any depth.
#include <QtGlobal>

#include <qwt_interval.h>

#include <deque>

class WindowStatistics
{
public:
    // The newest value joins the window.
    void push(double value);
    // The oldest value, which the caller passes, leaves the window.
    void popOldest(double value);
    void clear();

    // Once every value summed at the last restart has left, the caller adds the window up afresh
    // (restartSum, then addFresh for each value): rounding then cannot build up over the hours.
    bool sumIsStale() const { return m_pushedSinceRestart >= m_next - m_first; }
    void restartSum();
    void addFresh(double value);

    // The sum of the values over their count, as adding them up would give it (infinities and
    // NaN included); 0 while empty.
    double average() const;
    // Lowest to highest of the values other than NaN; invalid when there are none.
    QwtInterval range() const;

private:
    struct Entry
    {
        qint64 index;
        double value;
    };

    void addToSum(double value);
    void countNonFinite(double value, int change);

    // Of the finite values, compensated (Neumaier) between restarts, so the rounding of large values
    // that have left does not swamp small ones; whole numbers below 2^53 add up exactly.
    double m_sum = 0;
    double m_compensation = 0;
    qint64 m_pushedSinceRestart = 0;
    int m_positiveInfinities = 0;
    int m_negativeInfinities = 0;
    int m_nans = 0;
    qint64 m_first = 0;   // running index of the oldest value
    qint64 m_next = 0;    // running index the next value gets
    // Candidates for the window's minimum (values rising) and maximum (values falling), oldest first.
    std::deque<Entry> m_lowest;
    std::deque<Entry> m_highest;
};
