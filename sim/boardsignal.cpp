#include "boardsignal.h"

#include "core/devicekind.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double Pi = 3.1415;          // the program's own inductance formula uses this factor
constexpr double ReferenceClock = 6e6;
constexpr double FarInductance = 20e-6;
constexpr double PeriodSeconds = 20.0;
} // namespace

BoardSignal::BoardSignal(unsigned seed, const SignalShape &shape) : m_shape(shape), m_rng(seed) {}

double BoardSignal::distanceAt(double seconds)
{
    return 5.5 + 4.5 * std::sin(2 * Pi * seconds / PeriodSeconds);
}

double BoardSignal::inductanceAt(double millimetres)
{
    // Eddy currents in the target lower the inductance as it comes closer.
    return FarInductance * (1.0 - 0.45 * std::exp(-millimetres / 3.0));
}

int BoardSignal::responseCycles(int code)
{
    return 96 << (std::clamp(code, 2, 7) - 1);
}

int BoardSignal::countFor(double henries, int responseCode)
{
    const double sensorFrequency = 1.0 / (2 * Pi * std::sqrt(henries * Capacitance));
    const int k = responseCycles(responseCode) / 3;
    return std::clamp(static_cast<int>(std::lround(ReferenceClock * k / sensorFrequency)), 0, 0xFFFFFF);
}

double BoardSignal::disturbanceAt(double seconds) const
{
    return m_shape.sineAmplitude * std::sin(2 * M_PI * m_shape.sineHz * seconds) + m_shape.drift * seconds;
}

BoardSample BoardSignal::sampleAt(double seconds, const DeviceKind &kind, int responseCode)
{
    const double d = distanceAt(seconds);
    const double disturbance = disturbanceAt(seconds);
    const double codes = SignalShape::CodesPerInductance;
    const double henries = inductanceAt(d) * (1.0 + m_shape.noise / codes * m_noise(m_rng) + disturbance / codes);
    // Losses grow as the target approaches, so the measured parallel resistance falls.
    const double rp = 1.0 - 0.7 * std::exp(-d / 2.5);
    const double proximity = 32767 * rp + m_shape.noise * m_noise(m_rng) + disturbance;
    int code = std::clamp(static_cast<int>(std::lround(proximity)), 0, 32767);
    if (!kind.wideProximity)
        code &= 0xFF00;   // 8-bit parts report in the upper byte
    return {code, countFor(henries, responseCode)};
}
