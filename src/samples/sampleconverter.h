#pragma once
// Turns the link's raw samples into what the charts show (proximity at the device's width,
// frequency counts as inductance) and sampling periods into the board's timer ticks.
#include <QVector>

class SampleConverter
{
public:
    // The capacitor beside the sensor coil on the board as it ships.
    static constexpr int DefaultCapacitorPicoFarad = 100;
    // The unit of the converted inductance.
    static constexpr const char *InductanceUnit = "uH";
    void setCapacitance(double farads) { m_capacitance = farads; }
    double capacitance() const { return m_capacitance; }
    void setResponseCycles(int cycles) { m_responseCycles = cycles; }
    int responseCycles() const { return m_responseCycles; }

    // Wide devices give 16-bit proximity words, the others theirs in the upper byte.
    static QVector<double> proximityOf(const QVector<double> &raw, bool wide);
    // Inductance of each count at the present response cycles and capacitance.
    QVector<double> inductanceOf(const QVector<double> &counts) const;

    // Inductance in microhenries of a frequency count; NaN when there is none to compute.
    static double inductance(double count, int responseCycles, double capacitance);
    // Response cycles of the VX_CONFIG response-time code.
    static int responseCyclesOf(int code);
    // Ticks of 10 us of a period in milliseconds.
    static int ticksOf(double ms);
    static double hertzOf(double ms);
    static double periodOf(double hz);

private:
    double m_capacitance = 0;
    int m_responseCycles = 0;
};
