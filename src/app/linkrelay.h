#pragma once
// Hands what the link reports to the windows in the order the link reported it. Events reach
// them once the link's receive handler has returned: a box one of them opens would otherwise
// stall the port. Samples go straight through, as handling them opens no box and never calls
// back into the link, unless an event is still waiting; then they wait behind it. This spares
// a posted event, and a turn of the event loop, for every packet.
#include <QList>
#include <QObject>

#include <functional>

class LinkRelay : public QObject
{
public:
    explicit LinkRelay(QObject *parent = nullptr);

    void post(const std::function<void()> &event);
    void pass(const std::function<void()> &samples);

private:
    void deliverNext();

    // One delivery is scheduled whenever something waits.
    QList<std::function<void()>> m_waiting;
};
