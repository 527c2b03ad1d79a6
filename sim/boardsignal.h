#pragma once
// Physical model of the board's measurement: a metal target drifting over the coil
// changes the coil's inductance and its parallel loss resistance; noise, an interfering sine
// and a drift of the shape disturb both.
#include "boardconfig.h"

#include <random>

struct BoardSample
{
    int proximity;   // raw code as the board sends it
    int frequency;   // raw 24-bit count
};

struct DeviceKind;

class BoardSignal
{
public:
    explicit BoardSignal(unsigned seed = 1, const SignalShape &shape = SignalShape());

    // Target distance over the coil in millimetres at time t in seconds.
    static double distanceAt(double seconds);
    // Coil inductance in henries at a target distance in millimetres.
    static double inductanceAt(double millimetres);

    // The sample at time t for a kind of chip and the response-time code of VX_CONFIG.
    BoardSample sampleAt(double seconds, const DeviceKind &kind, int responseCode);

    // Response cycles of a response-time code (codes below 2 count as 2).
    static int responseCycles(int code);
    // Frequency count of the chip's counter for an inductance, with the tank capacitor.
    static int countFor(double henries, int responseCode);

    static constexpr double Capacitance = 100e-12;

private:
    // The sine and the drift at time t, in proximity codes.
    double disturbanceAt(double seconds) const;

    SignalShape m_shape;
    std::mt19937 m_rng;
    std::normal_distribution<double> m_noise{0.0, 1.0};
};
