#include "stream/circularbuffer.h"

#include <QScopedValueRollback>
#include <QtGlobal>

#include <algorithm>

CircularBuffer::CircularBuffer() = default;

QPointF CircularBuffer::sample(size_t i) const
{
    return QPointF(xOf(int(i)), value(int(i)));
}

// Fixed, so a replot never scans the samples; the chart sets its scales itself.
QRectF CircularBuffer::boundingRect() const
{
    return QRectF(0.0, -m_capacity, 2.0, m_capacity);
}

void CircularBuffer::setCapacity(int capacity)
{
    // The counter runs modulo the capacity, which therefore cannot be 0.
    m_capacity = qMax(1, capacity);
    m_counter = 0;
}

// New limits reach the running extremes only when the counter next comes to 0 or clear() runs.
void CircularBuffer::setRange(double low, double high)
{
    m_rangeLow = low;
    m_rangeHigh = high;
}

void CircularBuffer::append(double interval, const QVector<double> &batch)
{
    // A locked buffer drops the batch before the counter moves, so the batch leaves no trace.
    if (m_locked)
        return;
    const int count = batch.size();
    // This comes before write(), so extremes that restart here still take in the whole batch. The
    // counter also moves for a batch that is not stored because its interval is not positive.
    advanceCounter(count);
    if (interval <= 0 || count == 0)
        return;
    // Trimming comes before relayout(), so the kept values fit the new ring: capacity 1000 and a
    // batch of 50 keep 950.
    keepNewest(qMax(0, m_capacity - count));
    // A batch longer than the capacity is kept whole.
    relayout(qMax(m_capacity, count));
    m_step = interval / count;
    write(batch.constData(), count);
    m_lastInterval = interval;
}

void CircularBuffer::clear()
{
    m_runningMin = m_rangeHigh;
    m_runningMax = m_rangeLow;
    m_size = 0;
    m_head = 0;
}

double CircularBuffer::average() const
{
    if (m_size == 0)
        return 0;
    double sum = 0;
    for (int i = 0; i < m_size; ++i)
        sum += value(i);
    return sum / m_size;
}

QwtInterval CircularBuffer::valueRange() const
{
    if (m_size == 0)
        return QwtInterval();
    double lowest = value(0);
    double highest = lowest;
    const auto scan = [&lowest, &highest](const double *from, const double *to) {
        for (const double *v = from; v != to; ++v) {
            lowest = qMin(lowest, *v);
            highest = qMax(highest, *v);
        }
    };
    // The values lie in at most two runs of the ring: before the head, and at its end.
    const double *ring = m_ring.constData();
    const double *end = ring + m_ring.size();
    const int beforeHead = qMin(m_size, m_head);
    scan(ring + m_head - beforeHead, ring + m_head);
    scan(end - (m_size - beforeHead), end);
    return QwtInterval(lowest, highest);
}

double CircularBuffer::point() const
{
    return m_size == 0 ? 0 : value(0);
}

QVector<double> CircularBuffer::values()
{
    // The rollback restores the earlier state, so a lock set through setLocked() survives this
    // call.
    const QScopedValueRollback<bool> lock(m_locked, true);
    QVector<double> copy(m_size);
    for (int i = 0; i < m_size; ++i)
        copy[i] = value(i);
    return copy;
}

void CircularBuffer::advanceCounter(int count)
{
    // The unsigned sum cannot overflow as a signed one could. At capacity 1000, 900 + 100 gives 0
    // and restarts the extremes.
    m_counter = int((uint(m_counter) + uint(count)) % uint(m_capacity));
    if (m_counter == 0) {
        m_runningMax = m_rangeLow;
        m_runningMin = m_rangeHigh;
    }
}

void CircularBuffer::keepNewest(int count)
{
    m_size = qMin(m_size, count);
}

// Moves the kept values, oldest first, into a ring of the given length; only
// needed after the capacity changed.
void CircularBuffer::relayout(int length)
{
    if (m_ring.size() == length)
        return;
    QVector<double> ring(length);
    for (int k = 0; k < m_size; ++k)
        ring[k] = value(m_size - 1 - k);
    // value() reads the old ring through m_head, so both change only after the copy.
    m_ring = ring;
    m_head = m_size % length;
}

void CircularBuffer::write(const double *values, int count)
{
    for (int k = 0; k < count; ++k) {
        m_runningMin = qMin(m_runningMin, values[k]);
        m_runningMax = qMax(m_runningMax, values[k]);
    }
    const int length = m_ring.size();
    const int tail = qMin(count, length - m_head);
    double *ring = m_ring.data();
    std::copy(values, values + tail, ring + m_head);
    std::copy(values + tail, values + count, ring);
    m_head = (m_head + count) % length;
    m_size += count;
    m_appended += count;
}
