/*
 * Builds one DemoWindow on the first show() and afterwards shows or hides it only when its state
 * has to change. create() passes connections() on as a callback, and that list links the stream's
 * averages and its start and stop signals to the window.
 */
#include "stream/demowindowhost.h"

#include "demo/demowindow.h"
#include "stream/shownconnections.h"
#include "stream/streamwindow.h"

DemoWindowHost::DemoWindowHost(StreamWindow *stream, QMainWindow *mainWindow)
    : QObject(stream), m_stream(stream), m_mainWindow(mainWindow)
{
}

void DemoWindowHost::create()
{
    m_demoWindow = new DemoWindow(m_mainWindow);
    new ShownConnections(m_demoWindow, [this] { return connections(); });
    connect(m_demoWindow, &DemoWindow::visible, this, &DemoWindowHost::shown);
}

// Makes the connections anew on each call and returns their handles, with which the caller can
// undo them.
QVector<QMetaObject::Connection> DemoWindowHost::connections()
{
    using S = StreamWindow;
    using D = DemoWindow;
    using Number = QOverload<double>;
    S *s = m_stream;
    D *d = m_demoWindow;
    return {
        connect(s, Number::of(&S::avgLData), d, &D::setAvgLData),
        connect(s, Number::of(&S::avgRpData), d, &D::setAvgRpData),
        connect(s, &S::startStreaming, d, &D::setStreamingStarted),
        connect(s, &S::stopStreaming, d, &D::setStreamingStopped),
    };
}

void DemoWindowHost::show(bool visible, bool streaming)
{
    if (!m_demoWindow) {
        create();
        visible = true;
    }
    if (visible && m_demoWindow->isHidden()) {
        // Start and stop signals sent while the window was hidden did not reach it, so it gets the
        // current state before it appears.
        if (streaming)
            m_demoWindow->setStreamingStarted();
        else
            m_demoWindow->setStreamingStopped();
        m_demoWindow->show();
        emit shown(true);
    } else if (!visible && !m_demoWindow->isHidden()) {
        m_demoWindow->hide();
        emit shown(false);
    }
}
