/*
 * Passing true replots the plot first, so the zoom base starts from settled scales.
 */
#include "stream/zoomer.h"

Zoomer::Zoomer(QWidget *canvas)
    : QwtPlotZoomer(canvas, true)
{
}
