#pragma once
// The amplitude spectral density of a record by Welch's method: segments of a power-of-two
// length overlapping by half, each with its mean removed and a Hann window, and the mean of
// their one-sided densities. Values in a unit give a density in unit/sqrt(Hz); white noise of
// standard deviation s at rate fs reads s * sqrt(2 / fs) in every bin but DC and Nyquist.
#include <QVector>

class NoiseSpectrum
{
public:
    struct Peak
    {
        double hz = 0;
        double amplitude = 0;
    };

    // Empty when the record is shorter than one segment or the segment is no power of two
    // of at least 8.
    static NoiseSpectrum welch(const double *values, int count, double rateHz, int segment);
    static bool isSegmentLength(int segment);

    bool isEmpty() const { return m_density.isEmpty(); }
    int segmentLength() const { return m_segment; }
    int segments() const { return m_segments; }
    double binWidth() const { return m_binWidth; }
    // Bin k lies at k * binWidth(), from DC to Nyquist.
    const QVector<double> &density() const { return m_density; }
    double frequency(int bin) const { return bin * m_binWidth; }

    // The largest local maxima of the density above DC, largest first. A peak's amplitude is
    // that of the sinusoid behind it: the power in the window's main lobe (five bins), less
    // the noise floor's share, taken as a sine's A^2 / 2, so a sine of amplitude A reads A
    // wherever it falls between bins.
    QVector<Peak> peaks(int most = 5) const;
    // The median density above DC: the level of the noise between the peaks.
    double floor() const;
    // The RMS of the signal within [f1, f2] Hz, from the density.
    double bandRms(double f1, double f2) const;

private:
    double powerOver(int first, int last) const;

    QVector<double> m_density;
    double m_binWidth = 0;
    int m_segment = 0;
    int m_segments = 0;
};
