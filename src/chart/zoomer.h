#pragma once
// The chart's rubber-band zoomer; it replots as soon as the zoom changes.
#include <qwt_plot_zoomer.h>

class Zoomer : public QwtPlotZoomer
{
    Q_OBJECT
public:
    explicit Zoomer(QWidget *canvas);
};
