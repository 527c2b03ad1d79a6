#pragma once
// A tone in a record of evenly spaced samples, found as a fitting sine would be.
#include <QVector>

namespace Tone {
// Amplitude of the sine of frequency hz in the samples taken at rateHz, their mean removed: a
// single bin of the Fourier transform, exact for a record of whole periods.
double amplitude(const QVector<double> &samples, double rateHz, double hz);
} // namespace Tone
