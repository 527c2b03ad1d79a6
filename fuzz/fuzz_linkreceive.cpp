// The link's receive path. The first input byte picks the state the link is in, the second its
// streaming interval; then come records of a length byte and that many bytes, each arriving
// from the system at once (the port reads them in slices of its read buffer size). A length
// of 0 asks the link to stop streaming instead.
#include "fuzzapp.h"

#include "core/deviceinfo.h"
#include "link/linkpacket.h"
#include "link/memorylinkport.h"
#include "link/serialinterface.h"

#include <QStandardItemModel>

#include <algorithm>
#include <cstdint>

using namespace LinkPacket;

namespace {

enum Mode { Idle, Validated, AwaitingText, LegacyStreaming, TimedStreaming, ModeCount };

QByteArray packet(uint8_t command, const QByteArray &data)
{
    return withCrc(request(command, data));
}

// The link has just opened the port and awaits the version reply. Validation ends with the
// board's type reply; the map of type 1 is in place already.
void enter(Mode mode, uint8_t interval, SerialInterface &link, MemoryLinkPort &port)
{
    if (mode == Idle)
        return;
    port.arrive(QByteArray("09 VER: 0300").leftJustified(TextReplySize, '\0'));
    port.arrive(packet(DeviceType, QByteArray::fromHex("0001")));
    if (mode == AwaitingText || mode == LegacyStreaming) {
        link.setTimerInterval(2 + interval % 98);
        link.startStreaming();
    }
    if (mode == LegacyStreaming)
        port.arrive(QByteArray("0B").leftJustified(TextReplySize, '\0'));
    if (mode == TimedStreaming) {
        link.setTimerInterval(100 + interval * 100);
        link.startStreaming();
        port.arrive(packet(StartStreaming, QByteArray()));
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
    MemoryLinkPort *port = nullptr;
    link.setPortFactory([&port] {
        auto made = std::make_unique<MemoryLinkPort>();
        port = made.get();
        return made;
    });
    link.setSourceModel(&model);
    link.setDeviceInfo(&info);
    link.setFixedPort(QStringLiteral("fuzz"));
    link.open();
    enter(static_cast<Mode>(data[0] % ModeCount), data[1], link, *port);

    for (size_t at = 2; at < size;) {
        const size_t length = data[at++];
        if (length == 0) {
            link.stopStreaming();
            continue;
        }
        const size_t taken = std::min(length, size - at);
        port->arrive(QByteArray(reinterpret_cast<const char *>(data + at), static_cast<int>(taken)));
        at += taken;
    }
    return 0;
}
