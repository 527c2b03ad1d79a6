#include "viewer/logtimescaledraw.h"

#include <qwt_scale_div.h>
#include <qwt_text.h>

#include <cmath>

namespace {
const int kMostDecimals = 6;
} // namespace

LogTimeScaleDraw::LogTimeScaleDraw(const QVector<double> &timesMs)
    : m_timesMs(timesMs)
{
    enableComponent(Backbone, false);
}

QwtText LogTimeScaleDraw::label(double value) const
{
    if (m_timesMs.isEmpty())
        return QwtScaleDraw::label(value);
    return QwtText(QString::number(secondsAt(value), 'f', decimals()));
}

double LogTimeScaleDraw::secondsAt(double x) const
{
    return m_timesMs.isEmpty() ? x : timeMsAt(x) / 1000;
}

double LogTimeScaleDraw::timeMsAt(double value) const
{
    return m_timesMs.at(qBound(0, qRound(value) - 1, m_timesMs.size() - 1));
}

// Enough that neighbouring labels differ; 13.999 s under a tick 2 s from the next reads 14.
int LogTimeScaleDraw::decimals() const
{
    const QList<double> ticks = scaleDiv().ticks(QwtScaleDiv::MajorTick);
    const double stepSeconds = ticks.size() > 1 ? std::abs(timeMsAt(ticks.at(1)) - timeMsAt(ticks.at(0))) / 1000 : 0;
    if (stepSeconds <= 0)
        return 3;
    return qBound(0, int(std::ceil(-std::log10(stepSeconds))), kMostDecimals);
}
