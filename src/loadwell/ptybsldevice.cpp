#include "loadwell/ptybsldevice.h"

#include "core/delays.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

PtyBslDevice::PtyBslDevice(const QString &path) : m_path(path) {}

PtyBslDevice::~PtyBslDevice()
{
    disconnect();
}

void PtyBslDevice::disconnect()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool PtyBslDevice::open()
{
    disconnect();
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    termios tio{};
    if (tcgetattr(m_fd, &tio) != 0) {
        disconnect();
        return false;
    }
    cfmakeraw(&tio);
    tcsetattr(m_fd, TCSANOW, &tio);
    tcflush(m_fd, TCIOFLUSH);
    return call({BslWire::Open, 0, 0, {}});
}

void PtyBslDevice::close()
{
    if (m_fd >= 0)
        call({BslWire::Close, 0, 0, {}});
    disconnect();
}

// A call that finds the serving side gone ends the connection.
bool PtyBslDevice::isOpen() const
{
    return m_fd >= 0;
}

bool PtyBslDevice::unlock(const QByteArray &password)
{
    return call({BslWire::Unlock, 0, 0, password});
}

bool PtyBslDevice::write(uint32_t address, const QByteArray &bytes)
{
    return call({BslWire::Write, address, 0, bytes});
}

bool PtyBslDevice::loadPc(uint32_t address)
{
    return call({BslWire::LoadPc, address, 0, {}});
}

QByteArray PtyBslDevice::version()
{
    QByteArray answer;
    return call({BslWire::Version, 0, 0, {}}, &answer) ? answer : QByteArray();
}

bool PtyBslDevice::eraseSegment(uint32_t address)
{
    return call({BslWire::EraseSegment, address, 0, {}});
}

bool PtyBslDevice::crc(uint32_t address, uint32_t length, uint16_t *crc)
{
    QByteArray answer;
    if (!call({BslWire::Crc, address, length, {}}, &answer) || answer.size() != 2)
        return false;
    *crc = static_cast<uint16_t>(static_cast<uint8_t>(answer.at(0)) | static_cast<uint8_t>(answer.at(1)) << 8);
    return true;
}

bool PtyBslDevice::send(const QByteArray &bytes)
{
    QElapsedTimer clock;
    clock.start();
    for (int done = 0; done < bytes.size();) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        const int left = Delays::current().loaderReplyMs - static_cast<int>(clock.elapsed());
        pollfd pfd{m_fd, POLLOUT, 0};
        if (left <= 0 || ::poll(&pfd, 1, left) < 0 || (pfd.revents & (POLLERR | POLLHUP)))
            return false;
    }
    return true;
}

bool PtyBslDevice::receive(QByteArray *received, int timeoutMs)
{
    if (timeoutMs <= 0)
        return false;
    pollfd pfd{m_fd, POLLIN, 0};
    const int ready = ::poll(&pfd, 1, timeoutMs);
    if (ready < 0)
        return errno == EINTR;
    if (ready == 0)
        return false;
    char buffer[4096];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n > 0)
        received->append(buffer, static_cast<int>(n));
    return n > 0 || (n < 0 && (errno == EAGAIN || errno == EINTR));
}

bool PtyBslDevice::call(const BslWire::Request &request, QByteArray *answer)
{
    if (m_fd < 0 || !send(BslWire::request(request))) {
        disconnect();
        return false;
    }
    QByteArray received;
    QByteArray payload;
    bool ok = false;
    bool broken = false;
    QElapsedTimer clock;
    clock.start();
    while (!BslWire::takeReply(&received, &ok, &payload, &broken)) {
        if (broken || !receive(&received, Delays::current().loaderReplyMs - static_cast<int>(clock.elapsed()))) {
            disconnect();
            return false;
        }
    }
    if (answer)
        *answer = payload;
    return ok;
}
