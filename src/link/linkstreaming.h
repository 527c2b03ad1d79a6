#pragma once
// Streaming over the link, in the mode its interval picks: polled, board-timed packets,
// or legacy blocks announced by text replies.
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QVector>

class LinkChannel;

class LinkStreaming : public QObject
{
    Q_OBJECT
public:
    explicit LinkStreaming(LinkChannel &channel, QObject *parent = nullptr);

    bool isActive() const
    {
        return m_mode == Mode::Polling || m_mode == Mode::Packets || m_mode == Mode::PacketsStopAsked
               || m_mode == Mode::PacketsStopSent;
    }
    bool isLegacy() const { return m_mode == Mode::Blocks || m_mode == Mode::BlocksStopAsked; }
    bool isPolling() const { return m_pollTimer.isActive(); }

    void setInterval(int ticks) { m_interval = ticks; }
    void start();
    void stop();
    // The board is gone: nothing streams any more.
    void forget();
    // A new connection starts without a stop of the last one pending.
    void forgetStop();
    // Closing stops streaming first; stopping blocks takes a text command, sent when mayWriteText.
    void close(bool mayWriteText);

    // What the board sent: a block while blocks stream, after packets, and the replies.
    void takeBlock();
    void afterPackets();
    void started();
    void stopped();
    void sample(const QByteArray &data);
    void textReply(int code);

signals:
    void streamingStarted();
    void streamingStopped();
    void allData(const QVector<double> &vectora, const QVector<double> &vectorb);
    // Blocks that cannot be the board's samples (a repeat, or more than its rate can send): left out.
    void samplesSuspect(int count);
    // Time to ask for the next sample.
    void pollDue();

private:
    enum class Mode {
        Idle,             // nothing streams; a start may be on its way to the board
        Polling,          // the link asks for each sample on its own timer
        Packets,          // the board sends a packet a sample, on its own timer
        PacketsStopAsked, // a stop waits for the next packets, to go out after them
        PacketsStopSent,  // the stop went out and its reply has not come
        Blocks,           // the board sends legacy blocks
        BlocksStopAsked,  // a stop waits for the next block
        StopOwed,         // streaming ended, but the stop asked for still goes out after the next packets
    };

    bool isStopAsked() const
    {
        return m_mode == Mode::PacketsStopAsked || m_mode == Mode::BlocksStopAsked || m_mode == Mode::StopOwed;
    }
    void stopPolling() { m_pollTimer.stop(); }
    void startLegacy();
    void startBoardTimed();
    void requestLegacyStop();
    bool isPlausibleBlock(const QByteArray &block) const;

    LinkChannel &m_channel;
    QTimer m_pollTimer;
    QTimer m_stopFallback;
    int m_interval = 100000;
    Mode m_mode = Mode::Idle;
    // Blocks carry no CRC: what arrived is checked against the rate and the last block taken.
    QElapsedTimer m_legacyClock;
    int m_legacyPerSecond = 0;   // the rate the board was given
    qint64 m_legacyTaken = 0;
    QByteArray m_lastBlock;
};
