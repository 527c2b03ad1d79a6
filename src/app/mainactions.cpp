#include "app/mainactions.h"

#include "app/mainwindow.h"

#include <QAction>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QToolBar>

MainActions::MainActions(MainWindow *window) : m_window(window)
{
    createActions();
    createMenus();
    createToolBars();
}

QAction *MainActions::makeAction(const QString &text, const QString &icon, const QString &tip)
{
    auto *action = icon.isEmpty() ? new QAction(text, m_window) : new QAction(QIcon(icon), text, m_window);
    action->setStatusTip(tip);
    return action;
}

void MainActions::createActions()
{
    MainWindow *w = m_window;
    m_openAct = makeAction(MainWindow::tr("&Open..."), QStringLiteral(":/res/images/open.png"),
                           MainWindow::tr("Open Register Settings"));
    m_openAct->setShortcuts(QKeySequence::Open);
    QObject::connect(m_openAct, &QAction::triggered, w, &MainWindow::open);

    m_openLogAct = makeAction(MainWindow::tr("Open &Log..."), QString(), MainWindow::tr("Open a Data Log for Viewing"));
    QObject::connect(m_openLogAct, &QAction::triggered, w, &MainWindow::openLog);

    m_saveAct = makeAction(MainWindow::tr("&Save"), QStringLiteral(":/res/images/save.png"),
                           MainWindow::tr("Save Register Settings"));
    m_saveAct->setShortcuts(QKeySequence::Save);
    QObject::connect(m_saveAct, &QAction::triggered, w, &MainWindow::save);

    m_saveAsAct = makeAction(MainWindow::tr("Save &As..."), QString(),
                             MainWindow::tr("Save Register Settings to a New File"));
    m_saveAsAct->setShortcuts(QKeySequence::SaveAs);
    QObject::connect(m_saveAsAct, &QAction::triggered, w, &MainWindow::saveAs);

    m_exitAct = makeAction(MainWindow::tr("E&xit"), QString(), MainWindow::tr("Exit the application"));
    m_exitAct->setShortcuts(QKeySequence::Quit);
    QObject::connect(m_exitAct, &QAction::triggered, w, &QWidget::close);

    m_aboutAct = makeAction(MainWindow::tr("&About"), QStringLiteral(":/res/images/about.png"),
                            MainWindow::tr("About the application"));
    QObject::connect(m_aboutAct, &QAction::triggered, w, &MainWindow::about);

    m_regViewAct = makeAction(MainWindow::tr("&Register Settings"), QStringLiteral(":/res/images/registers.png"),
                              MainWindow::tr("Register Settings Section"));
    m_regViewAct->setCheckable(true);
    QObject::connect(m_regViewAct, &QAction::triggered, w, &MainWindow::setRegView);

    m_genViewAct = makeAction(MainWindow::tr("&Configuration"), QStringLiteral(":/res/images/config.png"),
                              MainWindow::tr("Configuration Section"));
    m_genViewAct->setCheckable(true);
    QObject::connect(m_genViewAct, &QAction::triggered, w, &MainWindow::setGenView);

    m_streamViewAct = makeAction(MainWindow::tr("S&treaming"), QStringLiteral(":/res/images/streaming.png"),
                                 MainWindow::tr("Streaming Section"));
    m_streamViewAct->setCheckable(true);
    QObject::connect(m_streamViewAct, &QAction::triggered, w, &MainWindow::setStreamView);

    m_connectionAct = makeAction(MainWindow::tr("Connection &Information"),
                                 QStringLiteral(":/res/images/disconnect.png"), MainWindow::tr("Disconnected"));
    m_connectionAct->setEnabled(false);
    QObject::connect(m_connectionAct, &QAction::triggered, w, &MainWindow::connectionDialog);

    m_demoAct = makeAction(MainWindow::tr("Toggle &Demo Window"), QStringLiteral(":/res/images/demowinon.png"),
                           MainWindow::tr("Demo Window"));
    m_demoAct->setCheckable(true);
    QObject::connect(m_demoAct, &QAction::toggled, w, &MainWindow::showDemoWindow);

    m_firmwareAct = makeAction(MainWindow::tr("&Flash Firmware"), QString(), MainWindow::tr("Flash Firmware"));
    QObject::connect(m_firmwareAct, &QAction::triggered, w, &MainWindow::showFirmwareWindow);
}

void MainActions::createMenus()
{
    QMenuBar *bar = m_window->menuBar();
    QMenu *file = bar->addMenu(MainWindow::tr("&File"));
    file->addAction(m_openAct);
    file->addAction(m_openLogAct);
    file->addAction(m_saveAct);
    file->addAction(m_saveAsAct);
    file->addSeparator();
    file->addAction(m_exitAct);
    bar->addSeparator();
    bar->addMenu(MainWindow::tr("&Tools"))->addAction(m_firmwareAct);
    bar->addSeparator();
    bar->addMenu(MainWindow::tr("&Help"))->addAction(m_aboutAct);
    m_window->setContextMenuPolicy(Qt::NoContextMenu);
}

QToolBar *MainActions::addFixedToolBar(const char *title, const QList<QAction *> &actions)
{
    QToolBar *bar = m_window->addToolBar(MainWindow::tr(title));
    // The saved window state finds its toolbars by these names, whatever the language.
    bar->setObjectName(QLatin1String(title));
    bar->setFloatable(false);
    bar->setMovable(false);
    bar->addActions(actions);
    return bar;
}

void MainActions::createToolBars()
{
    addFixedToolBar(QT_TRANSLATE_NOOP("MainWindow", "Device"), {m_connectionAct});
    addFixedToolBar(QT_TRANSLATE_NOOP("MainWindow", "File"), {m_openAct, m_saveAct});
    addFixedToolBar(QT_TRANSLATE_NOOP("MainWindow", "Section"), {m_regViewAct, m_genViewAct, m_streamViewAct});
    m_windowsToolBar = addFixedToolBar(QT_TRANSLATE_NOOP("MainWindow", "Windows"), {});
}

void MainActions::showSection(int index)
{
    m_regViewAct->setChecked(index == MainWindow::RegisterSection);
    m_genViewAct->setChecked(index == MainWindow::ConfigurationSection);
    m_streamViewAct->setChecked(index == MainWindow::StreamingSection);
}

void MainActions::setStreaming(bool streaming)
{
    m_openAct->setEnabled(!streaming);
    m_genViewAct->setStatusTip(streaming ? MainWindow::tr("Stop Streaming to Set Configuration")
                                         : MainWindow::tr("Configuration Section"));
    m_regViewAct->setStatusTip(streaming ? MainWindow::tr("Stop Streaming to Set Registers")
                                         : MainWindow::tr("Register Settings Section"));
}

void MainActions::showConnection(bool connected, const QString &tip)
{
    m_connectionAct->setIcon(QIcon(connected ? QStringLiteral(":/res/images/connect.png")
                                             : QStringLiteral(":/res/images/disconnect.png")));
    m_connectionAct->setStatusTip(tip);
}

void MainActions::setConnectionEnabled(bool enabled)
{
    m_connectionAct->setEnabled(enabled);
}

void MainActions::enableDemo(bool enabled)
{
    m_demoAct->setEnabled(enabled);
}

void MainActions::showDemoVisible(bool visible)
{
    const QSignalBlocker block(m_demoAct);
    m_demoAct->setChecked(visible);
    m_demoAct->setIcon(QIcon(visible ? QStringLiteral(":/res/images/demowinoff.png")
                                     : QStringLiteral(":/res/images/demowinon.png")));
    m_demoAct->setStatusTip(visible ? MainWindow::tr("Close Demo Window") : MainWindow::tr("Open Demo Window"));
    m_demoAct->setEnabled(true);
}

void MainActions::addDemoAction()
{
    if (!m_windowsToolBar->actions().contains(m_demoAct))
        m_windowsToolBar->addAction(m_demoAct);
}
