#pragma once
// A wheel magnifier that lets an axis reach at most one step beyond its base
// interval: the step after that, in either direction, brings it back inside.
#include <qwt_interval.h>
#include <qwt_plot_magnifier.h>

class Magnifier : public QwtPlotMagnifier
{
    Q_OBJECT
public:
    explicit Magnifier(QWidget *canvas);

    void setBaseIntervals(const QwtInterval &x, const QwtInterval &y);

protected:
    void rescale(double factor) override;

private:
    QwtInterval m_baseX;
    QwtInterval m_baseY;
};
