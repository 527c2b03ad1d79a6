#include "demo/demowindow.h"

#include "core/helpers.h"
#include "core/userprompt.h"
#include "demo/dotwidget.h"
#include "demo/renderwidget.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSvgWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <qwt_dial.h>
#include <qwt_dial_needle.h>
#include <qwt_round_scale_draw.h>
#include <qwt_scale_div.h>

#include <cmath>

namespace {

const QString plainStyle = QStringLiteral("color: white;background-color: black;");
const QString valueStyle = QStringLiteral("color: red;background-color: black;");
const QString unselectedButtonStyle =
    QStringLiteral("color: white;background-color: black;border-width: 1px;border-style: solid;"
                   "border-color: grey;padding: 6px;border-radius: 3px;");
const QString selectedButtonStyle =
    QStringLiteral("color: black;background-color: red;border-width: 1px;border-style: solid;"
                   "border-color: red;padding: 6px;border-radius: 0px;");

constexpr int animationInterval = 20; // ms
// Distance of the angular ripple from the picture's rim, so that it sits over the foil.
constexpr int angularRippleInset = 42;
// Lateral travel of the ripple across the wedge, pixels.
constexpr double lateralTravel = 235.0;
// How far outside its range the inductance may go before the marker is hidden, uH.
constexpr double lateralTolerance = 2.0;
// Above this proximity the coil is too far from the wedge to mark a position.
constexpr double lateralProximityLimit = 22000.0;
// Angle changes from this size up are jumps, not movements, and leave the dial alone.
constexpr double dialJump = 20.0;
// Degrees the picture turns for one degree of the dial: a change of 10 moves the dial by 2.
constexpr double dialGearing = 5.0;

void applyStyle(QWidget *widget, const QString &styleSheet)
{
    widget->setStyleSheet(styleSheet);
    widget->setAutoFillBackground(true);
}

// The grid belongs to the returned frame, which has no parent until the caller adds it to a
// layout.
QFrame *frameWith(QGridLayout **grid)
{
    auto *frame = new QFrame;
    frame->setContentsMargins(0, 0, 0, 0);
    *grid = new QGridLayout(frame);
    return frame;
}

} // namespace

DemoWindow::DemoWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_animationTimer(new QTimer(this))
{
    applyStyle(this, plainStyle);
    setContextMenuPolicy(Qt::NoContextMenu);

    auto *logo = new QSvgWidget(QStringLiteral(":/res/images/demologo.svg"));
    logo->setFixedSize(300, 100);
    applyStyle(logo, plainStyle);

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(10, 10, 10, 10);
    // A braced list is evaluated from left to right, so the value labels, buttons and pages are
    // created in this order. Adding the items to the layout gives them their parent.
    const QList<QWidget *> items{logo, createValuesRow(), createModeButtons(), createPages()};
    for (QWidget *item : items)
        layout->addWidget(item, 0, Qt::AlignCenter);
    setCentralWidget(central);
    // Must follow setCentralWidget(), because it sets the minimum width on the central widget.
    fitStatusBar();
    // As large as its contents and the tip need with the desktop's fonts, and no larger.
    QMainWindow::layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Gives about 50 frames a second. The timer is only prepared here; setStreamingStarted()
    // starts it. The connections below need the views that createPages() has made.
    m_animationTimer->setInterval(animationInterval);
    connect(m_animationTimer, &QTimer::timeout, m_angularView, &RenderWidget::nextAnimationFrame);
    connect(m_animationTimer, &QTimer::timeout, m_lateralView, &RenderWidget::nextAnimationFrame);

    // Comes last, as selecting a mode uses the page stack, both buttons and the status bar.
    showLateral();
}

QString DemoWindow::tip()
{
    return tr("Tip: keep the coil down a fixed distance away from the tapered metallic foil.");
}

// A status bar message is never wrapped, so the window makes room for the whole tip. The main
// window's layout sizes itself from the central widget and the bar's size hint, not the bar's
// minimum, so the room is asked of the central widget.
void DemoWindow::fitStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setSizeGripEnabled(false);
    // Applies the style and its font now, so that the metrics below measure the text as it will be
    // drawn.
    bar->ensurePolished();
    const QFontMetrics metrics = bar->fontMetrics();
    // The margin grows with the font: a tip 500 pixels wide in a font 16 high asks for 532.
    centralWidget()->setMinimumWidth(metrics.horizontalAdvance(tip()) + 2 * metrics.height());
    bar->show();
}

QWidget *DemoWindow::createValuesRow()
{
    QGridLayout *grid;
    QFrame *frame = frameWith(&grid);
    grid->setRowMinimumHeight(0, 40);
    // Column 2 holds no widget and serves as the gap between the two readings.
    grid->setColumnMinimumWidth(2, 20);
    m_proximityValue = createValueLabel();
    m_inductanceValue = createValueLabel();
    grid->addWidget(createLabel(tr("Proximity: ")), 0, 0);
    grid->addWidget(m_proximityValue, 0, 1);
    grid->addWidget(createLabel(tr("Inductance: ")), 0, 3);
    grid->addWidget(m_inductanceValue, 0, 4);
    return frame;
}

QWidget *DemoWindow::createModeButtons()
{
    QGridLayout *grid;
    QFrame *frame = frameWith(&grid);
    grid->setRowMinimumHeight(0, 40);
    grid->setColumnMinimumWidth(0, 150);
    grid->setColumnMinimumWidth(1, 150);
    m_angularButton = createModeButton(tr("Angular Position Sensing"), &DemoWindow::showAngular);
    m_lateralButton = createModeButton(tr("Lateral Position Sensing"), &DemoWindow::showLateral);
    grid->addWidget(m_angularButton, 0, 0);
    grid->addWidget(m_lateralButton, 0, 1);
    return frame;
}

// Sets the page and view pointers that selectMode(), lateralShown() and the update functions use,
// so it must run before any of them.
QWidget *DemoWindow::createPages()
{
    m_pages = new QStackedWidget;
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_angularPage = createAngularPage();
    m_lateralView = createView(QStringLiteral(":/res/images/demolateral.svg"), QSize(500, 180),
                               &DemoWindow::showLateralCalibrationDialog);
    m_lateralView->setObjectName(QStringLiteral("lateralView"));
    // A starting place; the first inductance value shown in lateral mode moves the dot.
    m_lateralView->dotWidget()->setNextHorizontalPosition(-m_lateralView->width() / 2);
    m_pages->addWidget(m_angularPage);
    m_pages->addWidget(m_lateralView);
    return m_pages;
}

QWidget *DemoWindow::createAngularPage()
{
    QGridLayout *grid;
    QFrame *page = frameWith(&grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnMinimumWidth(0, 250);
    grid->setColumnMinimumWidth(1, 250);

    m_angularView = createView(QStringLiteral(":/res/images/demoangular.svg"), QSize(180, 180),
                               &DemoWindow::showAngularCalibrationDialog);
    m_angularView->setObjectName(QStringLiteral("angularView"));
    // With a view height of 180 the radius is 180 / 2 - 42 = 48.
    m_angularView->dotWidget()->setNextPolarPosition(m_angularView->height() / 2 - angularRippleInset,
                                                     M_PI / 2);
    m_dial = createDial();

    grid->addWidget(m_angularView, 0, 0);
    grid->addWidget(m_dial, 0, 1);
    grid->addWidget(createLabel(tr("Absolute Sensing")), 1, 0, Qt::AlignCenter);
    grid->addWidget(createLabel(tr("Relative Sensing")), 1, 1, Qt::AlignCenter);
    return page;
}

QwtDial *DemoWindow::createDial()
{
    auto *dial = new QwtDial;
    dial->setObjectName(QStringLiteral("angularDial"));
    dial->setStatusTip(tr("Right-click to Reset Dial"));
    dial->setContentsMargins(12, 12, 12, 12);
    dial->setTracking(false);
    // Qwt counts angles clockwise from three o'clock, so 270 puts the value 0 at the top.
    dial->setOrigin(270);
    dial->setScaleArc(0, 360);
    dial->setScale(QwtScaleDiv(0, 360)); // no ticks
    // Lets the needle pass between 360 and 0, matching the wrap-around in moveDial().
    dial->setWrapping(true);
    // Blocks dragging by the user; setValue() still works, and so does the right-click reset.
    dial->setReadOnly(true);
    dial->setLineWidth(0);
    dial->scaleDraw()->enableComponent(QwtAbstractScaleDraw::Backbone, false);
    dial->scaleDraw()->enableComponent(QwtAbstractScaleDraw::Labels, false);
    // The dial takes ownership of the needle.
    dial->setNeedle(new QwtDialSimpleNeedle(QwtDialSimpleNeedle::Arrow, true, Qt::red,
                                            QColor(Qt::black).lighter(130)));
    dial->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dial, &QWidget::customContextMenuRequested, this, &DemoWindow::resetAngularDial);
    return dial;
}

// The calibrate argument is the member function a right-click calls. The signal also carries the
// click position, which Qt drops because the function takes no argument.
RenderWidget *DemoWindow::createView(const QString &picture, const QSize &size,
                                     void (DemoWindow::*calibrate)())
{
    auto *view = new RenderWidget(picture);
    view->setStatusTip(tr("Right-click to Calibrate"));
    view->setBackground(QBrush(Qt::black, Qt::SolidPattern));
    view->setMinimumViewSize(size);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, calibrate);
    return view;
}

QLabel *DemoWindow::createLabel(const QString &text)
{
    auto *label = new QLabel(text);
    applyStyle(label, plainStyle);
    return label;
}

QLabel *DemoWindow::createValueLabel()
{
    // Nothing is measured until the first samples arrive.
    auto *label = new QLabel(noValueText());
    label->setFont(QFont(font().family(), 12, QFont::Bold));
    applyStyle(label, valueStyle);
    return label;
}

QPushButton *DemoWindow::createModeButton(const QString &text, void (DemoWindow::*show)())
{
    auto *button = new QPushButton(text);
    button->setFlat(true);
    connect(button, &QPushButton::released, this, show);
    return button;
}

// NaN is no measurement (a chart without samples, as with the clock output off): a dash, and
// the pictures stay as they are.
void DemoWindow::setAvgRpData(double data)
{
    m_proximityValue->setText(std::isnan(data) ? noValueText() : QString::number(data, 'f', 0));
    if (lateralShown() && data > lateralProximityLimit)
        m_lateralView->dotWidget()->hide();
}

void DemoWindow::setAvgLData(double data)
{
    if (std::isnan(data)) {
        m_inductanceValue->setText(noValueText());
        m_lateralView->dotWidget()->hide();
        return;
    }
    m_inductanceValue->setText(tr("%1 uH").arg(QString::number(data, 'f', 3)));
    if (lateralShown())
        updateLateral(data);
    else
        updateAngular(data);
}

void DemoWindow::setStreamingStarted()
{
    // Calling start() on a running timer would restart its interval, so repeated start notices are
    // ignored.
    if (!m_animationTimer->isActive())
        m_animationTimer->start();
}

void DemoWindow::setStreamingStopped()
{
    if (m_animationTimer->isActive())
        m_animationTimer->stop();
}

void DemoWindow::showAngularCalibrationDialog()
{
    editRange(tr("Angular Calibration"), &m_angularRange);
}

void DemoWindow::showLateralCalibrationDialog()
{
    editRange(tr("Lateral Calibration"), &m_lateralRange);
}

void DemoWindow::showAngular()
{
    selectMode(m_angularPage, m_angularButton, m_lateralButton);
}

void DemoWindow::showLateral()
{
    selectMode(m_lateralView, m_lateralButton, m_angularButton);
}

// The last angle is kept, so the dial goes on from zero by the next change and does not leap to
// the absolute angle.
void DemoWindow::resetAngularDial()
{
    m_dialPosition = 0.0;
    m_dial->setValue(0.0);
}

void DemoWindow::closeEvent(QCloseEvent *event)
{
    emit visible(false);
    event->accept();
}

// Expects the button of the page given as selected and the remaining one as other; a mismatch
// would highlight the wrong mode.
void DemoWindow::selectMode(QWidget *page, QPushButton *selected, QPushButton *other)
{
    // Hover hints share the status bar and can displace the tip, so every mode switch puts it
    // back.
    statusBar()->showMessage(tip());
    m_pages->setCurrentWidget(page);
    selected->setStyleSheet(selectedButtonStyle);
    selected->setCursor(Qt::ArrowCursor);
    other->setStyleSheet(unselectedButtonStyle);
    other->setCursor(Qt::PointingHandCursor);
}

bool DemoWindow::lateralShown() const
{
    return m_pages->currentWidget() == m_lateralView;
}

void DemoWindow::updateAngular(double inductance)
{
    // More inductance gives a smaller angle, along a curve: the bottom of the range gives 360
    // degrees, the middle 0.5^1.5 * 360, about 127, and the top 0.
    const double angle = std::pow(1.0 - fractionOf(inductance, m_angularRange), 1.5) * 360.0;
    m_angularView->rotateImage(angle);
    moveDial(angle - m_lastAngle);
    // Stored even when moveDial() skipped a jump, so that the next change is measured from the new
    // angle.
    m_lastAngle = angle;
    // Read back from the dial, so the next step starts at what it shows; after a skipped jump this
    // is the old position.
    m_dialPosition = m_dial->value();
}

// Turns the dial by a fraction of the change. Truncation lets 19.9 pass as 19 while 20 is skipped.
// Passing from 359 to 1 degree appears as -358 and is skipped as well.
void DemoWindow::moveDial(double change)
{
    // Compared as a double: a change that is not a number must leave the dial alone.
    if (!(std::abs(std::trunc(change)) < dialJump))
        return;
    // Since a step is below 20 / 5 = 4 degrees, one correction by 360 is enough: 358 plus a change
    // of 15 gives 361, shown as 1, and 2 with a change of -15 gives -1, shown as 359.
    double position = change / dialGearing + m_dialPosition;
    if (position < 0)
        position += 360;
    if (position > 360)
        position -= 360;
    m_dial->setValue(position);
}

void DemoWindow::updateLateral(double inductance)
{
    DotWidget *ripple = m_lateralView->dotWidget();
    // Within the tolerance the dot stays visible but rests at the end of its travel, as
    // fractionOf() clamps. For a range of 4 to 8, a reading of 3 shows it at the lower end and 1
    // hides it.
    ripple->setVisible(inductance >= m_lateralRange.minimum - lateralTolerance
                       && inductance <= m_lateralRange.maximum + lateralTolerance);
    // Subtracting a half centres the travel: fractions 0, 0.5 and 1 give -117.5, 0 and 117.5
    // pixels.
    ripple->setNextHorizontalPosition((fractionOf(inductance, m_lateralRange) - 0.5) * lateralTravel);
}

// Maps the range to 0 to 1, so 5 in a range of 4 to 8 gives 0.25. The maximum must lie above the
// minimum, since equal bounds would divide zero by zero.
double DemoWindow::fractionOf(double inductance, const Range &range)
{
    // Without the clamp a reading above the range would make the base of the power in
    // updateAngular() negative, and the angle would not be a number.
    const double clamped = qBound(range.minimum, inductance, range.maximum);
    return (clamped - range.minimum) / (range.maximum - range.minimum);
}

void DemoWindow::editRange(const QString &title, Range *range)
{
    QDialog dialog;
    dialog.setWindowTitle(title);
    dialog.setWindowFlags(dialog.windowFlags()
                          & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMaximizeButtonHint
                              | Qt::WindowFullscreenButtonHint));
    auto *grid = new QGridLayout(&dialog);
    const auto addBox = [&](int row, const QString &label, double value) {
        auto *box = new QDoubleSpinBox;
        box->setSuffix(tr("uH"));
        box->setDecimals(3);
        box->setValue(value);
        grid->addWidget(new QLabel(label), row, 0);
        grid->addWidget(box, row, 1);
        return box;
    };
    QDoubleSpinBox *minimum = addBox(0, tr("Minimum Range"), range->minimum);
    QDoubleSpinBox *maximum = addBox(1, tr("Maximum Range"), range->maximum);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    grid->addWidget(buttons, 2, 0, 1, 2);

    UserPrompt::runDialog(dialog);
    if (dialog.result() == QDialog::Accepted)
        *range = {minimum->value(), maximum->value()};
}
