#include "stream/shownconnections.h"

#include <QEvent>
#include <QWidget>

ShownConnections::ShownConnections(QWidget *window, Maker make)
    : QObject(window)
    , m_window(window)
    , m_make(std::move(make))
{
    window->installEventFilter(this);
    followWindow();
}

bool ShownConnections::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        followWindow();
    return QObject::eventFilter(watched, event);
}

// Judged by visibility rather than by the event: a minimised window gets a hide event
// but stays visible, and keeps its connections.
void ShownConnections::followWindow()
{
    if (m_window->isVisible() && !isConnected()) {
        m_connections = m_make();
    } else if (!m_window->isVisible()) {
        for (const QMetaObject::Connection &connection : qAsConst(m_connections))
            disconnect(connection);
        m_connections.clear();
    }
}
