#include "virtualboard.h"

#include "boardengine.h"

#include <QMetaObject>

VirtualBoard::VirtualBoard(const BoardConfig &config, QObject *parent)
    : QObject(parent), m_engine(new BoardEngine(config))
{
    m_thread.setObjectName(QStringLiteral("virtual board"));
    m_engine->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_engine, &QObject::deleteLater);
    connect(m_engine, &BoardEngine::bootloaderEntered, this, &VirtualBoard::bootloaderEntered);
    connect(m_engine, &BoardEngine::plugged, this, &VirtualBoard::plugged);
    // Direct: whoever follows it acts before the terminal closes.
    connect(m_engine, &BoardEngine::unplugged, this, &VirtualBoard::unplugged, Qt::DirectConnection);
    m_thread.start();
}

VirtualBoard::~VirtualBoard()
{
    // Unplugging comes before quit(), because a blocking call needs the board's event loop to
    // answer it.
    runOnBoard(&BoardEngine::unplug);
    m_thread.quit();
    m_thread.wait();
}

void VirtualBoard::runOnBoard(void (BoardEngine::*slot)())
{
    QMetaObject::invokeMethod(m_engine, slot, Qt::BlockingQueuedConnection);
}

bool VirtualBoard::start()
{
    runOnBoard(&BoardEngine::plug);
    return !devicePath().isEmpty();
}

QString VirtualBoard::devicePath() const
{
    return m_engine->devicePath();
}

void VirtualBoard::unplug()
{
    runOnBoard(&BoardEngine::unplug);
}

void VirtualBoard::replug()
{
    runOnBoard(&BoardEngine::plug);
}

void VirtualBoard::enterBootloader()
{
    runOnBoard(&BoardEngine::enterBootloader);
}

void VirtualBoard::sendNoise(int bytes)
{
    QMetaObject::invokeMethod(m_engine, [this, bytes] { m_engine->sendNoise(bytes); },
                              Qt::BlockingQueuedConnection);
}

QByteArray VirtualBoard::memory(quint32 address, int length) const
{
    return m_engine->memory(address, length);
}

std::shared_ptr<VirtualBootloader> VirtualBoard::loader() const
{
    return m_engine->loader();
}

void VirtualBoard::setConfig(const BoardConfig &config)
{
    QMetaObject::invokeMethod(m_engine, [this, config] { m_engine->setConfig(config); },
                              Qt::BlockingQueuedConnection);
}

QVector<BoardSample> VirtualBoard::recordedSamples() const
{
    return m_engine->recordedSamples();
}

int VirtualBoard::ledState() const
{
    int state = 0;
    // Capturing the local by reference works because the blocking call returns only after the
    // lambda has run.
    QMetaObject::invokeMethod(m_engine, [this, &state] { state = m_engine->ledState(); },
                              Qt::BlockingQueuedConnection);
    return state;
}

bool VirtualBoard::isStreaming() const
{
    bool streaming = false;
    QMetaObject::invokeMethod(m_engine, [this, &streaming] { streaming = m_engine->isStreaming(); },
                              Qt::BlockingQueuedConnection);
    return streaming;
}

int VirtualBoard::clockState() const
{
    int state = 0;
    QMetaObject::invokeMethod(m_engine, [this, &state] { state = m_engine->clockState(); },
                              Qt::BlockingQueuedConnection);
    return state;
}
