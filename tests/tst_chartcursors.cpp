// Two cursors on a chart whose samples stand still: what they measure between known samples,
// the drag that moves one and the readout that follows at once, the live chart that offers
// them only while frozen, and the readouts copied as text.
#include "eventcounter.h"
#include "settingsfolder.h"
#include "chart/chartcursors.h"
#include "chart/chartmenu.h"
#include "chart/circularbuffer.h"
#include "chart/realtimeplot.h"
#include "chart/timescaledraw.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include <qwt_plot_marker.h>
#include <qwt_scale_map.h>

#include <cmath>

namespace {

const int kDepth = 100;

// A sample every 2 ms from 0.25 s on: the chart's x counts samples from 1.
class TwoMsAxis : public TimeScaleDraw
{
public:
    double secondsAt(double x) const override { return 0.25 + (x - 1) * 0.002; }
};

// Sample k, oldest first, at x = k + 1: 1000 + 2 k, so that a value tells its place.
double valueAt(double x)
{
    return 1000 + 2 * (x - 1);
}

// A frozen chart of the ramp, 400 x 300, its cursors shown.
void prepare(RealTimePlot &plot)
{
    plot.resize(400, 300);
    plot.setDepth(kDepth);
    plot.setYAxisRange(900, 1300);
    QVector<double> ramp;
    for (int x = 1; x <= kDepth; ++x)
        ramp << valueAt(x);
    plot.setPlotData(kDepth * plot.xStep(), ramp);
    plot.setFrozen(true);
    plot.cursors()->setShown(true);
}

QAction *entry(RealTimePlot &plot, const QString &text)
{
    for (QAction *action : plot.menu()->entries()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

int pixelOf(RealTimePlot &plot, double x)
{
    return qRound(plot.canvasMap(QwtPlot::xBottom).transform(x));
}

void moveMouse(QWidget *canvas, const QPoint &to, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, to, canvas->mapToGlobal(to), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
}

} // namespace

class TestChartCursors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void readoutBetweenKnownSamples_data();
    void readoutBetweenKnownSamples();
    void liveChartInSecondsMeasuresInSeconds();
    void draggingALineMovesItsCursorAtOnce();
    void liveChartOffersCursorsOnlyWhileFrozen();
    void readoutsShowInTheUsersLocaleAndCopyInTheC();
};

void TestChartCursors::initTestCase()
{
    SettingsFolder::isolate();
}

void TestChartCursors::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

void TestChartCursors::readoutBetweenKnownSamples_data()
{
    QTest::addColumn<bool>("seconds");
    QTest::addColumn<double>("placeA");
    QTest::addColumn<double>("placeB");
    QTest::addColumn<double>("xA");
    QTest::addColumn<double>("xB");
    QTest::addColumn<double>("deltaT");
    QTest::newRow("A left of B") << false << 20.0 << 50.0 << 20.0 << 50.0 << 30.0;
    QTest::newRow("B left of A") << false << 80.0 << 11.0 << 80.0 << 11.0 << -69.0;
    QTest::newRow("on one sample") << false << 42.0 << 42.0 << 42.0 << 42.0 << 0.0;
    QTest::newRow("onto the nearest sample, within the buffer")
        << false << -30.0 << 33.4 << 1.0 << 33.0 << 32.0;
    QTest::newRow("past the newest sample") << false << 99.6 << 250.0 << 100.0 << 100.0 << 0.0;
    QTest::newRow("in seconds on a time axis") << true << 20.0 << 50.0 << 20.0 << 50.0 << 0.06;
}

void TestChartCursors::readoutBetweenKnownSamples()
{
    QFETCH(bool, seconds);
    QFETCH(double, placeA);
    QFETCH(double, placeB);
    QFETCH(double, xA);
    QFETCH(double, xB);
    QFETCH(double, deltaT);
    RealTimePlot plot;
    if (seconds)
        plot.setAxisScaleDraw(QwtPlot::xBottom, new TwoMsAxis);
    prepare(plot);
    ChartCursors *cursors = plot.cursors();
    cursors->moveTo(ChartCursors::A, placeA);
    cursors->moveTo(ChartCursors::B, placeB);

    QCOMPARE(cursors->x(ChartCursors::A), xA);
    QCOMPARE(cursors->x(ChartCursors::B), xB);
    const CursorReadout *readout = cursors->readout();
    QVERIFY(readout);
    QCOMPARE(readout->inSeconds(), seconds);
    QCOMPARE(readout->atA(), seconds ? TwoMsAxis().secondsAt(xA) : xA);
    QCOMPARE(readout->deltaT() + 1, deltaT + 1);
    if (deltaT == 0)
        QVERIFY(std::isnan(readout->inverseDeltaT()));
    else
        QCOMPARE(readout->inverseDeltaT(), 1 / std::abs(deltaT));
    QCOMPARE(readout->valueA(), valueAt(xA));
    QCOMPARE(readout->valueB(), valueAt(xB));
    QCOMPARE(readout->deltaValue(), valueAt(xB) - valueAt(xA));
    // Of the n samples from one cursor to the other, both included: a ramp of step 2.
    const LogStatistics::Summary &between = readout->between();
    const int n = int(std::abs(xB - xA)) + 1;
    QCOMPARE(between.count, n);
    QCOMPARE(between.minimum, valueAt(qMin(xA, xB)));
    QCOMPARE(between.maximum, valueAt(qMax(xA, xB)));
    QCOMPARE(between.average, (valueAt(xA) + valueAt(xB)) / 2);
    const double deviation = n > 1 ? 2 * std::sqrt(n * (n + 1) / 12.0) : 0;
    QVERIFY(std::abs(between.deviation - deviation) < 1e-9);
    QCOMPARE(between.peakToPeak(), 2.0 * (n - 1));
}

// A live chart showing its samples at their time in seconds: x is time already.
void TestChartCursors::liveChartInSecondsMeasuresInSeconds()
{
    RealTimePlot plot;
    plot.setSecondsPerSample(0.001);
    prepare(plot);
    ChartCursors *cursors = plot.cursors();
    cursors->moveTo(ChartCursors::A, 0.020);
    cursors->moveTo(ChartCursors::B, 0.050);
    const CursorReadout *readout = cursors->readout();
    QVERIFY(readout);
    QVERIFY(readout->inSeconds());
    QVERIFY(std::abs(readout->deltaT() - 0.030) < 1e-12);
    QCOMPARE(readout->valueA(), valueAt(20));
    QCOMPARE(readout->valueB(), valueAt(50));
    plot.setSecondsPerSample(0);
    QVERIFY(!plot.timeAxis());
}

// A press within a few pixels of a line grabs it; the readout follows each move, before the
// release. Elsewhere the left button still zooms, and the cursors stay on their samples.
void TestChartCursors::draggingALineMovesItsCursorAtOnce()
{
    RealTimePlot plot;
    prepare(plot);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    ChartCursors *cursors = plot.cursors();
    // A third and two thirds of the view, 1 .. 100.
    QCOMPARE(cursors->x(ChartCursors::A), 34.0);
    QCOMPARE(cursors->x(ChartCursors::B), 67.0);
    QWidget *canvas = plot.canvas();
    const int y = canvas->height() / 2;
    const QwtInterval shown = plot.axisInterval(QwtPlot::xBottom);

    // Over a line the pointer says it can be dragged.
    moveMouse(canvas, QPoint(pixelOf(plot, 34) + 3, y), Qt::NoButton);
    QCOMPARE(canvas->cursor().shape(), Qt::SplitHCursor);
    moveMouse(canvas, QPoint(pixelOf(plot, 50), y), Qt::NoButton);
    QCOMPARE(canvas->cursor().shape(), Qt::CrossCursor);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(pixelOf(plot, 34) + 3, y));
    for (double to : {50.0, 80.0}) {
        moveMouse(canvas, QPoint(pixelOf(plot, to), y), Qt::LeftButton);
        QCOMPARE(cursors->x(ChartCursors::A), to);
        QCOMPARE(cursors->readout()->valueA(), valueAt(to));
        QVERIFY(plot.footer().text().contains(QStringLiteral("A %1").arg(to)));
        QCOMPARE(int(cursors->readout()->between().count), int(std::abs(to - 67)) + 1);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(pixelOf(plot, 80), y));
    QCOMPARE(plot.axisInterval(QwtPlot::xBottom), shown);
    QCOMPARE(cursors->x(ChartCursors::B), 67.0);
    // Once the move is drawn (and what else was asked to paint has painted), a still picture
    // with its cursors is not drawn again.
    QSignalSpy ticks(&plot, &RealTimePlot::plotUpdated);
    QVERIFY(ticks.wait(5000));
    QCoreApplication::sendPostedEvents();
    EventCounter paints(canvas, QEvent::Paint);
    while (ticks.count() < 3)
        QVERIFY(ticks.wait(5000));
    QCOMPARE(paints.count, 0);

    // Between the lines, away from both, the drag is the zoomer's.
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(pixelOf(plot, 10), 20));
    moveMouse(canvas, QPoint(pixelOf(plot, 40), y), Qt::LeftButton);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(pixelOf(plot, 40), y));
    plot.replot();
    QVERIFY(plot.axisInterval(QwtPlot::xBottom).maxValue() < 50);
    QCOMPARE(cursors->x(ChartCursors::A), 80.0);
    QCOMPARE(cursors->x(ChartCursors::B), 67.0);

}

// A live chart's trace moves on, so its cursors come with the frozen picture and go with it.
void TestChartCursors::liveChartOffersCursorsOnlyWhileFrozen()
{
    RealTimePlot plot;
    plot.setDepth(kDepth);
    plot.setPlotData(kDepth, QVector<double>(kDepth, 5));
    ChartCursors *cursors = plot.cursors();
    QAction *toggle = entry(plot, QStringLiteral("C&ursors"));
    QVERIFY(toggle);
    QVERIFY(!toggle->isEnabled());
    cursors->setShown(true);
    QVERIFY(!cursors->isShown());

    plot.setFrozen(true);
    QVERIFY(entry(plot, QStringLiteral("C&ursors"))->isEnabled());
    QVERIFY(!entry(plot, QStringLiteral("Copy Cursor Rea&douts")));
    toggle->trigger();
    QVERIFY(cursors->isShown());
    QVERIFY(entry(plot, QStringLiteral("C&ursors"))->isIconVisibleInMenu());
    QVERIFY(entry(plot, QStringLiteral("Copy Cursor Rea&douts")));
    QCOMPARE(plot.itemList(QwtPlotItem::Rtti_PlotMarker).size(), 2);
    QCOMPARE(plot.footer().text(), cursors->readoutText());
    // Samples that come meanwhile go to the buffer, not under the cursors.
    plot.setPlotData(kDepth, QVector<double>(kDepth, 9));
    QCOMPARE(plot.buffer()->point(), 9.0);
    QCOMPARE(cursors->readout()->valueA(), 5.0);
    // A deeper chart shows the held samples further right, the cursors on them.
    const double atA = cursors->x(ChartCursors::A);
    plot.setDepth(2 * kDepth);
    QCOMPARE(cursors->x(ChartCursors::A), atA + kDepth);
    QTRY_COMPARE(cursors->readout()->atA(), atA + kDepth);

    plot.setFrozen(false);
    QVERIFY(!cursors->isShown());
    QVERIFY(!cursors->readout());
    QVERIFY(plot.footer().text().isEmpty());
    QCOMPARE(plot.itemList(QwtPlotItem::Rtti_PlotMarker).size(), 0);
    QVERIFY(!entry(plot, QStringLiteral("C&ursors"))->isEnabled());

    // Clearing the frozen picture leaves nothing to stand on.
    plot.setFrozen(true);
    cursors->setShown(true);
    QVERIFY(cursors->isShown());
    plot.clearDataFromBuffer();
    QVERIFY(!cursors->isShown());
}

void TestChartCursors::readoutsShowInTheUsersLocaleAndCopyInTheC()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    RealTimePlot plot;
    plot.setPrecision(1);
    plot.setUnit(QStringLiteral("uH"));
    prepare(plot);
    ChartCursors *cursors = plot.cursors();
    cursors->moveTo(ChartCursors::A, 20);
    cursors->moveTo(ChartCursors::B, 50);
    QCOMPARE(cursors->readoutText(),
             QStringLiteral("A 20 samples, B 50 samples, Δt 30 samples, 1/Δt 0,0333333 per sample\n"
                            "Value at A 1.038,0 uH, Value at B 1.098,0 uH, B - A 60,0 uH\n"
                            "Samples between 31, Minimum 1.038,0 uH, Maximum 1.098,0 uH, Mean 1.068,0 uH, "
                            "Standard deviation 18,184 uH, Peak-to-peak 60,0 uH"));
    const QString copied = QStringLiteral("A\t20\tsamples\n"
                                          "B\t50\tsamples\n"
                                          "Δt\t30\tsamples\n"
                                          "1/Δt\t0.0333333\tper sample\n"
                                          "Value at A\t1038.0\tuH\n"
                                          "Value at B\t1098.0\tuH\n"
                                          "B - A\t60.0\tuH\n"
                                          "Samples between\t31\t\n"
                                          "Minimum\t1038.0\tuH\n"
                                          "Maximum\t1098.0\tuH\n"
                                          "Mean\t1068.0\tuH\n"
                                          "Standard deviation\t18.184\tuH\n"
                                          "Peak-to-peak\t60.0\tuH\n");
    QCOMPARE(cursors->copyText(), copied);
    QApplication::clipboard()->clear();
    entry(plot, QStringLiteral("Copy Cursor Rea&douts"))->trigger();
    QCOMPARE(QApplication::clipboard()->text(), copied);
}

QTEST_MAIN(TestChartCursors)
#include "tst_chartcursors.moc"
