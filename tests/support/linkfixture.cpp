/*
 * Puts a link on an in-memory port and hands the same port to the scripted board, so both ends
 * talk without a device. Member order matters: the link yields the port, and the board takes it.
 */
#include "linkfixture.h"

#include "link/memorylinkport.h"
#include "model/registermodel.h"

namespace {
MemoryLinkPort *memoryPort(SerialInterface &link)
{
    MemoryLinkPort *made = nullptr;
    // The lambda refers to a local, so the port has to be made during this call.
    link.setPortFactory([&made] {
        auto port = std::make_unique<MemoryLinkPort>();
        made = port.get();
        return port;
    });
    return made;
}
} // namespace

LinkFixture::LinkFixture() : port(memoryPort(link)), board(port)
{
    m_device.open();
    link.stopChecking();
    link.setSourceModel(&model);
    link.setDeviceInfo(&info);
    link.setFixedPort(m_device.fileName());
}

bool LinkFixture::connectBoard(int deviceType)
{
    if (!board.validate(link, deviceType))
        return false;
    board.drain();
    return true;
}

QModelIndex LinkFixture::valueIndex(int address) const
{
    const QList<int> rows = RegisterModel::byteRows(&model, address, 1);
    // An unknown address gives row -1 and so an invalid index.
    return model.index(rows.value(0, -1), RegisterModel::ValueColumn);
}

QString LinkFixture::valueOf(int address) const
{
    return valueIndex(address).data().toString();
}
