#include "viewer/logtimescaledraw.h"

#include "chart/timetext.h"

#include <qwt_scale_div.h>
#include <qwt_text.h>

#include <algorithm>
#include <cmath>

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

double LogTimeScaleDraw::valueAt(double timeMs) const
{
    if (m_timesMs.isEmpty())
        return 1;
    int after = int(std::lower_bound(m_timesMs.begin(), m_timesMs.end(), timeMs) - m_timesMs.begin());
    after = qMin(after, m_timesMs.size() - 1);
    // A time typed to the decimals shown lies between two stamps: the nearer one's sample.
    const bool earlier = after > 0 && timeMs - m_timesMs.at(after - 1) < m_timesMs.at(after) - timeMs;
    return (earlier ? after - 1 : after) + 1;
}

// Enough that neighbouring labels differ; 13.999 s under a tick 2 s from the next reads 14.
int LogTimeScaleDraw::decimals() const
{
    const QList<double> ticks = scaleDiv().ticks(QwtScaleDiv::MajorTick);
    return secondsDecimals(ticks.size() > 1 ? std::abs(timeMsAt(ticks.at(1)) - timeMsAt(ticks.at(0))) / 1000 : 0);
}
