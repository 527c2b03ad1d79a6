#include "samples/noisespectrum.h"

#include <kiss_fftr.h>

#include <QtMath>
#include <algorithm>
#include <memory>

namespace {

QVector<float> hannWindow(int length)
{
    QVector<float> window(length);
    for (int i = 0; i < length; ++i)
        window[i] = float(0.5 - 0.5 * std::cos(2 * M_PI * i / length));
    return window;
}

double meanOf(const double *values, int count)
{
    double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += values[i];
    return sum / count;
}

} // namespace

bool NoiseSpectrum::isSegmentLength(int segment)
{
    return segment >= 8 && (segment & (segment - 1)) == 0;
}

NoiseSpectrum NoiseSpectrum::welch(const double *values, int count, double rateHz, int segment)
{
    NoiseSpectrum spectrum;
    if (!isSegmentLength(segment) || count < segment || !(rateHz > 0))
        return spectrum;
    const std::unique_ptr<std::remove_pointer<kiss_fftr_cfg>::type, void (*)(void *)> fft(
        kiss_fftr_alloc(segment, 0, nullptr, nullptr), kiss_fftr_free);
    const QVector<float> window = hannWindow(segment);
    double windowPower = 0;
    for (float w : window)
        windowPower += double(w) * w;

    const int bins = segment / 2 + 1;
    QVector<double> power(bins, 0.0);
    QVector<float> input(segment);
    QVector<kiss_fft_cpx> output(bins);
    const int step = segment / 2;
    for (int start = 0; start + segment <= count; start += step) {
        // The mean goes before the float transform, so that a large offset costs no precision.
        const double mean = meanOf(values + start, segment);
        for (int i = 0; i < segment; ++i)
            input[i] = float(values[start + i] - mean) * window[i];
        kiss_fftr(fft.get(), input.constData(), output.data());
        for (int k = 0; k < bins; ++k)
            power[k] += double(output[k].r) * output[k].r + double(output[k].i) * output[k].i;
        ++spectrum.m_segments;
    }

    const double scale = 1.0 / (spectrum.m_segments * rateHz * windowPower);
    spectrum.m_density.resize(bins);
    for (int k = 0; k < bins; ++k) {
        const bool edge = k == 0 || k == bins - 1;
        spectrum.m_density[k] = std::sqrt(power[k] * scale * (edge ? 1 : 2));
    }
    spectrum.m_binWidth = rateHz / segment;
    spectrum.m_segment = segment;
    return spectrum;
}

double NoiseSpectrum::powerOver(int first, int last) const
{
    double sum = 0;
    for (int k = qMax(first, 0); k <= qMin(last, m_density.size() - 1); ++k)
        sum += m_density[k] * m_density[k];
    return sum * m_binWidth;
}

QVector<NoiseSpectrum::Peak> NoiseSpectrum::peaks(int most) const
{
    QVector<int> maxima;
    for (int k = 1; k < m_density.size(); ++k) {
        const bool aboveLeft = m_density[k] > m_density[k - 1];
        const bool notBelowRight = k + 1 == m_density.size() || m_density[k] >= m_density[k + 1];
        if (aboveLeft && notBelowRight && m_density[k] > 0)
            maxima << k;
    }
    // The noise under the lobe is taken off, so that a small sine in noise reads its own amplitude.
    const double noise = 5 * floor() * floor() * m_binWidth;
    QVector<Peak> result;
    for (int k : maxima) {
        const double lobe = powerOver(qMax(k - 2, 1), k + 2);
        result << Peak{frequency(k), std::sqrt(2 * qMax(lobe - noise, 0.0))};
    }
    std::sort(result.begin(), result.end(), [](const Peak &a, const Peak &b) { return a.amplitude > b.amplitude; });
    result.resize(qMin(most, result.size()));
    return result;
}

double NoiseSpectrum::floor() const
{
    if (m_density.size() < 2)
        return 0;
    QVector<double> above(m_density.constBegin() + 1, m_density.constEnd());
    auto middle = above.begin() + above.size() / 2;
    std::nth_element(above.begin(), middle, above.end());
    return *middle;
}

double NoiseSpectrum::bandRms(double f1, double f2) const
{
    if (isEmpty())
        return 0;
    return std::sqrt(powerOver(int(std::ceil(f1 / m_binWidth)), int(std::floor(f2 / m_binWidth))));
}
