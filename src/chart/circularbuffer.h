#pragma once
// The sample store a chart's curve draws from: sample i is the i-th newest value,
// placed at x = (capacity - i) * step. Kept as a ring, so an append costs the batch
// and never the capacity.
#include <QPointF>
#include <QRectF>
#include <QVector>

#include "chart/windowstatistics.h"

#include <qwt_interval.h>
#include <qwt_series_data.h>

class CircularBuffer : public QwtSeriesData<QPointF>
{
public:
    CircularBuffer();

    size_t size() const override { return size_t(m_size); }
    QPointF sample(size_t i) const override;
    QRectF boundingRect() const override;

    // Values stay until the next append trims them; the counter restarts.
    void setCapacity(int capacity);
    int capacity() const { return m_capacity; }
    int counter() const { return m_counter; }

    void append(double interval, const QVector<double> &batch);
    void clear();

    bool isEmpty() const { return m_size == 0; }
    // Values written since construction: the newest value's absolute index plus one.
    qint64 appended() const { return m_appended; }
    // The i-th newest value, 0 <= i < size(); no bounds check, for drawing loops.
    double value(int i) const { return valueRef(i); }
    // Where value(i) is stored, for a prefetch.
    const double &valueRef(int i) const
    {
        const int index = m_head - 1 - i;
        return m_ring[index < 0 ? index + m_ring.size() : index];
    }
    double xOf(int i) const { return (m_capacity - i) * m_step; }

    // Statistics of the buffered values, which are what the curve draws, kept as the values come
    // and go: no scan, whatever the depth. Each is NaN while the buffer is empty: no sample, no
    // number.
    double average() const { return m_statistics.average(); }
    // The noise of the buffered values, kept the same way as the average.
    double standardDeviation() const { return m_statistics.standardDeviation(); }
    double peakToPeak() const { return m_statistics.peakToPeak(); }
    double point() const;
    double minimum() const;
    double maximum() const;
    // Lowest to highest of the buffered values; an invalid interval while empty.
    QwtInterval valueRange() const { return m_statistics.range(); }
    double step() const { return m_step; }
    // Places the values anew, as a batch of that step would.
    void setStep(double step) { m_step = step; }
    double lastInterval() const { return m_lastInterval; }
    // A copy, newest first. Appends that arrive while locked are dropped.
    QVector<double> values();
    void setLocked(bool locked) { m_locked = locked; }
    bool isLocked() const { return m_locked; }

private:
    void advanceCounter(int count);
    void keepNewest(int count);
    void relayout(int length);
    void write(const double *values, int count);
    void resum();

    QVector<double> m_ring; // oldest to newest, wrapping at m_head
    int m_head = 0;         // where the next value goes
    int m_size = 0;
    qint64 m_appended = 0;
    int m_capacity = 10240;
    int m_counter = 0;
    double m_step = 0;
    double m_lastInterval = 0;
    bool m_locked = false;
    WindowStatistics m_statistics;
};
