// The virtual board's measurement model must give what a real coil and target give.
#include "boardoptions.h"
#include "boardsignal.h"
#include "core/devicekind.h"
#include "tone.h"

#include <QCommandLineParser>
#include <QtTest>

#include <cmath>

class TestBoardSignal : public QObject
{
    Q_OBJECT
private slots:
    void inductanceFollowsTheTargetInAPlausibleRange_data();
    void inductanceFollowsTheTargetInAPlausibleRange();
    void proximityWidthByDeviceType();
    void defaultSignalIsUnchanged();
    void sineShowsAtItsFrequencyAndAmplitude_data();
    void sineShowsAtItsFrequencyAndAmplitude();
    void driftHasItsSlope_data();
    void driftHasItsSlope();
    void noiseHasItsStandardDeviation_data();
    void noiseHasItsStandardDeviation();
    void signalOptionsShapeTheBoard_data();
    void signalOptionsShapeTheBoard();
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

// The target's turning points: it rests there long enough that, for a moment around them, the
// measurement is the shape's disturbances alone. Far away the proximity code is near its top,
// close by in the middle of its scale.
constexpr double FarRest = 5;
constexpr double NearRest = 15;
constexpr int Code = 7;  // the finest frequency count

struct Record
{
    QVector<double> proximity;
    QVector<double> microhenries;
};

Record record(BoardSignal &signal, double from, double seconds, double rateHz)
{
    Record taken;
    const int count = int(std::lround(seconds * rateHz));
    for (int i = 0; i < count; ++i) {
        const BoardSample sample = signal.sampleAt(from + i / rateHz, vx200(), Code);
        taken.proximity << sample.proximity;
        taken.microhenries << microhenries(sample.frequency, BoardSignal::responseCycles(Code));
    }
    return taken;
}

double mean(const QVector<double> &values)
{
    return std::accumulate(values.begin(), values.end(), 0.0) / values.size();
}

double deviation(const QVector<double> &values)
{
    const double m = mean(values);
    double squares = 0;
    for (double v : values)
        squares += (v - m) * (v - m);
    return std::sqrt(squares / (values.size() - 1));
}

// Least-squares slope of y over x.
double slope(const QVector<double> &x, const QVector<double> &y)
{
    const double mx = mean(x), my = mean(y);
    double sxy = 0, sxx = 0;
    for (int i = 0; i < x.size(); ++i) {
        sxy += (x.at(i) - mx) * (y.at(i) - my);
        sxx += (x.at(i) - mx) * (x.at(i) - mx);
    }
    return sxy / sxx;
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

// Screenshots and the tests of the views were made of this signal: without options it stays so.
void TestBoardSignal::defaultSignalIsUnchanged()
{
    const struct
    {
        int code;
        qint64 proximity, frequency, weighted;
    } pinned[] = {{2, 2829719371, 10186159, 8509377755}, {7, 2829719371, 325889015, 9140783551}};
    for (const auto &pin : pinned) {
        BoardSignal signal(1);
        qint64 proximity = 0, frequency = 0, weighted = 0;
        for (int i = 0; i < 100000; ++i) {
            const BoardSample s = signal.sampleAt(i * 0.0007, vx200(), pin.code);
            proximity += s.proximity;
            frequency += s.frequency;
            weighted += qint64(s.proximity) * (i % 7) + qint64(s.frequency) * (i % 5);
        }
        QCOMPARE(proximity, pin.proximity);
        QCOMPARE(frequency, pin.frequency);
        QCOMPARE(weighted, pin.weighted);
    }
}

void TestBoardSignal::sineShowsAtItsFrequencyAndAmplitude_data()
{
    QTest::addColumn<double>("hz");
    QTest::addColumn<double>("amplitude");
    QTest::newRow("mains") << 50.0 << 300.0;
    QTest::newRow("faint, 120 Hz") << 120.0 << 40.0;
    QTest::newRow("near the rate's half") << 4950.0 << 200.0;
    QTest::newRow("none") << 50.0 << 0.0;
}

// Over a second of whole periods, a bin of the transform at the sine's frequency holds its
// amplitude; other frequencies hold the noise only.
void TestBoardSignal::sineShowsAtItsFrequencyAndAmplitude()
{
    QFETCH(double, hz);
    QFETCH(double, amplitude);
    SignalShape shape;
    shape.sineHz = hz;
    shape.sineAmplitude = amplitude;
    BoardSignal signal(7, shape);
    const double rate = 10000;
    const Record taken = record(signal, FarRest - 0.5, 1.0, rate);
    const double noiseFloor = 3 * shape.noise * std::sqrt(2.0 / taken.proximity.size());
    const double found = Tone::amplitude(taken.proximity, rate, hz);
    QVERIFY2(std::abs(found - amplitude) < 0.01 * amplitude + noiseFloor, qPrintable(QString::number(found)));
    QVERIFY(Tone::amplitude(taken.proximity, rate, hz * 0.7 + 3) < noiseFloor);
    // The inductance by 25 ppm a code.
    const double microhenriesFound = Tone::amplitude(taken.microhenries, rate, hz) / mean(taken.microhenries);
    const double microhenriesFloor = noiseFloor / SignalShape::CodesPerInductance;
    QVERIFY2(std::abs(microhenriesFound - amplitude / SignalShape::CodesPerInductance)
                 < 0.03 * amplitude / SignalShape::CodesPerInductance + microhenriesFloor,
             qPrintable(QString::number(microhenriesFound)));
}

void TestBoardSignal::driftHasItsSlope_data()
{
    QTest::addColumn<double>("drift");
    QTest::newRow("upwards") << 3.0;
    QTest::newRow("downwards") << -2.0;
    QTest::newRow("none") << 0.0;
}

// Each time the target comes back to rest, the measurement has moved by the drift since.
void TestBoardSignal::driftHasItsSlope()
{
    QFETCH(double, drift);
    SignalShape shape;
    shape.drift = drift;
    BoardSignal signal(11, shape);
    QVector<double> times, proximity, microhenries;
    for (int turn = 0; turn <= 10; ++turn) {
        const double at = NearRest + turn * 20;
        const Record taken = record(signal, at - 0.05, 0.1, 10000);
        times << at;
        proximity << mean(taken.proximity);
        microhenries << mean(taken.microhenries);
    }
    QVERIFY2(std::abs(slope(times, proximity) - drift) < 0.02, qPrintable(QString::number(slope(times, proximity))));
    const double expected = BoardSignal::inductanceAt(1.0) * 1e6 * drift / SignalShape::CodesPerInductance;
    const double found = slope(times, microhenries);
    QVERIFY2(std::abs(found - expected) < 0.03 * std::abs(expected) + 1e-5, qPrintable(QString::number(found)));
}

void TestBoardSignal::noiseHasItsStandardDeviation_data()
{
    QTest::addColumn<double>("noise");
    QTest::newRow("quiet") << 0.0;
    QTest::newRow("as ever") << 20.0;
    QTest::newRow("loud") << 100.0;
}

void TestBoardSignal::noiseHasItsStandardDeviation()
{
    QFETCH(double, noise);
    SignalShape shape;
    shape.noise = noise;
    BoardSignal signal(13, shape);
    const Record taken = record(signal, FarRest - 0.1, 0.2, 10000);
    // A sample of 2000 knows its standard deviation to about 1.6 %; a flat code rounds to within half a code.
    QVERIFY2(std::abs(deviation(taken.proximity) - noise) < 0.05 * noise + 0.3,
             qPrintable(QString::number(deviation(taken.proximity))));
    // The count's step adds its own spread: a count of about 3000 resolves 1/1500 of the inductance.
    const double relative = deviation(taken.microhenries) / mean(taken.microhenries);
    const double expected = noise / SignalShape::CodesPerInductance;
    QVERIFY2(std::abs(relative - expected) < 0.05 * expected + 2e-4, qPrintable(QString::number(relative)));
}

void TestBoardSignal::signalOptionsShapeTheBoard_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<unsigned>("scope");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QVector<double>>("shape");  // noise, sine's frequency and amplitude, drift
    const QVector<double> defaults{20, 50, 0, 0};
    const unsigned streaming = BoardOptions::Streaming;
    QTest::newRow("defaults") << QStringList() << streaming << QString() << defaults;
    QTest::newRow("all four") << QStringList{"--noise", "2.5", "--sine-hz", "60", "--sine-amplitude", "400", "--drift",
                                             "-0.5"}
                              << streaming << QString() << QVector<double>{2.5, 60, 400, -0.5};
    QTest::newRow("negative noise") << QStringList{"--noise", "-1"} << streaming << "--noise needs a number of at least 0"
                                    << defaults;
    QTest::newRow("no number") << QStringList{"--sine-hz", "mains"} << streaming
                               << "--sine-hz needs a number of at least 0" << defaults;
    QTest::newRow("infinite drift") << QStringList{"--drift", "inf"} << streaming << "--drift needs a number" << defaults;
    QTest::newRow("where nothing streams") << QStringList() << unsigned(BoardOptions::Board) << QString() << defaults;
}

void TestBoardSignal::signalOptionsShapeTheBoard()
{
    QFETCH(QStringList, arguments);
    QFETCH(unsigned, scope);
    QFETCH(QString, error);
    QFETCH(QVector<double>, shape);
    QCommandLineParser parser;
    BoardOptions::add(parser, scope);
    QVERIFY(parser.parse(QStringList{QStringLiteral("sim")} + arguments));
    BoardConfig config;
    QString said;
    QCOMPARE(BoardOptions::read(parser, &config, &said, scope), error.isEmpty());
    QCOMPARE(said, error);
    if (!error.isEmpty())
        return;
    const SignalShape &read = config.signal;
    QCOMPARE((QVector<double>{read.noise, read.sineHz, read.sineAmplitude, read.drift}), shape);
    if (!(scope & BoardOptions::Streaming))
        QVERIFY(parser.optionNames().isEmpty() && !parser.helpText().contains(QLatin1String("--noise")));
}

QTEST_GUILESS_MAIN(TestBoardSignal)
#include "tst_boardsignal.moc"
