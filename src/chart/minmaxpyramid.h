#pragma once
// Lowest and highest of any run of a CircularBuffer's samples without scanning the run:
// blocks of 8, 64, 512, ... samples keep their extremes. Blocks are anchored to the
// absolute sample index, so they stay put while the data scrolls and an append only
// adds the blocks it completes.
#include <QVector>
#include <QtGlobal>

class CircularBuffer;

class MinMaxPyramid
{
public:
    // Where in the buffer's absolute index the lowest and highest value lie; the
    // older one wins a tie.
    struct Extremes
    {
        double low;
        double high;
        qint64 lowAt;
        qint64 highAt;
    };

    explicit MinMaxPyramid(const CircularBuffer *buffer);

    // Takes in the samples appended since the last call: O(new samples), or
    // O(buffered samples) after the capacity changed.
    void update();
    // Over the absolute indices first..last, all of them buffered; needs update() first.
    Extremes extremes(qint64 first, qint64 last) const;
    // Asks the processor for what a run starting at index will read.
    void prefetch(qint64 index) const;

private:
    void rebuild(int span);
    void take(qint64 index);
    Extremes combined(int level, qint64 block) const;
    void visitRun(Extremes &into, int level, qint64 begin, qint64 end) const;
    double valueAt(qint64 index) const;
    void visit(Extremes &into, qint64 index) const;

    const CircularBuffer *m_buffer;
    qint64 m_taken = 0; // absolute index of the next sample to take in
    int m_span = -1;    // samples the block rings cover
    // m_levels[l] holds the blocks of 8^(l+1) samples, block b at b modulo its size.
    QVector<QVector<Extremes>> m_levels;
};
