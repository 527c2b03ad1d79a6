#include "app/connectionstatus.h"

#include "app/mainwindow.h"
#include "core/delays.h"
#include "flash/updateflow.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

ConnectionStatus::ConnectionStatus(QMainWindow *window, const std::function<bool()> &updateRunning)
    : m_window(window), m_updateRunning(updateRunning), m_label(new QLabel(window)), m_timer(new QTimer(window))
{
    // A window narrower than the message, on a small screen, wraps it rather than cutting it off.
    m_label->setWordWrap(true);
    window->statusBar()->addPermanentWidget(m_label);
    QObject::connect(m_timer, &QTimer::timeout, window, [this] { refresh(); });
}

void ConnectionStatus::connected(const QString &tip)
{
    m_loaderNotice.clear();
    m_timer->stop();
    show(tip);
}

void ConnectionStatus::disconnected(const QString &tip)
{
    m_disconnectedTip = tip;
    show(noBoardText());
    m_timer->start(Delays::current().noBoardRefreshMs);
}

void ConnectionStatus::setLoaderNotice(const QString &notice)
{
    m_loaderNotice = notice;
    show(notice);
}

QString ConnectionStatus::noBoardText() const
{
    if (m_updateRunning())
        return MainWindow::tr("Updating the board's firmware: please wait until the update has finished.");
    if (!m_loaderNotice.isEmpty())
        return m_loaderNotice;
    const int loaders = UpdateFlow::numBSLDevices();
    if (loaders > 0)
        return MainWindow::tr("%n board(s) wait in the bootstrap loader: flash with Tools > Flash Firmware.",
                              nullptr, loaders);
    if (!m_disconnectedTip.isEmpty())
        return m_disconnectedTip;
    return MainWindow::tr("No board found: plug in the board, or start the program with --simulate.");
}

void ConnectionStatus::refresh()
{
    const QString text = noBoardText();
    if (text != m_label->text())
        show(text);
}

void ConnectionStatus::show(const QString &text)
{
    m_label->setText(text);
    m_window->statusBar()->showMessage(text);
}
