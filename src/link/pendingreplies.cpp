#include "link/pendingreplies.h"

#include "core/delays.h"
#include "link/linkpacket.h"

using namespace LinkPacket;

bool PendingReplies::isTracked(uint8_t command, const QByteArray &data)
{
    switch (command) {
    case DeviceType:
    case ReadSerial:
    case ReadDefaults:
    case ClockOutput:
    case Led:
        return true;
    case ReadRegister:
        return !data.isEmpty();
    default:
        return false;
    }
}

int PendingReplies::key(uint8_t command, const QByteArray &data)
{
    // A register reply carries its address first, as the request does.
    const int address = command == ReadRegister && !data.isEmpty() ? static_cast<uint8_t>(data.at(0)) : 0;
    // The address fills the low 8 bits and the command the bits above, so reads of two registers
    // wait separately.
    return command << 8 | address;
}

void PendingReplies::sent(uint8_t command, const QByteArray &data, qint64 nowMs)
{
    if (!isTracked(command, data))
        return;
    // Sending a pending request again reuses its entry: the time is renewed, but the resend count
    // and the refused mark carry on.
    Entry &entry = m_entries[key(command, data)];
    entry.request.command = command;
    entry.request.data = data;
    entry.sentMs = nowMs;
}

void PendingReplies::answered(uint8_t command, const QByteArray &replyData)
{
    m_entries.remove(key(command, replyData));
}

void PendingReplies::refused(uint8_t command, const QByteArray &replyData)
{
    const auto it = m_entries.find(key(command, replyData));
    if (it != m_entries.end())
        it->request.refused = true;
}

QList<PendingReplies::Request> PendingReplies::due(qint64 nowMs, QList<Request> *gaveUp)
{
    QList<Request> resend;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        Entry &entry = it.value();
        if (nowMs - entry.sentMs < Delays::current().replyTimeoutMs) {
            ++it;
            continue;
        }
        if (entry.resends == MaxResends) {
            gaveUp->append(entry.request);
            it = m_entries.erase(it);
            continue;
        }
        ++entry.resends;
        entry.sentMs = nowMs;
        resend.append(entry.request);
        ++it;
    }
    return resend;
}
