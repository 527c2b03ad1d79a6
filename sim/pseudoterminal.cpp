#include "pseudoterminal.h"

#include <QElapsedTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::~PseudoTerminal()
{
    close();
}

bool PseudoTerminal::open()
{
    close();
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return false;
    char name[128] = {};
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0 || ptsname_r(m_master, name, sizeof name) != 0) {
        close();
        return false;
    }
    // read() drains the master until the call fails with EAGAIN; on a blocking descriptor that
    // last call would hang.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_slavePath = QString::fromLocal8Bit(name);
    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slave >= 0) {
        // Raw from the start: no echo or line editing of bytes the board sends early.
        termios tio{};
        tcgetattr(m_slave, &tio);
        cfmakeraw(&tio);
        tcsetattr(m_slave, TCSANOW, &tio);
    }
    return true;
}

void PseudoTerminal::close()
{
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = m_master = -1;
    m_slavePath.clear();
}

bool PseudoTerminal::write(const QByteArray &bytes, int timeoutMs)
{
    qint64 done = 0;
    QElapsedTimer clock;
    clock.start();
    while (m_master >= 0 && done < bytes.size()) {
        // The clock starts once, so the limit covers the whole call and partial progress does not
        // extend it. On false, some of the bytes may already be written.
        if (clock.elapsed() > timeoutMs)
            return false;
        const ssize_t n = ::write(m_master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EAGAIN) {
            // Waits at most 50 ms at a time, so the time limit above is checked again even if the
            // other side never reads.
            pollfd pfd{m_master, POLLOUT, 0};
            ::poll(&pfd, 1, 50);
        } else if (!(n < 0 && errno == EINTR)) {
            return false;
        }
    }
    return m_master >= 0;
}

QByteArray PseudoTerminal::read(int timeoutMs)
{
    QByteArray out;
    if (m_master < 0)
        return out;
    pollfd pfd{m_master, POLLIN, 0};
    if (::poll(&pfd, 1, timeoutMs) <= 0 || !(pfd.revents & POLLIN))
        return out;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(m_master, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<int>(n));
    return out;
}
