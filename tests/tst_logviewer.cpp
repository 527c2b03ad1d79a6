// A data log opened for viewing: the charts hold what the logger wrote, their time axis its
// stamps, the statistics follow the part in view, and bad files are said to be bad.
#include "logfile.h"
#include "chart/chartcursors.h"
#include "chart/chartmenu.h"
#include "chart/charttools.h"
#include "chart/circularbuffer.h"
#include "chart/histogramview.h"
#include "chart/realtimeplot.h"
#include "core/userprompt.h"
#include "viewer/allanview.h"
#include "viewer/logviewer.h"
#include "promptrecorder.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

#include <qwt_plot_zoomer.h>
#include <qwt_scale_draw.h>

#include <cmath>

namespace {

// At 0.5 ms a row, row 2999 is stamped 1499.5 ms, so the whole log spans just under 1.5 seconds.
const int kRows = 3000;
const double kPeriodMs = 0.5;

using Columns = LogFile::Batch;

// Noise on a slope, so that every part of the log has its own statistics.
Columns samples(int count)
{
    // The fixed seed and the wrap of quint32 give the same values on each run, so a failing row
    // can be found again.
    Columns columns;
    quint32 seed = 7;
    for (int j = 0; j < count; ++j) {
        seed = seed * 1103515245u + 12345u;
        const double noise = double((seed >> 8) % 1000);
        // Noise runs from 0 to 999 over a rise of 3 a row, so proximity stays between 20000 and
        // 29996.
        columns.proximity << 20000 + j * 3 + noise;
        // Rounded to three decimals before it is written, because the chart's values are later
        // compared with these after a trip through text. Noise 500 gives 10.50150..., kept as
        // 10.502.
        columns.inductance << QString::number(10 + noise / 997, 'f', 3).toDouble();
        columns.counts << 5000000 + j + noise;
    }
    return columns;
}

// Inductances that could not be computed: the first rows and every 13th after.
Columns withoutSomeInductances(Columns columns)
{
    for (int j = 0; j < columns.inductance.size(); ++j) {
        if (j < 3 || j % 13 == 0)
            columns.inductance[j] = std::numeric_limits<double>::quiet_NaN();
    }
    return columns;
}

// Writes the columns as a single batch. The file lives only as long as the caller's folder, and an
// empty name tells of a failed write.
QString writeLog(const QTemporaryDir &dir, const Columns &columns)
{
    const QString fileName = dir.filePath(QStringLiteral("log.csv"));
    return LogFile::write(fileName, {columns}, kPeriodMs) ? fileName : QString();
}

// Oldest first, as the log holds them.
QVector<double> chartValues(const RealTimePlot *chart)
{
    // The buffer counts back from the newest sample at index 0, hence the loop downwards. The cast
    // to int comes before the subtraction: an empty buffer gives -1 and no pass, where an unsigned
    // size would wrap.
    const CircularBuffer *buffer = chart->buffer();
    QVector<double> values;
    for (int i = int(buffer->size()) - 1; i >= 0; --i)
        values << buffer->value(i);
    return values;
}

// Over the samples, rows without a value (NaN) left out.
LogStatistics::Summary directly(const QVector<double> &values, int first, int last)
{
    QVector<double> samples;
    for (int row = first; row <= last; ++row) {
        if (!std::isnan(values.at(row)))
            samples << values.at(row);
    }
    LogStatistics::Summary summary;
    summary.count = samples.size();
    if (samples.isEmpty())
        return summary;
    summary.minimum = *std::min_element(samples.begin(), samples.end());
    summary.maximum = *std::max_element(samples.begin(), samples.end());
    double sum = 0;
    for (double sample : samples)
        sum += sample;
    summary.average = sum / summary.count;
    double squares = 0;
    for (double sample : samples)
        squares += (sample - summary.average) * (sample - summary.average);
    summary.deviation = summary.count > 1 ? std::sqrt(squares / (summary.count - 1)) : 0;
    return summary;
}

} // namespace

class TestLogViewer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loggedRowsShowInTheCharts();
    void chartMenusOfferNoLiveOnlyEntry();
    void trackerReadsTheRowsTime();
    void zoomDialogTakesTimes();
    void chartsZoomTogetherUntilUnlinked();
    void statisticsOfThePartInView_data();
    void statisticsOfThePartInView();
    void cursorsMeasureInTheLogsTime();
    void rowsWithoutAValueLeaveTheRangeToTheOthers();
    void badFilesAreSaidToBeBad_data();
    void badFilesAreSaidToBeBad();
    void runAfterACutRowIsShownAndTheCutNamed();
    void logLargerThanMemoryOpensOnlyIfWanted_data();
    void logLargerThanMemoryOpensOnlyIfWanted();
    void noiseViewsOpenOverTheLog();

private:
    PromptRecorder m_prompts;
};

void TestLogViewer::init()
{
    m_prompts.reset();
}

void TestLogViewer::cleanup()
{
    LogViewer::setMemoryBudget(0);
}

void TestLogViewer::loggedRowsShowInTheCharts()
{
    QTemporaryDir dir;
    const Columns columns = samples(kRows);
    const QString fileName = writeLog(dir, columns);
    std::unique_ptr<LogViewer> viewer(LogViewer::open(fileName, nullptr));
    QVERIFY(viewer);
    QVERIFY(m_prompts.boxes.isEmpty());
    QVERIFY(viewer->windowTitle().contains(QLatin1String("log.csv")));
    QCOMPARE(viewer->chartCount(), 3);
    QCOMPARE(chartValues(viewer->chart(0)), columns.proximity);
    QCOMPARE(chartValues(viewer->chart(1)), columns.inductance);
    QCOMPARE(chartValues(viewer->chart(2)), columns.counts);
    // Sample k sits at x = k + 1 and is labelled with its stamp's time in seconds, to the
    // decimals the ticks' spacing needs: more when zoomed in.
    RealTimePlot *plot = viewer->chart(0);
    const QwtScaleDraw *axis = plot->axisScaleDraw(QwtPlot::xBottom);
    const auto decimalsOf = [](const QString &text) { return text.size() - text.indexOf(QLatin1Char('.')) - 1; };
    for (const QwtInterval &shown : {QwtInterval(1, kRows), QwtInterval(100, 110)}) {
        plot->setAxisScale(QwtPlot::xBottom, shown.minValue(), shown.maxValue());
        plot->replot();
        for (int row : {0, 1, 2, 105, 1999, kRows - 1}) {
            const QString text = axis->label(row + 1).text();
            const double unit = std::pow(10, -decimalsOf(text));
            QVERIFY2(std::abs(text.toDouble() - row * kPeriodMs / 1000) <= 0.5001 * unit, qPrintable(text));
        }
    }
    QVERIFY(decimalsOf(axis->label(106).text()) >= 3);
    plot->setAxisScale(QwtPlot::xBottom, 1, kRows);
    plot->replot();
    QCOMPARE(axis->label(2001).text(), QStringLiteral("1.0"));
}

// A log does not stream: its charts have no other chart to toggle to and no stream to clear.
void TestLogViewer::chartMenusOfferNoLiveOnlyEntry()
{
    QTemporaryDir dir;
    std::unique_ptr<LogViewer> viewer(LogViewer::open(writeLog(dir, samples(100)), nullptr));
    QVERIFY(viewer);
    const QStringList offered{"&Zoom to...",        "&Autoscale",       "Toggle &Markers",
                              "C&ursors",           "&Save Plot Data...", "&Export Image...",
                              "Copy &Image",        "&Reset",           "&Help"};
    for (int index = 0; index < viewer->chartCount(); ++index) {
        QStringList texts;
        for (const QAction *entry : viewer->chart(index)->menu()->entries())
            texts << entry->text();
        QCOMPARE(texts, offered);
    }
}

// Not the row's number: its stamp, in seconds to the decimals that tell two rows apart.
void TestLogViewer::trackerReadsTheRowsTime()
{
    QTemporaryDir dir;
    const QString fileName = writeLog(dir, samples(kRows));
    LogViewer viewer(fileName, LogReader::read(fileName));
    for (int index = 0; index < viewer.chartCount(); ++index) {
        const QString text = viewer.chart(index)->tools()->trackerText(QPointF(106, 20000));
        QVERIFY2(text.startsWith(QLatin1String("0.0525 s, ")), qPrintable(text));
    }
    QVERIFY(viewer.chart(0)->tools()->trackerText(QPointF(kRows, 0)).startsWith(QLatin1String("1.4995 s")));
}

// The dialog's x boxes, under the axis's "Seconds", hold the rows' times and zoom to the rows
// stamped nearest those typed.
void TestLogViewer::zoomDialogTakesTimes()
{
    QTemporaryDir dir;
    const QString fileName = writeLog(dir, samples(kRows));
    LogViewer viewer(fileName, LogReader::read(fileName));
    RealTimePlot *plot = viewer.chart(0);
    plot->setScale(QwtPlot::xBottom, 101, 2001);
    plot->applyPendingScales();
    QMap<QString, QDoubleSpinBox *> boxes;
    m_prompts.dialogRunner = [&](QDialog &dialog) {
        for (QDoubleSpinBox *box : dialog.findChildren<QDoubleSpinBox *>())
            boxes[box->objectName()] = box;
        QCOMPARE(boxes["xMin"]->decimals(), 4);
        QCOMPARE(boxes["xMin"]->value(), 0.05);
        QCOMPARE(boxes["xMax"]->value(), 1.0);
        QCOMPARE(boxes["xMax"]->maximum(), (kRows - 1) * kPeriodMs / 1000);
        boxes["xMin"]->setValue(0.0525);
        boxes["xMax"]->setValue(0.25012);
        dialog.accept();
    };
    for (QAction *entry : plot->menu()->entries()) {
        if (entry->text() == QLatin1String("&Zoom to..."))
            entry->trigger();
    }
    QVERIFY(!boxes.isEmpty());
    plot->applyPendingScales();
    QCOMPARE(plot->axisInterval(QwtPlot::xBottom), QwtInterval(106, 501));
}

// Zooming or panning one chart shows the same rows in every other; unlinked, each keeps its own.
void TestLogViewer::chartsZoomTogetherUntilUnlinked()
{
    QTemporaryDir dir;
    const QString fileName = writeLog(dir, samples(kRows));
    LogViewer viewer(fileName, LogReader::read(fileName));
    QCOMPARE(viewer.chartCount(), 3);
    auto *link = viewer.findChild<QCheckBox *>(QStringLiteral("linkBox"));
    QVERIFY(link && link->isChecked());
    const auto zoom = [&viewer](int index, double low, double high) {
        RealTimePlot *plot = viewer.chart(index);
        plot->setScale(QwtPlot::xBottom, low, high);
        plot->applyPendingScales();
    };
    const auto shown = [&viewer](int index) { return viewer.chart(index)->axisInterval(QwtPlot::xBottom); };
    zoom(1, 100, 400);
    for (int index : {0, 2})
        QCOMPARE(shown(index), QwtInterval(100, 400));
    // The line under each chart tells of its new rows.
    QTRY_VERIFY_WITH_TIMEOUT(viewer.statisticsText(2).contains(QLatin1String("301 samples")), 5000);
    // The zoomer's rubber band of one, its y left alone in the others.
    const QwtInterval y2 = viewer.chart(2)->axisInterval(QwtPlot::yLeft);
    viewer.chart(0)->canvas()->findChild<QwtPlotZoomer *>()->zoom(QRectF(QPointF(200, 20100), QPointF(250, 20900)));
    QCOMPARE(shown(1), QwtInterval(200, 250));
    QCOMPARE(shown(2), QwtInterval(200, 250));
    QCOMPARE(viewer.chart(2)->axisInterval(QwtPlot::yLeft), y2);

    link->click();
    zoom(0, 1000, 2000);
    QCOMPARE(shown(1), QwtInterval(200, 250));
    QCOMPARE(shown(2), QwtInterval(200, 250));
    // Linked again, the others take the first chart's rows.
    link->click();
    QCOMPARE(shown(1), QwtInterval(1000, 2000));
    QCOMPARE(shown(2), QwtInterval(1000, 2000));
}

void TestLogViewer::statisticsOfThePartInView_data()
{
    QTest::addColumn<int>("chart");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("whole log") << 0 << 1.0 << double(kRows) << 0 << kRows - 1;
    QTest::newRow("zoomed between blocks") << 0 << 101.3 << 2345.6 << 101 << 2344;
    QTest::newRow("within one block") << 1 << 70.0 << 90.0 << 69 << 89;
    QTest::newRow("inductance, whole log") << 1 << 1.0 << double(kRows) << 0 << kRows - 1;
    QTest::newRow("inductance, from no value on") << 1 << 1.0 << 300.0 << 0 << 299;
    QTest::newRow("one sample") << 2 << 499.5 << 500.4 << 499 << 499;
    QTest::newRow("panned past the end") << 2 << 2900.0 << 3500.0 << 2899 << kRows - 1;
    QTest::newRow("panned before the start") << 0 << -300.0 << 64.0 << 0 << 63;
}

void TestLogViewer::statisticsOfThePartInView()
{
    QFETCH(int, chart);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, first);
    QFETCH(int, last);
    QTemporaryDir dir;
    const QString fileName = writeLog(dir, withoutSomeInductances(samples(kRows)));
    LogViewer viewer(fileName, LogReader::read(fileName));
    RealTimePlot *plot = viewer.chart(chart);
    plot->setAxisScale(QwtPlot::xBottom, low, high);
    plot->replot();

    const LogStatistics::Summary expected = directly(chartValues(plot), first, last);
    const LogStatistics::Summary shown = viewer.shownStatistics(chart);
    QCOMPARE(shown.count, expected.count);
    QCOMPARE(shown.minimum, expected.minimum);
    QCOMPARE(shown.maximum, expected.maximum);
    QCOMPARE(shown.average, expected.average);
    QVERIFY(std::abs(shown.deviation - expected.deviation) <= 1e-9 * (1 + expected.deviation));
    // The line under the chart follows on its next redraw tick.
    QTRY_VERIFY_WITH_TIMEOUT(viewer.statisticsText(chart).contains(
                                 QStringLiteral("maximum %1").arg(plot->formatYAxisData(expected.maximum).trimmed())),
                             5000);
}

void TestLogViewer::rowsWithoutAValueLeaveTheRangeToTheOthers()
{
    QTemporaryDir dir;
    const QString fileName = writeLog(dir, withoutSomeInductances(samples(kRows)));
    LogViewer viewer(fileName, LogReader::read(fileName));
    const LogStatistics::Summary all = directly(chartValues(viewer.chart(1)), 0, kRows - 1);
    const QwtInterval range = viewer.chart(1)->axisInterval(QwtPlot::yLeft);
    QVERIFY(std::isfinite(range.minValue()) && std::isfinite(range.maxValue()));
    QVERIFY2(range.minValue() < all.minimum && range.maxValue() > all.maximum,
             qPrintable(QStringLiteral("%1 .. %2").arg(range.minValue()).arg(range.maxValue())));
    QVERIFY(range.width() < 2 * (all.maximum - all.minimum));
}

// A log stands still: its charts have cursors without freezing, measuring in the stamps' time,
// with the statistics of every row between them.
void TestLogViewer::cursorsMeasureInTheLogsTime()
{
    QTemporaryDir dir;
    const QString fileName = writeLog(dir, withoutSomeInductances(samples(kRows)));
    LogViewer viewer(fileName, LogReader::read(fileName));
    RealTimePlot *plot = viewer.chart(1);
    ChartCursors *cursors = plot->cursors();
    QVERIFY(cursors->isAvailable());
    cursors->setShown(true);
    // Row k at x = k + 1; row 2002 has no inductance.
    cursors->moveTo(ChartCursors::A, 101);
    cursors->moveTo(ChartCursors::B, 2003);
    const CursorReadout *readout = cursors->readout();
    QVERIFY(readout && readout->inSeconds());
    QCOMPARE(readout->atA(), 100 * kPeriodMs / 1000);
    QCOMPARE(readout->deltaT(), 1902 * kPeriodMs / 1000);
    QCOMPARE(readout->inverseDeltaT(), 1000 / (1902 * kPeriodMs));
    const QVector<double> values = chartValues(plot);
    QCOMPARE(readout->valueA(), values.at(100));
    QVERIFY(std::isnan(readout->valueB()));
    QVERIFY(cursors->readoutText().contains(QStringLiteral("Value at B none")));
    const LogStatistics::Summary expected = directly(values, 100, 2002);
    QCOMPARE(readout->between().count, expected.count);
    QCOMPARE(readout->between().minimum, expected.minimum);
    QCOMPARE(readout->between().maximum, expected.maximum);
    QCOMPARE(readout->between().average, expected.average);
    QVERIFY(std::abs(readout->between().deviation - expected.deviation) <= 1e-9 * expected.deviation);
}

void TestLogViewer::badFilesAreSaidToBeBad_data()
{
    QTest::addColumn<bool>("logFirst");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("said");
    QTest::newRow("empty") << false << QByteArray() << false
                           << QStringLiteral("cannot be opened as a data log: the file is empty");
    QTest::newRow("cut off") << true << QByteArray("16:12:26:06:28:35:000.250,12") << true
                             << QStringLiteral("is cut off in line %1").arg(kRows + 1);
    QTest::newRow("foreign line after rows") << true << QByteArray("name,value\n") << true
                                             << QStringLiteral("was read up to line %1").arg(kRows + 1);
    QTest::newRow("foreign file") << false << QByteArray("name,value\n") << false
                                  << QStringLiteral("is not a data log of this program: in line 1");
}

void TestLogViewer::badFilesAreSaidToBeBad()
{
    QFETCH(bool, logFirst);
    QFETCH(QByteArray, tail);
    QFETCH(bool, opens);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString fileName = logFirst ? writeLog(dir, samples(kRows)) : dir.filePath(QStringLiteral("empty.csv"));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::Append));
    file.write(tail);
    file.close();

    std::unique_ptr<LogViewer> viewer(LogViewer::open(fileName, nullptr));
    QCOMPARE(bool(viewer), opens);
    QCOMPARE(m_prompts.boxes.size(), 1);
    QCOMPARE(m_prompts.boxes.first().kind, UserPrompt::Kind::Warning);
    QVERIFY2(m_prompts.boxes.first().text.contains(said), qPrintable(m_prompts.boxes.first().text));
    if (viewer)
        QCOMPARE(viewer->chart(0)->buffer()->size(), size_t(kRows));
}

void TestLogViewer::runAfterACutRowIsShownAndTheCutNamed()
{
    QTemporaryDir dir;
    const QString fileName = writeLog(dir, samples(kRows));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::Append));
    file.write("16:12:26:06:28:35:000.250,12,,0.0");
    file.close();
    QVERIFY(LogFile::write(fileName, {samples(10)}, kPeriodMs));

    std::unique_ptr<LogViewer> viewer(LogViewer::open(fileName, nullptr));
    QVERIFY(viewer);
    QCOMPARE(viewer->chart(0)->buffer()->size(), size_t(kRows + 10));
    QCOMPARE(m_prompts.boxes.size(), 1);
    QVERIFY2(m_prompts.boxes.first().text.contains(QStringLiteral("cut short where logging ended abruptly, the first in line %1")
                                               .arg(kRows + 1)),
             qPrintable(m_prompts.boxes.first().text));
}

// The memory given holds about a third of the rows: the user is asked before anything is read.
void TestLogViewer::logLargerThanMemoryOpensOnlyIfWanted_data()
{
    QTest::addColumn<bool>("wanted");
    QTest::newRow("every n-th row") << true;
    QTest::newRow("not opened") << false;
}

void TestLogViewer::logLargerThanMemoryOpensOnlyIfWanted()
{
    QFETCH(bool, wanted);
    QTemporaryDir dir;
    const Columns columns = samples(kRows);
    const QString fileName = writeLog(dir, columns);
    LogViewer::setMemoryBudget(kRows / 3 * 96);
    m_prompts.questionAnswer = wanted ? UserPrompt::Answer::Yes : UserPrompt::Answer::No;

    std::unique_ptr<LogViewer> viewer(LogViewer::open(fileName, nullptr));
    QCOMPARE(bool(viewer), wanted);
    QCOMPARE(m_prompts.boxes.size(), 1);
    QCOMPARE(m_prompts.boxes.first().kind, UserPrompt::Kind::Question);
    QVERIFY2(m_prompts.boxes.first().text.contains(QStringLiteral("more than the %1 there is memory for").arg(kRows / 3)),
             qPrintable(m_prompts.boxes.first().text));
    if (!viewer)
        return;
    const QVector<double> shown = chartValues(viewer->chart(0));
    QVERIFY(shown.size() <= kRows / 3);
    QVERIFY(shown.size() >= kRows / 5);
    const int every = qRound(double(kRows) / shown.size());
    for (int k = 0; k < shown.size(); ++k)
        QCOMPARE(shown.at(k), columns.proximity.at(k * every));
    const QList<QLabel *> labels = viewer->findChildren<QLabel *>();
    QVERIFY(std::any_of(labels.begin(), labels.end(), [every](const QLabel *label) {
        return label->text().contains(QStringLiteral("One row in %1 of the file").arg(every));
    }));
}

// The histogram follows the rows in view; the Allan deviation covers the whole log, in its time.
void TestLogViewer::noiseViewsOpenOverTheLog()
{
    QTemporaryDir dir;
    const Columns columns = samples(kRows);
    std::unique_ptr<LogViewer> viewer(LogViewer::open(writeLog(dir, columns), nullptr));
    QVERIFY(viewer);
    viewer->findChild<QPushButton *>(QStringLiteral("histogramButton"))->click();
    auto *histogram = viewer->findChild<HistogramView *>();
    QVERIFY(histogram);
    QCOMPARE(histogram->statistics().count(), kRows);
    RealTimePlot *plot = viewer->chart(0);
    plot->setScale(QwtPlot::xBottom, 100.5, 200.5);
    plot->applyPendingScales();
    QTRY_COMPARE_WITH_TIMEOUT(histogram->statistics().count(), 100, 10000);
    const LogStatistics::Summary expected = directly(columns.proximity, 100, 199);
    QCOMPARE(histogram->statistics().mean(), expected.average);
    QCOMPARE(histogram->statistics().std(), expected.deviation);
    // The charts zoom together, so the inductance's figures are of the same rows.
    histogram->setSource(1);
    QCOMPARE(histogram->statistics().count(), 100);

    viewer->findChild<QPushButton *>(QStringLiteral("allanButton"))->click();
    auto *allan = viewer->findChild<AllanView *>();
    QVERIFY(allan);
    QTRY_VERIFY_WITH_TIMEOUT(!allan->isComputing() && !allan->table().rows().isEmpty(), 30000);
    QCOMPARE(allan->analysis().count, kRows);
    const QStringList &first = allan->table().rows().first();
    QCOMPARE(first.at(0), QStringLiteral("proximity"));
    QCOMPARE(first.at(1).toDouble(), kPeriodMs / 1000);
    QCOMPARE(allan->table().rows().last().at(0), QStringLiteral("inductance"));
}

QTEST_MAIN(TestLogViewer)
#include "tst_logviewer.moc"
