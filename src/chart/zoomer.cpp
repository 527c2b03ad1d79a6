#include "chart/zoomer.h"

Zoomer::Zoomer(QWidget *canvas)
    : QwtPlotZoomer(canvas, true)
{
}
