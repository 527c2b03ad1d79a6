#pragma once
// The connection state in the status bar: the board's port, or while there is none, what the
// user can do: wait for an update, flash a board in its loader, or plug one in.
#include <QString>

#include <functional>

class QLabel;
class QMainWindow;
class QTimer;

class ConnectionStatus
{
public:
    ConnectionStatus(QMainWindow *window, const std::function<bool()> &updateRunning);

    void connected(const QString &tip);
    // An empty tip: no board has been found since the start.
    void disconnected(const QString &tip);
    // Said in place of the disconnection while the board is away in its loader.
    void setLoaderNotice(const QString &notice);
    // Only a change is shown: other messages of the status bar stay until then.
    void refresh();
    // The connection state stays in view; the change itself is also a message, kept until replaced.
    void show(const QString &text);

private:
    QString noBoardText() const;

    QMainWindow *m_window;
    std::function<bool()> m_updateRunning;
    QLabel *m_label;
    // An update or a board waiting in its loader is seen without a link event.
    QTimer *m_timer;
    QString m_loaderNotice;    // shown while the board that went to its loader is away
    QString m_disconnectedTip; // empty until a board has been connected once
};
