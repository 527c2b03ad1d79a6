#include "app/linkrelay.h"

LinkRelay::LinkRelay(QObject *parent)
    : QObject(parent)
{
}

void LinkRelay::post(const std::function<void()> &event)
{
    m_waiting.append(event);
    if (m_waiting.size() == 1)
        QMetaObject::invokeMethod(this, &LinkRelay::deliverNext, Qt::QueuedConnection);
}

void LinkRelay::pass(const std::function<void()> &samples)
{
    if (m_waiting.isEmpty())
        samples();
    else
        m_waiting.append(samples);
}

// One at a time, each in its own turn of the event loop, as queued connections deliver: what
// waits behind a box still arrives while the box is open.
void LinkRelay::deliverNext()
{
    const std::function<void()> next = m_waiting.takeFirst();
    if (!m_waiting.isEmpty())
        QMetaObject::invokeMethod(this, &LinkRelay::deliverNext, Qt::QueuedConnection);
    next();
}
