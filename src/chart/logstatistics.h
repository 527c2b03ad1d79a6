#pragma once
// Statistics of any run of a chart's samples at a cost that does not grow with the run: the
// extremes come from a min/max pyramid, the sums from blocks of samples added up beforehand.
// For a buffer that is filled once and then only looked at, such as a data log's or a
// frozen chart's.
#include "chart/minmaxpyramid.h"

#include <QVector>

class CircularBuffer;

class LogStatistics
{
public:
    struct Summary
    {
        int count = 0;   // of the samples, NaN rows left out
        double minimum = 0;
        double maximum = 0;
        double average = 0;
        // The sample standard deviation; 0 for a single sample.
        double deviation = 0;
        double peakToPeak() const { return maximum - minimum; }
    };

    // The buffer holds its samples already and keeps them unchanged.
    explicit LogStatistics(const CircularBuffer *buffer);

    // Over rows first..last, row 0 being the oldest sample; both within the buffer.
    Summary over(int first, int last) const;

private:
    struct Sums
    {
        long double sum = 0;
        long double squares = 0;
        int count = 0;
    };

    double valueOfRow(int row) const;
    void addRun(int begin, int end, Sums &run) const;

    const CircularBuffer *m_buffer;
    MinMaxPyramid m_pyramid;
    // Sums of the samples less the first one, which keeps the squares small: whole blocks
    // from row 0, as prefix sums.
    double m_shift = 0;
    QVector<long double> m_sums;
    QVector<long double> m_squares;
    QVector<int> m_counts;
};
