#include "chart/reducedcurve.h"

#include "chart/circularbuffer.h"

#include <QPainter>

#include <qwt_clipper.h>
#include <qwt_painter.h>
#include <qwt_plot.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>

#include <cmath>

namespace {

// Below this many samples per pixel column the plain drawing is as fast.
const double kReduceAbove = 2.0;
const double kFar = 1e9;

// Writes a column's first, lowest, highest and last sample in time order, each once,
// at the pixel rows the y map gives them.
class ColumnWriter
{
public:
    ColumnWriter(QPolygonF &out, const QwtScaleMap &yMap) : m_out(out), m_yMap(yMap) {}

    void write(int column, qint64 firstAt, double first, const MinMaxPyramid::Extremes &extremes, qint64 lastAt,
               double last)
    {
        m_column = column;
        m_written = -1;
        const Row start{firstAt, row(first)};
        // Where the first sample already reaches an extreme's row it stands for it, as
        // it would in a scan in time order.
        const Row low = extremeRow(start, extremes.lowAt, extremes.low);
        const Row high = extremeRow(start, extremes.highAt, extremes.high);
        const bool lowFirst = low.at < high.at;
        put(start);
        put(lowFirst ? low : high);
        put(lowFirst ? high : low);
        put(Row{lastAt, row(last)});
    }

private:
    struct Row
    {
        qint64 at;
        int y;
    };

    int row(double value) const
    {
        // Bounded only so that rounding stays within int; such points lie far off the canvas.
        return qRound(qBound(-kFar, m_yMap.transform(value), kFar));
    }

    Row extremeRow(const Row &start, qint64 at, double value) const
    {
        const int y = row(value);
        return y == start.y ? start : Row{at, y};
    }

    void put(const Row &sample)
    {
        if (sample.at == m_written)
            return;
        m_written = sample.at;
        m_out << QPointF(m_column, sample.y);
    }

    QPolygonF &m_out;
    const QwtScaleMap &m_yMap;
    int m_column = 0;
    qint64 m_written = -1;
};

// The polyline through the points drawn with fewer and shorter lines: each column's points
// lie on one x, so together they fill the column's span from its lowest to its highest row,
// drawn once, and one segment joins each column to the next. A join stays within the rows
// of its two ends, so where both spans hold those rows it adds nothing and is left out.
// Without antialiasing this is the polyline's picture, but for the single pixel the
// rasterizer may add or leave at a turn of the line.
QVector<QLineF> columnSpans(const QPolygonF &points)
{
    QVector<QLineF> lines;
    lines.reserve(2 * points.size() / 3 + 2);
    double previousLow = 0, previousHigh = -1;
    for (int first = 0; first < points.size();) {
        int last = first;
        double low = points.at(first).y(), high = low;
        while (last + 1 < points.size() && points.at(last + 1).x() == points.at(first).x()) {
            ++last;
            low = qMin(low, points.at(last).y());
            high = qMax(high, points.at(last).y());
        }
        // A column of one row has no span of its own: the joins draw it.
        if (low == high && points.size() > 1)
            high = low - 1;
        if (first > 0) {
            const QLineF join(points.at(first - 1), points.at(first));
            const bool covered = qMin(join.y1(), join.y2()) >= qMax(low, previousLow)
                && qMax(join.y1(), join.y2()) <= qMin(high, previousHigh);
            if (!covered)
                lines << join;
        }
        if (low <= high)
            lines << QLineF(points.at(first).x(), low, points.at(first).x(), high);
        previousLow = low;
        previousHigh = high;
        first = last + 1;
    }
    return lines;
}

} // namespace

ReducedCurve::ReducedCurve(CircularBuffer *buffer, const QString &title)
    : QwtPlotCurve(title)
    , m_buffer(buffer)
    , m_pyramid(buffer)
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
    m_pyramid.update();
    // The columns' edges first: the extremes then walk memory in one direction, and
    // the pyramid can fetch a few columns ahead.
    QVector<int> edges; // sample index of each column's oldest sample, then from - 1
    for (int oldest = to; oldest >= from;) {
        edges << oldest;
        oldest = newestInColumn(xMap, columnOf(xMap, oldest), oldest, from) - 1;
    }
    edges << from - 1;
    const int columns = edges.size() - 1;
    QPolygonF points;
    points.reserve(4 * columns + 8);
    ColumnWriter writer(points, yMap);
    const qint64 newestAt = m_buffer->appended() - 1;
    const int ahead = 3;
    for (int k = 0; k < columns; ++k) {
        if (k + ahead < columns)
            m_pyramid.prefetch(newestAt - edges.at(k + ahead));
        const int oldest = edges.at(k);
        const int newest = edges.at(k + 1) + 1;
        writer.write(columnOf(xMap, oldest), newestAt - oldest, m_buffer->value(oldest),
                     m_pyramid.extremes(newestAt - oldest, newestAt - newest), newestAt - newest,
                     m_buffer->value(newest));
    }
    return points;
}

// Rounded as the plain drawing rounds on an aligned painter.
int ReducedCurve::columnOf(const QwtScaleMap &xMap, int i) const
{
    return qRound(xMap.transform(m_buffer->xOf(i)));
}

// The newest sample, not newer than from, in the column of sample i.
int ReducedCurve::newestInColumn(const QwtScaleMap &xMap, int column, int i, int from) const
{
    // The column's edges as sample indices; the smaller one is the newer.
    const double step = m_buffer->step();
    const double capacity = m_buffer->capacity();
    const double edgeA = capacity - xMap.invTransform(column - 0.5) / step;
    const double edgeB = capacity - xMap.invTransform(column + 0.5) / step;
    int newest = int(qBound(double(from), std::ceil(qMin(edgeA, edgeB)), double(i)));
    // The estimate can be off by rounding; the column's own rounding decides.
    while (newest > from && columnOf(xMap, newest - 1) == column)
        --newest;
    while (columnOf(xMap, newest) != column)
        ++newest;
    return newest;
}

// Narrows [from, to] to the samples on the x scale and the two columns beyond each
// edge, so that the edge columns are whole and the line still runs to the canvas edges.
void ReducedCurve::visibleRange(const QwtScaleMap &xMap, int &from, int &to) const
{
    const double step = m_buffer->step();
    if (step <= 0)
        return;
    const double capacity = m_buffer->capacity();
    const double low = qMin(xMap.s1(), xMap.s2());
    const double high = qMax(xMap.s1(), xMap.s2());
    const double perColumn = (high - low) / step / qMax(1.0, qAbs(xMap.pDist()));
    const double margin = 2 * std::ceil(perColumn) + 1;
    const double newest = std::floor(capacity - high / step) - margin;
    const double oldest = std::ceil(capacity - low / step) + margin;
    from = int(qBound(double(from), newest, double(to) + 1));
    to = int(qBound(double(from) - 1, oldest, double(to)));
}

void ReducedCurve::drawReduced(QPainter *painter, const QRectF &canvasRect, const QPolygonF &points) const
{
    // The reduced points lie on the canvas unless the chart is zoomed into y; only
    // then is the (short) polyline clipped.
    const double margin = qMax(1.0, pen().widthF());
    const QRectF clipRect = canvasRect.adjusted(-margin, -margin, margin, margin);
    const QRectF bounds = points.boundingRect();
    const bool clipped = bounds.left() < clipRect.left() || bounds.right() > clipRect.right()
        || bounds.top() < clipRect.top() || bounds.bottom() > clipRect.bottom();
    const QPolygonF line = clipped ? QwtClipper::clipPolygonF(clipRect, points) : points;

    painter->save();
    // A dense trace looks the same on screen without antialiasing and costs far less
    // to fill in; exports keep it.
    if (plot() && painter->device() == plot()->canvas())
        painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(pen());
    if (!clipped && !painter->testRenderHint(QPainter::Antialiasing))
        painter->drawLines(columnSpans(points));
    else
        QwtPainter::drawPolyline(painter, line);
    painter->restore();

    const QwtSymbol *curveSymbol = symbol();
    if (curveSymbol && curveSymbol->style() != QwtSymbol::NoSymbol) {
        painter->save();
        curveSymbol->drawSymbols(painter, points);
        painter->restore();
    }
}
