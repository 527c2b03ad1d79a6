/*
 * Plays the board's side of the link protocol over a pseudo-terminal or, when given one, an
 * in-memory port. send() and readWritten() hide which it is; expect() and drain() share a buffer
 * of received bytes, and validate() uses them to answer the link's opening questions in order.
 */
#include "scriptedboard.h"

#include "link/crc8.h"
#include "link/linkpacket.h"
#include "link/memorylinkport.h"
#include "link/serialinterface.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>

ScriptedBoard::ScriptedBoard()
{
    m_pty.open();
}

ScriptedBoard::ScriptedBoard(MemoryLinkPort *port) : m_port(port)
{
}

QByteArray ScriptedBoard::packet(int command, const QByteArray &data, int status)
{
    QByteArray bytes = LinkPacket::request(static_cast<uint8_t>(command), data);
    // The fourth byte becomes the status before withCrc() runs on the packet.
    bytes[3] = static_cast<char>(status);
    return LinkPacket::withCrc(bytes);
}

QByteArray ScriptedBoard::textReply(const QByteArray &text)
{
    // Shorter text is padded with zero bytes and longer text is cut, so the reply has a fixed
    // size.
    return text.leftJustified(LinkPacket::TextReplySize, '\0', true);
}

void ScriptedBoard::send(const QByteArray &bytes)
{
    if (m_port)
        m_port->arrive(bytes);
    else
        m_pty.write(bytes);
}

QByteArray ScriptedBoard::readWritten(int waitMs)
{
    if (!m_port)
        return m_pty.read(waitMs);
    // With a wait of 0 whatever is there now is taken, possibly nothing.
    if (waitMs > 0 && !QTest::qWaitFor([this] { return m_port->hasWritten(); }, waitMs))
        return QByteArray();
    return m_port->takeWritten();
}

void ScriptedBoard::sendPacket(int command, const QByteArray &data, int status)
{
    send(packet(command, data, status));
}

bool ScriptedBoard::expect(const QByteArray &bytes, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        m_received.append(readWritten(5));
        const int at = m_received.indexOf(bytes);
        if (at >= 0) {
            // Bytes before the match are dropped and later ones kept: finding "09\n" in "x09\nAB"
            // at 1 removes 1 + 3 bytes and leaves "AB".
            m_received.remove(0, at + bytes.size());
            return true;
        }
        // The link runs on this thread's event loop, so it needs a turn to send more.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return false;
}

QByteArray ScriptedBoard::drain(int waitMs)
{
    QTest::qWait(waitMs);
    // Bytes left over from earlier expect() calls come first.
    m_received.append(readWritten(0));
    QByteArray all = m_received;
    m_received.clear();
    return all;
}

bool ScriptedBoard::validate(SerialInterface &link, int deviceType)
{
    QSignalSpy opened(&link, &SerialInterface::opened);
    if (!link.isConnected() && !link.open())
        return false;
    if (!expect("09\n"))
        return false;
    send(textReply("09 VER: 0300"));
    if (!expect(packet(LinkPacket::ReadSerial, {})))
        return false;
    const QByteArray serial = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // The 16 serial bytes are followed by a zero and their own CRC, 18 bytes in all, inside the
    // packet's checksum.
    sendPacket(LinkPacket::ReadSerial, serial + '\0' + char(Crc8::of(serial)));
    if (!expect(packet(LinkPacket::DeviceType, {})))
        return false;
    // Two data bytes, a zero and then the type: type 1 is sent as 00 01.
    sendPacket(LinkPacket::DeviceType, QByteArray(1, '\0') + char(deviceType));
    return opened.count() > 0 || opened.wait(3000);
}
