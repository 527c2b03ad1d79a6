// The histogram and Allan deviation views: what they draw and tell of known data, and what
// they export.
#include "chart/datatable.h"
#include "chart/histogramview.h"
#include "chart/realtimeplot.h"
#include "core/devicekind.h"
#include "promptrecorder.h"
#include "textfile.h"
#include "viewer/allanview.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <random>

namespace {

// A chart holding the values as a log viewer's does: sample i at x = i + 1, all in view.
std::unique_ptr<RealTimePlot> chartOf(const QVector<double> &values, const QString &title = QStringLiteral("Proximity"))
{
    auto plot = std::make_unique<RealTimePlot>();
    plot->setTitleLabel(title);
    plot->setDepth(values.size());
    plot->setPlotData(values.size(), values);
    plot->setScale(QwtPlot::xBottom, 0, values.size() + 1);
    plot->applyPendingScales();
    return plot;
}

QVector<double> whiteNoise(int count, double sigma, double level)
{
    std::mt19937 generator(27);
    std::normal_distribution<double> normal(level, sigma);
    QVector<double> values(count);
    for (double &value : values)
        value = normal(generator);
    return values;
}

QString figure(const HistogramView &view, const QString &name)
{
    for (const QStringList &row : view.figures().rows()) {
        if (row.value(0) == name)
            return row.value(1);
    }
    return QString();
}

} // namespace

class TestNoiseViews : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_prompts.reset(); }
    void histogramCountsKnownData_data();
    void histogramCountsKnownData();
    void gaussianHasTheSamplesMeanAndSpread();
    void bitsCountTheKindsDataWord_data();
    void bitsCountTheKindsDataWord();
    void histogramFollowsTheView();
    void histogramExportsItsBinsAndNumbers();
    void allanDeviationOfWhiteNoiseFallsByHalfADecadePerDecade();
    void allanDeviationOfADriftRises();
    void allanTableIsSavedAsCsv();
    void allanDeviationOfTooShortALogSaysSo();

private:
    PromptRecorder m_prompts;
};

void TestNoiseViews::histogramCountsKnownData_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<QVector<int>>("counts");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("width");

    QVector<double> twoValues;
    for (int i = 0; i < 100; ++i)
        twoValues << (i % 2 ? 6 : 5);
    QTest::newRow("two values, a bin each") << twoValues << QVector<int>{50, 50} << 5.0 << 0.5;
    QVector<double> ramp;
    QVector<double> halfSteps;
    for (int i = 0; i < 100; ++i) {
        ramp << i;
        halfSteps << i * 0.5;
    }
    QTest::newRow("whole-number ramp, a bin a value") << ramp << QVector<int>(100, 1) << 0.0 << 0.99;
    QTest::newRow("ramp in half steps, square root of its count in bins")
        << halfSteps << QVector<int>(10, 10) << 0.0 << 4.95;
    QTest::newRow("whole numbers close together, one bin a step")
        << QVector<double>{3, 4, 4, 5, 5, 5, 5, 6, 6, 7} << QVector<int>{1, 2, 4, 2, 1} << 3.0 << 0.8;
    QTest::newRow("constant, one bin") << QVector<double>(20, 4.0) << QVector<int>{20} << 4.0 << 1.0;
}

void TestNoiseViews::histogramCountsKnownData()
{
    QFETCH(QVector<double>, values);
    QFETCH(QVector<int>, counts);
    QFETCH(double, low);
    QFETCH(double, width);
    const auto plot = chartOf(values);
    HistogramView view({{plot.get(), plot.get(), HistogramView::Word::Proximity}});
    QCOMPARE(view.histogram().counts, counts);
    QCOMPARE(view.histogram().low, low);
    QVERIFY(qAbs(view.histogram().width - width) < 1e-9);
    QCOMPARE(view.binTable().rows().size(), counts.size());
}

void TestNoiseViews::gaussianHasTheSamplesMeanAndSpread()
{
    const QVector<double> values = whiteNoise(4000, 3, 100);
    const auto plot = chartOf(values);
    HistogramView view({{plot.get(), plot.get(), HistogramView::Word::Proximity}});
    const NoiseStatistics &statistics = view.statistics();
    QCOMPARE(statistics.count(), values.size());
    const QVector<QPointF> &curve = view.gaussian();
    QVERIFY(curve.size() > 10);
    // Its peak sits at the mean, its area is the samples', and its half-width is sigma.
    const auto peak = std::max_element(curve.begin(), curve.end(),
                                       [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
    QVERIFY(qAbs(peak->x() - statistics.mean()) < statistics.std() / 20);
    const double width = view.histogram().width;
    QVERIFY(qAbs(peak->y() - statistics.count() * width / (statistics.std() * std::sqrt(2 * M_PI))) < 1e-6 * peak->y());
    double area = 0;
    for (int i = 1; i < curve.size(); ++i)
        area += (curve[i].x() - curve[i - 1].x()) * (curve[i].y() + curve[i - 1].y()) / 2 / width;
    QVERIFY2(qAbs(area - statistics.count()) < 0.01 * statistics.count(), qPrintable(QString::number(area)));
    const double atSigma = HistogramView::gaussianAt(statistics, width, statistics.mean() + statistics.std());
    QVERIFY(qAbs(atSigma / peak->y() - std::exp(-0.5)) < 1e-3);
    // The histogram's bins hold about what the Gaussian says near the middle.
    int middle = 0;
    for (int i = 1; i < view.histogram().counts.size(); ++i) {
        if (view.histogram().counts[i] > view.histogram().counts[middle])
            middle = i;
    }
    QVERIFY(qAbs(view.histogram().counts[middle] - peak->y()) < 0.2 * peak->y());
}

void TestNoiseViews::bitsCountTheKindsDataWord_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("bits");
    for (const DeviceKind &kind : DeviceKind::all())
        QTest::newRow(kind.name) << kind.code << int(HistogramView::Word::Proximity) << kind.proximityBits();
    QTest::newRow("frequency count") << DeviceKind::all().first().code << int(HistogramView::Word::Count)
                                     << DeviceKind::CountBits;
}

void TestNoiseViews::bitsCountTheKindsDataWord()
{
    QFETCH(int, code);
    QFETCH(int, word);
    QFETCH(int, bits);
    // -1, +1 alternating: sigma is sqrt(n / (n - 1)).
    QVector<double> values;
    for (int i = 0; i < 400; ++i)
        values << (i % 2 ? 1 : -1);
    const double sigma = std::sqrt(400.0 / 399);
    const auto plot = chartOf(values);
    HistogramView view({{plot.get(), plot.get(), HistogramView::Word(word)}});
    view.setDeviceKind(code);
    QCOMPARE(figure(view, QStringLiteral("Effective resolution")),
             QString::number(std::log2(std::ldexp(1.0, bits) / sigma), 'f', 2));
    QCOMPARE(figure(view, QStringLiteral("Noise-free resolution")),
             QString::number(std::log2(std::ldexp(1.0, bits) / (6.6 * sigma)), 'f', 2));
    QCOMPARE(figure(view, QStringLiteral("Samples")), QStringLiteral("400"));
}

void TestNoiseViews::histogramFollowsTheView()
{
    QVector<double> values;
    for (int i = 0; i < 200; ++i)
        values << (i < 100 ? 10 : 20);
    const auto plot = chartOf(values);
    // The inductance's bits count its frequency count, whose chart shows the same rows.
    const auto count = chartOf(QVector<double>(200, 1000.0), QStringLiteral("Frequency Count"));
    HistogramView view({{plot.get(), plot.get(), HistogramView::Word::Proximity},
                        {plot.get(), count.get(), HistogramView::Word::Count}});
    QCOMPARE(view.statistics().count(), 200);
    plot->setScale(QwtPlot::xBottom, 0.5, 100.5);
    plot->applyPendingScales();
    QTRY_COMPARE_WITH_TIMEOUT(view.statistics().count(), 100, 10000);
    QCOMPARE(view.statistics().mean(), 10.0);
    QCOMPARE(view.statistics().std(), 0.0);
    QCOMPARE(figure(view, QStringLiteral("Effective resolution")), QStringLiteral("inf"));
    plot->setScale(QwtPlot::xBottom, 50.5, 150.5);
    plot->applyPendingScales();
    QTRY_COMPARE_WITH_TIMEOUT(view.statistics().mean(), 15.0, 10000);
    QCOMPARE(view.statistics().count(), 100);
    // Whole numbers: a bin a value from 10 to 20.
    QCOMPARE(view.histogram().counts.size(), 11);
    QCOMPARE(view.histogram().counts.first() + view.histogram().counts.last(), 100);
    view.setSource(1);
    QCOMPARE(figure(view, QStringLiteral("Full scale")), QStringLiteral("24"));
    QCOMPARE(figure(view, QStringLiteral("Noise-free resolution")), QStringLiteral("inf"));
}

void TestNoiseViews::histogramExportsItsBinsAndNumbers()
{
    const auto plot = chartOf({1, 2, 2, 2, 2, 2, 3, 3, 1});
    HistogramView view({{plot.get(), plot.get(), HistogramView::Word::Proximity}});
    QTemporaryDir dir;
    m_prompts.fileAnswer = dir.filePath(QStringLiteral("histogram.csv"));
    view.findChild<QPushButton *>(QStringLiteral("saveDataButton"))->click();
    QCOMPARE(m_prompts.fileDialogs.size(), 1);
    const QStringList lines = TextFile::lines(m_prompts.fileAnswer);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QStringLiteral("bin_low,bin_high,count,gaussian"));
    QVERIFY2(lines.at(2).startsWith(QStringLiteral("1.666666667,2.333333333,5,")), qPrintable(lines.at(2)));
    view.findChild<QPushButton *>(QStringLiteral("copyButton"))->click();
    const QStringList copied = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(copied.value(0), QStringLiteral("Figure\tValue\tUnit"));
    QVERIFY(copied.contains(QStringLiteral("Mean\t2.00\t")));
    QVERIFY(copied.contains(QStringLiteral("Peak-to-peak\t2.00\t")));
    // The window shows the user's notation; what is copied stays in C's.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    view.refresh();
    QLocale::setDefault(before);
    QCOMPARE(view.findChild<QTableWidget *>()->item(1, 1)->text(), QStringLiteral("2,00"));
    QCOMPARE(view.figures().rows().at(1).at(1), QStringLiteral("2.00"));

    m_prompts.fileAnswer = dir.filePath(QStringLiteral("histogram.png"));
    m_prompts.dialogRunner = [](QDialog &dialog) {
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    };
    view.findChild<QPushButton *>(QStringLiteral("exportImageButton"))->click();
    const QImage image(m_prompts.fileAnswer);
    QCOMPARE(image.size(), view.plot()->size());
}

namespace {

LogReader::Result logOf(const QVector<double> &proximity, double periodMs)
{
    LogReader::Result log;
    log.verdict = LogReader::Verdict::Whole;
    log.proximity = proximity;
    for (int i = 0; i < proximity.size(); ++i)
        log.time << i * periodMs;
    return log;
}

void waitForComputed(AllanView &view)
{
    QTRY_VERIFY_WITH_TIMEOUT(!view.isComputing() && !view.table().header().isEmpty(), 30000);
}

// The slope on log-log axes from the first to the last averaging time of the table.
double overallSlope(const DataTable &table)
{
    const QStringList &first = table.rows().first();
    const QStringList &last = table.rows().last();
    return std::log(last.at(3).toDouble() / first.at(3).toDouble())
        / std::log(last.at(1).toDouble() / first.at(1).toDouble());
}

} // namespace

void TestNoiseViews::allanDeviationOfWhiteNoiseFallsByHalfADecadePerDecade()
{
    const double sigma = 2;
    AllanView view(logOf(whiteNoise(40000, sigma, 50), 1));
    waitForComputed(view);
    const DataTable &table = view.table();
    QCOMPARE(table.header(), (QStringList{"channel", "tau_s", "samples", "adev", "error", "slope"}));
    QVERIFY(table.rows().size() >= 12);
    QCOMPARE(table.rows().first().at(0), QStringLiteral("proximity"));
    QCOMPARE(table.rows().first().at(1).toDouble(), 0.001);
    QVERIFY2(qAbs(table.rows().first().at(3).toDouble() / sigma - 1) < 0.03, qPrintable(table.rows().first().at(3)));
    QVERIFY(table.rows().first().at(5).isEmpty());
    const double slope = overallSlope(table);
    QVERIFY2(qAbs(slope + 0.5) < 0.1, qPrintable(QString::number(slope)));
    QVERIFY(qAbs(table.rows().at(1).at(5).toDouble() + 0.5) < 0.1);
    // A tenth of the record at most.
    QVERIFY(table.rows().last().at(2).toInt() <= 4000);
}

void TestNoiseViews::allanDeviationOfADriftRises()
{
    QVector<double> drift;
    for (int i = 0; i < 8000; ++i)
        drift << 0.01 * i;
    // A gap in the stamps: the longer run after it is the one computed.
    LogReader::Result log = logOf(drift, 2);
    for (int i = 2000; i < log.time.size(); ++i)
        log.time[i] += 1000;
    AllanView view(log);
    waitForComputed(view);
    QCOMPARE(view.analysis().count, 6000);
    QVERIFY(view.analysis().gapFound);
    const double slope = overallSlope(view.table());
    QVERIFY2(qAbs(slope - 1) < 0.05, qPrintable(QString::number(slope)));
}

void TestNoiseViews::allanTableIsSavedAsCsv()
{
    LogReader::Result log = logOf(whiteNoise(2000, 1, 0), 1);
    log.inductance = whiteNoise(2000, 0.001, 5);
    log.count = whiteNoise(2000, 10, 1e6);
    log.wideRows = 2000;
    AllanView view(log);
    waitForComputed(view);
    QTemporaryDir dir;
    m_prompts.fileAnswer = dir.filePath(QStringLiteral("adev.csv"));
    view.findChild<QPushButton *>(QStringLiteral("saveDataButton"))->click();
    const QStringList lines = TextFile::lines(m_prompts.fileAnswer);
    // Both channels, at 1 to 128 samples per average.
    QCOMPARE(lines.size(), 1 + 2 * 8);
    QCOMPARE(lines.at(0), QStringLiteral("channel,tau_s,samples,adev,error,slope"));
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("proximity,0.001,1,")), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(9).startsWith(QStringLiteral("inductance,0.001,1,")), qPrintable(lines.at(9)));
    QVERIFY(view.table().text().startsWith(QStringLiteral("channel\ttau_s\tsamples\tadev\terror\tslope\n")));
}

void TestNoiseViews::allanDeviationOfTooShortALogSaysSo()
{
    AllanView view(logOf({1, 2, 3, 4, 5}, 1));
    QSignalSpy computed(&view, &AllanView::computed);
    QTRY_COMPARE_WITH_TIMEOUT(computed.size(), 1, 30000);
    QVERIFY(view.table().rows().isEmpty());
    QVERIFY(view.findChild<QLabel *>()->text().contains(QLatin1String("Too few")));
}

QTEST_MAIN(TestNoiseViews)
#include "tst_noiseviews.moc"
