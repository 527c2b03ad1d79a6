#pragma once
// What a histogram of samples tells: mean, standard deviation (n - 1), peak-to-peak, and the
// resolution in bits against the full scale of the data word. Effective resolution is
// log2(full scale / sigma); noise-free resolution log2(full scale / (6.6 sigma)), 6.6 sigma
// holding all but about one sample in a thousand of Gaussian noise.
#include <QVector>

class NoiseStatistics
{
public:
    struct Histogram
    {
        double low = 0;
        double width = 0; // of each bin; bin i holds [low + i * width, low + (i + 1) * width)
        QVector<int> counts;
    };

    static NoiseStatistics of(const double *values, int count);
    // The values in bins from the smallest to the largest; the largest falls in the last bin.
    static Histogram histogram(const double *values, int count, int bins);

    int count() const { return m_count; }
    double mean() const { return m_mean; }
    double std() const { return m_std; }
    double minimum() const { return m_min; }
    double maximum() const { return m_max; }
    double peakToPeak() const { return m_max - m_min; }
    // Infinite for a constant: no noise costs any bit.
    double effectiveBits(double fullScale) const;
    double noiseFreeBits(double fullScale) const;

private:
    int m_count = 0;
    double m_mean = 0;
    double m_std = 0;
    double m_min = 0;
    double m_max = 0;
};
