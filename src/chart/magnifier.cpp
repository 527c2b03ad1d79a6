#include "chart/magnifier.h"

#include <qwt_plot.h>

namespace {

struct Limit
{
    QwtInterval clamped;
    bool outside;
};

Limit limitOf(const QwtInterval &current, const QwtInterval &base)
{
    return {QwtInterval(qMax(current.minValue(), base.minValue()), qMin(current.maxValue(), base.maxValue())),
            current.minValue() < base.minValue() || current.maxValue() > base.maxValue()};
}

void restore(QwtPlot *plot, int axis, const Limit &limit)
{
    if (limit.outside)
        plot->setAxisScale(axis, limit.clamped.minValue(), limit.clamped.maxValue());
}

} // namespace

Magnifier::Magnifier(QWidget *canvas)
    : QwtPlotMagnifier(canvas)
{
}

void Magnifier::setBaseIntervals(const QwtInterval &x, const QwtInterval &y)
{
    m_baseX = x;
    m_baseY = y;
}

void Magnifier::rescale(double factor)
{
    QwtPlot *chart = plot();
    const Limit x = limitOf(chart->axisInterval(QwtPlot::xBottom), m_baseX);
    const Limit y = limitOf(chart->axisInterval(QwtPlot::yLeft), m_baseY);
    QwtPlotMagnifier::rescale(factor);
    if (!x.outside && !y.outside)
        return;
    restore(chart, QwtPlot::xBottom, x);
    restore(chart, QwtPlot::yLeft, y);
    chart->replot();
}
