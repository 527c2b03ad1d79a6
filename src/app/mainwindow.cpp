#include "app/mainwindow.h"

#include "app/connectionstatus.h"
#include "app/controlstrip.h"
#include "app/firmwarewindows.h"
#include "app/mainactions.h"
#include "app/registerfiles.h"
#include "app/sectionstack.h"
#include "app/testlogwriter.h"
#include "app/viewrequests.h"
#include "app/windowgeometry.h"
#include "core/appresources.h"
#include "core/delays.h"
#include "core/identity.h"
#include "core/deviceinfo.h"
#include "core/userprompt.h"
#include "demo/demowindow.h"
#include "link/serialinterface.h"
#include "production/testwindow.h"
#include "samples/sampleconverter.h"
#include "registers/genwindow.h"
#include "registers/regwindow.h"
#include "settings/preferences.h"
#include "stream/streamwindow.h"

#include <QCloseEvent>
#include <QDebug>
#include <QKeyEvent>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTimer>

namespace {
constexpr double DefaultDepth = 5000;
} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    createViews();
    m_actions = std::make_unique<MainActions>(this);
    statusBar()->showMessage(tr("Ready"));
    m_status = std::make_unique<ConnectionStatus>(this, [this] { return m_firmware->updateRunning(); });
    m_sections = std::make_unique<SectionStack>(this, QList<QWidget *>{m_regWindow, m_genWindow, m_streamWindow});
    setStreamView();
    m_controls = std::make_unique<ControlStrip>(this, m_sections->central(), m_sections->sections());
    // The streaming view needs the capacitor before the user ever touches the box.
    devSetCapPicoFarad(m_controls->capacitorPicoFarad());
    setWindowTitle(windowTitleText());
    m_files->setCurrentFile(QString());
    restoreHabits();
    devDisconnected(QString());
}

// Where and how the user left the window; at first start a size the charts can use.
void MainWindow::restoreHabits()
{
    // A section number from a hand-edited file that names no section leaves the default.
    const int section = Preferences::section(StreamingSection);
    showSection(section >= 0 && section < m_sections->count() ? section : int(StreamingSection));
    m_controls->setCapacitorPicoFarad(Preferences::capacitorPicoFarad(SampleConverter::DefaultCapacitorPicoFarad));
    m_streamWindow->setDepth(Preferences::sampleDepth(DefaultDepth));
    m_streamWindow->setTimeInSeconds(Preferences::timeInSeconds());
    WindowGeometry::restore(this, [this] { return m_sections->fullSize(); });
}

void MainWindow::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        WindowGeometry::fitIntoScreen(this);
    QMainWindow::showEvent(event);
}

QSize MainWindow::firstSize(const QSize &available)
{
    return WindowGeometry::firstSize(available);
}

void MainWindow::saveHabits() const
{
    WindowGeometry::save(this);
    Preferences::setSection(m_sections->current());
    Preferences::setCapacitorPicoFarad(m_controls->capacitorPicoFarad());
    Preferences::setSampleDepth(m_streamWindow->depth());
    Preferences::setTimeInSeconds(m_streamWindow->timeInSeconds());
}

MainWindow::~MainWindow() = default;

QString MainWindow::windowTitleText()
{
    return programAndVersion();
}

void MainWindow::createViews()
{
    m_regWindow = new RegWindow(this);
    m_genWindow = new GenWindow;
    m_files = std::make_unique<RegisterFiles>(this, m_regWindow, m_genWindow);
    qDebug() << "streamwindow";
    m_streamWindow = new StreamWindow(this);
    m_testLog = std::make_unique<TestLogWriter>(this, m_streamWindow);
    qDebug() << "fwwindow";
    m_firmware = std::make_unique<FirmwareWindows>(this, m_streamWindow);
    ViewRequests::relay(this, m_regWindow, m_genWindow, m_streamWindow);
}

void MainWindow::setSourceModel(QStandardItemModel *model)
{
    m_model = model;
    if (!m_model)
        return;
    m_model->sort(1, Qt::AscendingOrder);
    m_files->setSourceModel(m_model);
    m_testLog->setSourceModel(m_model);
    m_regWindow->setSourceModel(m_model);
    m_genWindow->setSourceModel(m_model);
    m_streamWindow->setSourceModel(m_model);
}

void MainWindow::setDeviceInfo(DeviceInfo *info)
{
    m_info = info;
    m_files->setDeviceInfo(info);
    m_testLog->setDeviceInfo(info);
    m_streamWindow->setDeviceInfo(info);
    m_firmware->setDeviceInfo(info);
    connect(m_info, &DeviceInfo::settingsSaved, this, &MainWindow::settingsSaved);
}

void MainWindow::devUpdateSourceModel()
{
    const DeviceKind &kind = m_info ? m_info->kind() : DeviceKind::of(0);
    m_controls->setClockVisible(kind.frequencyCounter);
    m_streamWindow->setPlotRange(0, 0, kind.proximityRange);
    setSourceModel(m_model);
}

void MainWindow::devConnected(const QString &port)
{
    // The updated board comes back while the update still writes its serial number, calibrates
    // and saves; the window shows it connected once the update has finished.
    if (m_firmware->holdConnection(port))
        return;
    const QString tip = tr("Device %1 connected").arg(port);
    m_actions->setConnectionEnabled(false);
    m_actions->showConnection(true, tip);
    m_status->connected(tip);
    setWindowTitle(windowTitleText() + QStringLiteral(" : ") + port);
    emit devReadAll();
    emit devReadDefaults();
    emit devLED(-1);
    emit devVXCLK(-1);
    m_actions->setConnectionEnabled(true);
    m_sections->setEnabled(true);
    m_regWindow->setEnabled(true);
    m_genWindow->setEnabled(true);
    m_startStreamingAfterDefaults = true;
}

void MainWindow::devDisconnected(const QString &port)
{
    m_firmware->boardLeft();
    const QString tip = tr("Device %1 disconnected").arg(port);
    m_sections->setEnabled(false);
    emit m_streamWindow->stopStreaming();
    m_streamWindow->suspendLogging();
    // The link reports no stop for a board that went away; the controls still leave the streaming state.
    devSetStreamingStopped();
    m_actions->showConnection(false, tip);
    // No port yet: no board has been found since the start.
    m_status->disconnected(port.isEmpty() ? QString() : tip);
    setWindowTitle(windowTitleText() + QStringLiteral(" : Disconnected"));
    m_actions->setConnectionEnabled(true);
}

void MainWindow::devSetAllData(const QVector<double> &vectora, const QVector<double> &vectorb)
{
    m_streamWindow->setAllData(vectora, vectorb);
}

void MainWindow::devSamplesLost(int count)
{
    m_streamWindow->skipLostSamples(count);
}

void MainWindow::devSamplesSuspect(int count)
{
    m_streamWindow->countSuspectSamples(count);
}

void MainWindow::devSetTimerInterval(int) {}

void MainWindow::setStreamingControlsEnabled(bool enabled)
{
    m_controls->setEnabled(enabled);
    m_genWindow->setEnabled(enabled);
    m_regWindow->setEnabled(enabled);
    m_actions->setStreaming(!enabled);
}

void MainWindow::devSetStreamingStarted()
{
    setStreamingControlsEnabled(false);
    m_streamWindow->setStreamingStarted();
}

void MainWindow::devSetStreamingStopped()
{
    setStreamingControlsEnabled(true);
    m_streamWindow->setStreamingStopped();
}

void MainWindow::devSetCapPicoFarad(int pf)
{
    // From picofarads to farads: 100 becomes 1e-10.
    m_streamWindow->setCapacitance(pf / 1e12);
}

void MainWindow::devSetLED(int state)
{
    m_controls->showLed(state);
}

void MainWindow::devSetVXCLK(int state)
{
    m_streamWindow->setPlotVisible(1, state > 0);
    m_controls->showClock(state);
}

void MainWindow::VXCLKComboChanged(int index)
{
    emit devVXCLK(m_controls->clockCode(index));
}

void MainWindow::settingsSaved()
{
    // Settings are also saved at the user's request, and those reports must not toggle streaming.
    // Only the first one after a connection does.
    if (!m_startStreamingAfterDefaults)
        return;
    m_streamWindow->toggleStreaming();
    m_startStreamingAfterDefaults = false;
}

void MainWindow::showSection(int index)
{
    m_sections->show(index);
    m_actions->showSection(index);
}

void MainWindow::setRegView()
{
    showSection(RegisterSection);
}

void MainWindow::setGenView()
{
    showSection(ConfigurationSection);
}

void MainWindow::setStreamView()
{
    showSection(StreamingSection);
}

void MainWindow::open()
{
    m_files->open();
}

void MainWindow::openLog()
{
    m_files->openLog();
}

bool MainWindow::save()
{
    return m_files->save();
}

bool MainWindow::saveAs()
{
    return m_files->saveAs();
}

void MainWindow::saveSettings()
{
    // The box informs and offers no way to cancel: the save request follows once it is closed.
    UserPrompt::warning(this, tr("Limited Write-Cycles"),
                        tr("The microcontroller has limited write-cycles. Please save defaults sparingly."));
    emit devSaveSettings();
}

void MainWindow::logFile(const QString &name)
{
    m_testLog->write(name);
}

void MainWindow::showNewFirmwareMessage()
{
    UserPrompt::warning(this, tr("Newer Firmware Detected"),
                        tr("Firmware version is newer than highest supported!  Device not loaded."));
}

void MainWindow::launchUpdaterWindow()
{
    m_sections->setEnabled(false);
    if (m_firmware->launchUpdater())
        m_status->refresh();
}

void MainWindow::updaterFinished()
{
    m_firmware->finishUpdate();
}

void MainWindow::showFirmwareWindow()
{
    m_firmware->showFirmwareWindow();
}

void MainWindow::connectionDialog()
{
    emit devInfo();
}

void MainWindow::about()
{
    UserPrompt::about(this, tr("About"),
                      tr("<b>%1</b><br/>Application Version: %2<br/>Copyright %3. All rights reserved.")
                          .arg(QLatin1String(Identity::Program), QLatin1String(Identity::Version),
                               QLatin1String(Identity::Company)));
}

void MainWindow::toggleTestWindow()
{
    // Follows the window itself, which its title-bar button also closes.
    const TestWindow *testWindow = m_streamWindow->testWindow();
    // The test window may not have been made yet. A null pointer counts as hidden, so the first
    // press shows it.
    m_streamWindow->showTestWindow(!(testWindow && testWindow->isVisible()));
}

// The tool windows are windows of their own: left open, they would keep the program running
// after its main window has gone.
void MainWindow::closeEvent(QCloseEvent *event)
{
    // Quitting in the middle of an update can leave the board half-written.
    if (m_firmware->updateRunning()
        && !UserPrompt::question(this, tr("Firmware Update"),
                                 tr("A firmware update is in progress. Quitting now can leave the board without "
                                    "working firmware. Quit anyway?"))) {
        event->ignore();
        return;
    }
    m_firmware->closeWindows();
    const QList<QWidget *> tools = {m_streamWindow->testWindow(), m_streamWindow->demoWindow()};
    for (QWidget *tool : tools) {
        if (tool)
            tool->close();
    }
    saveHabits();
    event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // Reached only by keys that the focused widget did not use itself. Keys without a meaning here
    // go to the base class.
    if (event->key() == Qt::Key_F10) {
        toggleTestWindow();
    } else if (event->key() == Qt::Key_F11) {
        enterBootstraploader();
    } else if (event->key() == Qt::Key_Asterisk && (event->modifiers() & Qt::ControlModifier)) {
        UserPrompt::about(this, tr("Authors"),
                          tr("%1 was written by the %2 evaluation software team.")
                              .arg(QLatin1String(Identity::Program), QLatin1String(Identity::Company)));
    } else {
        QMainWindow::keyPressEvent(event);
    }
}

// F11 is also the usual full-screen key: the board leaves for its loader only when the user says so.
void MainWindow::enterBootstraploader()
{
    if (!m_info || !m_info->isValidated())
        return;
    if (!UserPrompt::question(this, tr("Bootstrap Loader"),
                              tr("Stop streaming and restart the board in its bootstrap loader for a firmware "
                                 "update? The board leaves its serial port until it is flashed or reset.")))
        return;
    emit devStopStreaming();
    QTimer::singleShot(Delays::current().loaderAfterStopMs, this, &MainWindow::devStartBootstraploader);
    m_status->setLoaderNotice(tr("The board restarts in its bootstrap loader: flash it with Tools > Flash "
                                 "Firmware, or reset it (unplug it and plug it in again) to use it as before."));
}

// Said in place of "no board found": the board is there, and what keeps it closed is for the user to mend.
void MainWindow::devOpenFailed(const QString &port, const QString &error)
{
    m_status->show(tr("Cannot open %1: %2").arg(port, error));
}

void MainWindow::devUnanswered(const QString &what)
{
    UserPrompt::warning(this, tr("Connection"),
                        SerialInterface::unansweredText(what) + QLatin1Char(' ')
                            + tr("Check the cable, or unplug the board and plug it in again."));
}

void MainWindow::showDemoWindow(bool visible)
{
    m_actions->enableDemo(false);
    m_streamWindow->showDemoWindow(visible);
}

void MainWindow::updateDemoWindowIcon(bool visible)
{
    m_actions->showDemoVisible(visible);
}

void MainWindow::addDemoWindowAction()
{
    m_actions->addDemoAction();
}
