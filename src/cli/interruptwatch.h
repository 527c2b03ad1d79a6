#pragma once
// Ctrl-C or a polite kill while it lives asks the command to end, instead of ending the process
// where it stands: a stream then stops the board and closes its log like a run that ran out.
// While it lives a write to a pipe whose reader has gone fails instead of raising SIGPIPE.
#include <QObject>

class QSocketNotifier;

class InterruptWatch : public QObject
{
    Q_OBJECT
public:
    explicit InterruptWatch(QObject *parent = nullptr);
    ~InterruptWatch() override;
    bool isInterrupted() const { return m_signal != 0; }
    // The signal that asked, 0 while none has.
    int signal() const { return m_signal; }

private:
    QSocketNotifier *m_notifier = nullptr;
    int m_signal = 0;
};
