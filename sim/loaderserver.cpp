#include "loaderserver.h"

#include "loadwell/bslwire.h"
#include "loadwell/loaderannouncements.h"
#include "virtualbootloader.h"

#include <QSocketNotifier>

namespace {
constexpr int WatchMs = 50;
} // namespace

LoaderServer::LoaderServer(std::shared_ptr<VirtualBootloader> loader, QObject *parent)
    : QObject(parent), m_loader(std::move(loader)), m_watch(this)
{
    m_watch.setInterval(WatchMs);
    connect(&m_watch, &QTimer::timeout, this, &LoaderServer::follow);
    m_watch.start();
    follow();
}

LoaderServer::~LoaderServer()
{
    stop();
}

void LoaderServer::follow()
{
    if (m_loader->isPresent() && !m_pty.isOpen())
        serve();
    else if (!m_loader->isPresent() && m_pty.isOpen())
        stop();
}

void LoaderServer::serve()
{
    if (!m_pty.open())
        return;
    m_input.clear();
    m_notifier = new QSocketNotifier(m_pty.masterFd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LoaderServer::onReadable);
    m_announcement = LoaderAnnouncements::announce(m_pty.slavePath());
    emit serving();
}

void LoaderServer::stop()
{
    LoaderAnnouncements::withdraw(m_announcement);
    m_announcement.clear();
    delete m_notifier;
    m_notifier = nullptr;
    m_pty.close();
}

void LoaderServer::onReadable()
{
    m_input.append(m_pty.read(0));
    BslWire::Request request;
    bool broken = false;
    while (BslWire::takeRequest(&m_input, &request, &broken))
        m_pty.write(answer(request));
    if (broken)
        m_input.clear();
}

QByteArray LoaderServer::answer(const BslWire::Request &request)
{
    switch (request.op) {
    case BslWire::Open:
        return BslWire::reply(m_loader->open());
    case BslWire::Close:
        m_loader->close();
        return BslWire::reply(true);
    case BslWire::Unlock:
        return BslWire::reply(m_loader->unlock(request.payload));
    case BslWire::Write:
        return BslWire::reply(m_loader->write(request.address, request.payload));
    case BslWire::LoadPc:
        return BslWire::reply(m_loader->loadPc(request.address));
    case BslWire::Version:
        return BslWire::reply(true, m_loader->version());
    case BslWire::EraseSegment:
        return BslWire::reply(m_loader->eraseSegment(request.address));
    case BslWire::Crc: {
        uint16_t crc = 0;
        const bool ok = m_loader->crc(request.address, request.length, &crc);
        QByteArray bytes;
        bytes.append(static_cast<char>(crc & 0xFF)).append(static_cast<char>(crc >> 8));
        return BslWire::reply(ok, bytes);
    }
    default:
        return BslWire::reply(false);
    }
}
