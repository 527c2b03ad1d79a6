#include "link/memorylinkport.h"

bool MemoryLinkPort::open(const QString &, const QString &)
{
    m_open = m_failure == OpenFailure::None;
    return m_open;
}

void MemoryLinkPort::failOpening(OpenFailure failure, const QString &text)
{
    m_failure = failure;
    m_failureText = text;
}

void MemoryLinkPort::close()
{
    m_open = false;
    m_buffer.clear();
    m_system.clear();
}

// As on a serial port, clearing the input also drops what the system holds for it.
void MemoryLinkPort::clear(Direction directions)
{
    if (directions & Input) {
        m_buffer.clear();
        m_system.clear();
    }
    if (directions & Output)
        m_written.clear();
}

QByteArray MemoryLinkPort::read(qint64 maxSize)
{
    const QByteArray bytes = m_buffer.left(static_cast<int>(maxSize));
    m_buffer.remove(0, bytes.size());
    return bytes;
}

QByteArray MemoryLinkPort::readAll()
{
    return read(m_buffer.size());
}

void MemoryLinkPort::write(const QByteArray &bytes)
{
    if (m_open)
        m_written.append(bytes);
}

void MemoryLinkPort::arrive(const QByteArray &bytes)
{
    m_system.append(bytes);
    if (m_announcing) {
        fill();
        return;
    }
    // Whatever the handler read makes room for the next slice.
    while (fill()) {
        // A handler that runs an event loop can land in arrive() again; the flag makes that inner
        // call fill the buffer without a second signal.
        m_announcing = true;
        emit readyRead();
        m_announcing = false;
    }
}

QByteArray MemoryLinkPort::takeWritten()
{
    QByteArray bytes;
    bytes.swap(m_written);
    return bytes;
}

bool MemoryLinkPort::fill()
{
    // A limit of 0 means no limit. With a limit of 64 and 60 bytes unread, 4 bytes move.
    const qint64 room = m_limit > 0 ? m_limit - m_buffer.size() : m_system.size();
    if (!m_open || room <= 0 || m_system.isEmpty())
        return false;
    m_buffer.append(m_system.left(static_cast<int>(room)));
    m_system.remove(0, static_cast<int>(room));
    return true;
}
