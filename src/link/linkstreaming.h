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

    bool isActive() const { return m_active; }
    bool isLegacy() const { return m_legacy; }
    bool isPolling() const { return m_pollTimer.isActive(); }

    void setInterval(int ticks) { m_interval = ticks; }
    void start();
    void stop();
    // The board is gone: nothing streams any more.
    void forget();
    // A new connection starts without a stop of the last one pending.
    void forgetStop()
    {
        m_stopRequested = m_stopUnanswered = false;
        m_stopFallback.stop();
    }
    // Closing stops streaming first; stopping blocks takes a text command, sent when mayWriteText.
    void close(bool mayWriteText);
    void stopPolling() { m_pollTimer.stop(); }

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
    void startLegacy();
    void startBoardTimed();
    void requestLegacyStop();
    bool isPlausibleBlock(const QByteArray &block) const;

    LinkChannel &m_channel;
    QTimer m_pollTimer;
    QTimer m_stopFallback;
    int m_interval = 100000;
    bool m_active = false;
    bool m_legacy = false;
    bool m_stopRequested = false;
    bool m_stopUnanswered = false;  // a stop went out and its reply has not come
    // Blocks carry no CRC: what arrived is checked against the rate and the last block taken.
    QElapsedTimer m_legacyClock;
    int m_legacyPerSecond = 0;   // the rate the board was given
    qint64 m_legacyTaken = 0;
    QByteArray m_lastBlock;
};
