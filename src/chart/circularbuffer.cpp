#include "chart/circularbuffer.h"

#include <QScopedValueRollback>
#include <QtGlobal>

#include <algorithm>
#include <limits>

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

void CircularBuffer::append(double interval, const QVector<double> &batch)
{
    if (m_locked)
        return;
    const int count = batch.size();
    advanceCounter(count);
    if (interval <= 0 || count == 0)
        return;
    keepNewest(qMax(0, m_capacity - count));
    // A batch longer than the capacity is kept whole.
    relayout(qMax(m_capacity, count));
    m_step = interval / count;
    write(batch.constData(), count);
    m_lastInterval = interval;
}

void CircularBuffer::clear()
{
    m_size = 0;
    m_head = 0;
    m_statistics.clear();
}

double CircularBuffer::point() const
{
    return m_size == 0 ? std::numeric_limits<double>::quiet_NaN() : value(0);
}

double CircularBuffer::minimum() const
{
    const QwtInterval range = valueRange();
    return range.isValid() ? range.minValue() : std::numeric_limits<double>::quiet_NaN();
}

double CircularBuffer::maximum() const
{
    const QwtInterval range = valueRange();
    return range.isValid() ? range.maxValue() : std::numeric_limits<double>::quiet_NaN();
}

QVector<double> CircularBuffer::values()
{
    const QScopedValueRollback<bool> lock(m_locked, true);
    QVector<double> copy(m_size);
    for (int i = 0; i < m_size; ++i)
        copy[i] = value(i);
    return copy;
}

void CircularBuffer::advanceCounter(int count)
{
    m_counter = int((uint(m_counter) + uint(count)) % uint(m_capacity));
}

void CircularBuffer::keepNewest(int count)
{
    for (; m_size > count; --m_size)
        m_statistics.popOldest(value(m_size - 1));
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
    m_ring = ring;
    m_head = m_size % length;
}

void CircularBuffer::write(const double *values, int count)
{
    for (int k = 0; k < count; ++k)
        m_statistics.push(values[k]);
    const int length = m_ring.size();
    const int tail = qMin(count, length - m_head);
    double *ring = m_ring.data();
    std::copy(values, values + tail, ring + m_head);
    std::copy(values + tail, values + count, ring);
    m_head = (m_head + count) % length;
    m_size += count;
    m_appended += count;
    if (m_statistics.sumIsStale())
        resum();
}

void CircularBuffer::resum()
{
    m_statistics.restartSum();
    for (int i = 0; i < m_size; ++i)
        m_statistics.addFresh(value(i));
}
