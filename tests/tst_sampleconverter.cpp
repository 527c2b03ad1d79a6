// The streaming view's conversions: raw samples into what the charts show, periods into ticks.
#include "samples/sampleconverter.h"

#include <QtTest>
#include <cmath>
#include <limits>

// Checks SampleConverter against hand-worked values, one table of rows per conversion. Each _data
// slot fills the columns, and the slot of the same name runs once per row and fetches them by
// column name, so names and types must agree in both. The slots share no state and need no
// application object or event loop.
class TestSampleConverter : public QObject
{
    Q_OBJECT
private slots:
    void inductance_data();
    void inductance();
    void responseCycles_data();
    void responseCycles();
    void ticks_data();
    void ticks();
    void proximityByWidth_data();
    void proximityByWidth();
};

void TestSampleConverter::inductance_data()
{
    QTest::addColumn<double>("count");
    QTest::addColumn<int>("cycles");
    QTest::addColumn<double>("capacitance");
    QTest::addColumn<double>("microhenries");
    const double root = 1 / (2 * 3.1415 * (6000000 / 3000.0) * 2048);
    // No value to compute is NaN, never an infinity or a zero no coil has.
    const double none = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("6144 cycles at 100 pF") << 3000.0 << 6144 << 100e-12 << root * root / 1e-10 * 1e6;
    QTest::newRow("no capacitance yet") << 3000.0 << 96 << 0.0 << none;
    QTest::newRow("no response cycles yet") << 3000.0 << 0 << 100e-12 << none;
    QTest::newRow("too few response cycles") << 3000.0 << 2 << 100e-12 << none;
    QTest::newRow("no count") << 0.0 << 96 << 100e-12 << none;
}

void TestSampleConverter::inductance()
{
    QFETCH(double, count);
    QFETCH(int, cycles);
    QFETCH(double, capacitance);
    QFETCH(double, microhenries);
    QCOMPARE(SampleConverter::inductance(count, cycles, capacitance), microhenries);
    SampleConverter converter;
    converter.setResponseCycles(cycles);
    converter.setCapacitance(capacitance);
    const QVector<double> both = converter.inductanceOf({count, count});
    QCOMPARE(both.size(), 2);
    QCOMPARE(both.at(0), microhenries);
    QCOMPARE(both.at(1), microhenries);
}

void TestSampleConverter::responseCycles_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("cycles");
    QTest::newRow("off") << 0 << 0;
    // The nonzero rows fit 96 * 2^(code - 1): code 4 gives 96 * 8 = 768, code 7 gives 96 * 64 =
    // 6144.
    QTest::newRow("shortest") << 1 << 96;
    QTest::newRow("doubling") << 4 << 768;
    QTest::newRow("longest") << 7 << 6144;
}

void TestSampleConverter::responseCycles()
{
    QFETCH(int, code);
    QFETCH(int, cycles);
    QCOMPARE(SampleConverter::responseCyclesOf(code), cycles);
}

void TestSampleConverter::ticks_data()
{
    QTest::addColumn<double>("ms");
    QTest::addColumn<int>("ticks");
    QTest::newRow("whole period") << 3.0 << 300;
    QTest::newRow("below a tick is cut") << 0.057 << 5;
    // In binary floating point 0.29 * 100 falls just below 29, so plain truncation would give 28,
    // yet the 5.7 ticks of the row above must still be cut to 5.
    QTest::newRow("0.29 ms is not 28 ticks") << 0.29 << 29;
    QTest::newRow("333 Hz") << SampleConverter::periodOf(333) << 300;
    QTest::newRow("slowest frequency") << SampleConverter::periodOf(0.0027) << 37037037;
}

void TestSampleConverter::ticks()
{
    QFETCH(double, ms);
    QFETCH(int, ticks);
    QCOMPARE(SampleConverter::ticksOf(ms), ticks);
    QCOMPARE(SampleConverter::periodOf(SampleConverter::hertzOf(ms)), ms);
}

void TestSampleConverter::proximityByWidth_data()
{
    QTest::addColumn<bool>("wide");
    QTest::addColumn<QVector<double>>("plotted");
    QTest::newRow("16-bit words") << true << QVector<double>{4660, 65535, 255};
    QTest::newRow("upper byte") << false << QVector<double>{18, 255, 0};
}

void TestSampleConverter::proximityByWidth()
{
    QFETCH(bool, wide);
    QFETCH(QVector<double>, plotted);
    QCOMPARE(SampleConverter::proximityOf({0x1234, 0xFFFF, 0x00FF}, wide), plotted);
}

QTEST_APPLESS_MAIN(TestSampleConverter)
#include "tst_sampleconverter.moc"
