#pragma once
// Requests the link waits a reply for. A reply lost on the wire (a corrupted or dropped
// packet) would leave a register blank or a validation hanging; overdue requests are sent
// again a few times, then given up and reported.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <cstdint>

class PendingReplies
{
public:
    static constexpr int MaxResends = 3;

    struct Request
    {
        uint8_t command = 0;
        QByteArray data;
        bool refused = false;   // the board answered with its error status
    };

    // Whether a reply to this request can be told from the others by its command (and address).
    static bool isTracked(uint8_t command, const QByteArray &data);
    // The same key for a request and its reply.
    static int key(uint8_t command, const QByteArray &data);

    void sent(uint8_t command, const QByteArray &data, qint64 nowMs);
    void answered(uint8_t command, const QByteArray &replyData);
    // An error reply: the request stays pending and is asked for again.
    void refused(uint8_t command, const QByteArray &replyData);
    void clear() { m_entries.clear(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    // Overdue requests to send again; those that ran out of resends go to gaveUp instead.
    QList<Request> due(qint64 nowMs, QList<Request> *gaveUp);

private:
    struct Entry
    {
        Request request;
        qint64 sentMs = 0;
        int resends = 0;
    };
    QHash<int, Entry> m_entries;
};
