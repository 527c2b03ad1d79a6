#include "link/linkstreaming.h"

#include "core/delays.h"
#include "link/linkchannel.h"
#include "link/linkpacket.h"

#include <QDebug>

using namespace LinkPacket;

namespace {
constexpr int PollThreshold = 50000;   // ticks from which the link polls on its own timer
constexpr int LegacyThreshold = 100;   // ticks below which the board sends blocks
// The board's clock may run a little fast, and a block may come whole a little early.
constexpr double RateSlack = 1.05;
constexpr int BlockSlack = 2;
} // namespace

LinkStreaming::LinkStreaming(LinkChannel &channel, QObject *parent) : QObject(parent), m_channel(channel)
{
    connect(&m_pollTimer, &QTimer::timeout, this, &LinkStreaming::pollDue);
    m_stopFallback.setSingleShot(true);
    m_stopFallback.setInterval(Delays::current().stopFallbackMs);
    connect(&m_stopFallback, &QTimer::timeout, this, [this] {
        if (m_stopRequested && m_legacy)
            requestLegacyStop();
        else
            afterPackets();
    });
}

void LinkStreaming::start()
{
    if (m_active || m_legacy)
        return;
    qDebug().nospace() << "startstreaming interval: " << m_interval;
    if (m_pollTimer.isActive()) {
        m_pollTimer.stop();
        m_channel.purgeInput();
    }
    if (m_interval >= PollThreshold) {
        m_pollTimer.start(m_interval / 100);
        emit streamingStarted();
        m_active = true;
    } else if (m_interval < LegacyThreshold) {
        startLegacy();
    } else {
        startBoardTimed();
    }
}

void LinkStreaming::startLegacy()
{
    // 0 or 1 tick would need a rate beyond the four-digit parameter.
    if (m_interval < 2) {
        qDebug() << "interval too short for streaming:" << m_interval;
        return;
    }
    m_channel.setAwaitingText(true);
    m_channel.writeText(textCommand(TextLegacyRate, legacyRate(m_interval)));
}

void LinkStreaming::startBoardTimed()
{
    QByteArray data;
    data.append('\x01');
    data.append(static_cast<char>(m_interval & 0xFF));
    data.append(static_cast<char>((m_interval >> 8) & 0xFF));
    data.append('\x00');
    data.append('\x30');
    m_channel.send(StartStreaming, data);
}

void LinkStreaming::stop()
{
    if (m_active && m_pollTimer.isActive()) {
        stopPolling();
        m_channel.purgeInput();
        emit streamingStopped();
        m_active = false;
        return;
    }
    // A board that stopped without its reply getting through sends nothing a new stop could ride on.
    if (m_active && m_stopUnanswered)
        m_channel.sendStop();
    else if (m_active || m_legacy) {
        m_stopRequested = true;
        m_stopFallback.start();
    }
}

void LinkStreaming::forget()
{
    m_active = m_legacy = false;
    m_stopFallback.stop();
    stopPolling();
}

void LinkStreaming::close(bool mayWriteText)
{
    if (m_active) {
        m_active = false;
        m_stopRequested = true;
        m_channel.sendStop();
    }
    if (m_legacy) {
        m_legacy = false;
        m_stopRequested = true;
        if (mayWriteText)
            m_channel.writeText(textCommand(TextStopLegacy));
    }
    m_stopFallback.stop();
    // Otherwise the poll timer would go on asking the next board for samples.
    stopPolling();
}

void LinkStreaming::takeBlock()
{
    LinkPort &port = m_channel.port();
    if (port.bytesAvailable() == LegacyBlockSize) {
        const QByteArray block = port.read(LegacyBlockSize);
        if (isPlausibleBlock(block)) {
            m_lastBlock = block;
            QVector<double> proximity;
            QVector<double> frequency;
            decodeLegacyBlock(block, &proximity, &frequency);
            m_legacyTaken += proximity.size();
            emit allData(proximity, frequency);
        } else {
            emit samplesSuspect(LegacySamples);
        }
    }
    if (m_stopRequested)
        requestLegacyStop();
}

bool LinkStreaming::isPlausibleBlock(const QByteArray &block) const
{
    // A sensor's noise never repeats 512 samples to the bit.
    if (block == m_lastBlock)
        return false;
    const double allowed =
        m_legacyClock.elapsed() / 1000.0 * m_legacyPerSecond * RateSlack + BlockSlack * LegacySamples;
    return m_legacyTaken + LegacySamples <= allowed;
}

void LinkStreaming::requestLegacyStop()
{
    m_channel.setAwaitingText(true);
    m_channel.port().readAll();
    m_channel.port().setReadBufferSize(TextReplySize);
    m_channel.writeText(textCommand(TextStopLegacy));
    m_stopRequested = false;
}

void LinkStreaming::afterPackets()
{
    if (!m_stopRequested)
        return;
    m_channel.sendStop();
    m_stopRequested = false;
    m_stopUnanswered = true;
}

void LinkStreaming::started()
{
    qDebug() << "streaming started";
    emit streamingStarted();
    m_active = true;
}

void LinkStreaming::stopped()
{
    qDebug() << "streaming stopped";
    m_stopUnanswered = false;
    m_channel.purgeInput();
    emit streamingStopped();
    m_active = false;
}

void LinkStreaming::sample(const QByteArray &data)
{
    double proximity = 0;
    double frequency = 0;
    decodeSample(data, &proximity, &frequency);
    emit allData({proximity}, {frequency});
}

void LinkStreaming::textReply(int code)
{
    switch (code) {
    case TextLegacyRate:
        qDebug() << "legacy interval set";
        m_channel.writeText(textCommand(TextStartLegacy));
        // The board cannot send blocks before it has the command: their count is bound from here.
        m_legacyClock.start();
        m_legacyPerSecond = legacyRate(m_interval);
        m_legacyTaken = 0;
        m_lastBlock.clear();
        break;
    case TextStartLegacy:
        qDebug() << "legacy streaming started";
        m_channel.port().setReadBufferSize(LegacyBlockSize);
        emit streamingStarted();
        m_legacy = true;
        m_channel.setAwaitingText(false);
        break;
    default:
        if (code != TextStopLegacy)
            qDebug() << "streaming stopped";
        m_channel.purgeInput();
        m_channel.port().setReadBufferSize(TextReplySize);
        emit streamingStopped();
        m_legacy = false;
        m_channel.setAwaitingText(false);
        break;
    }
}
