// The virtual board's measurement model must give what a real coil and target give.
#include "boardsignal.h"
#include "core/devicekind.h"

#include <QtTest>

class TestBoardSignal : public QObject
{
    Q_OBJECT
private slots:
    void inductanceFollowsTheTargetInAPlausibleRange_data();
    void inductanceFollowsTheTargetInAPlausibleRange();
    void proximityWidthByDeviceType();
};

namespace {
const DeviceKind &vx200()
{
    return *DeviceKind::byName(QStringLiteral("VX200"));
}

// The program's own conversion of a frequency count to microhenries.
double microhenries(int count, int cycles)
{
    const double f = (6000000.0 / count) * (cycles / 3);
    const double root = 1.0 / (2 * 3.1415 * f);
    return root * root / BoardSignal::Capacitance * 1e6;
}
} // namespace

void TestBoardSignal::inductanceFollowsTheTargetInAPlausibleRange_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("192 cycles") << 2;
    QTest::newRow("6144 cycles") << 7;
}

void TestBoardSignal::inductanceFollowsTheTargetInAPlausibleRange()
{
    QFETCH(int, code);
    BoardSignal signal(3);
    double nearest = 1e9, farthest = 0;
    for (double t = 0; t < 20; t += 0.05) {
        const double l = microhenries(signal.sampleAt(t, vx200(), code).frequency, BoardSignal::responseCycles(code));
        QVERIFY2(l > 11.0 && l < 21.0, qPrintable(QString::number(l)));
        nearest = qMin(nearest, l);
        farthest = qMax(farthest, l);
    }
    QVERIFY(farthest - nearest > 4.0);
    // Closer target, lower inductance.
    QVERIFY(BoardSignal::inductanceAt(1.0) < BoardSignal::inductanceAt(10.0));
}

void TestBoardSignal::proximityWidthByDeviceType()
{
    BoardSignal signal(5);
    for (const DeviceKind &kind : DeviceKind::all()) {
        for (double t = 0; t < 20; t += 0.5) {
            const int proximity = signal.sampleAt(t, kind, 7).proximity;
            QVERIFY(proximity >= 0 && proximity < 32768);
            if (!kind.wideProximity)
                QCOMPARE(proximity & 0xFF, 0);
        }
    }
    // The near target damps the coil: the proximity code falls.
    QVERIFY(signal.sampleAt(15, vx200(), 7).proximity < signal.sampleAt(5, vx200(), 7).proximity);
}

QTEST_GUILESS_MAIN(TestBoardSignal)
#include "tst_boardsignal.moc"
