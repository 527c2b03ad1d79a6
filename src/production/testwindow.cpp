#include "production/testwindow.h"

#include "core/helpers.h"
#include "core/userprompt.h"
#include "firmware/firmwaretab.h"
#include "production/emitab.h"
#include "production/timertab.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QString DemoOnIcon = QStringLiteral(":/res/images/demowinon.png");
const QString DemoOffIcon = QStringLiteral(":/res/images/demowinoff.png");
constexpr int AverageRowHeight = 40;
} // namespace

TestWindow::TestWindow(QMainWindow *mainWindow) : QMainWindow(nullptr), m_mainWindow(mainWindow)
{
    m_toolBar = addToolBar(tr("Windows"));
    m_toolBar->setFloatable(false);
    m_toolBar->setMovable(false);
    m_demoAct = new QAction(QIcon(DemoOnIcon), tr("Toggle &Demo Window"), this);
    m_demoAct->setStatusTip(tr("Demo Window"));
    // Being checkable, the action sends the wanted state along with toggled(). The state it
    // finally shows is set by updateDemoWindowIcon().
    m_demoAct->setCheckable(true);
    connect(m_demoAct, &QAction::toggled, this, &TestWindow::showDemoWindow);
    m_toolBar->addAction(m_demoAct);

    m_firmwareTab = new FirmwareTab;
    m_timerTab = new TimerTab;
    m_emiTab = new EmiTab;
    m_tabs = new QTabWidget;
    // The firmware tab has to stay first: manufacturerMode() removes the others by index. addTab()
    // also gives each parentless tab its owner.
    m_tabs->addTab(m_firmwareTab, tr("Firmware"));
    m_tabs->addTab(m_timerTab, tr("Timer"));
    m_tabs->addTab(m_emiTab, tr("EMI"));
    forwardFirmwareTab();

    // On a screen too low for the tabs the window scrolls rather than reaching past the screen's edge.
    m_content = new QWidget;
    auto *layout = new QVBoxLayout(m_content);
    layout->addWidget(createAveragesFrame());
    layout->addWidget(m_tabs);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // The contents grow with the window, and scroll bars appear only when the view is smaller than
    // their minimum size.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setWidget(m_content);
    setCentralWidget(m_scrollArea);

    setWindowTitle(tr("Test Window (F10)"));
    // Suppresses the main window's built-in context menu, which would let the user hide the tool
    // bar.
    setContextMenuPolicy(Qt::NoContextMenu);
    setUnifiedTitleAndToolBarOnMac(true);
    statusBar()->show();
}

QLabel *TestWindow::createAverageLabel()
{
    // Nothing is measured until the first samples arrive.
    auto *label = new QLabel(noValueText());
    label->setFont(QFont(font().family(), 12, QFont::Bold));
    return label;
}

QFrame *TestWindow::createAveragesFrame()
{
    m_averages = new QFrame;
    m_avgRp = createAverageLabel();
    m_avgL = createAverageLabel();
    auto *grid = new QGridLayout(m_averages);
    grid->setRowMinimumHeight(0, AverageRowHeight);
    grid->addWidget(new QLabel(tr("Average: ")), 0, 0);
    grid->addWidget(m_avgRp, 0, 1);
    grid->addWidget(new QLabel(tr("Average: ")), 0, 2);
    grid->addWidget(m_avgL, 0, 3);
    return m_averages;
}

void TestWindow::forwardFirmwareTab()
{
    FirmwareTab *tab = m_firmwareTab;
    connect(tab, &FirmwareTab::stopStreaming, this, &TestWindow::stopStreaming);
    connect(tab, &FirmwareTab::startBootstraploader, this, &TestWindow::startBootstraploader);
    connect(tab, &FirmwareTab::logFile, this, &TestWindow::logFile);
    connect(tab, &FirmwareTab::startChecking, this, &TestWindow::startChecking);
    connect(tab, &FirmwareTab::stopChecking, this, &TestWindow::stopChecking);
    connect(tab, &FirmwareTab::writeSerialNumber, this, &TestWindow::writeSerialNumber);
    connect(tab, &FirmwareTab::writeNewSerialNumber, this, &TestWindow::writeNewSerialNumber);
    connect(tab, &FirmwareTab::calibrateDevice, this, &TestWindow::calibrateDevice);
    connect(tab, &FirmwareTab::saveCurrentToDefaults, this, &TestWindow::saveCurrentToDefaults);
}

void TestWindow::setDeviceInfo(DeviceInfo *info)
{
    m_firmwareTab->setDeviceInfo(info);
}

void TestWindow::setAvgRpData(const QString &label)
{
    // This overload only changes the text on display; the tabs get their numbers through the
    // overload taking a double. A new average therefore has to be sent both ways to appear here
    // and in the records.
    m_avgRp->setText(label);
}

void TestWindow::setAvgLData(const QString &label)
{
    m_avgL->setText(label);
}

void TestWindow::setAvgRpData(double data)
{
    // Both recording tabs keep their own copy, so either can write a row at any time.
    m_emiTab->setAvgRpData(data);
    m_timerTab->setAvgRpData(data);
}

void TestWindow::setAvgLData(double data)
{
    m_emiTab->setAvgLData(data);
    m_timerTab->setAvgLData(data);
}

void TestWindow::setMinRpData(double data)
{
    // Minimum and maximum go to the timer tab alone, as the EMI rows hold only averages.
    m_timerTab->setMinRpData(data);
}

void TestWindow::setMinLData(double data)
{
    m_timerTab->setMinLData(data);
}

void TestWindow::setMaxRpData(double data)
{
    m_timerTab->setMaxRpData(data);
}

void TestWindow::setMaxLData(double data)
{
    m_timerTab->setMaxLData(data);
}

void TestWindow::connected()
{
    m_firmwareTab->connected();
}

void TestWindow::disconnected()
{
    m_firmwareTab->disconnected();
}

void TestWindow::updateDemoWindowIcon(bool visible)
{
    // Reflects the demo window's state; toggling it back would ask for what already happened.
    const QSignalBlocker block(m_demoAct);
    m_demoAct->setChecked(visible);
    // Icon and tip describe what the next click does, not the present state: a visible demo window
    // gets the "off" icon and the tip to close it.
    m_demoAct->setIcon(QIcon(visible ? DemoOffIcon : DemoOnIcon));
    m_demoAct->setStatusTip(visible ? tr("Close Demo Window") : tr("Open Demo Window"));
    m_demoAct->setEnabled(true);
}

void TestWindow::manufacturerMode()
{
    // Removing index 1 moves the following tab into its place, so the same call twice takes out
    // the timer tab and then the EMI tab.
    m_tabs->removeTab(1);
    m_tabs->removeTab(1);
    // removeTab() does not delete the page. The tabs stay alive, so the slots above can go on
    // passing values to them, and they are hidden explicitly.
    m_timerTab->hide();
    m_emiTab->hide();
    m_averages->hide();
    m_toolBar->removeAction(m_demoAct);
    m_firmwareTab->manufacturerMode();
}

void TestWindow::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. The window then keeps the place it had.
    if (!event->spontaneous())
        placeOnScreen();
    UserPrompt::information(m_mainWindow, tr("Test Window Info"),
                            tr("Disclaimer: Test Window features are unsupported and subject to change."));
    // Paired with stopCheckBSLHID() in hideEvent().
    m_firmwareTab->startCheckBSLHID();
    QMainWindow::showEvent(event);
}

// Within the free area of the main window's screen, title bar included; centred there the first time.
void TestWindow::placeOnScreen()
{
    const QScreen *screen = m_mainWindow ? m_mainWindow->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen->availableGeometry();
    const QSize frame = frameExtent(frameGeometry(), size(), style()->pixelMetric(QStyle::PM_TitleBarHeight));
    // The scroll area offers less than the whole contents; the window asks for all of them.
    const QSize wanted = sizeHint() - m_scrollArea->sizeHint() + m_content->sizeHint();
    resize(wanted.boundedTo(free.size() - frame));
    QRect outer(QPoint(), size() + frame);
    outer.moveCenter(testAttribute(Qt::WA_Moved) ? frameGeometry().center() : free.center());
    move(fittedInto(outer, free).topLeft());
}

void TestWindow::hideEvent(QHideEvent *event)
{
    m_firmwareTab->stopCheckBSLHID();
    QMainWindow::hideEvent(event);
}
