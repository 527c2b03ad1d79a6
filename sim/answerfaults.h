#pragma once
// The replies of a board that misbehaves while it is validated: to the version query, the
// serial-number read and the device-type request.
#include "boardconfig.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <functional>
#include <random>

class AnswerFaults : public QObject
{
    Q_OBJECT
public:
    // Writes bytes to the line; unless mayWait, what the line does not take at once is lost.
    using Writer = std::function<void(const QByteArray &bytes, bool mayWait)>;

    AnswerFaults(std::mt19937 &rng, Writer write, QObject *parent = nullptr);

    // None ends a flood.
    void setFault(AnswerFault fault);
    // A whole reply, text block or packet, as the fault has it.
    void send(const QByteArray &reply);
    // The line went away: a flood ends with it.
    void stop() { m_flood.stop(); }
    // Random bytes of every value.
    QByteArray noise(int bytes);

private:
    static QByteArray wrongLength(const QByteArray &reply);
    void flood();

    std::mt19937 &m_rng;
    Writer m_write;
    AnswerFault m_fault = AnswerFault::None;
    QTimer m_flood;
};
