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
        if (m_mode == Mode::BlocksStopAsked)
            requestLegacyStop();
        else
            afterPackets();
    });
}

void LinkStreaming::start()
{
    if (isActive() || isLegacy())
        return;
    qDebug().nospace() << "startstreaming interval: " << m_interval;
    if (m_pollTimer.isActive()) {
        m_pollTimer.stop();
        m_channel.purgeInput();
    }
    if (m_interval >= PollThreshold) {
        m_pollTimer.start(m_interval / 100);
        emit streamingStarted();
        m_mode = Mode::Polling;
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
    // Set before writing, so that the reply is read as text. 2 ticks send 08c350, a rate of 50000.
    m_channel.setAwaitingText(true);
    m_channel.writeText(textCommand(TextLegacyRate, legacyRate(m_interval)));
}

void LinkStreaming::startBoardTimed()
{
    QByteArray data;
    data.append('\x01');
    // Low byte first: 1000 ticks go out as E8 03. Intervals here are below 50000 and fit two
    // bytes.
    data.append(static_cast<char>(m_interval & 0xFF));
    data.append(static_cast<char>((m_interval >> 8) & 0xFF));
    data.append('\x00');
    data.append('\x30');
    m_channel.send(StartStreaming, data);
}

void LinkStreaming::stop()
{
    if (isActive() && m_pollTimer.isActive()) {
        stopPolling();
        m_channel.purgeInput();
        emit streamingStopped();
        m_mode = Mode::Idle;
        return;
    }
    // A board that stopped without its reply getting through sends nothing a new stop could ride on.
    if (m_mode == Mode::PacketsStopSent) {
        m_channel.sendStop();
        return;
    }
    if (!isActive() && !isLegacy())
        return;
    m_mode = isLegacy() ? Mode::BlocksStopAsked : Mode::PacketsStopAsked;
    m_stopFallback.start();
}

void LinkStreaming::forget()
{
    m_mode = isStopAsked() ? Mode::StopOwed : Mode::Idle;
    m_stopFallback.stop();
    stopPolling();
}

void LinkStreaming::forgetStop()
{
    if (m_mode == Mode::PacketsStopAsked || m_mode == Mode::PacketsStopSent)
        m_mode = Mode::Packets;
    else if (m_mode == Mode::BlocksStopAsked)
        m_mode = Mode::Blocks;
    else if (m_mode == Mode::StopOwed)
        m_mode = Mode::Idle;
    m_stopFallback.stop();
}

void LinkStreaming::close(bool mayWriteText)
{
    if (isActive()) {
        m_mode = Mode::StopOwed;
        m_channel.sendStop();
    } else if (isLegacy()) {
        m_mode = Mode::StopOwed;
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
    if (m_mode == Mode::BlocksStopAsked)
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
    m_mode = Mode::Blocks;
}

void LinkStreaming::afterPackets()
{
    if (m_mode != Mode::PacketsStopAsked && m_mode != Mode::StopOwed)
        return;
    m_channel.sendStop();
    m_mode = m_mode == Mode::StopOwed ? Mode::Idle : Mode::PacketsStopSent;
}

void LinkStreaming::started()
{
    qDebug() << "streaming started";
    emit streamingStarted();
    if (m_mode == Mode::Idle)
        m_mode = Mode::Packets;
    else if (m_mode == Mode::StopOwed)
        m_mode = Mode::PacketsStopAsked;
}

void LinkStreaming::stopped()
{
    qDebug() << "streaming stopped";
    m_channel.purgeInput();
    emit streamingStopped();
    if (m_mode == Mode::PacketsStopAsked)
        m_mode = Mode::StopOwed;
    else if (isActive())
        m_mode = Mode::Idle;
}

void LinkStreaming::sample(const QByteArray &data)
{
    double proximity = 0;
    double frequency = 0;
    decodeSample(data, &proximity, &frequency);
    // One-element vectors let single samples share the signal with blocks.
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
        m_mode = m_mode == Mode::StopOwed ? Mode::BlocksStopAsked : Mode::Blocks;
        m_channel.setAwaitingText(false);
        break;
    default:
        if (code != TextStopLegacy)
            qDebug() << "streaming stopped";
        m_channel.purgeInput();
        m_channel.port().setReadBufferSize(TextReplySize);
        emit streamingStopped();
        if (m_mode == Mode::BlocksStopAsked)
            m_mode = Mode::StopOwed;
        else if (isLegacy())
            m_mode = Mode::Idle;
        m_channel.setAwaitingText(false);
        break;
    }
}
