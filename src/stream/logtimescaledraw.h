#pragma once
// Labels a chart's x axis, which counts samples from 1, with each sample's time in the log,
// in seconds since its first row: the stamps need not be evenly spaced.
#include <QVector>

#include <qwt_scale_draw.h>

class LogTimeScaleDraw : public QwtScaleDraw
{
public:
    explicit LogTimeScaleDraw(const QVector<double> &timesMs);

    QwtText label(double value) const override;

private:
    QVector<double> m_timesMs;
};
