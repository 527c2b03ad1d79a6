#include "link/linkchannel.h"

#include "core/delays.h"
#include "link/crc8.h"
#include "link/linkpacket.h"
#include "link/seriallinkport.h"

#include <QDebug>

using namespace LinkPacket;

LinkChannel::LinkChannel(QObject *parent) : QObject(parent)
{
    setPortFactory([] { return std::make_unique<SerialLinkPort>(); });
    m_resendTimer.setInterval(Delays::current().resendCheckMs);
    connect(&m_resendTimer, &QTimer::timeout, this, &LinkChannel::resendOverdue);
    m_clock.start();
}

LinkChannel::~LinkChannel() = default;

void LinkChannel::setPortFactory(const PortFactory &factory)
{
    // The former port is destroyed here, and its connection goes with it.
    m_port = factory();
    connect(m_port.get(), &LinkPort::readyRead, this, &LinkChannel::readyRead);
}

void LinkChannel::writeText(const QString &text)
{
    qDebug().nospace() << "write:" << text;
    if (m_port->isOpen())
        m_port->write(text.toLatin1());
}

void LinkChannel::writeBytes(QByteArray &bytes)
{
    // With its CRC appended, a packet's own CRC comes to 0, which is what LinkFramer tests on
    // replies.
    bytes.append(static_cast<char>(Crc8::of(bytes)));
    qDebug().nospace() << "write:" << bytes.toHex();
    if (m_port->isOpen())
        m_port->write(bytes);
}

void LinkChannel::send(uint8_t command, const QByteArray &data)
{
    writePacket(command, data);
    if (!m_port->isOpen() || !PendingReplies::isTracked(command, data))
        return;
    m_pending.sent(command, data, m_clock.elapsed());
    if (!m_resendTimer.isActive())
        m_resendTimer.start();
}

void LinkChannel::sendStop()
{
    send(StopStreaming, QByteArray(1, '\x01'));
}

void LinkChannel::writePacket(uint8_t command, const QByteArray &data)
{
    QByteArray packet = request(command, data);
    writeBytes(packet);
}

void LinkChannel::purge()
{
    m_port->clear(LinkPort::AllDirections);
}

void LinkChannel::purgeInput()
{
    m_port->clear(LinkPort::Input);
}

void LinkChannel::forgetPending()
{
    m_pending.clear();
    m_resendTimer.stop();
}

void LinkChannel::resendOverdue()
{
    // The timer keeps running while held, so overdue requests go out within about 250 ms of the
    // release.
    if (m_held && m_held())
        return;
    QList<PendingReplies::Request> given;
    for (const PendingReplies::Request &request : m_pending.due(m_clock.elapsed(), &given)) {
        qDebug() << "no reply, asking again:" << Qt::hex << int(request.command) << request.data.toHex();
        // Uses writePacket(), not send(), so a repeat is not recorded as a new request.
        writePacket(request.command, request.data);
    }
    if (m_pending.isEmpty())
        m_resendTimer.stop();
    if (!given.isEmpty())
        emit gaveUp(given);
}
