// The demo window: how inductance and proximity move the pictures, the ripple and the
// dial, its calibration dialogs, mode buttons, animation timer and close signal.
#include "core/appresources.h"
#include "demo/demowindow.h"
#include "demo/dotwidget.h"
#include "demo/renderwidget.h"
#include "promptrecorder.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGraphicsSvgItem>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QtTest>
#include <qwt_dial.h>

#include <cmath>
#include <limits>
#include <functional>

namespace {

// Compared as whole strings with the buttons' style sheets, so even a changed space in the
// window's styles has to be repeated here.
const QString selectedStyle =
    QStringLiteral("color: black;background-color: red;border-width: 1px;border-style: solid;"
                   "border-color: red;padding: 6px;border-radius: 0px;");
const QString unselectedStyle =
    QStringLiteral("color: white;background-color: black;border-width: 1px;border-style: solid;"
                   "border-color: grey;padding: 6px;border-radius: 3px;");

// The views and the dial are found by object name. Renaming one in the window makes these lookups
// return null.
RenderWidget *angularView(const DemoWindow &window)
{
    return window.findChild<RenderWidget *>(QStringLiteral("angularView"));
}

RenderWidget *lateralView(const DemoWindow &window)
{
    return window.findChild<RenderWidget *>(QStringLiteral("lateralView"));
}

QwtDial *dialOf(const DemoWindow &window)
{
    return window.findChild<QwtDial *>(QStringLiteral("angularDial"));
}

// Returns the first SVG item and passes over other kinds of items. The result is null if the scene
// has none.
QGraphicsSvgItem *pictureOf(const RenderWidget *view)
{
    for (QGraphicsItem *item : view->scene()->items()) {
        if (auto *picture = qgraphicsitem_cast<QGraphicsSvgItem *>(item))
            return picture;
    }
    return nullptr;
}

QPushButton *buttonWith(const DemoWindow &window, const QString &text)
{
    for (QPushButton *button : window.findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Finds the label with exactly this caption, trailing space included, and returns the label one
// column to its right. The caption has to sit in a grid layout that belongs directly to its parent
// widget.
QLabel *valueLabelBeside(const DemoWindow &window, const QString &caption)
{
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (label->text() != caption)
            continue;
        auto *grid = qobject_cast<QGridLayout *>(label->parentWidget()->layout());
        // getItemPosition fills all four, though only the row and the column are used.
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
        return qobject_cast<QLabel *>(grid->itemAtPosition(row, column + 1)->widget());
    }
    return nullptr;
}

// Sends the context menu event itself, so the tests don't depend on the platform turning a right
// button press into one. The call returns only after the event is handled, which includes the
// whole life of a modal dialog it opens.
void rightClick(QWidget *widget)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5));
    QApplication::sendEvent(widget, &event);
}

// The inductance that turns the spiral to angle on the default angular range.
double inductanceForAngle(double angle)
{
    // Solves angle = 360 * ((19.5 - L) / 7.5)^1.5 for L. An angle of 360 gives 12 uH and 0 gives
    // 19.5 uH. 100 degrees gives about 16.307 uH, so the angle falls as the inductance rises.
    return 12.0 + (1.0 - std::pow(angle / 360.0, 2.0 / 3.0)) * 7.5;
}

// What the test saw of a calibration dialog, and how it answered.
struct CalibrationVisit
{
    // Stays false if no dialog came up, and then the other fields keep their starting values.
    bool opened = false;
    QString title;
    // Starts as true, the value the test rejects, so a dialog that was never seen can't pass.
    bool contextHelp = true;
    QStringList labels;
    QString suffix;
    // The presets are what the boxes held before the test typed its own numbers.
    double presetMinimum = 0.0;
    double presetMaximum = 0.0;
};

CalibrationVisit answerCalibration(const std::function<void()> &open, bool accept, double minimum,
                                   double maximum)
{
    CalibrationVisit visit;
    PromptRecorder prompts;
    prompts.dialogRunner = [&](QDialog &dialog) {
        visit.opened = true;
        visit.title = dialog.windowTitle();
        visit.contextHelp = dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint);
        auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
        auto *minimumBox = qobject_cast<QDoubleSpinBox *>(grid->itemAtPosition(0, 1)->widget());
        auto *maximumBox = qobject_cast<QDoubleSpinBox *>(grid->itemAtPosition(1, 1)->widget());
        for (int row = 0; row < 2; ++row)
            visit.labels << qobject_cast<QLabel *>(grid->itemAtPosition(row, 0)->widget())->text();
        visit.suffix = minimumBox->suffix();
        visit.presetMinimum = minimumBox->value();
        visit.presetMaximum = maximumBox->value();
        minimumBox->setValue(minimum);
        maximumBox->setValue(maximum);
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    };
    open();
    return visit;
}

// Ticks the ripple once per step and notes after which ticks it repainted.
class PaintCounter : public QObject
{
public:
    // Stays true once a paint was seen. The caller clears it before each tick.
    bool painted = false;

protected:
    // Only watches. The base class's answer lets the event go on to the widget, which then paints
    // as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TstDemoWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void picturesHaveTheirSizes_data();
    void picturesHaveTheirSizes();
    void scenesAreFittedAtConstruction();
    void sceneFollowsResize();
    void angularMapping_data();
    void angularMapping();
    void lateralMapping_data();
    void lateralMapping();
    void noMeasurementShowsNoValue();
    void dialFollowsSmallMovements_data();
    void dialFollowsSmallMovements();
    void rightClickResetsDialButNotPicture();
    void equalCalibrationRangeIsPassedOn();
    void calibrationDialogs_data();
    void calibrationDialogs();
    void modeButtonsSwitchPagesAndStyles();
    void proximityHidesLateralRipple_data();
    void proximityHidesLateralRipple();
    void animationRunsOnlyWhileStreaming();
    void rippleRepaintsOnlyDuringItsWave();
    void ripplePainting_data();
    void ripplePainting();
    void onlyClosingEmitsVisible();
};

void TstDemoWindow::initTestCase()
{
    initAppResources();
}

// The sizes matter beyond the pictures themselves, because the centred positions checked in the
// next tests are worked out from them.
void TstDemoWindow::picturesHaveTheirSizes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("logo") << QStringLiteral(":/res/images/demologo.svg") << QSize(300, 100);
    QTest::newRow("spiral") << QStringLiteral(":/res/images/demoangular.svg") << QSize(150, 150);
    QTest::newRow("wedge") << QStringLiteral(":/res/images/demolateral.svg") << QSize(300, 150);
}

void TstDemoWindow::picturesHaveTheirSizes()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QSvgRenderer renderer(path);
    // Fails if the resource is absent or can't be parsed as SVG.
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.defaultSize(), size);
}

// Before the window is ever shown, each picture sits centred in a scene of the view's
// minimum size and each ripple at its starting place.
void TstDemoWindow::scenesAreFittedAtConstruction()
{
    DemoWindow window;
    RenderWidget *angular = angularView(window);
    RenderWidget *lateral = lateralView(window);

    QCOMPARE(angular->scene()->sceneRect(), QRectF(0, 0, 180, 180));
    // A 150 wide picture in a 180 wide scene leaves 30, so 15 on each side.
    QCOMPARE(pictureOf(angular)->pos(), QPointF(15, 15));
    QCOMPARE(angular->dotWidget()->size(), QSize(180, 180));
    // Allows for rounding in a computed position, where an exact comparison with 0 could fail.
    QVERIFY(std::abs(angular->dotWidget()->centreOffset().x()) < 1e-9);
    QCOMPARE(angular->dotWidget()->centreOffset().y(), 48.0);

    QCOMPARE(lateral->scene()->sceneRect(), QRectF(0, 0, 500, 180));
    // (500 - 300) / 2 = 100 across and (180 - 150) / 2 = 15 down.
    QCOMPARE(pictureOf(lateral)->pos(), QPointF(100, 15));
    // 250 is half the scene's width, so the ripple starts centred on the left edge.
    QCOMPARE(lateral->dotWidget()->centreOffset(), QPointF(-250, 0));
}

void TstDemoWindow::sceneFollowsResize()
{
    RenderWidget view(QStringLiteral(":/res/images/demoangular.svg"));
    view.show();
    // The first resize from showing the view should be over before the test sets its own size.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.resize(300, 200);
    // The new size may arrive through the event loop, so this polls until the scene has followed.
    QTRY_COMPARE(view.scene()->sceneRect(), QRectF(0, 0, 300, 200));
    // (300 - 150) / 2 = 75 and (200 - 150) / 2 = 25. The picture keeps its size and is only
    // centred again.
    QCOMPARE(pictureOf(&view)->pos(), QPointF(75, 25));
    QCOMPARE(view.dotWidget()->size(), QSize(300, 200));
}

// The angle is 360 * ((19.5 - L) / 7.5)^1.5. At 15.75 uH the fraction is 0.5, and 0.5^1.5 * 360 =
// 127.279.
void TstDemoWindow::angularMapping_data()
{
    QTest::addColumn<double>("inductance");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QString>("shown");
    QTest::newRow("minimum") << 12.0 << 360.0 << "12.000 uH";
    QTest::newRow("maximum") << 19.5 << 0.0 << "19.500 uH";
    QTest::newRow("middle") << 15.75 << 127.279 << "15.750 uH";
    // The angle stops at the end of the range, but the label still shows the measured number.
    QTest::newRow("below range") << 3.25 << 360.0 << "3.250 uH";
    QTest::newRow("above range") << 25.0 << 0.0 << "25.000 uH";
}

void TstDemoWindow::angularMapping()
{
    QFETCH(double, inductance);
    QFETCH(double, angle);
    QFETCH(QString, shown);
    DemoWindow window;
    // A new window shows the lateral view, and the inductance moves only the view that is showing.
    // The last check confirms it: the lateral ripple is still at its starting place.
    window.showAngular();
    window.setAvgLData(inductance);

    QGraphicsSvgItem *picture = pictureOf(angularView(window));
    // The expected angles are rounded to three decimals, so the tolerance is no tighter than that.
    QVERIFY(std::abs(picture->rotation() - angle) < 1e-3);
    // It turns about its own centre, which stays in the middle of the view.
    QCOMPARE(picture->mapToScene(picture->boundingRect().center()), QPointF(90, 90));
    QCOMPARE(valueLabelBeside(window, QStringLiteral("Inductance: "))->text(), shown);
    QCOMPARE(lateralView(window)->dotWidget()->centreOffset(), QPointF(-250, 0));
}

// The offset is ((L - 12.5) / 6.5 - 0.5) * 235, which runs from -117.5 to 117.5 over the range. At
// 15.75 uH the fraction is 0.5 and the offset 0. Outside the range the offset stays at the nearer
// end.
void TstDemoWindow::lateralMapping_data()
{
    QTest::addColumn<double>("inductance");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<double>("offset");
    QTest::newRow("minimum") << 12.5 << true << -117.5;
    QTest::newRow("maximum") << 19.0 << true << 117.5;
    QTest::newRow("middle") << 15.75 << true << 0.0;
    // The ripple stays visible for a while beyond either end of the range. These four rows put the
    // limit between 1.9 and 2.1 uH past it.
    QTest::newRow("just inside tolerance above") << 20.9 << true << 117.5;
    QTest::newRow("beyond tolerance above") << 21.1 << false << 117.5;
    QTest::newRow("just inside tolerance below") << 10.6 << true << -117.5;
    QTest::newRow("beyond tolerance below") << 10.4 << false << -117.5;
}

// The window opens on the lateral view.
void TstDemoWindow::lateralMapping()
{
    QFETCH(double, inductance);
    QFETCH(bool, shown);
    QFETCH(double, offset);
    DemoWindow window;
    DotWidget *ripple = lateralView(window)->dotWidget();
    // Hidden first, so rows that expect it shown prove that the new inductance brings it back.
    ripple->hide();
    window.setAvgLData(inductance);

    // The window is never shown, so isVisible() would be false in each row. isHidden() tells
    // whether the ripple itself was hidden.
    QCOMPARE(!ripple->isHidden(), shown);
    QVERIFY(std::abs(ripple->centreOffset().x() - offset) < 1e-9);
    // The picture of the view that is not showing must not turn.
    QCOMPARE(pictureOf(angularView(window))->rotation(), 0.0);
}

// With the clock output off the inductance chart has no samples, and its average is NaN.
void TstDemoWindow::noMeasurementShowsNoValue()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QString none = QString(QChar(0x2014));
    DemoWindow window;
    // Before the first samples there is no number to show.
    QCOMPARE(valueLabelBeside(window, QStringLiteral("Inductance: "))->text(), none);
    QCOMPARE(valueLabelBeside(window, QStringLiteral("Proximity: "))->text(), none);
    window.setAvgLData(15.75);
    window.setAvgRpData(nan);
    window.setAvgLData(nan);
    QCOMPARE(valueLabelBeside(window, QStringLiteral("Inductance: "))->text(), none);
    QCOMPARE(valueLabelBeside(window, QStringLiteral("Proximity: "))->text(), none);
    QVERIFY(lateralView(window)->dotWidget()->isHidden());

    window.showAngular();
    window.setAvgLData(15.75);
    const double angle = pictureOf(angularView(window))->rotation();
    window.setAvgLData(nan);
    QCOMPARE(pictureOf(angularView(window))->rotation(), angle);
    QCOMPARE(valueLabelBeside(window, QStringLiteral("Inductance: "))->text(), none);
}

// The dial moves by a fifth of each change in angle and wraps at 360. A change of more than about
// 20 degrees counts as a jump and does not move it.
void TstDemoWindow::dialFollowsSmallMovements_data()
{
    QTest::addColumn<QList<double>>("angles");
    QTest::addColumn<double>("dial");
    // The angle before the first update is 0, so 100 is too large a change.
    QTest::newRow("first update is a jump from 0") << QList<double>{100} << 0.0;
    QTest::newRow("10 degrees move it by 2") << QList<double>{100, 110} << 2.0;
    // Three steps of 10 degrees add 2 each.
    QTest::newRow("small moves add up") << QList<double>{100, 110, 120, 130} << 6.0;
    QTest::newRow("19.9 degrees still count") << QList<double>{100, 119.9} << 3.98;
    QTest::newRow("20.5 degrees are a jump") << QList<double>{100, 120.5} << 0.0;
    QTest::newRow("25 degrees are a jump") << QList<double>{100, 125} << 0.0;
    // -10 / 5 = -2, which wraps to 358.
    QTest::newRow("backwards wraps below 0") << QList<double>{100, 90} << 358.0;
    // The step down leaves 358. The step of 15 up adds 3, and 361 wraps to 1.
    QTest::newRow("forwards wraps above 360") << QList<double>{100, 90, 105} << 1.0;
    // -19.9 / 5 = -3.98, which wraps to 356.02, so the limit holds in both directions.
    QTest::newRow("-19.9 degrees still count") << QList<double>{100, 80.1} << 356.02;
}

void TstDemoWindow::dialFollowsSmallMovements()
{
    QFETCH(QList<double>, angles);
    QFETCH(double, dial);
    DemoWindow window;
    window.showAngular();
    for (double angle : angles)
        window.setAvgLData(inductanceForAngle(angle));
    const double value = dialOf(window)->value();
    // The angles pass through inductanceForAngle and back through the window's formula, so small
    // rounding errors remain.
    QVERIFY2(std::abs(value - dial) < 1e-6, qPrintable(QString::number(value)));
}

// The reset concerns the dial's reading alone. The picture's angle is kept, and so is the last
// angle that the next change is measured from.
void TstDemoWindow::rightClickResetsDialButNotPicture()
{
    DemoWindow window;
    window.showAngular();
    window.setAvgLData(inductanceForAngle(100));
    window.setAvgLData(inductanceForAngle(110));
    QwtDial *dial = dialOf(window);
    QVERIFY(std::abs(dial->value() - 2.0) < 1e-6);

    rightClick(dial);
    QCOMPARE(dial->value(), 0.0);
    QVERIFY(std::abs(pictureOf(angularView(window))->rotation() - 110.0) < 1e-6);

    // The dial goes on from 0, not from where it was.
    window.setAvgLData(inductanceForAngle(115));
    // From 110 to 115 degrees is 5, a fifth of which is 1. Had the dial not been reset it would
    // read 3, and had the last angle been reset too, 115 would count as a jump and leave it at 0.
    QVERIFY(std::abs(dial->value() - 1.0) < 1e-6);
}

// A zero-width range is not refused: the marker and picture get not-a-number.
void TstDemoWindow::equalCalibrationRangeIsPassedOn()
{
    DemoWindow window;
    answerCalibration([&] { rightClick(lateralView(window)->viewport()); }, true, 15.0, 15.0);
    // With both ends at 15 the position in the range is 0 / 0, which in floating point gives
    // not-a-number.
    window.setAvgLData(15.0);
    QVERIFY(std::isnan(lateralView(window)->dotWidget()->centreOffset().x()));

    window.showAngular();
    answerCalibration([&] { rightClick(angularView(window)->viewport()); }, true, 15.0, 15.0);
    window.setAvgLData(15.0);
    QVERIFY(std::isnan(pictureOf(angularView(window))->rotation()));
    // The dial keeps its starting value when the angle is not a number.
    QCOMPARE(dialOf(window)->value(), 0.0);
}

// Each dialog is answered once with OK and once with Cancel. The position column shows which range
// is in force afterwards.
void TstDemoWindow::calibrationDialogs_data()
{
    QTest::addColumn<bool>("angular");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("presetMinimum");
    QTest::addColumn<double>("presetMaximum");
    QTest::addColumn<double>("position"); // of the picture or ripple at 15 uH afterwards
    // 15 uH is the middle of the new range 10..20 uH.
    QTest::newRow("angular ok") << true << true << "Angular Calibration" << 12.0 << 19.5 << 127.279;
    // The old range still holds: (19.5 - 15) / 7.5 = 0.6, which gives about 167.3 degrees instead
    // of 127.279.
    QTest::newRow("angular cancel") << true << false << "Angular Calibration" << 12.0 << 19.5
                                    << std::pow(0.6, 1.5) * 360.0;
    QTest::newRow("lateral ok") << false << true << "Lateral Calibration" << 12.5 << 19.0 << 0.0;
    // In the old range 15 uH lies 2.5 of 6.5 above the minimum, left of the middle, at about
    // -27.1.
    QTest::newRow("lateral cancel") << false << false << "Lateral Calibration" << 12.5 << 19.0
                                    << (2.5 / 6.5 - 0.5) * 235.0;
}

void TstDemoWindow::calibrationDialogs()
{
    QFETCH(bool, angular);
    QFETCH(bool, accept);
    QFETCH(QString, title);
    QFETCH(double, presetMinimum);
    QFETCH(double, presetMaximum);
    QFETCH(double, position);
    DemoWindow window;
    if (angular)
        window.showAngular();
    RenderWidget *view = angular ? angularView(window) : lateralView(window);

    // The event goes to the viewport, the widget of a graphics view that receives the mouse.
    const auto open = [&] { rightClick(view->viewport()); };
    // Always types 10 and 20, even when the answer is Cancel.
    const CalibrationVisit visit = answerCalibration(open, accept, 10.0, 20.0);
    QVERIFY(visit.opened);
    QCOMPARE(visit.title, title);
    QVERIFY(!visit.contextHelp);
    QCOMPARE(visit.labels, QStringList({"Minimum Range", "Maximum Range"}));
    QCOMPARE(visit.suffix, QStringLiteral("uH"));
    QCOMPARE(visit.presetMinimum, presetMinimum);
    QCOMPARE(visit.presetMaximum, presetMaximum);
    QVERIFY(!QApplication::activeModalWidget());

    // The measured position, not the dialog, shows whether the typed range was taken over.
    window.setAvgLData(15.0);
    const double seen = angular ? pictureOf(view)->rotation() : view->dotWidget()->centreOffset().x();
    QVERIFY2(std::abs(seen - position) < 1e-3, qPrintable(QString::number(seen)));

    // The next dialog starts from what the last one left.
    const CalibrationVisit again = answerCalibration(open, false, 0, 0);
    // The second dialog is cancelled, and its presets are read before 0 and 0 are typed in. They
    // show the range kept from the first answer.
    QCOMPARE(again.presetMinimum, accept ? 10.0 : presetMinimum);
    QCOMPARE(again.presetMaximum, accept ? 20.0 : presetMaximum);
}

void TstDemoWindow::modeButtonsSwitchPagesAndStyles()
{
    DemoWindow window;
    auto *pages = window.findChild<QStackedWidget *>();
    QPushButton *angular = buttonWith(window, QStringLiteral("Angular Position Sensing"));
    QPushButton *lateral = buttonWith(window, QStringLiteral("Lateral Position Sensing"));
    const QString tip =
        QStringLiteral("Tip: keep the coil down a fixed distance away from the tapered metallic foil.");
    // Checks the page, both buttons and the tip together. A failing QCOMPARE leaves only this
    // lambda: the failure is recorded, but the test goes on.
    const auto checkSelected = [&](QPushButton *selected, QPushButton *other, QWidget *page) {
        QCOMPARE(pages->currentWidget(), page);
        QCOMPARE(selected->styleSheet(), selectedStyle);
        QCOMPARE(selected->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(other->styleSheet(), unselectedStyle);
        QCOMPARE(other->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(window.statusBar()->currentMessage(), tip);
    };

    // The state of a new window, before any click.
    checkSelected(lateral, angular, lateralView(window));

    // Clears the tip, so the next check passes only if the click shows it again.
    window.statusBar()->clearMessage();
    QTest::mouseClick(angular, Qt::LeftButton);
    // The angular page is the parent of its view, while the lateral view is itself the page.
    checkSelected(angular, lateral, angularView(window)->parentWidget());

    window.statusBar()->clearMessage();
    QTest::mouseClick(lateral, Qt::LeftButton);
    checkSelected(lateral, angular, lateralView(window));
}

// The limit is 22000 and only a value above it hides the ripple. 22000.4 and 22000.0 both show as
// "22000", so the label can't tell the two cases apart.
void TstDemoWindow::proximityHidesLateralRipple_data()
{
    QTest::addColumn<bool>("angular");
    QTest::addColumn<double>("proximity");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("shown");
    QTest::newRow("lateral, far") << false << 22000.4 << true << "22000";
    QTest::newRow("lateral, at the limit") << false << 22000.0 << false << "22000";
    QTest::newRow("lateral, near") << false << 1234.4 << false << "1234";
    // With the angular view showing, even a far value leaves the lateral ripple alone.
    QTest::newRow("angular, far") << true << 30000.0 << false << "30000";
}

void TstDemoWindow::proximityHidesLateralRipple()
{
    QFETCH(bool, angular);
    QFETCH(double, proximity);
    QFETCH(bool, hidden);
    QFETCH(QString, shown);
    DemoWindow window;
    if (angular)
        window.showAngular();
    DotWidget *ripple = lateralView(window)->dotWidget();

    window.setAvgRpData(proximity);
    QCOMPARE(ripple->isHidden(), hidden);
    QCOMPARE(valueLabelBeside(window, QStringLiteral("Proximity: "))->text(), shown);

    // The inductance of the same refresh brings it back when in range.
    window.showLateral();
    // 15 uH is inside the lateral range, so the ripple is shown even though the last proximity may
    // have been above the limit.
    window.setAvgLData(15.0);
    QVERIFY(!ripple->isHidden());
}

void TstDemoWindow::animationRunsOnlyWhileStreaming()
{
    DemoWindow window;
    DotWidget *angular = angularView(window)->dotWidget();
    DotWidget *lateral = lateralView(window)->dotWidget();
    // Gives a timer that runs without streaming time to show itself.
    QTest::qWait(60);
    QCOMPARE(lateral->frame(), 0);

    window.setStreamingStarted();
    // Polls instead of waiting a fixed time, so a slow machine doesn't fail the test.
    QTRY_VERIFY(angular->frame() >= 2 && lateral->frame() >= 2);

    window.setStreamingStopped();
    // One number serves both views, as their ripples are ticked together.
    const int frozen = lateral->frame();
    QTest::qWait(100);
    QCOMPARE(lateral->frame(), frozen);
    QCOMPARE(angular->frame(), frozen);

    window.setStreamingStarted();
    window.setStreamingStarted(); // a second start must not restart the count
    QTRY_VERIFY(lateral->frame() > frozen);
    window.setStreamingStopped();
}

// The rings move on ticks 1 to 39, rest, and the cycle restarts after 161 ticks.
void TstDemoWindow::rippleRepaintsOnlyDuringItsWave()
{
    DotWidget ripple;
    ripple.show();
    // A widget that is not on screen gets no paint events, so the counter would see nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&ripple));
    PaintCounter counter;
    ripple.installEventFilter(&counter);

    QList<int> paintedTicks;
    // One whole cycle of 161 ticks and the first tick of the next.
    for (int tick = 1; tick <= 162; ++tick) {
        counter.painted = false;
        ripple.nextAnimationFrame();
        // A repaint asked for by the tick is carried out only when events are processed. Without
        // this the paint would be counted for a later tick, if at all.
        QCoreApplication::processEvents();
        if (counter.painted)
            paintedTicks << tick;
        if (tick == 160)
            QCOMPARE(ripple.frame(), 160);
        // The count goes back to 0 here, so tick 162 leads to frame 1 and is painted just as tick
        // 1 was.
        if (tick == 161)
            QCOMPARE(ripple.frame(), 0);
    }
    QList<int> expected;
    for (int tick = 1; tick < 40; ++tick)
        expected << tick;
    expected << 162;
    QCOMPARE(paintedTicks, expected);
}

// In 20 frames the bright ring travels from diameter 10 to diameter 30, and the place it left goes
// dark.
void TstDemoWindow::ripplePainting_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("innerAlpha");  // ring of diameter 10
    QTest::addColumn<int>("outerAlpha");  // ring of diameter 30
    QTest::newRow("frame 0") << 0 << 255 << 0;
    QTest::newRow("frame 20") << 20 << 0 << 255;
}

// Ring by ring the brightness runs one sine wave over the maximum diameter, and the
// whole ripple sits at its offset from the widget's centre.
void TstDemoWindow::ripplePainting()
{
    QFETCH(int, frame);
    QFETCH(int, innerAlpha);
    QFETCH(int, outerAlpha);
    DotWidget ripple;
    ripple.resize(100, 100);
    // The offset counts from the centre of the 100 by 100 widget, with y pointing down: (50 + 20,
    // 50 - 10).
    ripple.setNextCartesianPosition(20, -10);
    for (int i = 0; i < frame; ++i)
        ripple.nextAnimationFrame();

    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    // On a transparent image the alpha at a pixel comes from the ring alone.
    image.fill(Qt::transparent);
    // Without the flag for the window background, only the widget's own painting lands in the
    // image.
    ripple.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

    // The centre is at (70, 40); the rings run through x = 75 and x = 85 on its right.
    const QColor inner = image.pixelColor(75, 40);
    const QColor outer = image.pixelColor(85, 40);
    // The wide tolerance leaves room for smoothing at the ring's edge while still telling bright
    // from dark.
    QVERIFY2(std::abs(inner.alpha() - innerAlpha) < 40, qPrintable(QString::number(inner.alpha())));
    QVERIFY2(std::abs(outer.alpha() - outerAlpha) < 40, qPrintable(QString::number(outer.alpha())));
    // The dark ring has next to no alpha, so its colour says nothing. The colour is checked on the
    // bright one.
    const QColor lit = innerAlpha ? inner : outer;
    QCOMPARE(lit.red(), 255);
    QCOMPARE(lit.green(), 0);
    // Blue rises with the ring's size: about 5 at diameter 10 and about 15 at diameter 30.
    QVERIFY(std::abs(lit.blue() - (innerAlpha ? 5 : 15)) <= 2);
    // Nothing is drawn around the unshifted centre.
    QCOMPARE(image.pixelColor(50, 50).alpha(), 0);
}

// The streaming window reports showing and hiding itself; the window only reports closing.
void TstDemoWindow::onlyClosingEmitsVisible()
{
    DemoWindow window;
    QSignalSpy visible(&window, &DemoWindow::visible);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Hiding and showing again must stay silent, unlike the close further down.
    window.hide();
    window.show();
    QVERIFY(visible.isEmpty());

    QVERIFY(window.close());
    QCOMPARE(visible.count(), 1);
    // The signal's argument is the new state, false for a closed window.
    QCOMPARE(visible.first().first().toBool(), false);
    QVERIFY(window.isHidden());
}

QTEST_MAIN(TstDemoWindow)
#include "tst_demowindow.moc"
