#include "cli/interruptwatch.h"

#include <QSocketNotifier>

#include <csignal>
#include <unistd.h>

namespace {
int g_pipe[2] = {-1, -1};

// Only a write to a pipe is safe in a signal handler; the event loop reads it.
void onSignal(int number)
{
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}
} // namespace

InterruptWatch::InterruptWatch(QObject *parent) : QObject(parent)
{
    if (::pipe(g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        if (::read(g_pipe[0], &byte, 1) == 1 && m_signal == 0)
            m_signal = byte;
    });
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // A closed terminal ends the run as a kill would, with the board stopped.
    std::signal(SIGHUP, onSignal);
    // A reader that leaves (the end of "| head") makes a write fail, which the command sees,
    // rather than end the process in the middle of a run.
    std::signal(SIGPIPE, SIG_IGN);
}

InterruptWatch::~InterruptWatch()
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    std::signal(SIGPIPE, SIG_DFL);
    delete m_notifier;
    if (g_pipe[0] >= 0) {
        ::close(g_pipe[0]);
        ::close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
    }
}
