#include "chart/zoomer.h"

Zoomer::Zoomer(QWidget *canvas)
    : QwtPlotZoomer(canvas, true)
{
}

QwtText Zoomer::trackerTextF(const QPointF &position) const
{
    if (!m_xText)
        return QwtPlotZoomer::trackerTextF(position);
    return QwtText(m_xText(position.x()) + QStringLiteral(", ") + QString::number(position.y(), 'f', 4));
}
