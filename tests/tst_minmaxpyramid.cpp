#include "chart/circularbuffer.h"
#include "chart/minmaxpyramid.h"

#include <QtTest>

namespace {

// A small random generator of our own, so that a failing row replays the same way.
class Random
{
public:
    explicit Random(quint32 seed) : m_state(seed) {}

    int below(int bound)
    {
        m_state = m_state * 1103515245u + 12345u;
        return int((m_state >> 8) % quint32(qMax(1, bound)));
    }

private:
    quint32 m_state;
};

// The lowest and highest value over the absolute indices first..last by a scan, the older
// sample winning a tie.
MinMaxPyramid::Extremes scan(const CircularBuffer &buffer, qint64 first, qint64 last)
{
    const auto valueAt = [&buffer](qint64 index) { return buffer.value(int(buffer.appended() - 1 - index)); };
    MinMaxPyramid::Extremes result{valueAt(first), valueAt(first), first, first};
    for (qint64 index = first + 1; index <= last; ++index) {
        const double value = valueAt(index);
        if (value < result.low) {
            result.low = value;
            result.lowAt = index;
        }
        if (value > result.high) {
            result.high = value;
            result.highAt = index;
        }
    }
    return result;
}

} // namespace

class TestMinMaxPyramid : public QObject
{
    Q_OBJECT

private slots:
    void extremesMatchAScan_data();
    void extremesMatchAScan();
};

void TestMinMaxPyramid::extremesMatchAScan_data()
{
    QTest::addColumn<QVector<int>>("capacities");
    QTest::addColumn<int>("spread");
    QTest::addColumn<quint32>("seed");

    // Small capacities have no pyramid level or one; large ones reach whole top-level blocks.
    QTest::newRow("tiny, no level") << QVector<int>{1, 5, 7, 3} << 4 << 1u;
    QTest::newRow("one level") << QVector<int>{9, 63, 40} << 4 << 2u;
    QTest::newRow("several levels, integer codes") << QVector<int>{5000, 700, 9000} << 6 << 3u;
    QTest::newRow("several levels, wide values") << QVector<int>{4096, 4097, 30000} << 1000000 << 4u;
}

// Appends of every size (longer than the capacity too), clears and capacity changes, with
// reads in between; after each step random runs and the whole window (whole top-level
// blocks when deep) must give what a scan gives.
void TestMinMaxPyramid::extremesMatchAScan()
{
    QFETCH(QVector<int>, capacities);
    QFETCH(int, spread);
    QFETCH(quint32, seed);

    Random random(seed);
    CircularBuffer buffer;
    MinMaxPyramid pyramid(&buffer);
    buffer.setCapacity(capacities.first());
    for (int step = 0; step < 400; ++step) {
        const int action = random.below(40);
        if (action == 0) {
            buffer.clear();
        } else if (action == 1) {
            // Read before the next append: the buffer may hold more than the new capacity.
            buffer.setCapacity(capacities.at(random.below(capacities.size())));
        } else {
            const int capacity = buffer.capacity();
            QVector<double> batch(1 + random.below(action == 2 ? 2 * capacity : capacity / 3 + 2));
            for (double &value : batch)
                value = random.below(spread) - spread / 2;
            buffer.append(1, batch);
        }
        pyramid.update();
        const qint64 size = qint64(buffer.size());
        if (size == 0)
            continue;
        const qint64 oldest = buffer.appended() - size;
        const qint64 newest = buffer.appended() - 1;
        QVector<QPair<qint64, qint64>> runs{{oldest, newest}};
        for (int k = 0; k < 20; ++k) {
            const qint64 first = oldest + random.below(int(size));
            runs.append({first, first + random.below(int(newest - first + 1))});
        }
        for (const auto &run : qAsConst(runs)) {
            const MinMaxPyramid::Extremes got = pyramid.extremes(run.first, run.second);
            const MinMaxPyramid::Extremes want = scan(buffer, run.first, run.second);
            const QByteArray where = QByteArray::number(step) + ": " + QByteArray::number(run.first) + ".."
                + QByteArray::number(run.second);
            QVERIFY2(got.low == want.low && got.lowAt == want.lowAt, where.constData());
            QVERIFY2(got.high == want.high && got.highAt == want.highAt, where.constData());
        }
    }
}

QTEST_MAIN(TestMinMaxPyramid)
#include "tst_minmaxpyramid.moc"
