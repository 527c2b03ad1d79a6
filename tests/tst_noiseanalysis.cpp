// The noise estimators against signals whose figures are known: white noise, a sine, a drift,
// a constant; and the logs no recording avoids: too short, a column switched off, a gap.
#include "logfile.h"
#include "samples/gaplessrun.h"
#include "samples/loganalysis.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <complex>

namespace {

QVector<double> whiteNoise(int count, double sigma, double offset = 0, quint32 seed = 5)
{
    QRandomGenerator random(seed);
    QVector<double> values(count);
    for (int i = 0; i < count; ++i) {
        // Box-Muller: two uniforms give a standard normal.
        const double u = 1 - random.generateDouble();
        const double v = random.generateDouble();
        values[i] = offset + sigma * std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * v);
    }
    return values;
}

QVector<double> sine(int count, double amplitude, double hz, double rateHz)
{
    QVector<double> values(count);
    for (int i = 0; i < count; ++i)
        values[i] = 300 + amplitude * std::sin(2 * M_PI * hz * i / rateHz + 0.3);
    return values;
}

double slope(const AllanDeviation::Point &a, const AllanDeviation::Point &b)
{
    return std::log(b.adev / a.adev) / std::log(b.tauS / a.tauS);
}

// Welch's density the long way: a DFT of each windowed segment, summed term by term.
QVector<double> plainWelch(const QVector<double> &values, double rateHz, int segment)
{
    QVector<double> power(segment / 2 + 1, 0.0);
    double windowPower = 0;
    for (int i = 0; i < segment; ++i)
        windowPower += std::pow(0.5 - 0.5 * std::cos(2 * M_PI * i / segment), 2);
    int segments = 0;
    for (int start = 0; start + segment <= values.size(); start += segment / 2, ++segments) {
        double mean = 0;
        for (int i = 0; i < segment; ++i)
            mean += values[start + i] / segment;
        for (int k = 0; k <= segment / 2; ++k) {
            std::complex<double> sum;
            for (int i = 0; i < segment; ++i) {
                const double w = 0.5 - 0.5 * std::cos(2 * M_PI * i / segment);
                sum += (values[start + i] - mean) * w * std::polar(1.0, -2 * M_PI * k * i / segment);
            }
            power[k] += std::norm(sum);
        }
    }
    QVector<double> density;
    for (int k = 0; k <= segment / 2; ++k) {
        const double twice = k == 0 || k == segment / 2 ? 1 : 2;
        density << std::sqrt(twice * power[k] / (segments * rateHz * windowPower));
    }
    return density;
}

} // namespace

class TestNoiseAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void whiteNoiseHasAFlatDensityAndFallingAdev_data();
    void whiteNoiseHasAFlatDensityAndFallingAdev();
    void sineReadsItsFrequencyAndAmplitude_data();
    void sineReadsItsFrequencyAndAmplitude();
    void welchAgreesWithAPlainDft();
    void driftAndConstantHaveTheirAdev_data();
    void driftAndConstantHaveTheirAdev();
    void statisticsCountTheBits_data();
    void statisticsCountTheBits();
    void recordShorterThanASegmentHasNoSpectrum();
    void columnSwitchedOffPartWayIsAnalysedWhereItRan();
    void gapInTheStampsIsSaidAndSkipped_data();
    void gapInTheStampsIsSaidAndSkipped();
};

void TestNoiseAnalysis::whiteNoiseHasAFlatDensityAndFallingAdev_data()
{
    QTest::addColumn<double>("sigma");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("rateHz");
    QTest::addColumn<int>("segment");
    QTest::newRow("counts at 10 kHz") << 3.0 << 0.0 << 10000.0 << 1024;
    QTest::newRow("on a large offset") << 0.5 << 30000.0 << 1000.0 << 256;
    QTest::newRow("inductance, nH") << 0.02 << 12000.0 << 20000.0 << 4096;
}

void TestNoiseAnalysis::whiteNoiseHasAFlatDensityAndFallingAdev()
{
    QFETCH(double, sigma);
    QFETCH(double, offset);
    QFETCH(double, rateHz);
    QFETCH(int, segment);
    const QVector<double> values = whiteNoise(400000, sigma, offset);
    const NoiseSpectrum spectrum = NoiseSpectrum::welch(values.constData(), values.size(), rateHz, segment);
    QCOMPARE(spectrum.density().size(), segment / 2 + 1);
    QCOMPARE(spectrum.binWidth(), rateHz / segment);

    // Flat at sigma * sqrt(2 / fs): the mean of any band of bins, and the median, within a few %.
    const double level = sigma * std::sqrt(2 / rateHz);
    const int bins = spectrum.density().size();
    for (int band = 0; band < 4; ++band) {
        double sum = 0;
        const int from = 1 + band * (bins - 2) / 4;
        const int to = (band + 1) * (bins - 2) / 4;
        for (int k = from; k <= to; ++k)
            sum += spectrum.density()[k] * spectrum.density()[k];
        QVERIFY2(qAbs(std::sqrt(sum / (to - from + 1)) / level - 1) < 0.03, qPrintable(QString::number(band)));
    }
    QVERIFY(qAbs(spectrum.floor() / level - 1) < 0.05);
    // Over the whole band the density gives the standard deviation back.
    QVERIFY(qAbs(spectrum.bandRms(0, rateHz / 2) / sigma - 1) < 0.03);
    QVERIFY(qAbs(spectrum.bandRms(0, rateHz / 4) / (sigma / std::sqrt(2.0)) - 1) < 0.03);

    const QVector<AllanDeviation::Point> adev = AllanDeviation::octaves(values.constData(), values.size(), rateHz);
    QCOMPARE(adev.first().samples, 1);
    QCOMPARE(adev.first().tauS, 1 / rateHz);
    QVERIFY(adev.last().samples <= values.size() / 10);
    QVERIFY(adev.last().samples * 2 > values.size() / 10);
    for (const AllanDeviation::Point &point : adev) {
        if (point.samples > 1024)
            break;
        QVERIFY2(qAbs(point.adev * std::sqrt(double(point.samples)) / sigma - 1) < 0.05,
                 qPrintable(QString::number(point.samples)));
        // The confidence interval of N / n independent averages.
        const double error = point.adev / std::sqrt(double(values.size()) / point.samples);
        QVERIFY(qAbs(point.error / error - 1) < 1e-9);
    }
    QVERIFY(qAbs(slope(adev.at(0), adev.at(8)) + 0.5) < 0.02);
}

void TestNoiseAnalysis::sineReadsItsFrequencyAndAmplitude_data()
{
    QTest::addColumn<double>("hz");
    QTest::addColumn<double>("amplitude");
    QTest::addColumn<double>("noise");
    // 1,000 Hz at 1,024 points: bin width 0.977 Hz.
    QTest::newRow("on a bin") << 50.78125 << 4.0 << 0.0;
    QTest::newRow("between bins") << 50.0 << 4.0 << 0.0;
    QTest::newRow("half a bin off, in noise") << 120.6 << 0.5 << 1.0;
    QTest::newRow("below the second bin") << 2.3 << 10.0 << 0.1;
}

void TestNoiseAnalysis::sineReadsItsFrequencyAndAmplitude()
{
    QFETCH(double, hz);
    QFETCH(double, amplitude);
    QFETCH(double, noise);
    const double rateHz = 1000;
    QVector<double> values = sine(60000, amplitude, hz, rateHz);
    const QVector<double> noiseValues = whiteNoise(values.size(), noise);
    for (int i = 0; i < values.size(); ++i)
        values[i] += noiseValues[i];
    const NoiseSpectrum spectrum = NoiseSpectrum::welch(values.constData(), values.size(), rateHz, 1024);
    const QVector<NoiseSpectrum::Peak> peaks = spectrum.peaks();
    QCOMPARE(peaks.size(), 5);
    QVERIFY2(qAbs(peaks.first().hz - hz) <= spectrum.binWidth() / 2, qPrintable(QString::number(peaks.first().hz)));
    QVERIFY2(qAbs(peaks.first().amplitude / amplitude - 1) < 0.02, qPrintable(QString::number(peaks.first().amplitude)));
    for (int i = 1; i < peaks.size(); ++i)
        QVERIFY(peaks[i].amplitude <= peaks[i - 1].amplitude);
    // The band around the sine holds its power and the noise's share of 10 Hz.
    const double band = spectrum.bandRms(hz - 5, hz + 5);
    const double expected = std::sqrt(amplitude * amplitude / 2 + noise * noise * 10 / (rateHz / 2));
    QVERIFY2(qAbs(band / expected - 1) < 0.05, qPrintable(QString::number(band)));
}

void TestNoiseAnalysis::welchAgreesWithAPlainDft()
{
    QVector<double> values = sine(200, 3, 11, 100);
    const QVector<double> noise = whiteNoise(values.size(), 0.7, 0, 9);
    for (int i = 0; i < values.size(); ++i)
        values[i] += noise[i] + 0.01 * i;
    const NoiseSpectrum spectrum = NoiseSpectrum::welch(values.constData(), values.size(), 100, 64);
    const QVector<double> expected = plainWelch(values, 100, 64);
    QCOMPARE(spectrum.segments(), 5);
    QCOMPARE(spectrum.density().size(), expected.size());
    for (int k = 0; k < expected.size(); ++k) {
        QVERIFY2(qAbs(spectrum.density()[k] - expected[k]) <= 1e-5 * expected.first() + 1e-5 * expected[k],
                 qPrintable(QStringLiteral("bin %1: %2, %3").arg(k).arg(spectrum.density()[k]).arg(expected[k])));
    }
}

void TestNoiseAnalysis::driftAndConstantHaveTheirAdev_data()
{
    QTest::addColumn<double>("perSecond");
    QTest::addColumn<double>("offset");
    QTest::newRow("drift") << 0.25 << 1000.0;
    QTest::newRow("falling drift on a large offset") << -3.0 << 1e7;
    QTest::newRow("constant") << 0.0 << 17.0;
}

void TestNoiseAnalysis::driftAndConstantHaveTheirAdev()
{
    QFETCH(double, perSecond);
    QFETCH(double, offset);
    const double rateHz = 100;
    QVector<double> values(20000);
    for (int i = 0; i < values.size(); ++i)
        values[i] = offset + perSecond * i / rateHz;
    const QVector<AllanDeviation::Point> adev = AllanDeviation::octaves(values.constData(), values.size(), rateHz);
    QCOMPARE(adev.size(), 11); // 1 to 1024 samples: a tenth of the record is 2000
    for (const AllanDeviation::Point &point : adev) {
        // A drift a reads a * tau / sqrt(2): slope +1.
        const double expected = qAbs(perSecond) * point.tauS / std::sqrt(2.0);
        QVERIFY2(qAbs(point.adev - expected) <= 1e-6 * (expected + 1), qPrintable(QString::number(point.tauS)));
    }
    if (perSecond != 0)
        QVERIFY(qAbs(slope(adev.first(), adev.last()) - 1) < 1e-6);

    const NoiseSpectrum spectrum = NoiseSpectrum::welch(values.constData(), values.size(), rateHz, 256);
    if (perSecond == 0) {
        QCOMPARE(spectrum.floor(), 0.0);
        QVERIFY(spectrum.peaks().isEmpty());
    }
}

void TestNoiseAnalysis::statisticsCountTheBits_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("sigma");
    QTest::addColumn<double>("peakToPeak");
    QTest::newRow("four values") << QVector<double>{30001, 30002, 30003, 30004} << 30002.5 << std::sqrt(5.0 / 3) << 3.0;
    QTest::newRow("two values") << QVector<double>{-2, 2} << 0.0 << std::sqrt(8.0) << 4.0;
    QTest::newRow("one value") << QVector<double>{7} << 7.0 << 0.0 << 0.0;
    QTest::newRow("constant") << QVector<double>(50, 128.0) << 128.0 << 0.0 << 0.0;
}

void TestNoiseAnalysis::statisticsCountTheBits()
{
    QFETCH(QVector<double>, values);
    QFETCH(double, mean);
    QFETCH(double, sigma);
    QFETCH(double, peakToPeak);
    const NoiseStatistics statistics = NoiseStatistics::of(values.constData(), values.size());
    QCOMPARE(statistics.count(), values.size());
    QCOMPARE(statistics.mean(), mean);
    QVERIFY(qAbs(statistics.std() - sigma) < 1e-9);
    QCOMPARE(statistics.peakToPeak(), peakToPeak);
    if (sigma > 0) {
        QVERIFY(qAbs(statistics.effectiveBits(65536) - std::log2(65536 / sigma)) < 1e-9);
        QVERIFY(qAbs(statistics.noiseFreeBits(256) - std::log2(256 / (6.6 * sigma))) < 1e-9);
    } else {
        QVERIFY(std::isinf(statistics.effectiveBits(256)));
        QVERIFY(std::isinf(statistics.noiseFreeBits(256)));
    }

    const NoiseStatistics::Histogram histogram = NoiseStatistics::histogram(values.constData(), values.size(), 3);
    QCOMPARE(histogram.counts.size(), 3);
    QCOMPARE(histogram.low, statistics.minimum());
    int total = 0;
    for (int count : histogram.counts)
        total += count;
    QCOMPARE(total, values.size());
    if (peakToPeak > 0)
        QCOMPARE(histogram.counts.last() > 0, true);
}

void TestNoiseAnalysis::recordShorterThanASegmentHasNoSpectrum()
{
    const QVector<double> values = whiteNoise(1000, 2);
    const NoiseSpectrum spectrum = NoiseSpectrum::welch(values.constData(), values.size(), 1000, 1024);
    QVERIFY(spectrum.isEmpty());
    QVERIFY(spectrum.peaks().isEmpty());
    QCOMPARE(spectrum.floor(), 0.0);
    QCOMPARE(spectrum.bandRms(0, 500), 0.0);
    QVERIFY(NoiseSpectrum::welch(values.constData(), values.size(), 1000, 1000).isEmpty());
    QVERIFY(!NoiseSpectrum::welch(values.constData(), values.size(), 1000, 512).isEmpty());
    QVERIFY(AllanDeviation::octaves(values.constData(), 9, 1000).isEmpty());
}

void TestNoiseAnalysis::columnSwitchedOffPartWayIsAnalysedWhereItRan()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mixed.csv"));
    LogFile::Batch narrow{whiteNoise(3000, 4, 20000, 1), {}, {}};
    LogFile::Batch wide{whiteNoise(2000, 4, 20000, 2), whiteNoise(2000, 0.002, 15, 3), whiteNoise(2000, 6, 4e6, 4)};
    for (double &count : wide.counts)
        count = std::round(count);
    QVERIFY(LogFile::write(file, {narrow, wide, narrow}, 0.5));
    const LogReader::Result log = LogReader::read(file);
    QCOMPARE(log.rows(), 8000);
    QVERIFY(log.isMixed());

    const LogAnalysis analysis = LogAnalysis::of(log, 256, *DeviceKind::byName(QStringLiteral("VX200")));
    QCOMPARE(analysis.rateHz, 2000.0);
    QVERIFY(!analysis.gapFound);
    QCOMPARE(analysis.channels.size(), 2);
    const LogAnalysis::Channel &proximity = analysis.channels.at(0);
    QCOMPARE(proximity.rows, 8000);
    QVERIFY(qAbs(proximity.statistics.std() / 4 - 1) < 0.05);
    QVERIFY(qAbs(proximity.effectiveBits - std::log2(65536 / proximity.statistics.std())) < 1e-9);
    const LogAnalysis::Channel &inductance = analysis.channels.at(1);
    QCOMPARE(inductance.unit, QStringLiteral("nH"));
    QCOMPARE(inductance.first, 3000);
    QCOMPARE(inductance.rows, 2000);
    QVERIFY(qAbs(inductance.statistics.mean() / 15000 - 1) < 1e-3);
    QVERIFY(qAbs(inductance.statistics.std() / 2 - 1) < 0.1); // 0.002 uH, logged to three decimals
    // Bits of the 24-bit count the inductance comes from.
    QVERIFY(qAbs(inductance.effectiveBits - std::log2(16777216 / 6.0)) < 0.1);
    QVERIFY(!inductance.spectrum.isEmpty());
    QVERIFY(!inductance.adev.isEmpty());

    const LogAnalysis narrowKind = LogAnalysis::of(log, 256, *DeviceKind::byName(QStringLiteral("VX240")));
    QVERIFY(qAbs(narrowKind.channels.at(0).effectiveBits - (proximity.effectiveBits - 8)) < 1e-9);
}

void TestNoiseAnalysis::gapInTheStampsIsSaidAndSkipped_data()
{
    QTest::addColumn<QVector<double>>("time");
    QTest::addColumn<bool>("gap");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::newRow("even") << QVector<double>{0, 1, 2, 3, 4} << false << 0 << 5;
    QTest::newRow("jitter within half a period") << QVector<double>{0, 1.4, 2, 3, 4.4, 5} << false << 0 << 6;
    QTest::newRow("longest after the gap") << QVector<double>{0, 1, 2, 10, 11, 12, 13} << true << 3 << 4;
    QTest::newRow("longest before the gap") << QVector<double>{0, 1, 2, 3, 8, 9} << true << 0 << 4;
    QTest::newRow("two gaps") << QVector<double>{0, 1, 5, 6, 7, 20, 21} << true << 2 << 3;
    QTest::newRow("stamps rounded to the microsecond")
        << QVector<double>{0, 0.333, 0.667, 1, 1.333, 1.667, 2, 2.333, 2.667, 3} << false << 0 << 10;
    QTest::newRow("one row") << QVector<double>{0} << false << 0 << 1;
}

void TestNoiseAnalysis::gapInTheStampsIsSaidAndSkipped()
{
    QFETCH(QVector<double>, time);
    QFETCH(bool, gap);
    QFETCH(int, first);
    QFETCH(int, count);
    const GaplessRun run = GaplessRun::longest(time);
    QCOMPARE(run.gapFound, gap);
    QCOMPARE(run.first, first);
    QCOMPARE(run.count, count);
    // Each of these runs at 1 kHz, but the one rounded to the microsecond, at 3 kHz.
    QCOMPARE(run.rateHz(), count == 1 ? 0.0 : count == 10 ? 3000.0 : 1000.0);

    // The log's figures are those of the stretch: a step across the gap would read as drift.
    LogReader::Result log;
    log.time = time;
    for (int i = 0; i < time.size(); ++i)
        log.proximity << (i < first || i >= first + count ? 1000.0 : 5.0 * (i % 2));
    const LogAnalysis analysis = LogAnalysis::of(log, 8, DeviceKind::of(1));
    QCOMPARE(analysis.gapFound, gap);
    QCOMPARE(analysis.channels.size(), 1);
    QCOMPARE(analysis.channels.first().rows, count);
    QVERIFY(analysis.channels.first().statistics.maximum() <= 5);
}

QTEST_GUILESS_MAIN(TestNoiseAnalysis)
#include "tst_noiseanalysis.moc"
