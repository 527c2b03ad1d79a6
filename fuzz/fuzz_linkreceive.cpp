// The link's receive path. The first input byte picks the state the link is in, the second its
// streaming interval; then come records of a length byte and that many bytes, each arriving
// as one read from the system. A length of 0 asks the link to stop streaming instead.
#include "fuzzapp.h"

#include "core/deviceinfo.h"
#include "link/linkpacket.h"
#include "link/serialinterface.h"

#include <QBuffer>
#include <QStandardItemModel>

#include <algorithm>
#include <cstdint>

using namespace LinkPacket;

namespace {

enum Mode { Idle, Validated, AwaitingText, LegacyStreaming, TimedStreaming, ModeCount };

// The port holds what it read from the system until the link takes it, but no more than its
// read buffer size: a text reply while commands go by text, a block while blocks stream.
void pump(SerialInterface &link, QBuffer &port, QByteArray &system)
{
    for (;;) {
        const int capacity = link.isLegacyStreaming() ? LegacyBlockSize : TextReplySize;
        const int room = capacity - static_cast<int>(port.bytesAvailable());
        if (room <= 0 || system.isEmpty())
            return;
        port.buffer().append(system.left(room));
        system.remove(0, room);
        link.receive(port);
    }
}

void arrive(SerialInterface &link, QBuffer &port, QByteArray &system, const QByteArray &bytes)
{
    system.append(bytes);
    pump(link, port, system);
}

QByteArray packet(uint8_t command, const QByteArray &data)
{
    return withCrc(request(command, data));
}

// Validation ends with the board's type reply; the map of type 1 is in place already.
void enter(Mode mode, uint8_t interval, SerialInterface &link, QBuffer &port, QByteArray &system)
{
    if (mode == Idle)
        return;
    arrive(link, port, system, packet(DeviceType, QByteArray::fromHex("0001")));
    if (mode == AwaitingText || mode == LegacyStreaming) {
        link.setTimerInterval(2 + interval % 98);
        link.startStreaming();
    }
    if (mode == LegacyStreaming)
        arrive(link, port, system, QByteArray("0B").leftJustified(TextReplySize, '\0'));
    if (mode == TimedStreaming) {
        link.setTimerInterval(100 + interval * 100);
        link.startStreaming();
        arrive(link, port, system, packet(StartStreaming, QByteArray()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // As after a reconnect: the map of the last board is loaded; another type in the input loads its own.
    DeviceInfo info;
    info.setDeviceType(1);
    QStandardItemModel model;
    FuzzApp::copyRegisterMap(1, &model);
    SerialInterface link;
    link.stopChecking();
    link.setSourceModel(&model);
    link.setDeviceInfo(&info);
    QBuffer port;
    port.open(QIODevice::ReadOnly);
    QByteArray system;
    enter(static_cast<Mode>(data[0] % ModeCount), data[1], link, port, system);

    for (size_t at = 2; at < size;) {
        const size_t length = data[at++];
        if (length == 0) {
            link.stopStreaming();
            continue;
        }
        const size_t taken = std::min(length, size - at);
        arrive(link, port, system, QByteArray(reinterpret_cast<const char *>(data + at), static_cast<int>(taken)));
        at += taken;
    }
    return 0;
}
