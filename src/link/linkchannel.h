#pragma once
// The link's way to the board: its port, what is written to it, and the requests that wait
// for a reply, which are asked for again when overdue.
#include "link/linkport.h"
#include "link/pendingreplies.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class LinkChannel : public QObject
{
    Q_OBJECT
public:
    using PortFactory = std::function<std::unique_ptr<LinkPort>()>;

    explicit LinkChannel(QObject *parent = nullptr);
    ~LinkChannel() override;

    // Takes a port made by factory in place of the current one.
    void setPortFactory(const PortFactory &factory);
    LinkPort &port() const { return *m_port; }
    // Overdue requests wait while held says so: text replies and blocks cannot carry a packet reply.
    void setResendHold(std::function<bool()> held) { m_held = std::move(held); }

    // The next 32 bytes the board sends are a text reply block.
    bool awaitingText() const { return m_awaitingText; }
    void setAwaitingText(bool awaiting) { m_awaitingText = awaiting; }

    void writeText(const QString &text);
    // Appends the CRC to bytes before writing them.
    void writeBytes(QByteArray &bytes);
    void send(uint8_t command, const QByteArray &data = QByteArray());
    void sendStop();

    void purge();
    // Replies purge what came in only: clearing the output could drop a command the board has
    // not read yet (a stop sent just before its reply was taken).
    void purgeInput();

    void answered(uint8_t command, const QByteArray &data) { m_pending.answered(command, data); }
    void refused(uint8_t command, const QByteArray &data) { m_pending.refused(command, data); }
    void forgetPending();

signals:
    void readyRead();
    // Requests the board left unanswered even when asked again.
    void gaveUp(const QList<PendingReplies::Request> &requests);

private slots:
    void resendOverdue();

private:
    void writePacket(uint8_t command, const QByteArray &data);

    std::unique_ptr<LinkPort> m_port;
    PendingReplies m_pending;
    QTimer m_resendTimer;
    QElapsedTimer m_clock;
    std::function<bool()> m_held;
    bool m_awaitingText = false;
};
