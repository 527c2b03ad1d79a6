#pragma once
// The virtual board: its firmware runs on a thread of its own behind a pseudo-terminal,
// so its timing does not depend on the program's GUI thread.
#include "boardconfig.h"
#include "boardsignal.h"

#include <QObject>
#include <QThread>
#include <QVector>

#include <memory>

class BoardEngine;
class VirtualBootloader;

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
    // Powers the board on again: into its application, or into its loader when the flash holds no sound image.
    void replug();
    void setConfig(const BoardConfig &config);
    // As if the link had asked: the serial port vanishes and the bootstrap loader appears.
    void enterBootloader();
    // A burst of line noise on the serial port: random bytes of every value, start bytes too.
    void sendNoise(int bytes);
    // The MCU's memory (RAM 0x2400-0x43FF, flash 0x4400-0xFFFF), as the loader sees it.
    QByteArray memory(quint32 address, int length) const;
    // Thread-safe; it is on USB only while the board is in its loader.
    std::shared_ptr<VirtualBootloader> loader() const;

    QVector<BoardSample> recordedSamples() const;
    int ledState() const;
    bool isStreaming() const;
    int clockState() const;

signals:
    // Its serial device is there, under a new path each time.
    void plugged(const QString &path);
    // From the board's thread, while its terminal is still open.
    void unplugged();
    void bootloaderEntered();

private:
    void runOnBoard(void (BoardEngine::*slot)());

    QThread m_thread;
    BoardEngine *m_engine;
};
