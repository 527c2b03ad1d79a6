#include "app/mainwindow.h"

#include "app/deviceinfo.h"
#include "app/userprompt.h"

#include <QAction>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace {
enum Section { RegisterSection = 0, ConfigurationSection = 1, StreamingSection = 2 };
constexpr int DefaultCapacitance = 100;
} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    createActions();
    createMenus();
    createToolBars();
    statusBar()->showMessage(tr("Ready"));
    createSections();
    createControlStrip();
    setWindowTitle(windowTitleText());
    m_currentFile.clear();
    setWindowFilePath(QStringLiteral("error empty file"));
    resize(750, 600);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    devDisconnected(QString());
}

MainWindow::~MainWindow() = default;

QString MainWindow::windowTitleText()
{
    return QStringLiteral("VX200 EVM GUI 1.0.4.1");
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
    const auto fixed = [this](const QString &title, const QList<QAction *> &actions) {
        QToolBar *bar = addToolBar(title);
        bar->setFloatable(false);
        bar->setMovable(false);
        bar->addActions(actions);
        return bar;
    };
    fixed(tr("Device"), {m_connectionAct});
    fixed(tr("File"), {m_openAct, m_saveAct});
    fixed(tr("Section"), {m_regViewAct, m_genViewAct, m_streamViewAct});
    fixed(tr("Windows"), {})->setObjectName(QStringLiteral("windowsToolBar"));
}

void MainWindow::createSections()
{
    m_central = new QWidget(this);
    m_sections = new QStackedWidget(m_central);
    for (int i = 0; i < 3; ++i)
        m_sections->addWidget(new QWidget(m_sections));
    setCentralWidget(m_central);
    setStreamView();
}

void MainWindow::createControlStrip()
{
    auto *grid = new QGridLayout(m_central);
    auto *capLabel = new QLabel(tr("Sensor Capacitor:"), m_central);
    capLabel->setStatusTip(tr("Value of the LC Tank Capacitor for Inductance Calculation"));
    m_capacitorBox = new QSpinBox(m_central);
    m_capacitorBox->setRange(1, 1000000);
    m_capacitorBox->setValue(DefaultCapacitance);
    m_capacitorBox->setSuffix(QStringLiteral("pF"));
    m_capacitorBox->setStatusTip(tr("Default EVM Value: %1pF").arg(DefaultCapacitance));
    connect(m_capacitorBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &MainWindow::devSetCapPicoFarad);

    m_clockLabel = new QLabel(tr("VXCLK:"), m_central);
    m_clockLabel->setStatusTip(tr("Output Clock VXCLK Frequency (TBCLK)"));
    m_clockBox = new QComboBox(m_central);
    m_clockBox->addItems({tr("Off"), tr("6MHz"), tr("3MHz"), tr("1.5MHz"), tr("750kHz")});
    connect(m_clockBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &MainWindow::VXCLKComboChanged);

    auto *ledLabel = new QLabel(tr("LED:"), m_central);
    ledLabel->setStatusTip(tr("LED State"));
    m_ledBox = new QComboBox(m_central);
    m_ledBox->addItems({tr("Off"), tr("Green"), tr("Red"), tr("Both")});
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
}

void MainWindow::setSourceModel(QStandardItemModel *model)
{
    m_model = model;
    if (m_model)
        m_model->sort(1, Qt::AscendingOrder);
}

void MainWindow::setDeviceInfo(DeviceInfo *info)
{
    m_info = info;
    connect(m_info, &DeviceInfo::settingsSaved, this, &MainWindow::settingsSaved);
}

// ---------------------------------------------------------------- link notifications

void MainWindow::devUpdateSourceModel()
{
    const int type = m_info ? m_info->deviceType() : 0;
    m_clockLabel->setVisible(type != 3);
    m_clockBox->setVisible(type != 3);
    setSourceModel(m_model);
}

void MainWindow::devConnected(const QString &port)
{
    const QString tip = tr("Device %1 connected").arg(port);
    m_connectionAct->setEnabled(false);
    m_connectionAct->setIcon(QIcon(QStringLiteral(":/res/images/connect.png")));
    m_connectionAct->setStatusTip(tip);
    statusBar()->showMessage(tip, 2000);
    setWindowTitle(windowTitleText() + QStringLiteral(" : ") + port);
    emit devReadAll();
    emit devReadDefaults();
    emit devLED(-1);
    emit devVXCLK(-1);
    m_connectionAct->setEnabled(true);
    m_central->setEnabled(true);
    m_startStreamingAfterDefaults = true;
}

void MainWindow::devDisconnected(const QString &port)
{
    const QString tip = tr("Device %1 disconnected").arg(port);
    m_central->setEnabled(false);
    m_connectionAct->setIcon(QIcon(QStringLiteral(":/res/images/disconnect.png")));
    m_connectionAct->setStatusTip(tip);
    statusBar()->showMessage(tip, 2000);
    setWindowTitle(windowTitleText() + QStringLiteral(" : Disconnected"));
    m_connectionAct->setEnabled(true);
}

void MainWindow::devSetAllData(const QVector<double> &, const QVector<double> &) {}

void MainWindow::devSetTimerInterval(int) {}

void MainWindow::devSetStreamingStarted()
{
    for (QWidget *w : {static_cast<QWidget *>(m_clockBox), static_cast<QWidget *>(m_ledBox)})
        w->setEnabled(false);
    m_openAct->setEnabled(false);
    m_genViewAct->setStatusTip(tr("Stop Streaming to Set Configuration"));
    m_regViewAct->setStatusTip(tr("Stop Streaming to Set Registers"));
}

void MainWindow::devSetStreamingStopped()
{
    for (QWidget *w : {static_cast<QWidget *>(m_clockBox), static_cast<QWidget *>(m_ledBox)})
        w->setEnabled(true);
    m_openAct->setEnabled(true);
    m_genViewAct->setStatusTip(tr("Configuration Section"));
    m_regViewAct->setStatusTip(tr("Register Settings Section"));
}

void MainWindow::devSetCapPicoFarad(int) {}

void MainWindow::devSetLED(int state)
{
    const QSignalBlocker block(m_ledBox);
    m_ledBox->setCurrentIndex(state);
}

void MainWindow::devSetVXCLK(int state)
{
    const QSignalBlocker block(m_clockBox);
    m_clockBox->setCurrentIndex(state > 0 ? state - 1 : state);
}

void MainWindow::VXCLKComboChanged(int index)
{
    emit devVXCLK(index == 0 ? 0 : index + 1);
}

void MainWindow::settingsSaved()
{
    m_startStreamingAfterDefaults = false;
}

// ---------------------------------------------------------------- sections and boxes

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

void MainWindow::connectionDialog()
{
    emit devInfo();
}

void MainWindow::about()
{
    UserPrompt::about(this, tr("About"),
                      tr("<b>VX200 EVM GUI</b><br/>Application Version: 1.0.4.1"
                         "<br/>Copyright Corvale. All rights reserved."));
}

void MainWindow::showNewFirmwareMessage()
{
    UserPrompt::warning(this, tr("Newer Firmware Detected"),
                        tr("Firmware version is newer than highest supported!  Device not loaded."));
}

void MainWindow::saveSettings()
{
    UserPrompt::warning(this, tr("Limited Write-Cycles"),
                        tr("The microcontroller has limited write-cycles. Please save defaults sparingly."));
    emit devSaveSettings();
}

void MainWindow::toggleTestWindow()
{
    m_testWindowShown = !m_testWindowShown;
}

void MainWindow::addDemoWindowAction() {}
void MainWindow::launchUpdaterWindow() {}
void MainWindow::open() {}
bool MainWindow::save() { return false; }
bool MainWindow::saveAs() { return false; }
void MainWindow::showDemoWindow(bool) {}
void MainWindow::updateDemoWindowIcon(bool) {}
void MainWindow::logFile(const QString &) {}
void MainWindow::showFirmwareWindow() {}
void MainWindow::updaterFinished() {}
