#pragma once
// The main window's actions, its menus and its tool bars. The actions call the window's slots;
// the window tells them what to show.
#include <QList>

class MainWindow;
class QAction;
class QString;
class QToolBar;

class MainActions
{
public:
    explicit MainActions(MainWindow *window);

    void showSection(int index);
    // While streaming, the register sections and the file load wait for it to stop.
    void setStreaming(bool streaming);
    void showConnection(bool connected, const QString &tip);
    void setConnectionEnabled(bool enabled);
    void enableDemo(bool enabled);
    void showDemoVisible(bool visible);
    void addDemoAction();

private:
    QAction *makeAction(const QString &text, const QString &icon, const QString &tip);
    void createActions();
    void createMenus();
    void createToolBars();
    QToolBar *addFixedToolBar(const char *title, const QList<QAction *> &actions);

    MainWindow *m_window;
    QAction *m_openAct = nullptr;
    QAction *m_openLogAct = nullptr;
    QAction *m_saveAct = nullptr;
    QAction *m_saveAsAct = nullptr;
    QAction *m_exitAct = nullptr;
    QAction *m_aboutAct = nullptr;
    QAction *m_regViewAct = nullptr;
    QAction *m_genViewAct = nullptr;
    QAction *m_streamViewAct = nullptr;
    QAction *m_connectionAct = nullptr;
    QAction *m_demoAct = nullptr;
    QAction *m_firmwareAct = nullptr;
    QToolBar *m_windowsToolBar = nullptr;
};
