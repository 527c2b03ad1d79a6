#include "answerfaults.h"

#include "link/linkpacket.h"

using namespace LinkPacket;

namespace {
// Some 100 kB/s, what a USB serial port delivers with ease; a reader that falls behind loses the rest.
constexpr int FloodIntervalMs = 10;
constexpr int FloodBytes = 1024;
} // namespace

AnswerFaults::AnswerFaults(std::mt19937 &rng, Writer write, QObject *parent)
    : QObject(parent), m_rng(rng), m_write(std::move(write)), m_flood(this)
{
    m_flood.setInterval(FloodIntervalMs);
    connect(&m_flood, &QTimer::timeout, this, &AnswerFaults::flood);
}

void AnswerFaults::setFault(AnswerFault fault)
{
    m_fault = fault;
    if (fault != AnswerFault::Flood)
        m_flood.stop();
}

void AnswerFaults::send(const QByteArray &reply)
{
    switch (m_fault) {
    case AnswerFault::None:
        m_write(reply, true);
        break;
    case AnswerFault::Silent:
        break;
    case AnswerFault::Garbage:
        m_write(noise(reply.size()), true);
        break;
    case AnswerFault::Flood:
        if (!m_flood.isActive())
            m_flood.start();
        break;
    case AnswerFault::BadLength:
        m_write(wrongLength(reply), true);
        break;
    case AnswerFault::Repeat:
        m_write(reply + reply, true);
        break;
    }
}

// A text block a byte too long, its last a start byte; a packet a data byte short, with a sound CRC.
QByteArray AnswerFaults::wrongLength(const QByteArray &reply)
{
    if (reply.size() == TextReplySize)
        return reply + static_cast<char>(StartByte);
    const QByteArray data = reply.mid(HeaderSize, reply.size() - HeaderSize - 1);
    QByteArray packet = request(static_cast<uint8_t>(reply.at(1)), data.left(data.size() - 1));
    packet[3] = reply.at(3);
    return withCrc(packet);
}

QByteArray AnswerFaults::noise(int bytes)
{
    QByteArray noise;
    for (int i = 0; i < bytes; ++i)
        noise.append(static_cast<char>(std::uniform_int_distribution<int>(0x00, 0xFF)(m_rng)));
    return noise;
}

// Never blocks the board: what the line does not take at once is lost.
void AnswerFaults::flood()
{
    m_write(noise(FloodBytes), false);
}
