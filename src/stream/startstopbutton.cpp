#include "stream/startstopbutton.h"

#include "core/delays.h"

#include <QTimer>

StartStopButton::StartStopButton(std::function<bool()> blocked, QWidget *parent)
    : QPushButton(parent), m_blocked(std::move(blocked))
{
    connect(this, &QPushButton::released, this, &StartStopButton::press);
}

void StartStopButton::press()
{
    if (!isUsable())
        return;
    setEnabled(false);
    if (m_streaming)
        emit stopPressed();
    else
        emit startPressed();
    QTimer::singleShot(Delays::current().streamHandshakeMs, this, &StartStopButton::timeout);
}

void StartStopButton::showStarted()
{
    m_streaming = true;
    setText(tr("Stop"));
    setStatusTip(tr("Stop Streaming"));
    setEnabled(true);
}

void StartStopButton::showStopped()
{
    m_streaming = false;
    setText(tr("Start"));
    setStatusTip(tr("Start Streaming"));
    setEnabled(isUsable());
}

void StartStopButton::timeout()
{
    const QString shown = text();
    if (isUsable() && ((shown == tr("Start") && !m_streaming) || (shown == tr("Stop") && m_streaming)))
        setEnabled(true);
}
