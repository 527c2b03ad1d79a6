#include "stream/logtimescaledraw.h"

#include <qwt_text.h>

LogTimeScaleDraw::LogTimeScaleDraw(const QVector<double> &timesMs)
    : m_timesMs(timesMs)
{
    enableComponent(Backbone, false);
}

QwtText LogTimeScaleDraw::label(double value) const
{
    if (m_timesMs.isEmpty())
        return QwtScaleDraw::label(value);
    const int row = qBound(0, qRound(value) - 1, m_timesMs.size() - 1);
    return QwtText(QString::number(m_timesMs.at(row) / 1000, 'f', 3));
}
