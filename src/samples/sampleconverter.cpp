#include "samples/sampleconverter.h"

#include <cmath>
#include <limits>

namespace {
constexpr double SensorClock = 6000000;
constexpr double Pi = 3.1415;
} // namespace

QVector<double> SampleConverter::proximityOf(const QVector<double> &raw, bool wide)
{
    QVector<double> proximity(raw.size());
    // A narrow device's 0x1234 becomes 0x12, that is 18; a wide one's word passes unchanged.
    for (int i = 0; i < raw.size(); ++i)
        proximity[i] = wide ? raw.at(i) : static_cast<double>((static_cast<int>(raw.at(i)) >> 8) & 0xFF);
    return proximity;
}

QVector<double> SampleConverter::inductanceOf(const QVector<double> &counts) const
{
    QVector<double> henries(counts.size());
    for (int i = 0; i < counts.size(); ++i)
        henries[i] = inductance(counts.at(i), m_responseCycles, m_capacitance);
    return henries;
}

// No count, no response cycles or no capacitance give no inductance: NaN, not the infinity
// or the zero the formula would make of them, which no coil has.
double SampleConverter::inductance(double count, int responseCycles, double capacitance)
{
    const double f = (SensorClock / count) * (responseCycles / 3);
    const double root = 1.0 / (2 * Pi * f);
    const double henries = root * root / capacitance * 1000000;
    return count > 0 && henries > 0 && std::isfinite(henries) ? henries : std::numeric_limits<double>::quiet_NaN();
}

int SampleConverter::responseCyclesOf(int code)
{
    // Code 1 gives 96, and each step doubles it: 2 gives 192, 7 gives 6144.
    return code <= 0 ? 0 : 96 << (code - 1);
}

// The epsilon keeps 0.29 ms from becoming 28 ticks.
int SampleConverter::ticksOf(double ms)
{
    return static_cast<int>(std::trunc(ms * 100 + 1e-9));
}

double SampleConverter::hertzOf(double ms)
{
    return 1 / (ms * 0.001);
}

double SampleConverter::periodOf(double hz)
{
    return 1 / (hz * 0.001);
}
