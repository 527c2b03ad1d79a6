#pragma once
// The Start/Stop button of the streaming view. Its text follows what the board reports; a press
// holds it disabled until the board answers, or for a second at the most.
#include <QPushButton>

#include <functional>

class StartStopButton : public QPushButton
{
    Q_OBJECT
public:
    // blocked tells whether the interrupt pin keeps streaming from starting.
    StartStopButton(std::function<bool()> blocked, QWidget *parent);

    bool isStreaming() const { return m_streaming; }
    // Without a Data Ready pin streaming may only be stopped.
    bool isUsable() const { return m_streaming || !m_blocked(); }

    void press();
    void showStarted();
    void showStopped();
    // Enables the button again when the board never answered its press.
    void timeout();

signals:
    void startPressed();
    void stopPressed();

private:
    std::function<bool()> m_blocked;
    bool m_streaming = false;
};
