#pragma once
// The virtual board: its firmware runs on a thread of its own behind a pseudo-terminal,
// so its timing does not depend on the program's GUI thread.
#include "boardconfig.h"
#include "boardsignal.h"

#include <QObject>
#include <QThread>
#include <QVector>

class BoardEngine;

class VirtualBoard : public QObject
{
    Q_OBJECT
public:
    explicit VirtualBoard(const BoardConfig &config = BoardConfig(), QObject *parent = nullptr);
    ~VirtualBoard() override;

    // Plugs the board in; returns once its serial device exists.
    bool start();
    QString devicePath() const;

    void unplug();
    void replug();
    void setConfig(const BoardConfig &config);

    QVector<BoardSample> recordedSamples() const;
    int ledState() const;
    int clockState() const;

signals:
    void bootloaderEntered();

private:
    void runOnBoard(void (BoardEngine::*slot)());

    QThread m_thread;
    BoardEngine *m_engine;
};
