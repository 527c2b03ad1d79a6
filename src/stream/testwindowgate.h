#pragma once
// The way to the test window: the login that opens it, the window itself, and its connections
// to the streaming view, which exist exactly while it is shown.
#include <QMetaObject>
#include <QObject>
#include <QVector>

class DeviceInfo;
class QMainWindow;
class StreamWindow;
class TestWindow;

class TestWindowGate : public QObject
{
    Q_OBJECT
public:
    TestWindowGate(StreamWindow *stream, QMainWindow *mainWindow);
    ~TestWindowGate() override;

    void setDeviceInfo(DeviceInfo *info) { m_info = info; }
    TestWindow *testWindow() const { return m_testWindow; }
    // Without a test window yet, the login decides whether there will be one.
    void showTestWindow(bool visible);
    // Tell a shown test window that streaming started or stopped.
    void streamingStarted();
    void streamingStopped();

public slots:
    void acceptLogin(QString &user, QString &password);

signals:
    void demoLogin();
    void pulseLogin();

private:
    void runLogin();
    void openTestWindow(bool manufacturer);
    QVector<QMetaObject::Connection> testWindowConnections();

    StreamWindow *m_stream;
    QMainWindow *m_mainWindow;
    DeviceInfo *m_info = nullptr;
    // Top-level without a parent, so the gate deletes it.
    TestWindow *m_testWindow = nullptr;
};
