/*
 * Counts from an event filter that returns false, so the watched object still gets its events.
 */
#include "eventcounter.h"

EventCounter::EventCounter(QObject *watched, QEvent::Type type) : m_watched(watched), m_type(type)
{
    m_watched->installEventFilter(this);
}

EventCounter::~EventCounter()
{
    // The watched object must still exist here.
    m_watched->removeEventFilter(this);
}

bool EventCounter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == m_type)
        ++count;
    return false;
}
