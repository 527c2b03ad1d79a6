#include "app/mainwindow.h"

#include "core/delays.h"
#include "core/identity.h"
#include "core/deviceinfo.h"
#include "core/helpers.h"
#include "core/userprompt.h"
#include "demo/demowindow.h"
#include "firmware/firmwaretab.h"
#include "firmware/firmwarewindow.h"
#include "firmware/updaterwindow.h"
#include "flash/firmwaretext.h"
#include "link/serialinterface.h"
#include "flash/updateflow.h"
#include "production/testwindow.h"
#include "model/csvio.h"
#include "model/registermodel.h"
#include "samples/sampleconverter.h"
#include "registers/choicecombobox.h"
#include "registers/genwindow.h"
#include "registers/regwindow.h"
#include "settings/preferences.h"
#include "stream/logviewer.h"
#include "stream/streamwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace {
enum Section { RegisterSection = 0, ConfigurationSection = 1, StreamingSection = 2 };
constexpr double DefaultDepth = 5000;
// The first window takes this share of the screen, up to the largest size worth having.
constexpr double FirstShare = 0.8;
const QSize LargestFirstSize(1600, 1100);
const char *const RegisterFolder = "registers";
// Shared with the folder logs are written to.
const char *const LogFolder = "log";
// Marked for translation here; tr() in MainWindow looks them up.
const char *const FileFilter = QT_TRANSLATE_NOOP("MainWindow", "Comma Separated File (*.csv);;All files(*.*)");
const char *const CsvFilter = QT_TRANSLATE_NOOP("MainWindow", "Comma Separated File (*.csv)");
} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    createViews();
    createActions();
    createMenus();
    createToolBars();
    statusBar()->showMessage(tr("Ready"));
    m_connectionLabel = new QLabel(this);
    // A window narrower than the message, on a small screen, wraps it rather than cutting it off.
    m_connectionLabel->setWordWrap(true);
    statusBar()->addPermanentWidget(m_connectionLabel);
    createSections();
    createControlStrip();
    setWindowTitle(windowTitleText());
    setCurrentFile(QString());
    restoreHabits();
    // An update or a board waiting in its loader is seen without a link event.
    m_noBoardTimer = new QTimer(this);
    connect(m_noBoardTimer, &QTimer::timeout, this, &MainWindow::refreshNoBoardText);
    devDisconnected(QString());
}

// Where and how the user left the window; at first start a size the charts can use.
void MainWindow::restoreHabits()
{
    // A section number from a hand-edited file that names no section leaves the default.
    const int section = Preferences::section(StreamingSection);
    showSection(section >= 0 && section < m_sections->count() ? section : int(StreamingSection));
    m_capacitorBox->setValue(Preferences::capacitorPicoFarad(SampleConverter::DefaultCapacitorPicoFarad));
    m_streamWindow->setDepth(Preferences::sampleDepth(DefaultDepth));
    if (restoreGeometry(Preferences::windowGeometry())) {
        restoreState(Preferences::windowState());
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Centred, with room for all of the contents; the first show fits it to the screen.
    const QRect available = screen->availableGeometry();
    const QSize contents = minimumSizeHint() - m_scrollArea->minimumSizeHint() + m_central->minimumSizeHint();
    QRect frame(QPoint(), firstSize(available.size()).expandedTo(contents));
    frame.moveCenter(available.center());
    resize(frame.size());
    move(frame.topLeft());
}

void MainWindow::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        fitIntoScreen();
    QMainWindow::showEvent(event);
}

// Within the free area of its screen, title bar included: a geometry left on a larger screen or at
// a smaller scale, or contents larger than the screen, would reach past its edges. The contents
// scroll instead.
void MainWindow::fitIntoScreen()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QScreen *screen = QGuiApplication::screenAt(frameGeometry().center());
    const QRect available = (screen ? screen : this->screen())->availableGeometry();
    const QSize frame = frameExtent(frameGeometry(), size(), style()->pixelMetric(QStyle::PM_TitleBarHeight));
    resize(size().boundedTo(available.size() - frame));
    move(fittedInto(QRect(frameGeometry().topLeft(), size() + frame), available).topLeft());
}

QSize MainWindow::firstSize(const QSize &available)
{
    return (QSizeF(available) * FirstShare).toSize().boundedTo(LargestFirstSize);
}

void MainWindow::saveHabits() const
{
    Preferences::setWindow(saveGeometry(), saveState());
    Preferences::setSection(m_sections->currentIndex());
    Preferences::setCapacitorPicoFarad(m_capacitorBox->value());
    Preferences::setSampleDepth(m_streamWindow->depth());
}

// The firmware windows are top-level windows without a parent.
MainWindow::~MainWindow()
{
    delete m_firmwareWindow;
    delete m_updaterWindow;
}

QString MainWindow::windowTitleText()
{
    return QStringLiteral("%1 %2").arg(QLatin1String(Identity::Program), QLatin1String(Identity::Version));
}

// The register table and the configuration panel make the same requests.
template <class View>
void MainWindow::connectViewRequests(View *view)
{
    connect(view, &View::readAll, this, &MainWindow::devReadAll);
    connect(view, &View::writeDefaults, this, &MainWindow::devWriteDefaults);
    connect(view, &View::read, this, &MainWindow::devRead);
    connect(view, &View::write, this, &MainWindow::devWrite);
    connect(view, &View::writeRead, this, &MainWindow::devWriteRead);
    connect(view, &View::saveSettings, this, &MainWindow::saveSettings);
}

void MainWindow::createViews()
{
    m_csv = new CsvIo(this);
    m_regWindow = new RegWindow(this);
    m_genWindow = new GenWindow;
    qDebug() << "streamwindow";
    m_streamWindow = new StreamWindow(this);
    qDebug() << "fwwindow";
    m_firmwareWindow = new FirmwareWindow(this);
    m_updaterWindow = new UpdaterWindow(this);
    m_updaterWindow->installEventFilter(this);

    connectViewRequests(m_regWindow);
    connectViewRequests(m_genWindow);
    StreamWindow *s = m_streamWindow;
    connect(s, &StreamWindow::timerInterval, this, &MainWindow::devTimerInterval);
    connect(s, &StreamWindow::startStreaming, this, &MainWindow::devStartStreaming);
    connect(s, &StreamWindow::stopStreaming, this, &MainWindow::devStopStreaming);
    connect(s, &StreamWindow::startBootstraploader, this, &MainWindow::devStartBootstraploader);
    // Queued: a serial reply can trigger a test-log record, whose failure box must not open
    // inside the link's receive handler.
    connect(s, &StreamWindow::testLogFile, this, &MainWindow::logFile, Qt::QueuedConnection);
    connect(s, &StreamWindow::startChecking, this, &MainWindow::devStartChecking);
    connect(s, &StreamWindow::stopChecking, this, &MainWindow::devStopChecking);
    connect(s, &StreamWindow::writeSerialNumber, this, &MainWindow::devWriteSerialNumber);
    connect(s, &StreamWindow::writeNewSerialNumber, this, &MainWindow::devWriteNewSerialNumber);
    connect(s, &StreamWindow::readSerialNumber, this, &MainWindow::devReadSerialNumber);
    connect(s, &StreamWindow::calibrateDevice, this, &MainWindow::devCalibrateDevice);
    connect(s, &StreamWindow::saveCurrentToDefaults, this, &MainWindow::devSaveSettings);
    connect(s, &StreamWindow::addDemoWindowAction, this, &MainWindow::addDemoWindowAction);
    connect(s, &StreamWindow::demoWindowVisible, this, &MainWindow::updateDemoWindowIcon);
    relayFirmwareRequests(m_firmwareWindow);
}

void MainWindow::relayFirmwareRequests(FirmwareHostWindow *w)
{
    connect(w, &FirmwareHostWindow::stopStreaming, this, &MainWindow::devStopStreaming);
    connect(w, &FirmwareHostWindow::resumeStreaming, this, &MainWindow::resumeStreaming);
    connect(w, &FirmwareHostWindow::startBootstraploader, this, &MainWindow::devStartBootstraploader);
    connect(w, &FirmwareHostWindow::logFile, this, &MainWindow::logFile, Qt::QueuedConnection);
    connect(w, &FirmwareHostWindow::startChecking, this, &MainWindow::devStartChecking);
    connect(w, &FirmwareHostWindow::stopChecking, this, &MainWindow::devStopChecking);
    connect(w, &FirmwareHostWindow::writeSerialNumber, this, &MainWindow::devWriteSerialNumber);
    connect(w, &FirmwareHostWindow::writeNewSerialNumber, this, &MainWindow::devWriteNewSerialNumber);
    connect(w, &FirmwareHostWindow::readSerialNumber, this, &MainWindow::devReadSerialNumber);
    connect(w, &FirmwareHostWindow::calibrateDevice, this, &MainWindow::devCalibrateDevice);
    connect(w, &FirmwareHostWindow::saveCurrentToDefaults, this, &MainWindow::devSaveSettings);
    connect(w, &FirmwareHostWindow::readAll, this, &MainWindow::devReadAll);
}

QAction *MainWindow::makeAction(const QString &text, const QString &icon, const QString &tip)
{
    auto *action = icon.isEmpty() ? new QAction(text, this) : new QAction(QIcon(icon), text, this);
    action->setStatusTip(tip);
    return action;
}

void MainWindow::createActions()
{
    m_openAct = makeAction(tr("&Open..."), QStringLiteral(":/res/images/open.png"), tr("Open Register Settings"));
    m_openAct->setShortcuts(QKeySequence::Open);
    connect(m_openAct, &QAction::triggered, this, &MainWindow::open);

    m_openLogAct = makeAction(tr("Open &Log..."), QString(), tr("Open a Data Log for Viewing"));
    connect(m_openLogAct, &QAction::triggered, this, &MainWindow::openLog);

    m_saveAct = makeAction(tr("&Save"), QStringLiteral(":/res/images/save.png"), tr("Save Register Settings"));
    m_saveAct->setShortcuts(QKeySequence::Save);
    connect(m_saveAct, &QAction::triggered, this, &MainWindow::save);

    m_saveAsAct = makeAction(tr("Save &As..."), QString(), tr("Save Register Settings to a New File"));
    m_saveAsAct->setShortcuts(QKeySequence::SaveAs);
    connect(m_saveAsAct, &QAction::triggered, this, &MainWindow::saveAs);

    m_exitAct = makeAction(tr("E&xit"), QString(), tr("Exit the application"));
    m_exitAct->setShortcuts(QKeySequence::Quit);
    connect(m_exitAct, &QAction::triggered, this, &QWidget::close);

    m_aboutAct = makeAction(tr("&About"), QStringLiteral(":/res/images/about.png"), tr("About the application"));
    connect(m_aboutAct, &QAction::triggered, this, &MainWindow::about);

    m_regViewAct = makeAction(tr("&Register Settings"), QStringLiteral(":/res/images/registers.png"),
                              tr("Register Settings Section"));
    m_regViewAct->setCheckable(true);
    connect(m_regViewAct, &QAction::triggered, this, &MainWindow::setRegView);

    m_genViewAct = makeAction(tr("&Configuration"), QStringLiteral(":/res/images/config.png"),
                              tr("Configuration Section"));
    m_genViewAct->setCheckable(true);
    connect(m_genViewAct, &QAction::triggered, this, &MainWindow::setGenView);

    m_streamViewAct = makeAction(tr("S&treaming"), QStringLiteral(":/res/images/streaming.png"),
                                 tr("Streaming Section"));
    m_streamViewAct->setCheckable(true);
    connect(m_streamViewAct, &QAction::triggered, this, &MainWindow::setStreamView);

    m_connectionAct = makeAction(tr("Connection &Information"), QStringLiteral(":/res/images/disconnect.png"),
                                 tr("Disconnected"));
    m_connectionAct->setEnabled(false);
    connect(m_connectionAct, &QAction::triggered, this, &MainWindow::connectionDialog);

    m_demoAct = makeAction(tr("Toggle &Demo Window"), QStringLiteral(":/res/images/demowinon.png"),
                           tr("Demo Window"));
    m_demoAct->setCheckable(true);
    connect(m_demoAct, &QAction::toggled, this, &MainWindow::showDemoWindow);

    m_firmwareAct = makeAction(tr("&Flash Firmware"), QString(), tr("Flash Firmware"));
    connect(m_firmwareAct, &QAction::triggered, this, &MainWindow::showFirmwareWindow);
}

void MainWindow::createMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->addAction(m_openAct);
    file->addAction(m_openLogAct);
    file->addAction(m_saveAct);
    file->addAction(m_saveAsAct);
    file->addSeparator();
    file->addAction(m_exitAct);
    menuBar()->addSeparator();
    menuBar()->addMenu(tr("&Tools"))->addAction(m_firmwareAct);
    menuBar()->addSeparator();
    menuBar()->addMenu(tr("&Help"))->addAction(m_aboutAct);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void MainWindow::createToolBars()
{
    const auto fixed = [this](const char *title, const QList<QAction *> &actions) {
        QToolBar *bar = addToolBar(tr(title));
        // The saved window state finds its toolbars by these names, whatever the language.
        bar->setObjectName(QLatin1String(title));
        bar->setFloatable(false);
        bar->setMovable(false);
        bar->addActions(actions);
        return bar;
    };
    fixed(QT_TR_NOOP("Device"), {m_connectionAct});
    fixed(QT_TR_NOOP("File"), {m_openAct, m_saveAct});
    fixed(QT_TR_NOOP("Section"), {m_regViewAct, m_genViewAct, m_streamViewAct});
    m_windowsToolBar = fixed(QT_TR_NOOP("Windows"), {});
}

void MainWindow::createSections()
{
    m_central = new QWidget;
    m_sections = new QStackedWidget(m_central);
    m_sections->addWidget(m_regWindow);
    m_sections->addWidget(m_genWindow);
    m_sections->addWidget(m_streamWindow);
    // On a screen too small for the sections the window scrolls rather than reaching past its edges.
    // It is the central widget, which is disabled while no board is connected.
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setWidget(m_central);
    setCentralWidget(m_scrollArea);
    setStreamView();
}

void MainWindow::createControlStrip()
{
    auto *grid = new QGridLayout(m_central);
    auto *capLabel = new QLabel(tr("Sensor Capacitor:"), m_central);
    capLabel->setStatusTip(tr("Value of the LC Tank Capacitor for Inductance Calculation"));
    m_capacitorBox = new QSpinBox(m_central);
    m_capacitorBox->setRange(1, 1000000);
    m_capacitorBox->setValue(SampleConverter::DefaultCapacitorPicoFarad);
    m_capacitorBox->setSuffix(QStringLiteral("pF"));
    m_capacitorBox->setStatusTip(tr("Default EVM Value: %1pF").arg(SampleConverter::DefaultCapacitorPicoFarad));
    // Typing 330 must not pass through 3 and 33 pF on its way.
    m_capacitorBox->setKeyboardTracking(false);
    connect(m_capacitorBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &MainWindow::devSetCapPicoFarad);

    m_clockLabel = new QLabel(tr("VXCLK:"), m_central);
    m_clockLabel->setStatusTip(tr("Output Clock VXCLK Frequency (TBCLK)"));
    m_clockBox = new ChoiceComboBox(m_central);
    // Each entry's data is the clock setting the board knows it by.
    const QString clocks[] = {tr("Off"), tr("6MHz"), tr("3MHz"), tr("1.5MHz"), tr("750kHz")};
    for (int index = 0; index < 5; ++index)
        m_clockBox->addItem(clocks[index], index == 0 ? 0 : index + 1);
    connect(m_clockBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &MainWindow::VXCLKComboChanged);

    auto *ledLabel = new QLabel(tr("LED:"), m_central);
    ledLabel->setStatusTip(tr("LED State"));
    m_ledBox = new ChoiceComboBox(m_central);
    const QString leds[] = {tr("Off"), tr("Green"), tr("Red"), tr("Both")};
    for (int setting = 0; setting < 4; ++setting)
        m_ledBox->addItem(leds[setting], setting);
    connect(m_ledBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &MainWindow::devLED);

    grid->addWidget(capLabel, 0, 0);
    grid->addWidget(m_capacitorBox, 0, 1);
    grid->setColumnMinimumWidth(2, 50);
    grid->addWidget(m_clockLabel, 0, 3);
    grid->addWidget(m_clockBox, 0, 4);
    grid->setColumnMinimumWidth(5, 50);
    grid->addWidget(ledLabel, 0, 6);
    grid->addWidget(m_ledBox, 0, 7);
    grid->addWidget(m_sections, 1, 0, 1, 8);
    // The streaming view needs the capacitor before the user ever touches the box.
    devSetCapPicoFarad(m_capacitorBox->value());
}

void MainWindow::setSourceModel(QStandardItemModel *model)
{
    m_model = model;
    if (!m_model)
        return;
    m_model->sort(1, Qt::AscendingOrder);
    m_regWindow->setSourceModel(m_model);
    m_genWindow->setSourceModel(m_model);
    m_streamWindow->setSourceModel(m_model);
}

void MainWindow::setDeviceInfo(DeviceInfo *info)
{
    m_info = info;
    m_streamWindow->setDeviceInfo(info);
    m_firmwareWindow->setDeviceInfo(info);
    m_updaterWindow->setDeviceInfo(info);
    connect(m_info, &DeviceInfo::settingsSaved, this, &MainWindow::settingsSaved);
}

// ---------------------------------------------------------------- link notifications

void MainWindow::devUpdateSourceModel()
{
    const int type = m_info ? m_info->deviceType() : 0;
    m_clockLabel->setVisible(type != 3);
    m_clockBox->setVisible(type != 3);
    m_streamWindow->setPlotRange(0, 0, type == 1 ? 32768 : 128);
    setSourceModel(m_model);
}

void MainWindow::devConnected(const QString &port)
{
    // The updated board comes back while the update still writes its serial number, calibrates
    // and saves; the window shows it connected once the update has finished.
    if (m_updaterWindow->isVisible()) {
        m_portAfterUpdate = port;
        return;
    }
    m_loaderNotice.clear();
    m_noBoardTimer->stop();
    const QString tip = tr("Device %1 connected").arg(port);
    m_connectionAct->setEnabled(false);
    m_connectionAct->setIcon(QIcon(QStringLiteral(":/res/images/connect.png")));
    m_connectionAct->setStatusTip(tip);
    showConnection(tip);
    setWindowTitle(windowTitleText() + QStringLiteral(" : ") + port);
    emit devReadAll();
    emit devReadDefaults();
    emit devLED(-1);
    emit devVXCLK(-1);
    m_connectionAct->setEnabled(true);
    m_scrollArea->setEnabled(true);
    m_regWindow->setEnabled(true);
    m_genWindow->setEnabled(true);
    m_startStreamingAfterDefaults = true;
}

void MainWindow::devDisconnected(const QString &port)
{
    m_portAfterUpdate.clear();
    // An update waiting on the board after flashing learns that it left.
    m_firmwareWindow->tab()->disconnected();
    m_updaterWindow->tab()->disconnected();
    for (FirmwareTab *tab : firmwareTabs())
        tab->boardLeft();
    const QString tip = tr("Device %1 disconnected").arg(port);
    m_scrollArea->setEnabled(false);
    emit m_streamWindow->stopStreaming();
    m_streamWindow->suspendLogging();
    // The link reports no stop for a board that went away; the controls still leave the streaming state.
    devSetStreamingStopped();
    m_connectionAct->setIcon(QIcon(QStringLiteral(":/res/images/disconnect.png")));
    m_connectionAct->setStatusTip(tip);
    // No port yet: no board has been found since the start.
    m_disconnectedTip = port.isEmpty() ? QString() : tip;
    showConnection(noBoardText(m_disconnectedTip));
    m_noBoardTimer->start(Delays::current().noBoardRefreshMs);
    setWindowTitle(windowTitleText() + QStringLiteral(" : Disconnected"));
    m_connectionAct->setEnabled(true);
}

QString MainWindow::noBoardText(const QString &disconnectedTip) const
{
    if (firmwareUpdateRunning())
        return tr("Updating the board's firmware: please wait until the update has finished.");
    if (!m_loaderNotice.isEmpty())
        return m_loaderNotice;
    const int loaders = UpdateFlow::numBSLDevices();
    if (loaders > 0)
        return tr("%n board(s) wait in the bootstrap loader: flash with Tools > Flash Firmware.", nullptr, loaders);
    if (!disconnectedTip.isEmpty())
        return disconnectedTip;
    return tr("No board found: plug in the board, or start the program with --simulate.");
}

// Only a change is shown: other messages of the status bar stay until then.
void MainWindow::refreshNoBoardText()
{
    const QString text = noBoardText(m_disconnectedTip);
    if (text != m_connectionLabel->text())
        showConnection(text);
}

// The connection state stays in view; the change itself is also a message, kept until replaced.
void MainWindow::showConnection(const QString &text)
{
    m_connectionLabel->setText(text);
    statusBar()->showMessage(text);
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
    m_clockBox->setEnabled(enabled);
    m_ledBox->setEnabled(enabled);
    m_genWindow->setEnabled(enabled);
    m_regWindow->setEnabled(enabled);
    m_openAct->setEnabled(enabled);
}

void MainWindow::devSetStreamingStarted()
{
    setStreamingControlsEnabled(false);
    m_genViewAct->setStatusTip(tr("Stop Streaming to Set Configuration"));
    m_regViewAct->setStatusTip(tr("Stop Streaming to Set Registers"));
    m_streamWindow->setStreamingStarted();
}

void MainWindow::devSetStreamingStopped()
{
    setStreamingControlsEnabled(true);
    m_genViewAct->setStatusTip(tr("Configuration Section"));
    m_regViewAct->setStatusTip(tr("Register Settings Section"));
    m_streamWindow->setStreamingStopped();
}

void MainWindow::devSetCapPicoFarad(int pf)
{
    m_streamWindow->setCapacitance(pf / 1e12);
}

// A setting the box does not list shows as its raw value, not as a blank box or another setting.
void MainWindow::devSetLED(int state)
{
    m_ledBox->showCode(state);
}

void MainWindow::devSetVXCLK(int state)
{
    m_streamWindow->setPlotVisible(1, state > 0);
    m_clockBox->showCode(state);
}

void MainWindow::VXCLKComboChanged(int index)
{
    emit devVXCLK(m_clockBox->itemData(index).toInt());
}

// A flash stops the stream that the board's return started, to write the serial number back;
// once that is done the board streams as it did before. After an automatic update the board is
// shown connected, and streams, once the updater window has gone.
void MainWindow::resumeStreaming()
{
    if (m_updaterWindow->isVisible() || !m_info || !m_info->isValidated() || m_streamWindow->isStreaming())
        return;
    m_streamWindow->toggleStreaming();
}

void MainWindow::settingsSaved()
{
    if (!m_startStreamingAfterDefaults)
        return;
    m_streamWindow->toggleStreaming();
    m_startStreamingAfterDefaults = false;
}

// ---------------------------------------------------------------- sections

void MainWindow::showSection(int index)
{
    m_sections->setCurrentIndex(index);
    m_regViewAct->setChecked(index == RegisterSection);
    m_genViewAct->setChecked(index == ConfigurationSection);
    m_streamViewAct->setChecked(index == StreamingSection);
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

// ---------------------------------------------------------------- register settings files

void MainWindow::setCurrentFile(const QString &fileName)
{
    m_currentFile = fileName;
    setWindowFilePath(fileName.isEmpty() ? QStringLiteral("error empty file") : fileName);
}

void MainWindow::open()
{
    // A load is for the board: with none to write to, the values would only wait to be overwritten.
    if (!m_info || !m_info->isValidated()) {
        UserPrompt::warning(this, tr("Application"),
                            tr("No board is connected: connect the board, then open the register settings file."));
        return;
    }
    const QString fileName = UserPrompt::openFileName(this, tr("Open Register Settings"), registerFolder(),
                                                      tr(FileFilter), tr(CsvFilter));
    if (fileName.isEmpty())
        return;
    Preferences::rememberFolderOf(QLatin1String(RegisterFolder), fileName);
    if (!m_csv->readSettings(QLatin1String(CsvIo::SettingsKind), fileName, m_model, m_info)) {
        UserPrompt::warning(this, tr("Application"),
                            tr("Cannot read file %1:\n%2.").arg(QDir::toNativeSeparators(fileName), m_csv->errorString()));
        return;
    }
    setCurrentFile(fileName);
    statusBar()->showMessage(tr("%1 loaded").arg(QFileInfo(fileName).fileName()));
    QTimer::singleShot(10, m_regWindow, &RegWindow::writeReadAll);
    const QString path = QFileInfo(fileName).absoluteFilePath();
    m_regWindow->setInfoLabel(path);
    m_genWindow->setInfoLabel(path);
}

// A log can be looked at while streaming: the viewer has nothing to do with the board.
void MainWindow::openLog()
{
    const QString fileName = UserPrompt::openFileName(this, tr("Open Log"),
                                                      Preferences::folder(QLatin1String(LogFolder), QDir::currentPath()),
                                                      tr(FileFilter), tr(CsvFilter));
    if (fileName.isEmpty())
        return;
    Preferences::rememberFolderOf(QLatin1String(LogFolder), fileName);
    LogViewer::open(fileName, this);
}

bool MainWindow::save()
{
    if (m_currentFile.isEmpty())
        return saveAs();
    return valuesReadOrSay() && writeFile(m_currentFile);
}

bool MainWindow::saveAs()
{
    if (!valuesReadOrSay())
        return false;
    const QString fileName = UserPrompt::saveFileName(this, tr("Save Register Settings"), registerFolder(),
                                                      tr(FileFilter), tr(CsvFilter), true, QStringLiteral("csv"));
    if (fileName.isEmpty())
        return false;
    Preferences::rememberFolderOf(QLatin1String(RegisterFolder), fileName);
    return writeFile(fileName);
}

QString MainWindow::registerFolder()
{
    return Preferences::folder(QLatin1String(RegisterFolder), QDir::currentPath());
}

// A file saved before the board's values arrived would hold none of them.
bool MainWindow::valuesReadOrSay()
{
    if (RegisterModel::valuesRead(m_model))
        return true;
    UserPrompt::warning(this, tr("Application"),
                        tr("Nothing saved: the register values have not been read from the board yet. Connect the "
                           "board and save once its values are shown."));
    return false;
}

bool MainWindow::writeFile(const QString &fileName)
{
    if (!m_csv->replaceSettings(QLatin1String(CsvIo::SettingsKind), fileName, m_model, m_info)) {
        UserPrompt::warning(this, tr("Application"),
                            tr("Cannot write file %1:\n%2.").arg(QDir::toNativeSeparators(fileName), m_csv->errorString()));
        return false;
    }
    setCurrentFile(fileName);
    statusBar()->showMessage(tr("%1 saved").arg(QFileInfo(fileName).fileName()));
    const QString path = QFileInfo(fileName).absoluteFilePath();
    m_regWindow->setInfoLabel(path);
    m_genWindow->setInfoLabel(path);
    return true;
}

void MainWindow::saveSettings()
{
    UserPrompt::warning(this, tr("Limited Write-Cycles"),
                        tr("The microcontroller has limited write-cycles. Please save defaults sparingly."));
    emit devSaveSettings();
}

// ---------------------------------------------------------------- firmware prompts

void MainWindow::showNewFirmwareMessage()
{
    UserPrompt::warning(this, tr("Newer Firmware Detected"),
                        tr("Firmware version is newer than highest supported!  Device not loaded."));
}

void MainWindow::setUpdaterRelays(bool on)
{
    UpdaterWindow *u = m_updaterWindow;
    if (!on) {
        disconnect(u, nullptr, this, nullptr);
        return;
    }
    relayFirmwareRequests(u);
    // Queued: the defaults reply that finishes an update arrives inside the link's receive handler.
    connect(u, &UpdaterWindow::updaterFinished, this, &MainWindow::updaterFinished, Qt::QueuedConnection);
}

void MainWindow::launchUpdaterWindow()
{
    m_scrollArea->setEnabled(false);
    if (!UserPrompt::question(this, tr("Firmware Update"),
                              tr("The current software does not support the outdated firmware on the connected EVM. "
                                 "Would you like to update the firmware?")))
        return;
    UserPrompt::warning(this, tr("Precaution"),
                        tr("Please do not touch or place a conductive target within 15mm of the EVM sensor coil."));
    setUpdaterRelays(true);
    m_updaterWindow->show();
    const bool prepared = m_updaterWindow->setUpdaterFile(QLatin1String(FirmwareText::FirmwareResource));
    qDebug() << "updater file result: " << prepared;
    if (!prepared) {
        setUpdaterRelays(false);
        UserPrompt::warning(this, tr("Firmware Update"),
                            tr("The built-in firmware image could not be copied to the folder %1, so the update was "
                               "not started.").arg(QDir::toNativeSeparators(QDir::tempPath())));
        return;
    }
    emit devStartLegacyBootstraploader();
    m_updaterWindow->updateStart();
    refreshNoBoardText();
}

void MainWindow::updaterFinished()
{
    m_updaterWindow->deleteUpdaterFile();
    setUpdaterRelays(false);
    m_updaterWindow->hide();
    UserPrompt::about(this, tr("Complete"), tr("Update Complete!  Please reconnect device."));
}

void MainWindow::showFirmwareWindow()
{
    m_firmwareWindow->show();
}

// ---------------------------------------------------------------- other entries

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
    m_streamWindow->showTestWindow(!(testWindow && testWindow->isVisible()));
}

// The tool windows are windows of their own: left open, they would keep the program running
// after its main window has gone.
void MainWindow::closeEvent(QCloseEvent *event)
{
    // Quitting in the middle of an update can leave the board half-written.
    if (firmwareUpdateRunning()
        && !UserPrompt::question(this, tr("Firmware Update"),
                                 tr("A firmware update is in progress. Quitting now can leave the board without "
                                    "working firmware. Quit anyway?"))) {
        event->ignore();
        return;
    }
    const QList<QWidget *> tools = {m_firmwareWindow, m_updaterWindow, m_streamWindow->testWindow(),
                                    m_streamWindow->demoWindow()};
    for (QWidget *tool : tools) {
        if (tool)
            tool->close();
    }
    saveHabits();
    event->accept();
}

QList<FirmwareTab *> MainWindow::firmwareTabs() const
{
    QList<FirmwareTab *> tabs = {m_firmwareWindow->tab(), m_updaterWindow->tab()};
    if (TestWindow *testWindow = m_streamWindow->testWindow())
        tabs << testWindow->firmwareTab();
    return tabs;
}

bool MainWindow::firmwareUpdateRunning() const
{
    for (const FirmwareTab *tab : firmwareTabs()) {
        if (tab->isUpdating())
            return true;
    }
    return false;
}

// However the updater window goes (finished, or closed by the user), a board validated while it
// was shown is shown connected.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_updaterWindow && event->type() == QEvent::Hide && !m_portAfterUpdate.isEmpty()) {
        const QString port = m_portAfterUpdate;
        m_portAfterUpdate.clear();
        if (m_info && m_info->isValidated())
            devConnected(port);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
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
    m_loaderNotice = tr("The board restarts in its bootstrap loader: flash it with Tools > Flash Firmware, or "
                        "reset it (unplug it and plug it in again) to use it as before.");
    showConnection(m_loaderNotice);
}

// Said in place of "no board found": the board is there, and what keeps it closed is for the user to mend.
void MainWindow::devOpenFailed(const QString &port, const QString &error)
{
    showConnection(tr("Cannot open %1: %2").arg(port, error));
}

void MainWindow::devUnanswered(const QString &what)
{
    UserPrompt::warning(this, tr("Connection"),
                        SerialInterface::unansweredText(what) + QLatin1Char(' ')
                            + tr("Check the cable, or unplug the board and plug it in again."));
}

void MainWindow::showDemoWindow(bool visible)
{
    m_demoAct->setEnabled(false);
    m_streamWindow->showDemoWindow(visible);
}

void MainWindow::updateDemoWindowIcon(bool visible)
{
    const QSignalBlocker block(m_demoAct);
    m_demoAct->setChecked(visible);
    m_demoAct->setIcon(QIcon(visible ? QStringLiteral(":/res/images/demowinoff.png")
                                     : QStringLiteral(":/res/images/demowinon.png")));
    m_demoAct->setStatusTip(visible ? tr("Close Demo Window") : tr("Open Demo Window"));
    m_demoAct->setEnabled(true);
}

void MainWindow::addDemoWindowAction()
{
    if (!m_windowsToolBar->actions().contains(m_demoAct))
        m_windowsToolBar->addAction(m_demoAct);
}

void MainWindow::logFile(const QString &name)
{
    m_streamWindow->setSampleDepth(1024);
    const QString fileName = QStringLiteral("logfile_") + name + QStringLiteral(".csv");
    const StreamWindow *s = m_streamWindow;
    QStringList statistics;
    for (double value : {s->getMinRpData(), s->getMaxRpData(), s->getAvgRpData(), s->getMinLData(),
                         s->getMaxLData(), s->getAvgLData()})
        statistics << numberField(value, 'g', 6);
    const QList<QStringList> lines{
        {QStringLiteral("MinRp"), QStringLiteral("MaxRp"), QStringLiteral("AvgRp"), QStringLiteral("MinL"),
         QStringLiteral("MaxL"), QStringLiteral("AvgL")},
        statistics,
        {QStringLiteral("-----"), m_info->versionText(), m_info->serial(), QString::number(m_info->deviceType()),
         m_info->deviceName()}};
    // One record in one write: a full disk must not leave a register table without its statistics.
    if (!m_csv->writeSettings(QLatin1String(CsvIo::SettingsKind), fileName, m_model, m_info, lines))
        UserPrompt::warning(this, tr("Application"),
                            tr("Cannot write file %1:\n%2.").arg(fileName, m_csv->errorString()));
}
