#include "tone.h"

#include <cmath>
#include <numeric>

namespace Tone {

double amplitude(const QVector<double> &samples, double rateHz, double hz)
{
    if (samples.isEmpty())
        return 0;
    const double mean = std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
    double re = 0, im = 0;
    for (int i = 0; i < samples.size(); ++i) {
        const double phase = 2 * M_PI * hz * i / rateHz;
        re += (samples.at(i) - mean) * std::cos(phase);
        im += (samples.at(i) - mean) * std::sin(phase);
    }
    return 2 * std::hypot(re, im) / samples.size();
}

} // namespace Tone
