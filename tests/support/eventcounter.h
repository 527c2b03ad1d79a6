#pragma once
// Counts the events of one type that an object receives (the application: all objects) while alive.
#include <QEvent>
#include <QObject>

class EventCounter : public QObject
{
public:
    EventCounter(QObject *watched, QEvent::Type type);
    ~EventCounter() override;

    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override;

private:
    QObject *m_watched;
    QEvent::Type m_type;
};
