// The spectrum window: fed a sine in white noise it finds the sine's frequency and amplitude and
// the noise's density, in the channel's units; it follows the segment length, a log's rows in
// view and a live stream, and exports its densities and numbers.
#include "chart/spectrumview.h"
#include "samples/samplebatch.h"
#include "stream/livespectrum.h"
#include "viewer/logspectrum.h"
#include "viewer/logviewer.h"
#include "chart/realtimeplot.h"
#include "promptrecorder.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <qwt_scale_engine.h>

#include <cmath>
#include <random>

namespace {

const double kRateHz = 2000;
const double kSineHz = 312.5; // on a bin at every segment length tried
const double kAmplitude = 40;
const double kSigma = 2;

QVector<double> sineInNoise(int count, double offset, unsigned seed = 1)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0, kSigma);
    QVector<double> values(count);
    for (int i = 0; i < count; ++i)
        values[i] = offset + kAmplitude * std::sin(2 * M_PI * kSineHz * i / kRateHz) + noise(random);
    return values;
}

SpectrumView::Record record(int count)
{
    SpectrumView::Record record;
    record.rateHz = kRateHz;
    record.channels << SpectrumView::Channel{QStringLiteral("Proximity"), QStringLiteral("counts"),
                                             sineInNoise(count, 30000)}
                    << SpectrumView::Channel{QStringLiteral("Inductance"), QStringLiteral("nH"),
                                             sineInNoise(count, 10000, 2)};
    return record;
}

// The white noise's one-sided density.
double whiteDensity()
{
    return kSigma * std::sqrt(2 / kRateHz);
}

void waitForSpectrum(SpectrumView &view, int before)
{
    QTRY_VERIFY_WITH_TIMEOUT(view.computedCount() > before, 10000);
}

} // namespace

class TestSpectrumView : public QObject
{
    Q_OBJECT
private slots:
    void findsSineAndFloorInUnits();
    void segmentLengthSetsResolution();
    void fewerSamplesThanASegmentSaySo();
    void exportsDensitiesAndNumbers();
    void viewerFollowsRowsInView();
    void liveFollowsNewestSamples();
};

void TestSpectrumView::findsSineAndFloorInUnits()
{
    SpectrumView view;
    view.setBand(300, 325);
    view.setRecord(record(1 << 16));
    waitForSpectrum(view, 0);
    QCOMPARE(view.figures().size(), 2);
    for (const SpectrumView::Figures &figures : view.figures()) {
        QVERIFY(!figures.peaks.isEmpty());
        QCOMPARE(figures.peaks[0].hz, kSineHz);
        QVERIFY2(std::abs(figures.peaks[0].amplitude - kAmplitude) < 0.03 * kAmplitude,
                 qPrintable(QString::number(figures.peaks[0].amplitude)));
        QVERIFY2(std::abs(figures.floor / whiteDensity() - 1) < 0.1, qPrintable(QString::number(figures.floor)));
        // The band holds the sine: its RMS is A / sqrt(2), the noise adding little.
        QVERIFY(std::abs(figures.bandRms - kAmplitude / std::sqrt(2.0)) < 0.03 * kAmplitude);
    }
    SpectrumPlot *plot = view.plot();
    QCOMPARE(plot->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Proximity (counts/\u221aHz)"));
    QCOMPARE(plot->axisTitle(QwtPlot::yRight).text(), QStringLiteral("Inductance (nH/\u221aHz)"));
    QVERIFY(plot->axisEnabled(QwtPlot::yRight));
    QVERIFY(dynamic_cast<QwtLogScaleEngine *>(plot->axisScaleEngine(QwtPlot::yLeft)));
    QVERIFY(dynamic_cast<QwtLogScaleEngine *>(plot->axisScaleEngine(QwtPlot::xBottom)));
    view.setLogFrequency(false);
    QVERIFY(dynamic_cast<QwtLinearScaleEngine *>(plot->axisScaleEngine(QwtPlot::xBottom)));
    QVERIFY(dynamic_cast<QwtLogScaleEngine *>(plot->axisScaleEngine(QwtPlot::yLeft)));
}

void TestSpectrumView::segmentLengthSetsResolution()
{
    SpectrumView view;
    view.setRecord(record(1 << 15));
    waitForSpectrum(view, 0);
    for (int segment : {256, 4096}) {
        const int before = view.computedCount();
        view.setSegmentLength(segment);
        waitForSpectrum(view, before);
        const NoiseSpectrum &spectrum = view.figures()[0].trace.spectrum;
        QCOMPARE(spectrum.segmentLength(), segment);
        QCOMPARE(spectrum.binWidth(), kRateHz / segment);
        QCOMPARE(spectrum.density().size(), segment / 2 + 1);
        QCOMPARE(view.figures()[0].peaks[0].hz, kSineHz);
    }
}

void TestSpectrumView::fewerSamplesThanASegmentSaySo()
{
    SpectrumView view;
    view.setSegmentLength(4096);
    view.setRecord(record(4000));
    waitForSpectrum(view, 0);
    QVERIFY(view.figures()[0].trace.spectrum.isEmpty());
    QVERIFY(view.figures()[0].peaks.isEmpty());
    QVERIFY(view.numbersText().contains(QStringLiteral("Proximity noise floor\t0\t")));
}

void TestSpectrumView::exportsDensitiesAndNumbers()
{
    QTemporaryDir dir;
    PromptRecorder prompts;
    prompts.fileAnswer = dir.filePath(QStringLiteral("spectrum.csv"));
    SpectrumView view;
    view.setSegmentLength(256);
    view.setBand(0, 1000);
    view.setRecord(record(4096));
    waitForSpectrum(view, 0);
    view.exportCsv();
    QCOMPARE(prompts.fileDialogs.size(), 1);
    QVERIFY(prompts.boxes.isEmpty());
    QFile file(prompts.fileAnswer);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + 129);
    QCOMPARE(lines[0], QStringLiteral("frequency (Hz),Proximity (counts/sqrt(Hz)),Inductance (nH/sqrt(Hz))"));
    const NoiseSpectrum &proximity = view.figures()[0].trace.spectrum;
    for (int bin : {0, 40, 128}) {
        const QStringList fields = lines[1 + bin].split(QLatin1Char(','));
        QCOMPARE(fields.size(), 3);
        QCOMPARE(fields[0].toDouble(), bin * kRateHz / 256);
        QVERIFY(std::abs(fields[1].toDouble() / proximity.density()[bin] - 1) < 1e-5);
    }

    QApplication::clipboard()->clear();
    view.copyNumbers();
    const QStringList numbers = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(numbers.size(), 2 * (5 * 2 + 2));
    QCOMPARE(numbers[0], QStringLiteral("Proximity peak 1 frequency\t312.5\tHz"));
    QVERIFY(numbers[1].startsWith(QStringLiteral("Proximity peak 1 amplitude\t")));
    QVERIFY(numbers[1].endsWith(QStringLiteral("\tcounts")));
    QVERIFY(numbers.contains(QStringLiteral("Inductance band RMS\t%1\tnH").arg(view.figures()[1].bandRms, 0, 'g', 6)));
}

// A log at 2 kHz whose first half is quiet and second half carries the sine.
void TestSpectrumView::viewerFollowsRowsInView()
{
    const int rows = 16384;
    LogReader::Result log;
    log.verdict = LogReader::Verdict::Whole;
    const QVector<double> sine = sineInNoise(rows, 30000);
    for (int i = 0; i < rows; ++i) {
        log.time << i * 1000 / kRateHz;
        log.proximity << (i < rows / 2 ? 30000 : sine[i]);
        log.inductance << 10.0;
        log.count << 5000000;
    }
    log.wideRows = rows;
    LogViewer viewer(QStringLiteral("log.csv"), log);
    viewer.show();
    viewer.spectrum()->open();
    SpectrumView *view = viewer.spectrum()->view();
    waitForSpectrum(*view, 0);
    QCOMPARE(view->rateHz(), kRateHz);
    QCOMPARE(view->figures().size(), 2);
    QCOMPARE(view->figures()[0].trace.spectrum.segments(), 2 * rows / 1024 - 1);
    QCOMPARE(view->figures()[0].peaks[0].hz, kSineHz);

    const auto show = [&](double low, double high) {
        const int before = view->computedCount();
        viewer.chart(0)->setScale(QwtPlot::xBottom, low, high);
        viewer.chart(0)->applyPendingScales();
        waitForSpectrum(*view, before);
    };
    show(1, rows / 2); // the quiet half only: no sine
    QCOMPARE(view->figures()[0].trace.spectrum.segments(), rows / 1024 - 1);
    QVERIFY(view->figures()[0].peaks.isEmpty() || view->figures()[0].peaks[0].amplitude < 1);
    show(rows / 2 + 1, rows);
    QCOMPARE(view->figures()[0].peaks[0].hz, kSineHz);
    QVERIFY(std::abs(view->figures()[0].peaks[0].amplitude - kAmplitude) < 0.05 * kAmplitude);

    // Moved twice while the first spectrum computes: the rows in view at the end are the ones shown.
    for (double high : {double(rows), rows / 4.0}) {
        viewer.chart(0)->setScale(QwtPlot::xBottom, 1, high);
        viewer.chart(0)->applyPendingScales();
    }
    QTRY_COMPARE_WITH_TIMEOUT(view->figures()[0].trace.spectrum.segments(), rows / 2048 - 1, 10000);
    QVERIFY(!view->isComputing());
}

void TestSpectrumView::liveFollowsNewestSamples()
{
    QWidget window;
    bool countsShown = false;
    double period = 1 / kRateHz;
    LiveSpectrum live([&period] { return period; }, [&countsShown] { return countsShown; }, &window);
    SampleBatch batch;
    batch.proximity = sineInNoise(512, 30000);
    live.take(batch); // no window yet: nothing kept
    live.open();
    SpectrumView *view = live.view();
    waitForSpectrum(*view, 0);
    QVERIFY(view->figures()[0].trace.spectrum.isEmpty());
    QCOMPARE(view->figures().size(), 1); // no inductance came

    const QVector<double> signal = sineInNoise(1 << 15, 30000);
    batch.secondColumn = true;
    for (int first = 0; first < signal.size(); first += 512) {
        batch.proximity = signal.mid(first, 512);
        batch.inductance = QVector<double>(512, 0.01);
        batch.counts = signal.mid(first, 512);
        live.take(batch);
    }
    QTRY_VERIFY_WITH_TIMEOUT(view->figures().size() == 2 && !view->figures()[0].peaks.isEmpty(), 10000);
    QCOMPARE(view->figures()[0].trace.spectrum.segments(), 2 * 16 - 1);
    QCOMPARE(view->figures()[0].peaks[0].hz, kSineHz);
    QCOMPARE(view->figures()[1].trace.unit, QStringLiteral("nH"));
    QVERIFY(view->figures()[1].peaks.isEmpty());
    // The second column turned to the frequency count: its spectrum follows.
    countsShown = true;
    QTRY_VERIFY_WITH_TIMEOUT(view->figures()[1].trace.name == QStringLiteral("Frequency Count"), 10000);
    QCOMPARE(view->figures()[1].trace.unit, QStringLiteral("counts"));
    QCOMPARE(view->figures()[1].peaks[0].hz, kSineHz);

    // At another period the samples kept before are forgotten.
    period = 2 / kRateHz;
    batch.proximity = signal.mid(0, 512);
    live.take(batch);
    QTRY_COMPARE_WITH_TIMEOUT(view->rateHz(), kRateHz / 2, 10000);
    QVERIFY(view->figures()[0].trace.spectrum.isEmpty());
}

QTEST_MAIN(TestSpectrumView)
#include "tst_spectrumview.moc"
