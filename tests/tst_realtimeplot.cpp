#include "eventcounter.h"
#include "logcapture.h"
#include "settingsfolder.h"
#include "chart/chartexport.h"
#include "chart/chartmenu.h"
#include "chart/chartkind.h"
#include "chart/charttools.h"
#include "chart/circularbuffer.h"
#include "chart/realtimeplot.h"
#include "core/userprompt.h"
#include "promptrecorder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QSpinBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <qwt_plot_marker.h>
#include <qwt_plot_renderer.h>
#include <qwt_plot_zoomer.h>

#include <algorithm>
#include <functional>

namespace {

// A copy of what a menu shows for one action, taken while the popup is open so that it can be
// compared after the popup has closed.
struct Entry
{
    QString text;
    QString statusTip;
    // True only if the action has an icon and also lets the menu show it; a hidden icon is how a
    // switched-off option appears.
    bool iconShown;
};

// QCOMPARE on lists of entries needs this.
bool operator==(const Entry &a, const Entry &b)
{
    return a.text == b.text && a.statusTip == b.statusTip && a.iconShown == b.iconShown;
}

// Runs an action on the next modal widget or popup that opens, then closes it, so
// that a blocking exec() returns.
void whenOpened(std::function<QWidget *()> find, std::function<void(QWidget *)> handle)
{
    // Call this before the blocking call: the timer fires inside the nested event loop. It stops
    // before the handler runs, so that a handler which spins events is not entered twice, and is
    // deleted later because its own signal is still being delivered. The functions are captured by
    // value since this call has long returned by then; whatever they refer to must outlive the
    // blocking call.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, find, handle] {
        if (QWidget *widget = find()) {
            timer->stop();
            timer->deleteLater();
            handle(widget);
        }
    });
    timer->start(10);
}

QList<Entry> contextMenu(RealTimePlot &plot)
{
    QList<Entry> entries;
    whenOpened([] { return QApplication::activePopupWidget(); }, [&entries](QWidget *popup) {
        for (QAction *action : popup->actions())
            entries << Entry{action->text(), action->statusTip(),
                             !action->icon().isNull() && action->isIconVisibleInMenu()};
        popup->close();
    });
    plot.menu()->show(QPoint(20, 20));
    return entries;
}

// Finds an action by its exact text, ampersand included. The result is null if there is none, and
// the callers use it unchecked, so a renamed entry has to be renamed in the tests too.
QAction *action(RealTimePlot &plot, const QString &text)
{
    for (QAction *candidate : plot.findChildren<QAction *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// Whether the menu would show the entry's icon now.
bool iconShown(RealTimePlot &plot, const QString &text)
{
    for (QAction *entry : plot.menu()->entries()) {
        if (entry->text() == text)
            return entry->isIconVisibleInMenu();
    }
    return false;
}

QwtInterval interval(RealTimePlot &plot, int axis)
{
    // Qwt applies a new scale only when the axes are updated, so without this the interval read
    // next could be the one from before the change.
    plot.updateAxes();
    return plot.axisInterval(axis);
}

// Turns the wheel over the middle of the canvas, so that a zoom widens or narrows both ends
// equally. A delta of 120 is one notch; negative zooms out. sendEvent() delivers at once, so the
// caller can read the axes straight away.
void wheel(RealTimePlot &plot, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF centre = plot.canvas()->rect().center();
    QWheelEvent event(centre, plot.canvas()->mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot.canvas(), &event);
}

// Top and bottom row of the curve's red in every image column; -1 where there is none.
QVector<QPair<int, int>> redExtent(const QImage &image)
{
    QVector<QPair<int, int>> extent(image.width(), {-1, -1});
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A loose test that compares red with green, so that blended edge pixels count too:
            // (255, 128, 128) differs by 127 and passes, while white and grey differ by 0.
            if (c.red() - c.green() < 100)
                continue;
            // Rows are visited from the top down, so the first hit in a column is its top and the
            // last one written is its bottom.
            if (extent[x].first < 0)
                extent[x].first = y;
            extent[x].second = y;
        }
    }
    return extent;
}

// Pixels of the curve's own red.
int redPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison adds 1 or 0. It is stricter than the one in redExtent(): a
            // half-blended pixel with green 128 is not counted.
            count += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    }
    return count;
}

// The topmost row any red reaches; -1 without red.
int redTop(const QImage &image)
{
    int top = -1;
    for (const auto &column : redExtent(image)) {
        if (column.first >= 0 && (top < 0 || column.first < top))
            top = column.first;
    }
    return top;
}

// A chart of a flat trace at the given level, 0 .. 100 high, at a known size.
void fill(RealTimePlot &plot, double level, int count)
{
    // Appends count equal samples and leaves older ones in the buffer as far as the depth allows.
    plot.setPlotData(count, QVector<double>(count, level));
}

void prepare(RealTimePlot &plot)
{
    // The export and clipboard tests expect exactly this size, 400 by 300.
    plot.resize(400, 300);
    plot.setDepth(100);
    plot.setYAxisRange(0, 100);
}

// The chart as the screen shows it, or rendered into an image of the chart's
// resolution so that the renderer does not scale.
QImage draw(RealTimePlot &plot, bool grab)
{
    if (grab)
        return plot.grab().toImage();
    QImage image(800, 600, QImage::Format_ARGB32);
    // One inch is 0.0254 m, so 96 dots per inch become 96 / 0.0254, rounded to 3780 dots per
    // metre.
    image.setDotsPerMeterX(qRound(plot.logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(plot.logicalDpiY() / 0.0254));
    image.fill(Qt::white);
    QwtPlotRenderer().renderTo(&plot, image);
    return image;
}

// Counts the redraws the chart makes: each paints its canvas at once.
class CountingPlot : public RealTimePlot
{
public:
    // Redraws over the next two timer ticks.
    int replotsOverTwoTicks()
    {
        // With no change made, a count of 0 means that the ticks found nothing to redraw.
        return replotsAfter([] {});
    }

    // Redraws from a change to the end of the next two timer ticks.
    int replotsAfter(const std::function<void()> &change)
    {
        // The signal serves as the clock: it comes on a tick even when nothing is repainted. Both
        // counters are set up before the change, so that a redraw made at once is counted as well.
        QSignalSpy updated(this, &RealTimePlot::plotUpdated);
        EventCounter paints(canvas(), QEvent::Paint);
        change();
        while (updated.count() < 2) {
            if (!updated.wait(1000))
                return -1;
        }
        return paints.count;
    }
};

} // namespace

// Lets the modifiers be a column of the wheel test's table.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class TestRealTimePlot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void setDepthSetsScaleAndZoomBase();
    void secondsPlaceEachSampleAtItsTime();
    void wheelReachesOneStepBeyondBase_data();
    void wheelReachesOneStepBeyondBase();
    void formatYAxisData_data();
    void formatYAxisData();
    void contextMenuListsMarkersOnlyWhenPresent();
    void markersHiddenUntilToggled();
    void autoscaleFollowsDataAndShowsIcon();
    void autoscaleFitsSamplesOlderThanTheExtremesRestart();
    void autoscaleGivesAFlatTraceHeight();
    void clearDataEmptiesBufferAndSignals();
    void saveDataReplacesNewestFirst();
    void saveEmptyBufferCreatesEmptyFile();
    void saveFailureWarns();
    void zoomDialog_data();
    void zoomDialog();
    void timerReplotsAndSignals();
    void timerRedrawsOnlyShownChartsWithSomethingNew();
    void ctrlShowsOpenHand();
    void reductionKeepsColumnExtremes_data();
    void reductionKeepsColumnExtremes();
    void exportImage_data();
    void exportImage();
    void exportFailureWarns_data();
    void exportFailureWarns();
    void copyImagePutsTheChartOnTheClipboard();
    void frozenChartKeepsItsPictureWhileTheBufferFills();
};

void TestRealTimePlot::setDepthSetsScaleAndZoomBase()
{
    RealTimePlot plot;
    plot.resize(600, 400);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    LogCapture log;
    plot.setDepth(5000);

    QCOMPARE(plot.buffer()->capacity(), 5000);
    // Samples are numbered from 1, so a depth of 5000 spans 1 to 5000 and not 0 to 5000.
    QCOMPARE(interval(plot, QwtPlot::xBottom), QwtInterval(1, 5000));
    auto *zoomer = plot.canvas()->findChild<QwtPlotZoomer *>();
    QCOMPARE(zoomer->zoomBase(), QRectF(QPointF(1, 0), QPointF(5000, 255)));
    QVERIFY(log.contains("1,5000"));

    // The rectangle starts at x = 100 and is 50 wide, hence the interval 100 to 150.
    zoomer->zoom(QRectF(100, 10, 50, 20));
    QCOMPARE(interval(plot, QwtPlot::xBottom), QwtInterval(100, 150));
    // A middle click goes back to the zoom base on both axes.
    QTest::mouseClick(plot.canvas(), Qt::MiddleButton, Qt::NoModifier, QPoint(30, 30));
    QCOMPARE(interval(plot, QwtPlot::xBottom), QwtInterval(1, 5000));
    QCOMPARE(interval(plot, QwtPlot::yLeft), QwtInterval(0, 255));
}

// At 0.5 ms a sample, sample n of a full buffer sits at n * 0.5 ms: the axis, its zoom base, the
// tracker and the zoom dialog all read seconds; back in samples, all read samples again.
void TestRealTimePlot::secondsPlaceEachSampleAtItsTime()
{
    RealTimePlot plot;
    plot.setKind(ChartKind::of(ChartKind::Quantity::Inductance, ChartKind::Use::Live));
    plot.setDepth(1000);
    QVector<double> samples;
    for (int n = 1; n <= 1000; ++n)
        samples << 10 + n / 1000.0;
    plot.setPlotData(samples.size(), samples);
    auto *zoomer = plot.canvas()->findChild<QwtPlotZoomer *>();
    QString zoomTitle;
    int zoomDecimals = -1;
    QPair<double, double> zoomRange;
    PromptRecorder prompts;
    prompts.dialogRunner = [&](QDialog &dialog) {
        const auto *xMax = dialog.findChild<QDoubleSpinBox *>("xMax");
        zoomDecimals = xMax->decimals();
        zoomRange = {xMax->minimum(), xMax->maximum()};
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            if (label->text().endsWith(QLatin1String("Max")) && label->text() != QLatin1String("Inductance (uH) Max"))
                zoomTitle = label->text();
        }
        dialog.reject();
    };
    const struct
    {
        double seconds;
        QString title;
        double step;
        int decimals;
        QString tracker;
    } cases[] = {{0.0005, "Seconds", 0.0005, 4, "0.2500 s, 12.5000"}, {0, "Samples", 1, 2, "500.0000, 12.5000"}};
    for (const auto &each : cases) {
        plot.setSecondsPerSample(each.seconds);
        QCOMPARE(plot.axisTitle(QwtPlot::xBottom).text(), each.title);
        for (int n : {1, 2, 500, 1000})
            QCOMPARE(plot.buffer()->sample(size_t(1000 - n)).x(), n * each.step);
        QCOMPARE(interval(plot, QwtPlot::xBottom), QwtInterval(each.step, 1000 * each.step));
        QCOMPARE(zoomer->zoomBase().left(), each.step);
        QCOMPARE(zoomer->zoomBase().right(), 1000 * each.step);
        QCOMPARE(plot.tools()->baseX(), QwtInterval(each.step, 1000 * each.step));
        QCOMPARE(plot.tools()->trackerText(QPointF(500 * each.step, 12.5)), each.tracker);
        // The next batch goes on in the same unit.
        plot.setPlotData(2 * each.step, {20, 21});
        QCOMPARE(plot.buffer()->sample(0).x(), 1000 * each.step);
        QCOMPARE(plot.buffer()->sample(1).y(), 20.0);
        action(plot, "&Zoom to...")->trigger();
        QCOMPARE(zoomTitle, each.title + " Max");
        QCOMPARE(zoomDecimals, each.decimals);
        QCOMPARE(zoomRange, qMakePair(each.step, 1000 * each.step));
    }
}

// One notch out scales the width by 1.25, half of the gain at each end. For y, 255 grows by 63.75,
// so 31.875 is added below 0 and above 255. For x, the width 999 gives 124.875 per side. One notch
// in scales by 0.8: 255 becomes 204, from 25.5 to 229.5, and then 163.2, from 45.9 to 209.1.
void TestRealTimePlot::wheelReachesOneStepBeyondBase_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("firstDelta");
    QTest::addColumn<QwtInterval>("afterFirst");
    QTest::addColumn<int>("secondDelta");
    QTest::addColumn<QwtInterval>("afterSecond");

    const QwtInterval y(0, 255);
    const QwtInterval yWide(-31.875, 286.875);
    const QwtInterval x(1, 1000);
    const QwtInterval xWide(-123.875, 1124.875);
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    const Qt::KeyboardModifiers none(Qt::NoModifier);
    // A second notch out does not widen further but returns to the base interval.
    QTest::newRow("y out, out") << ctrl << int(QwtPlot::yLeft) << -120 << yWide << -120 << y;
    // From the widened range one notch in is the exact way back, as 318.75 * 0.8 = 255.
    QTest::newRow("y out, in") << ctrl << int(QwtPlot::yLeft) << -120 << yWide << 120 << y;
    QTest::newRow("y in, in stays free") << ctrl << int(QwtPlot::yLeft) << 120 << QwtInterval(25.5, 229.5)
                                         << 120 << QwtInterval(45.9, 209.1);
    QTest::newRow("x out, out") << none << int(QwtPlot::xBottom) << -120 << xWide << -120 << x;
    QTest::newRow("x out, in") << none << int(QwtPlot::xBottom) << -120 << xWide << 120 << x;
}

void TestRealTimePlot::wheelReachesOneStepBeyondBase()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, axis);
    QFETCH(int, firstDelta);
    QFETCH(QwtInterval, afterFirst);
    QFETCH(int, secondDelta);
    QFETCH(QwtInterval, afterSecond);

    RealTimePlot plot;
    plot.setDepth(1000);
    // Ctrl sends the wheel to y and no modifier sends it to x; the axis not addressed must come
    // through both notches unchanged.
    const int otherAxis = axis == QwtPlot::yLeft ? QwtPlot::xBottom : QwtPlot::yLeft;
    const QwtInterval other = interval(plot, otherAxis);

    wheel(plot, firstDelta, modifiers);
    const QwtInterval first = interval(plot, axis);
    // Comparing the ends as doubles uses QCOMPARE's tolerance. Comparing whole intervals would be
    // exact, and scaled values such as 45.9 need not come out bit for bit.
    QCOMPARE(first.minValue(), afterFirst.minValue());
    QCOMPARE(first.maxValue(), afterFirst.maxValue());
    wheel(plot, secondDelta, modifiers);
    const QwtInterval second = interval(plot, axis);
    QCOMPARE(second.minValue(), afterSecond.minValue());
    QCOMPARE(second.maxValue(), afterSecond.maxValue());
    QCOMPARE(interval(plot, otherAxis), other);
}

void TestRealTimePlot::formatYAxisData_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("expected");

    QTest::newRow("unit") << 1.23456 << 3 << "uH" << "1.235 uH";
    // Without decimals 1.23456 becomes 1, and the blank before the empty unit stays.
    QTest::newRow("no unit keeps the blank") << 1.23456 << 0 << "" << "1 ";
}

void TestRealTimePlot::formatYAxisData()
{
    QFETCH(double, value);
    QFETCH(int, precision);
    QFETCH(QString, unit);
    QFETCH(QString, expected);

    RealTimePlot plot;
    plot.setPrecision(precision);
    plot.setUnit(unit);
    QCOMPARE(plot.formatYAxisData(value), expected);
}

void TestRealTimePlot::contextMenuListsMarkersOnlyWhenPresent()
{
    const QList<Entry> withoutMarkers = {
        {"&Toggle Data Type", "Toggle Data Type", false},
        {"&Zoom to...", "Manually Input Zoom Coordinates", false},
        {"&Autoscale", "Autoscale Y Axis", false},
        {"C&ursors", "Two Cursors to Measure Between, on a Frozen or Logged Chart; Drag One by Its Line", false},
        {"&Save Plot Data...", "Save Plot Data...", true},
        {"&Export Image...", "Export the Chart as a PNG, SVG or PDF File", false},
        {"Copy &Image", "Copy the Chart to the Clipboard", false},
        {"&Reset", "Reset Zoom", false},
        {"&Clear Data", "Clear All Plot Data", false},
        {"&Help", "How to Zoom and Pan", true},
    };
    RealTimePlot plot;
    QCOMPARE(contextMenu(plot), withoutMarkers);

    plot.addHLineMarker("Threshold", 100);
    QList<Entry> withMarkers = withoutMarkers;
    withMarkers.insert(3, {"Toggle &Markers", "Toggle Marker Lines", false});
    QCOMPARE(contextMenu(plot), withMarkers);

    plot.toggleMarkers();
    withMarkers[3].iconShown = true;
    QCOMPARE(contextMenu(plot), withMarkers);
}

void TestRealTimePlot::markersHiddenUntilToggled()
{
    RealTimePlot plot;
    plot.addHLineMarker("High", 200);
    plot.addHLineMarker("Low", 50);
    // The list holds pointers to the chart's own items, so later changes to the markers show
    // through it. High comes first and Low second, as they were added.
    const QwtPlotItemList markers = plot.itemList(QwtPlotItem::Rtti_PlotMarker);
    QCOMPARE(markers.size(), 2);
    QCOMPARE(plot.markerCount(), 2);
    QVERIFY(!markers[0]->isVisible() && !markers[1]->isVisible());

    plot.toggleMarkers();
    QVERIFY(plot.markersVisible());
    QVERIFY(markers[0]->isVisible() && markers[1]->isVisible());
    // A marker added while markers are shown takes over that state and needs no further toggle.
    plot.addHLineMarker("Later", 10);
    QVERIFY(plot.itemList(QwtPlotItem::Rtti_PlotMarker).last()->isVisible());

    plot.updateHLineMarker("Low", 75);
    // An unknown name is ignored; the two checks below show that neither marker moved because of
    // it.
    plot.updateHLineMarker("Missing", 1);
    QCOMPARE(static_cast<QwtPlotMarker *>(markers[1])->yValue(), 75.0);
    QCOMPARE(static_cast<QwtPlotMarker *>(markers[0])->yValue(), 200.0);

    plot.toggleMarkers();
    QVERIFY(!markers[0]->isVisible());
}

void TestRealTimePlot::autoscaleFollowsDataAndShowsIcon()
{
    RealTimePlot plot;
    QAction *autoscale = action(plot, "&Autoscale");
    plot.setPlotData(3, {40, 300, 20});
    QCOMPARE(interval(plot, QwtPlot::yLeft), QwtInterval(0, 255));

    autoscale->trigger();
    QVERIFY(plot.isAutoscale());
    QVERIFY(iconShown(plot, "&Autoscale"));
    plot.setPlotData(1, {-10});
    QTRY_COMPARE(interval(plot, QwtPlot::yLeft), QwtInterval(-10, 300));

    plot.tools()->resetZoom();
    QVERIFY(!plot.isAutoscale());
    QVERIFY(!iconShown(plot, "&Autoscale"));
    QCOMPARE(interval(plot, QwtPlot::yLeft), QwtInterval(0, 255));
}

// When the counter wraps, the buffer still holds and the curve still draws the samples from
// before.
void TestRealTimePlot::autoscaleFitsSamplesOlderThanTheExtremesRestart()
{
    RealTimePlot plot;
    plot.setYAxisRange(0, 32768);
    plot.setDepth(10);
    plot.toggleAutoScaleY();
    plot.setPlotData(5, {17700, 20000, 25000, 26000, 27000});
    plot.setPlotData(5, {28302, 28400, 28500, 28600, 28700});
    QCOMPARE(plot.buffer()->counter(), 0);

    QTRY_COMPARE(interval(plot, QwtPlot::yLeft), QwtInterval(17700, 28700));

    // Trimmed samples are no longer drawn and no longer widen the range.
    plot.setPlotData(5, {28000, 28100, 28200, 28300, 28400});
    QTRY_COMPARE(interval(plot, QwtPlot::yLeft), QwtInterval(28000, 28700));
}

void TestRealTimePlot::autoscaleGivesAFlatTraceHeight()
{
    RealTimePlot plot;
    plot.setDepth(10);
    plot.toggleAutoScaleY();
    plot.setPlotData(3, {2000000, 2000000, 2000000});
    // Equal samples would give a range of zero height, so it is opened by 1 on either side.
    QTRY_COMPARE(interval(plot, QwtPlot::yLeft), QwtInterval(1999999, 2000001));
}

void TestRealTimePlot::clearDataEmptiesBufferAndSignals()
{
    RealTimePlot plot;
    plot.setPlotData(2, {1, 2});
    QSignalSpy cleared(&plot, &RealTimePlot::clearDataTriggered);
    QSignalSpy updated(&plot, &RealTimePlot::plotUpdated);
    action(plot, "&Clear Data")->trigger();
    QVERIFY(plot.buffer()->isEmpty());
    QCOMPARE(cleared.count(), 1);
    // No event loop runs between the trigger and this check, so the one signal comes from clearing
    // itself and not from a timer tick.
    QCOMPARE(updated.count(), 1);
}

// The file dialogs remember their folders: never in the user's own settings.
void TestRealTimePlot::initTestCase()
{
    // QtTest calls this once ahead of all other tests, wherever it is defined.
    SettingsFolder::isolate();
}

void TestRealTimePlot::saveDataReplacesNewestFirst()
{
    SettingsFolder::isolate();
    QTemporaryDir dir;
    const QString fileName = dir.filePath("plot.csv");
    PromptRecorder prompts;
    prompts.fileAnswer = fileName;
    prompts.whileOpen = [](const UserPrompt::Box &box) { qWarning() << "unexpected box" << box.text; };
    const QList<UserPrompt::FileDialog> &asked = prompts.fileDialogs;

    RealTimePlot plot;
    plot.setPlotData(3, {1.5, 2.25, 1234567});
    plot.exporter()->saveData();
    plot.exporter()->saveData();

    // Saved twice, the file holds the buffer once: a chosen file is replaced, after asking.
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QCOMPARE(file.readAll(), QByteArray("0,1.23457e+06\n1,2.25\n2,1.5\n"));
    QCOMPARE(asked.size(), 2);
    QVERIFY(asked[0].save);
    QVERIFY(asked[0].confirmOverwrite);
    QCOMPARE(asked[0].caption, QString("Save Plot Data"));
    QCOMPARE(asked[0].directory, QDir::currentPath());
    QCOMPARE(asked[0].filter, QString("Comma Separated File (*.csv);;All files(*.*)"));
    QCOMPARE(asked[0].selectedFilter, QString("Comma Separated File (*.csv)"));
    QCOMPARE(asked[1].directory, fileName);
    QVERIFY(!plot.buffer()->isLocked());

    // A chart of the next run starts in the folder of the last file.
    RealTimePlot next;
    next.exporter()->saveData();
    QCOMPARE(asked.last().directory, dir.path());
}

void TestRealTimePlot::saveEmptyBufferCreatesEmptyFile()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("empty.csv");
    PromptRecorder prompts;
    prompts.fileAnswer = fileName;

    RealTimePlot plot;
    plot.exporter()->saveData();
    QVERIFY(QFile::exists(fileName));
    QCOMPARE(QFileInfo(fileName).size(), 0);
    QVERIFY(prompts.boxes.isEmpty());

    // Cancelling the dialog writes nothing either.
    prompts.fileAnswer.clear();
    plot.setPlotData(1, {5});
    plot.exporter()->saveData();
    QCOMPARE(QFileInfo(fileName).size(), 0);
    QVERIFY(prompts.boxes.isEmpty());
}

void TestRealTimePlot::saveFailureWarns()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("missing/plot.csv");
    PromptRecorder prompts;
    prompts.fileAnswer = fileName;
    const QList<UserPrompt::Box> &boxes = prompts.boxes;

    RealTimePlot plot;
    plot.setPlotData(1, {5});
    plot.exporter()->saveData();

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, UserPrompt::Kind::Warning);
    QCOMPARE(boxes[0].title, QString("Application"));
    QCOMPARE(boxes[0].text, QString("Cannot write file %1:\nNo such file or directory.").arg(fileName));
}

void TestRealTimePlot::zoomDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("Ok") << true;
    QTest::newRow("Cancel") << false;
}

// The dialog goes through the prompt seam: the test answers it without a modal box.
void TestRealTimePlot::zoomDialog()
{
    QFETCH(bool, accept);

    RealTimePlot plot;
    plot.setDepth(1000);
    plot.setAxisLabels("Samples", "uH");
    plot.toggleAutoScaleY();

    QMap<QString, QPair<double, double>> ranges;
    QMap<QString, double> values;
    QStringList labels;
    QString title;
    QWidget *parent = nullptr;
    PromptRecorder prompts;
    prompts.dialogRunner = [&](QDialog &dialog) {
        title = dialog.windowTitle();
        parent = dialog.parentWidget();
        for (QDoubleSpinBox *box : dialog.findChildren<QDoubleSpinBox *>()) {
            ranges[box->objectName()] = {box->minimum(), box->maximum()};
            values[box->objectName()] = box->value();
        }
        for (QLabel *label : dialog.findChildren<QLabel *>())
            labels << label->text();
        dialog.findChild<QDoubleSpinBox *>("xMin")->setValue(100);
        dialog.findChild<QDoubleSpinBox *>("xMax")->setValue(200);
        dialog.findChild<QDoubleSpinBox *>("yMin")->setValue(-5);
        dialog.findChild<QDoubleSpinBox *>("yMax")->setValue(300000);
        const auto button = accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel;
        dialog.findChild<QDialogButtonBox *>()->button(button)->click();
    };
    action(plot, "&Zoom to...")->trigger();

    QCOMPARE(title, QString("Manual Zoom"));
    QCOMPARE(parent, &plot);
    QCOMPARE(ranges["xMin"], qMakePair(1.0, 1000.0));
    QCOMPARE(ranges["xMax"], qMakePair(1.0, 1000.0));
    QCOMPARE(ranges["yMin"], qMakePair(0.0, 510000.0));
    QCOMPARE(ranges["yMax"], qMakePair(0.0, 510000.0));
    QCOMPARE(values["xMax"], 1000.0);
    QCOMPARE(values["yMax"], 255.0);
    labels.sort();
    QCOMPARE(labels, QStringList({"Samples Max", "Samples Min", "uH Max", "uH Min"}));

    // y cannot go below its base low end.
    const QwtInterval expectedX = accept ? QwtInterval(100, 200) : QwtInterval(1, 1000);
    const QwtInterval expectedY = accept ? QwtInterval(0, 300000) : QwtInterval(0, 255);
    QCOMPARE(interval(plot, QwtPlot::xBottom), expectedX);
    QCOMPARE(interval(plot, QwtPlot::yLeft), expectedY);
    QCOMPARE(plot.isAutoscale(), !accept);
    QCOMPARE(iconShown(plot, "&Autoscale"), !accept);
}

void TestRealTimePlot::timerReplotsAndSignals()
{
    RealTimePlot plot;
    QSignalSpy updated(&plot, &RealTimePlot::plotUpdated);
    plot.setPlotData(2, {1, 2});
    // Adding data does not signal by itself; the signal arrives with the next tick, which needs a
    // running event loop.
    QCOMPARE(updated.count(), 0);
    QVERIFY(updated.wait(1000));
}

void TestRealTimePlot::timerRedrawsOnlyShownChartsWithSomethingNew()
{
    CountingPlot plot;
    plot.setPlotData(2, {1, 2});
    // The first ticks also see the chart polished, which redraws it once.
    plot.replotsOverTwoTicks();
    plot.setPlotData(1, {3});
    QCOMPARE(plot.replotsOverTwoTicks(), 0);

    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    QVERIFY(plot.replotsOverTwoTicks() >= 1);
    QCOMPARE(plot.replotsOverTwoTicks(), 0);

    // Drawn at once or on a tick, once; the autoscale then follows the data on its own.
    const QList<std::function<void()>> changes = {
        [&] { plot.setPlotData(1, {3}); },
        [&] { plot.setYAxisRange(5, 10); },
        [&] { plot.toggleAutoScaleY(); },
        [&] { plot.setPlotData(1, {300}); },
        [&] { plot.tools()->resetZoom(); },
        [&] { plot.addHLineMarker("Limit", 7); },
        [&] { plot.toggleMarkers(); },
        [&] { plot.updateHLineMarker("Limit", 8); },
        [&] { plot.setSymbolSize(5, 5); },
    };
    for (int k = 0; k < changes.size(); ++k) {
        QVERIFY2(plot.replotsAfter(changes[k]) >= 1, qPrintable(QString::number(k)));
        QCOMPARE(plot.replotsOverTwoTicks(), 0);
    }
}

void TestRealTimePlot::ctrlShowsOpenHand()
{
    RealTimePlot plot;
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    // The key goes to the canvas, where the cursor changes; releasing it must bring the cross
    // back.
    QTest::keyPress(plot.canvas(), Qt::Key_Control);
    QCOMPARE(plot.canvas()->cursor().shape(), Qt::OpenHandCursor);
    QTest::keyRelease(plot.canvas(), Qt::Key_Control);
    QCOMPARE(plot.canvas()->cursor().shape(), Qt::CrossCursor);
}

void TestRealTimePlot::reductionKeepsColumnExtremes_data()
{
    QTest::addColumn<bool>("grab");
    QTest::newRow("widget") << true;
    QTest::newRow("rendered image") << false;
}

void TestRealTimePlot::reductionKeepsColumnExtremes()
{
    QFETCH(bool, grab);

    // Many samples per pixel column: a noisy band with one upward and one downward spike.
    RealTimePlot plot;
    // At 800 pixels wide, 20000 samples put at least 25 into each column, so there is something to
    // reduce.
    plot.resize(800, 600);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    plot.setDepth(20000);
    QVector<double> signal(20000);
    // A fixed seed gives the same noise in every run.
    quint32 seed = 1;
    for (double &v : signal) {
        seed = seed * 1103515245u + 12345u;
        // The remainder runs from 0 to 40, so the band lies between 80 and 120.
        v = 100 + double((seed >> 16) % 41) - 20;
    }
    // Single samples far outside the band: a reduction that merely skipped samples could lose
    // them.
    signal[7000] = 250;
    signal[12345] = 5;
    plot.setPlotData(signal.size(), signal);

    plot.setReduction(false);
    const QImage full = draw(plot, grab);
    plot.setReduction(true);
    const QImage reduced = draw(plot, grab);
    // If the images were equal, the switch would have had no effect and the comparison below would
    // prove nothing.
    QVERIFY(full != reduced);

    // Every column shows the same top and bottom, and the top reaches the spike far above the band.
    const auto extent = redExtent(full);
    QCOMPARE(redExtent(reduced), extent);
    QVector<int> tops;
    for (const auto &column : extent) {
        if (column.first >= 0)
            tops << column.first;
    }
    // After sorting, the first entry is the tip of the upward spike and the middle one a typical
    // top of the band. More than 100 rows between them show that the spike was really drawn.
    std::sort(tops.begin(), tops.end());
    QVERIFY(tops.at(tops.size() / 2) - tops.first() > 100);
}

void TestRealTimePlot::exportImage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accept");
    QTest::newRow("png") << "chart.png" << true;
    QTest::newRow("svg") << "chart.svg" << true;
    QTest::newRow("pdf") << "chart.pdf" << true;
    QTest::newRow("size cancelled") << "chart.png" << false;
}

void TestRealTimePlot::exportImage()
{
    QFETCH(QString, name);
    QFETCH(bool, accept);
    SettingsFolder::isolate();
    QTemporaryDir dir;
    const QString fileName = dir.filePath(name);
    PromptRecorder prompts;
    prompts.fileAnswer = fileName;
    const QList<UserPrompt::FileDialog> &dialogs = prompts.fileDialogs;
    QSize offered;
    prompts.dialogRunner = [&](QDialog &dialog) {
        auto *width = dialog.findChild<QSpinBox *>("width");
        auto *height = dialog.findChild<QSpinBox *>("height");
        offered = QSize(width->value(), height->value());
        width->setValue(640);
        height->setValue(480);
        accept ? dialog.accept() : dialog.reject();
    };

    RealTimePlot plot;
    prepare(plot);
    fill(plot, 50, 100);
    plot.exporter()->exportImage();

    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs[0].filter, QString("PNG Image (*.png);;SVG Image (*.svg);;PDF Document (*.pdf)"));
    QCOMPARE(offered, QSize(400, 300));
    QVERIFY(prompts.boxes.isEmpty());
    QCOMPARE(QFile::exists(fileName), accept);
    if (!accept)
        return;
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    if (name.endsWith(".png")) {
        const QImage image(fileName);
        QCOMPARE(image.size(), QSize(640, 480));
        QVERIFY(redPixels(image) > 100);
    } else if (name.endsWith(".svg")) {
        QVERIFY(content.contains("viewBox=\"0 0 640 480\""));
    } else {
        QVERIFY(content.startsWith("%PDF"));
    }
}

void TestRealTimePlot::exportFailureWarns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("says");
    const QString cannot = QStringLiteral("Cannot write file ");
    QTest::newRow("image") << "missing/chart.png" << "Application" << cannot;
    QTest::newRow("document") << "missing/chart.pdf" << "Application" << cannot;
    // A format the exporter cannot write is refused with those it can, before anything is drawn.
    const QString formats = QStringLiteral("images are written as PNG, SVG or PDF; name the file .png, .svg or .pdf");
    QTest::newRow("unknown format") << "chart.nope" << "Export Image" << formats;
    QTest::newRow("bitmap") << "chart.bmp" << "Export Image" << formats;
    QTest::newRow("upper-case suffix of another format") << "chart.JPG" << "Export Image" << formats;
    // No format is guessed for a name without a suffix.
    QTest::newRow("no suffix") << "chart" << "Export Image" << "has no suffix";
}

void TestRealTimePlot::exportFailureWarns()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, says);
    SettingsFolder::isolate();
    QTemporaryDir dir;
    const QString fileName = dir.filePath(name);
    PromptRecorder prompts;
    prompts.fileAnswer = fileName;
    prompts.dialogRunner = [](QDialog &dialog) { dialog.accept(); };
    const QList<UserPrompt::Box> &boxes = prompts.boxes;

    RealTimePlot plot;
    prepare(plot);
    plot.exporter()->exportImage();

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, UserPrompt::Kind::Warning);
    QCOMPARE(boxes[0].title, title);
    QVERIFY2(boxes[0].text.contains(says), qPrintable(boxes[0].text));
    QVERIFY(!QFile::exists(fileName));
}

void TestRealTimePlot::copyImagePutsTheChartOnTheClipboard()
{
    RealTimePlot plot;
    prepare(plot);
    fill(plot, 50, 100);
    QApplication::clipboard()->clear();
    plot.exporter()->copyImage();
    const QImage copied = QApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(400, 300));
    QVERIFY(redPixels(copied) > 50);
}

void TestRealTimePlot::frozenChartKeepsItsPictureWhileTheBufferFills()
{
    CountingPlot plot;
    prepare(plot);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    fill(plot, 20, 100);
    const int low = redTop(plot.toImage(plot.size()));

    plot.setFrozen(true);
    QVERIFY(plot.isFrozen());
    plot.replotsOverTwoTicks();
    // New samples reach the buffer but not the picture, which is not even redrawn.
    QCOMPARE(plot.replotsAfter([&] { fill(plot, 80, 60); }), 0);
    QCOMPARE(int(plot.buffer()->size()), 100);
    QCOMPARE(plot.buffer()->point(), 80.0);
    QCOMPARE(redTop(plot.toImage(plot.size())), low);
    // The frozen picture still zooms: the trace at 20 rises on the canvas as y narrows.
    // As the zoomer zooms.
    plot.setAxisScale(QwtPlot::yLeft, 0, 40);
    plot.replot();
    QVERIFY(redTop(plot.toImage(plot.size())) < low - 20);
    plot.tools()->resetZoom();
    // A deeper chart shows the held samples in its newer half.
    plot.setDepth(200);
    const auto extent = redExtent(plot.toImage(plot.size()));
    const int redColumns
        = int(std::count_if(extent.begin(), extent.end(), [](const QPair<int, int> &c) { return c.first >= 0; }));
    QVERIFY(extent.at(3 * extent.size() / 4).first >= 0);
    QVERIFY(redColumns < extent.size() * 3 / 5);
    plot.setDepth(100);

    plot.setFrozen(false);
    QVERIFY(plot.replotsOverTwoTicks() >= 1);
    QVERIFY(redTop(plot.toImage(plot.size())) < low - 20);
    QCOMPARE(int(plot.itemList(QwtPlotItem::Rtti_PlotCurve).size()), 1);
}

// Widgets, the clipboard and pixmaps need a full QApplication, which this macro creates.
QTEST_MAIN(TestRealTimePlot)
#include "tst_realtimeplot.moc"
