#pragma once
// The overlapping Allan deviation of evenly spaced samples, in the samples' unit: the spread
// of the difference between neighbouring averages over tau. White noise of standard deviation
// s reads s / sqrt(n) at n samples per average (slope -1/2); a drift of a per second reads
// a * tau / sqrt(2) (slope +1); a constant reads 0.
#include <QVector>

class AllanDeviation
{
public:
    struct Point
    {
        double tauS = 0;
        int samples = 0; // per average
        double adev = 0;
        // The simple confidence interval: adev / sqrt(N / n), N / n being how many
        // independent averages the record holds.
        double error = 0;
    };

    // At n = 1, 2, 4, ... samples per average, up to a tenth of the record.
    static QVector<Point> octaves(const double *values, int count, double rateHz);
    static Point at(const QVector<double> &phase, int samples, double rateHz);
};
