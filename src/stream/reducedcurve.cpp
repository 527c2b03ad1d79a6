#include "stream/reducedcurve.h"

#include "stream/circularbuffer.h"

#include <QPainter>

#include <qwt_clipper.h>
#include <qwt_painter.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>

#include <cmath>

namespace {

// Below this many samples per pixel column the plain drawing is as fast.
const double kReduceAbove = 2.0;
const double kFar = 1e9;

struct Extreme
{
    double y;
    int order;
};

// Collects the samples of one pixel column at a time, in time order, and writes
// the column's first, lowest, highest and last sample, each once.
class ColumnReducer
{
public:
    explicit ColumnReducer(QPolygonF &out) : m_out(out) {}

    void add(int column, int order, double y)
    {
        const Extreme sample{y, order};
        if (m_open && column == m_column) {
            m_last = sample;
            if (y < m_low.y)
                m_low = sample;
            else if (y > m_high.y)
                m_high = sample;
            return;
        }
        flush();
        m_open = true;
        m_column = column;
        m_first = m_low = m_high = m_last = sample;
    }

    void flush()
    {
        if (!m_open)
            return;
        m_written = -1;
        put(m_first);
        put(m_low.order < m_high.order ? m_low : m_high);
        put(m_low.order < m_high.order ? m_high : m_low);
        put(m_last);
    }

private:
    void put(const Extreme &extreme)
    {
        if (extreme.order == m_written)
            return;
        m_written = extreme.order;
        m_out << QPointF(m_column, extreme.y);
    }

    QPolygonF &m_out;
    bool m_open = false;
    int m_column = 0;
    int m_written = -1;
    Extreme m_first{};
    Extreme m_low{};
    Extreme m_high{};
    Extreme m_last{};
};

} // namespace

ReducedCurve::ReducedCurve(CircularBuffer *buffer, const QString &title)
    : QwtPlotCurve(title)
    , m_buffer(buffer)
{
    setData(buffer);
}

void ReducedCurve::drawSeries(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                              const QRectF &canvasRect, int from, int to) const
{
    if (to < 0)
        to = int(m_buffer->size()) - 1;
    visibleRange(xMap, from, to);
    if (from > to)
        return;
    // Only a pixel-aligned painter (the screen, an image at the chart's resolution)
    // is reduced: there every sample of a column lands on the same x, so its first,
    // lowest, highest and last sample cover the pixels all of them would. Scaled and
    // vector output get every sample.
    const double columns = qMax(1.0, canvasRect.width());
    if (!m_reduction || !QwtPainter::roundingAlignment(painter) || (to - from + 1) <= kReduceAbove * columns) {
        QwtPlotCurve::drawSeries(painter, xMap, yMap, canvasRect, from, to);
        return;
    }
    drawReduced(painter, canvasRect, reduce(xMap, yMap, from, to));
}

QPolygonF ReducedCurve::reduce(const QwtScaleMap &xMap, const QwtScaleMap &yMap, int from, int to) const
{
    QPolygonF points;
    points.reserve(4 * qAbs(qRound(xMap.pDist())) + 8);
    ColumnReducer reducer(points);
    // Oldest first, so that x grows and each column is visited once. Rounded as
    // the plain drawing rounds on an aligned painter.
    for (int i = to; i >= from; --i) {
        // Bounded only so that rounding stays within int; such points lie far off the canvas.
        const double y = qBound(-kFar, yMap.transform(m_buffer->value(i)), kFar);
        reducer.add(qRound(xMap.transform(m_buffer->xOf(i))), to - i, qRound(y));
    }
    reducer.flush();
    return points;
}

// Narrows [from, to] to the samples on the x scale and one neighbour on each side,
// so the line still runs to the canvas edges.
void ReducedCurve::visibleRange(const QwtScaleMap &xMap, int &from, int &to) const
{
    const double step = m_buffer->step();
    if (step <= 0)
        return;
    const double capacity = m_buffer->capacity();
    const double low = qMin(xMap.s1(), xMap.s2());
    const double high = qMax(xMap.s1(), xMap.s2());
    const double newest = std::floor(capacity - high / step) - 1;
    const double oldest = std::ceil(capacity - low / step) + 1;
    from = int(qBound(double(from), newest, double(to) + 1));
    to = int(qBound(double(from) - 1, oldest, double(to)));
}

void ReducedCurve::drawReduced(QPainter *painter, const QRectF &canvasRect, const QPolygonF &points) const
{
    // The reduced points lie on the canvas unless the chart is zoomed into y; only
    // then is the (short) polyline clipped.
    const double margin = qMax(1.0, pen().widthF());
    const QRectF clipRect = canvasRect.adjusted(-margin, -margin, margin, margin);
    const QPolygonF line = clipRect.contains(points.boundingRect())
        ? points : QwtClipper::clipPolygonF(clipRect, points);

    painter->save();
    painter->setPen(pen());
    QwtPainter::drawPolyline(painter, line);
    painter->restore();

    const QwtSymbol *curveSymbol = symbol();
    if (curveSymbol && curveSymbol->style() != QwtSymbol::NoSymbol) {
        painter->save();
        curveSymbol->drawSymbols(painter, points);
        painter->restore();
    }
}
