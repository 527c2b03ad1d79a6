#pragma once
// The demo window of the streaming view: made on first showing, fed with the averages and the
// streaming state exactly while it is shown.
#include <QMetaObject>
#include <QObject>
#include <QVector>

class DemoWindow;
class QMainWindow;
class StreamWindow;

class DemoWindowHost : public QObject
{
    Q_OBJECT
public:
    DemoWindowHost(StreamWindow *stream, QMainWindow *mainWindow);

    DemoWindow *demoWindow() const { return m_demoWindow; }
    // The first call shows the window whatever it asks.
    void show(bool visible, bool streaming);

signals:
    void shown(bool visible);

private:
    void create();
    QVector<QMetaObject::Connection> connections();

    StreamWindow *m_stream;
    QMainWindow *m_mainWindow;
    DemoWindow *m_demoWindow = nullptr;
};
