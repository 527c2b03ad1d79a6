#include "chart/minmaxpyramid.h"

#include "chart/circularbuffer.h"

#include <cmath>

namespace {

const int kFan = 8;

MinMaxPyramid::Extremes single(double value, qint64 index)
{
    return {value, value, index, index};
}

// Compares value and position, so the result does not depend on the order of visits; NaN,
// no value, gives way to any number. Written without branches: on noisy data each comparison
// is a coin toss.
inline void include(MinMaxPyramid::Extremes &into, const MinMaxPyramid::Extremes &other)
{
    const auto bit = [](bool b) { return static_cast<unsigned>(b); };
    const bool lower = bit(other.low < into.low) | (bit(std::isnan(into.low)) & bit(!std::isnan(other.low)))
                       | (bit(other.low == into.low) & bit(other.lowAt < into.lowAt));
    const bool higher = bit(other.high > into.high) | (bit(std::isnan(into.high)) & bit(!std::isnan(other.high)))
                        | (bit(other.high == into.high) & bit(other.highAt < into.highAt));
    into.low = lower ? other.low : into.low;
    into.lowAt = lower ? other.lowAt : into.lowAt;
    into.high = higher ? other.high : into.high;
    into.highAt = higher ? other.highAt : into.highAt;
}

} // namespace

MinMaxPyramid::MinMaxPyramid(const CircularBuffer *buffer)
    : m_buffer(buffer)
{
}

void MinMaxPyramid::update()
{
    const int span = qMax(m_buffer->capacity(), int(m_buffer->size()));
    if (span != m_span)
        rebuild(span);
    const qint64 end = m_buffer->appended();
    // Samples trimmed (or cleared) before they were taken in are skipped; the blocks
    // they leave incomplete start before the oldest sample and are never asked for.
    for (qint64 index = qMax(m_taken, end - qint64(m_buffer->size())); index < end; ++index)
        take(index);
    m_taken = end;
}

void MinMaxPyramid::rebuild(int span)
{
    m_span = span;
    m_levels.clear();
    for (qint64 blockSize = kFan; blockSize <= span; blockSize *= kFan)
        m_levels.append(QVector<Extremes>(int(span / blockSize) + 2));
    m_taken = 0;
}

// Completes every block the sample closes, from the smallest up.
void MinMaxPyramid::take(qint64 index)
{
    qint64 block = index;
    for (int level = 0; level < m_levels.size() && (block + 1) % kFan == 0; ++level) {
        block /= kFan;
        QVector<Extremes> &ring = m_levels[level];
        ring[int(block % ring.size())] = combined(level, block);
    }
}

MinMaxPyramid::Extremes MinMaxPyramid::combined(int level, qint64 block) const
{
    const qint64 first = block * kFan;
    if (level == 0) {
        const qint64 oldest = m_buffer->appended() - qint64(m_buffer->size());
        const qint64 start = qMax(first, oldest);
        Extremes result = single(valueAt(start), start);
        for (qint64 index = start + 1; index < first + kFan; ++index)
            visit(result, index);
        return result;
    }
    const QVector<Extremes> &below = m_levels.at(level - 1);
    Extremes result = below.at(int(first % below.size()));
    for (qint64 part = first + 1; part < first + kFan; ++part)
        include(result, below.at(int(part % below.size())));
    return result;
}

// Peels the ends of the run sample by sample, then block by block a level up, until
// the blocks of the next level fit between the ends.
MinMaxPyramid::Extremes MinMaxPyramid::extremes(qint64 first, qint64 last) const
{
    Extremes result = single(valueAt(first), first);
    qint64 low = first + 1;
    qint64 high = last + 1;
    for (int level = -1; low < high; ++level) {
        const bool top = level + 1 == m_levels.size();
        const qint64 lowEnd = top ? high : qMin(high, (low + kFan - 1) / kFan * kFan);
        const qint64 highStart = top ? high : qMax(lowEnd, high / kFan * kFan);
        visitRun(result, level, low, lowEnd);
        visitRun(result, level, highStart, high);
        low = lowEnd / kFan;
        high = highStart / kFan;
    }
    return result;
}

// Units begin..end - 1 of a level, -1 being the samples; one division for the run.
void MinMaxPyramid::visitRun(Extremes &into, int level, qint64 begin, qint64 end) const
{
    if (begin >= end)
        return;
    if (level < 0) {
        for (qint64 index = begin; index < end; ++index)
            visit(into, index);
        return;
    }
    const QVector<Extremes> &ring = m_levels.at(level);
    int slot = int(begin % ring.size());
    for (qint64 unit = begin; unit < end; ++unit) {
        include(into, ring.at(slot));
        slot = slot + 1 == ring.size() ? 0 : slot + 1;
    }
}

double MinMaxPyramid::valueAt(qint64 index) const
{
    return m_buffer->value(int(m_buffer->appended() - 1 - index));
}

void MinMaxPyramid::visit(Extremes &into, qint64 index) const
{
    include(into, single(valueAt(index), index));
}

// A column's run starts here and the one before it ends just before: each reads up to a
// block's worth of units on either side, at every level.
void MinMaxPyramid::prefetch(qint64 index) const
{
    const int i = int(m_buffer->appended() - 1 - index);
    __builtin_prefetch(&m_buffer->valueRef(qMax(0, i - kFan)));
    __builtin_prefetch(&m_buffer->valueRef(i));
    __builtin_prefetch(&m_buffer->valueRef(qMin(int(m_buffer->size()) - 1, i + kFan)));
    qint64 unit = index;
    for (int level = 0; level < qMin(5, m_levels.size()); ++level) {
        const QVector<Extremes> &ring = m_levels.at(level);
        unit /= kFan;
        const int slot = int(unit % ring.size());
        __builtin_prefetch(ring.constData() + qMax(0, slot - kFan + 1));
        __builtin_prefetch(ring.constData() + slot);
        __builtin_prefetch(ring.constData() + qMin(ring.size() - 1, slot + kFan - 1));
    }
}
