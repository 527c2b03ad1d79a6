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
    double secondsAt(double x) const override;

private:
    double timeMsAt(double value) const;
    int decimals() const;

    QVector<double> m_timesMs;
};
