#pragma once
// Average, spread and extremes of a sliding window of samples, kept up to date as samples come
// and go, so reading them costs the same at any depth.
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
    // So it does when the values have moved far from the offset beside their spread.
    bool sumIsStale() const { return m_pushedSinceRestart >= m_next - m_first || offsetIsFar(); }
    void restartSum();
    void addFresh(double value);

    // NaN is no value (one that could not be computed) and counts nowhere.
    // The sum of the values over their count, as adding them up would give it (infinities
    // included); NaN while there is none, as no value has an average.
    double average() const;
    // Of the values around their average, with n - 1 in the divisor; 0 for a single value, NaN
    // while there is none or when a value is infinite.
    double standardDeviation() const;
    // Highest minus lowest of the values other than NaN; NaN when there are none.
    double peakToPeak() const;
    // Lowest to highest of the values other than NaN; invalid when there are none.
    QwtInterval range() const;

private:
    struct Entry
    {
        qint64 index;
        double value;
    };

    bool offsetIsFar() const;
    // How many values in the window are numbers, NaN left out.
    qint64 numbered() const;
    // The sum of the squared distances to the average, over the finite values.
    double squaredDeviations() const;
    // Sums start from zero, the spread's around the given offset.
    void restartSum(double offset);
    // Adds value to a compensated (Neumaier) sum.
    static void addCompensated(double &sum, double &compensation, double value);
    void addToSums(double value, double sign);
    void countNonFinite(double value, int change);

    // Of the finite values, compensated (Neumaier) between restarts, so the rounding of large values
    // that have left does not swamp small ones; whole numbers below 2^53 add up exactly.
    double m_sum = 0;
    double m_compensation = 0;
    // The spread comes from sums of the distances to an offset near the average, chosen afresh at
    // each restart: squares of the values themselves would cancel catastrophically when the noise
    // is small beside the level, as it is for a frequency count.
    double m_offset = 0;
    double m_shiftedSum = 0;
    double m_shiftedCompensation = 0;
    double m_squareSum = 0;
    double m_squareCompensation = 0;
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
