#include "chart/circularbuffer.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

using Values = QVector<double>;

// Values rise in the order they are appended: ramp(5, 4) gives 5, 6, 7, 8, and a buffer that takes
// them holds 8 at index 0.
Values ramp(double first, int count)
{
    Values values(count);
    for (int k = 0; k < count; ++k)
        values[k] = first + k;
    return values;
}

// Two passes: the average first, then the squared distances to it.
double standardDeviation(const Values &values)
{
    // The divisor below is the size less one, so a single value would divide by zero. None or one
    // counts as no deviation.
    if (values.size() < 2)
        return 0;
    long double sum = 0;
    for (double v : values)
        sum += v;
    const long double average = sum / values.size();
    long double squares = 0;
    for (double v : values)
        squares += (v - average) * (v - average);
    // Sample deviation: 1, 2, 3, 4 have mean 2.5 and squares adding up to 5, which gives the root
    // of 5/3.
    return double(std::sqrt(squares / (values.size() - 1)));
}

// The buffer's rules written the slow, obvious way: insert at the front, trim the tail.
class ReferenceBuffer
{
public:
    // Leaves the values and extremes as they are. A smaller capacity takes effect on the contents
    // only when the next accepted batch trims them.
    void setCapacity(int capacity)
    {
        m_capacity = capacity;
        m_counter = 0;
    }

    void append(double interval, const Values &batch)
    {
        const int count = batch.size();
        m_counter = int((uint(m_counter) + uint(count)) % uint(m_capacity));
        if (interval <= 0 || count == 0)
            return;
        while (m_values.size() > qMax(0, m_capacity - count))
            m_values.removeLast();
        m_step = interval / count;
        for (double value : batch)
            m_values.prepend(value);
    }

    void compare(const CircularBuffer &buffer) const
    {
        QCOMPARE(int(buffer.size()), m_values.size());
        QCOMPARE(buffer.counter(), m_counter);
        for (int i = 0; i < m_values.size(); ++i)
            QCOMPARE(buffer.sample(size_t(i)), QPointF((m_capacity - i) * m_step, m_values.at(i)));
        if (m_values.isEmpty()) {
            // No sample, no number.
            QVERIFY(!buffer.valueRange().isValid());
            for (double statistic : {buffer.minimum(), buffer.maximum(), buffer.average(), buffer.point(),
                                     buffer.peakToPeak(), buffer.standardDeviation()})
                QVERIFY(std::isnan(statistic));
            return;
        }
        const auto extremes = std::minmax_element(m_values.begin(), m_values.end());
        QCOMPARE(buffer.valueRange(), QwtInterval(*extremes.first, *extremes.second));
        QCOMPARE(buffer.minimum(), *extremes.first);
        QCOMPARE(buffer.maximum(), *extremes.second);
        QCOMPARE(buffer.peakToPeak(), *extremes.second - *extremes.first);
        QCOMPARE(buffer.point(), m_values.first());
        // Whole numbers: the running sum is exact, as a fresh one is.
        const double sum = std::accumulate(m_values.begin(), m_values.end(), 0.0);
        QCOMPARE(buffer.average(), sum / m_values.size());
        const double deviation = standardDeviation(m_values);
        QVERIFY2(std::fabs(buffer.standardDeviation() - deviation) <= 1e-12 * (1 + deviation),
                 qPrintable(QStringLiteral("deviation %1, computed directly %2")
                                .arg(buffer.standardDeviation(), 0, 'g', 17)
                                .arg(deviation, 0, 'g', 17)));
    }

private:
    Values m_values;
    int m_capacity = 10240;
    int m_counter = 0;
    double m_step = 0;
};

} // namespace

class TestCircularBuffer : public QObject
{
    Q_OBJECT

private slots:
    void samplesAreNewestFirst();
    void trimsOldest_data();
    void trimsOldest();
    void extremesSpanTheBufferedSamplesAcrossCounterWraps();
    void rejectedBatchAdvancesCounterOnly_data();
    void rejectedBatchAdvancesCounterOnly();
    void dropsBatchWhileLocked();
    void clearKeepsCounter();
    void averageAndPoint();
    void averageOfNonFiniteValues_data();
    void averageOfNonFiniteValues();
    void averageDoesNotDriftOverMillionsOfSamples();
    void noiseStatistics_data();
    void noiseStatistics();
    void noiseOfAHighLevelStaysExactOverManyWraps();
    void setCapacityRestartsCounterAndTrimsLater();
    void matchesFrontInsertingBuffer();
};

void TestCircularBuffer::samplesAreNewestFirst()
{
    CircularBuffer buffer;
    buffer.setCapacity(10);
    buffer.append(3, {1, 2, 3});
    QCOMPARE(buffer.step(), 1.0);
    // x is (capacity - index) * step, here (10 - 0) * 1, and index 2 gives 8.
    QCOMPARE(buffer.sample(0), QPointF(10, 3));
    QCOMPARE(buffer.sample(2), QPointF(8, 1));

    // The step comes from the last batch and moves every sample.
    buffer.append(4, {4, 5});
    // An interval of 4 over two values makes the step 2. The oldest sample, now at index 4, moves
    // to (10 - 4) * 2 = 12.
    QCOMPARE(buffer.step(), 2.0);
    QCOMPARE(buffer.lastInterval(), 4.0);
    QCOMPARE(buffer.sample(0), QPointF(20, 5));
    QCOMPARE(buffer.sample(4), QPointF(12, 1));
    QCOMPARE(buffer.boundingRect(), QRectF(0, -10, 2, 10));
}

void TestCircularBuffer::trimsOldest_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QVector<Values>>("batches");
    QTest::addColumn<Values>("expected");

    QTest::newRow("fills up") << 10 << QVector<Values>{ramp(1, 4), ramp(5, 4)}
                              << Values{8, 7, 6, 5, 4, 3, 2, 1};
    // Eight values are held when four more arrive, two beyond the capacity of 10, so 1 and 2 are
    // dropped.
    QTest::newRow("wraps, oldest dropped") << 10 << QVector<Values>{ramp(1, 4), ramp(5, 4), ramp(9, 4)}
                                           << Values{12, 11, 10, 9, 8, 7, 6, 5, 4, 3};
    QTest::newRow("batch longer than capacity kept whole") << 4 << QVector<Values>{ramp(1, 2), ramp(3, 6)}
                                                           << Values{8, 7, 6, 5, 4, 3};
    QTest::newRow("batch of exactly the capacity") << 4 << QVector<Values>{ramp(1, 3), ramp(4, 4)}
                                                   << Values{7, 6, 5, 4};
}

void TestCircularBuffer::trimsOldest()
{
    QFETCH(int, capacity);
    QFETCH(QVector<Values>, batches);
    QFETCH(Values, expected);

    CircularBuffer buffer;
    buffer.setCapacity(capacity);
    // An interval equal to the batch size keeps the step at 1, so the x checked below depends on
    // capacity and index alone.
    for (const Values &batch : batches)
        buffer.append(batch.size(), batch);
    QCOMPARE(buffer.values(), expected);
    // The oldest sample's x is 3 for the row that fills up, 1 for an exactly full buffer and -1
    // when six values are kept in a capacity of 4.
    QCOMPARE(buffer.sample(size_t(expected.size() - 1)).x(), double(capacity - expected.size() + 1));
}

void TestCircularBuffer::extremesSpanTheBufferedSamplesAcrossCounterWraps()
{
    CircularBuffer buffer;
    buffer.setCapacity(10);
    struct Step
    {
        Values batch;
        int counter;
        double min;
        double max;
    };
    // Every second batch of 5 lands the counter on 0; the extremes are still those of the two
    // batches the buffer holds, as the peak-to-peak is.
    const Step steps[] = {
        {{50, 60, 70, 80, 90}, 5, 50, 90},
        {{120, 130, 110, 140, 150}, 0, 50, 150},
        {{10, 20, 30, 40, 50}, 5, 10, 150},
        {{100, 101, 102, 103, 104}, 0, 10, 104},
    };
    for (const Step &step : steps) {
        buffer.append(5, step.batch);
        QCOMPARE(buffer.counter(), step.counter);
        QCOMPARE(buffer.minimum(), step.min);
        QCOMPARE(buffer.maximum(), step.max);
        QCOMPARE(buffer.peakToPeak(), step.max - step.min);
    }
}

void TestCircularBuffer::rejectedBatchAdvancesCounterOnly_data()
{
    QTest::addColumn<double>("interval");
    QTest::addColumn<Values>("batch");
    QTest::addColumn<int>("counter");

    QTest::newRow("zero interval") << 0.0 << Values{1, 2, 3} << 8;
    QTest::newRow("negative interval") << -2.0 << Values{1, 2, 3} << 8;
    QTest::newRow("empty batch") << 5.0 << Values{} << 5;
    QTest::newRow("zero interval completing the capacity") << 0.0 << ramp(1, 5) << 0;
}

void TestCircularBuffer::rejectedBatchAdvancesCounterOnly()
{
    QFETCH(double, interval);
    QFETCH(Values, batch);
    QFETCH(int, counter);

    CircularBuffer buffer;
    buffer.setCapacity(10);
    buffer.append(5, {50, 60, 70, 80, 90});
    buffer.append(interval, batch);

    QCOMPARE(buffer.counter(), counter);
    QCOMPARE(buffer.values(), (Values{90, 80, 70, 60, 50}));
    QCOMPARE(buffer.step(), 1.0);
    QCOMPARE(buffer.lastInterval(), 5.0);
    QCOMPARE(buffer.minimum(), 50.0);
    QCOMPARE(buffer.maximum(), 90.0);
}

void TestCircularBuffer::dropsBatchWhileLocked()
{
    CircularBuffer buffer;
    buffer.setCapacity(10);
    buffer.append(2, {1, 2});
    buffer.setLocked(true);
    // Unlike a batch refused for its interval, one that arrives under the lock does not move the
    // counter either: it stays at 2.
    buffer.append(3, {7, 8, 9});
    QCOMPARE(buffer.values(), (Values{2, 1}));
    QCOMPARE(buffer.counter(), 2);
    QVERIFY(buffer.isLocked());

    buffer.setLocked(false);
    // Reading the contents must not leave the buffer locked.
    buffer.values();
    QVERIFY(!buffer.isLocked());
    // The batch sent during the lock was dropped, not queued, so 3 directly follows 2.
    buffer.append(1, {3});
    QCOMPARE(buffer.values(), (Values{3, 2, 1}));
}

void TestCircularBuffer::clearKeepsCounter()
{
    CircularBuffer buffer;
    buffer.setCapacity(10);
    buffer.append(3, {-20, 0, 20});
    buffer.clear();
    QVERIFY(buffer.isEmpty());
    QCOMPARE(buffer.counter(), 3);
    QVERIFY(std::isnan(buffer.minimum()));
    QVERIFY(std::isnan(buffer.maximum()));

    buffer.append(2, {1, 2});
    QCOMPARE(buffer.values(), (Values{2, 1}));
}

void TestCircularBuffer::averageAndPoint()
{
    CircularBuffer buffer;
    QVERIFY(std::isnan(buffer.average()));
    QVERIFY(std::isnan(buffer.point()));
    buffer.append(3, {1, 2, 6});
    QCOMPARE(buffer.average(), 3.0);
    QCOMPARE(buffer.point(), 6.0);
}

void TestCircularBuffer::averageOfNonFiniteValues_data()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<Values>("batch");
    QTest::addColumn<double>("average");

    // Capacity 3: the first value has left the window again.
    QTest::newRow("infinity") << Values{1, inf, 2} << inf;
    QTest::newRow("both infinities") << Values{1, inf, -inf} << nan;
    QTest::newRow("NaN is no sample") << Values{1, nan, 2} << 1.5;
    QTest::newRow("only NaN") << Values{nan, nan} << nan;
    QTest::newRow("infinity gone again") << Values{inf, 1, 2, 6} << 3.0;
    QTest::newRow("NaN gone again") << Values{nan, 4, 2, 6} << 4.0;
}

// An inductance that could not be computed is NaN.
void TestCircularBuffer::averageOfNonFiniteValues()
{
    QFETCH(Values, batch);
    QFETCH(double, average);

    CircularBuffer buffer;
    buffer.setCapacity(3);
    // One value per batch makes the window drop a single sample at a time.
    for (double value : batch)
        buffer.append(1, {value});
    if (std::isnan(average))
        QVERIFY(std::isnan(buffer.average()));
    else
        QCOMPARE(buffer.average(), average);
}

void TestCircularBuffer::averageDoesNotDriftOverMillionsOfSamples()
{
    // Hours of samples through a 60,000-deep window, their size changing by many orders of
    // magnitude, so a plain running sum keeps the rounding of the large values it has dropped.
    CircularBuffer buffer;
    buffer.setCapacity(60000);
    const double scales[] = {1e12, 1e-3, 50, 1e7, 1e-6, 3};
    quint32 seed = 99;
    Values batch(512);
    // 8000 batches of 512 are about four million samples. Each scale lasts 300 rounds, or 153,600
    // samples, so the window is wholly refilled before the next change.
    for (int round = 0; round < 8000; ++round) {
        const double scale = scales[(round / 300) % 6];
        for (double &v : batch) {
            seed = seed * 1664525u + 1013904223u;
            // The upper 24 bits give a fraction from 0 to just under 1, so v lies between scale
            // and twice scale and the expected average is positive.
            v = scale * (1 + (seed >> 8) / double(1 << 24));
        }
        buffer.append(batch.size(), batch);
        // Copying and adding up the whole window is slow, so it is done in a sample of rounds. 97
        // shares no factor with 300, which spreads the checks over different points after a change
        // of scale.
        if (round % 97 != 0)
            continue;
        const Values values = buffer.values();
        long double fresh = 0;
        for (double v : values)
            fresh += v;
        const double expected = double(fresh / values.size());
        if (std::fabs(buffer.average() - expected) > 1e-12 * expected)
            QFAIL(qPrintable(QStringLiteral("round %1: average %2, added up afresh %3")
                                 .arg(round)
                                 .arg(buffer.average(), 0, 'g', 17)
                                 .arg(expected, 0, 'g', 17)));
    }
}

void TestCircularBuffer::noiseStatistics_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<int>("capacity");
    QTest::addColumn<Values>("samples");
    QTest::addColumn<double>("deviation");
    QTest::addColumn<double>("peakToPeak");
    QTest::newRow("empty") << 4 << Values{} << nan << nan;
    QTest::newRow("one") << 4 << Values{7} << 0.0 << 0.0;
    QTest::newRow("flat") << 4 << Values{2.5, 2.5, 2.5} << 0.0 << 0.0;
    QTest::newRow("four") << 4 << Values{1, 2, 3, 4} << std::sqrt(5.0 / 3) << 3.0;
    // Only the newest four stay: 7, -1, 3, 5 (mean 3.5, squares 12.25 + 20.25 + 0.25 + 2.25).
    QTest::newRow("trimmed") << 4 << Values{100, -50, 7, -1, 3, 5} << std::sqrt(35.0 / 3) << 8.0;
    QTest::newRow("not a number") << 4 << Values{1, nan, 3} << std::sqrt(2.0) << 2.0;
    QTest::newRow("infinite") << 4 << Values{1, inf} << nan << inf;
    QTest::newRow("infinity gone") << 2 << Values{-inf, 1, 4} << std::sqrt(4.5) << 3.0;
}

void TestCircularBuffer::noiseStatistics()
{
    QFETCH(int, capacity);
    QFETCH(Values, samples);
    QFETCH(double, deviation);
    QFETCH(double, peakToPeak);

    CircularBuffer buffer;
    buffer.setCapacity(capacity);
    for (double sample : samples)
        buffer.append(1, {sample});
    // NaN does not equal itself and needs its own test. The other branch adds 1 to both sides
    // because qFuzzyCompare does not work against zero.
    if (std::isnan(deviation))
        QVERIFY(std::isnan(buffer.standardDeviation()));
    else
        QVERIFY2(qFuzzyCompare(1 + buffer.standardDeviation(), 1 + deviation),
                 qPrintable(QString::number(buffer.standardDeviation(), 'g', 17)));
    QCOMPARE(buffer.peakToPeak(), peakToPeak);
}

void TestCircularBuffer::noiseOfAHighLevelStaysExactOverManyWraps()
{
    // A frequency count: a level of millions that drifts, with noise of a fraction of a count.
    // Squares of the values themselves would lose the noise to rounding.
    CircularBuffer buffer;
    buffer.setCapacity(20000);
    quint32 seed = 7;
    Values batch(512);
    for (int round = 0; round < 2400; ++round) {
        // The level jumps by 300,000 every 400 rounds and creeps by 40 in each. 1.2e7 squared is
        // 1.44e14, where neighbouring doubles are about 0.03 apart, coarse against noise one count
        // wide.
        const double level = 1.2e7 + 3e5 * (round / 400) + 40.0 * round;
        for (double &v : batch) {
            seed = seed * 1664525u + 1013904223u;
            v = level + (seed >> 8) / double(1 << 24) - 0.5;
        }
        buffer.append(batch.size(), batch);
        if (round % 89 != 0)
            continue;
        const Values values = buffer.values();
        const double expected = standardDeviation(values);
        const auto extremes = std::minmax_element(values.begin(), values.end());
        QCOMPARE(buffer.peakToPeak(), *extremes.second - *extremes.first);
        if (std::fabs(buffer.standardDeviation() - expected) > 1e-9 * expected)
            QFAIL(qPrintable(QStringLiteral("round %1: deviation %2, computed directly %3")
                                 .arg(round)
                                 .arg(buffer.standardDeviation(), 0, 'g', 17)
                                 .arg(expected, 0, 'g', 17)));
    }
}

void TestCircularBuffer::setCapacityRestartsCounterAndTrimsLater()
{
    CircularBuffer buffer;
    buffer.setCapacity(10);
    buffer.append(7, ramp(1, 7));
    buffer.setCapacity(4);
    QCOMPARE(buffer.counter(), 0);
    QCOMPARE(int(buffer.size()), 7);

    buffer.append(2, {8, 9});
    QCOMPARE(buffer.counter(), 2);
    // The new capacity of 4 leaves room for two old values beside the batch, so 7 and 6 stay and 1
    // to 5 go.
    QCOMPARE(buffer.values(), (Values{9, 8, 7, 6}));
    QCOMPARE(buffer.sample(3), QPointF(1, 6));
}

void TestCircularBuffer::matchesFrontInsertingBuffer()
{
    // Batch sizes, intervals and capacity changes that make the ring wrap at
    // every position, shrink and grow around its contents and take oversize batches.
    CircularBuffer buffer;
    ReferenceBuffer reference;
    const int capacities[] = {10, 7, 16, 3, 25};
    quint32 seed = 12345;
    // Returns 0 to bound - 1. It uses the upper half of the seed because the low bits of such a
    // generator repeat after short periods.
    auto next = [&seed](int bound) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint(bound));
    };
    double value = 0;
    for (int round = 0; round < 400; ++round) {
        if (round % 40 == 0) {
            const int capacity = capacities[(round / 40) % 5];
            buffer.setCapacity(capacity);
            reference.setCapacity(capacity);
        }
        // 0 to 11 values, so some batches are empty and some exceed the smaller capacities.
        Values batch(next(12));
        for (double &v : batch)
            v = value++ * (next(2) ? 1 : -1);
        // About one batch in eight gets a zero interval and is refused. Otherwise the step is 1, 2
        // or 3, which keeps the sample positions exact.
        const double interval = next(8) == 0 ? 0 : batch.size() * (1 + next(3));
        buffer.append(interval, batch);
        reference.append(interval, batch);
        reference.compare(buffer);
        // A failed QCOMPARE inside compare() returns from compare() only, so the loop has to ask
        // for the failure itself and stop at the first round that differs.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("diverged in round %1").arg(round)));
    }
}

// No application object is created, as these tests use neither an event loop nor a window.
QTEST_APPLESS_MAIN(TestCircularBuffer)
#include "tst_circularbuffer.moc"
