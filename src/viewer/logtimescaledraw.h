#pragma once
// Labels a chart's x axis, which counts samples from 1, with each sample's time in the log,
// in seconds since its first row: the stamps need not be evenly spaced. Labels carry as many
// decimals as the time between two major ticks needs.
#include "chart/timescaledraw.h"

#include <QVector>

class LogTimeScaleDraw : public TimeScaleDraw
{
public:
    explicit LogTimeScaleDraw(const QVector<double> &timesMs);

    QwtText label(double value) const override;
    // The stamp of the sample nearest x, in ms since the first row.
    double timeMsAt(double value) const;
    // The x of the sample stamped nearest the time (stamps rise from row to row).
    double valueAt(double timeMs) const;
    double secondsAt(double x) const override;

private:
    int decimals() const;

    QVector<double> m_timesMs;
};
