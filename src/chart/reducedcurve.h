#pragma once
// A curve over a CircularBuffer that, when many samples share a pixel column, draws
// only the first, lowest, highest and last sample of each column: the same trace
// without its cost, and no peak is lost. The extremes come from a min/max pyramid, so
// a redraw costs the columns and not the samples behind them.
#include "chart/minmaxpyramid.h"

#include <QPolygonF>

#include <qwt_plot_curve.h>

class CircularBuffer;

class ReducedCurve : public QwtPlotCurve
{
public:
    // Takes ownership of the buffer.
    ReducedCurve(CircularBuffer *buffer, const QString &title);

    void setReduction(bool on) { m_reduction = on; }

    void drawSeries(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                    const QRectF &canvasRect, int from, int to) const override;

private:
    void visibleRange(const QwtScaleMap &xMap, int &from, int &to) const;
    QPolygonF reduce(const QwtScaleMap &xMap, const QwtScaleMap &yMap, int from, int to) const;
    int columnOf(const QwtScaleMap &xMap, int i) const;
    int newestInColumn(const QwtScaleMap &xMap, int column, int i, int from) const;
    void drawReduced(QPainter *painter, const QRectF &canvasRect, const QPolygonF &points) const;

    const CircularBuffer *m_buffer;
    mutable MinMaxPyramid m_pyramid;
    bool m_reduction = true;
};
