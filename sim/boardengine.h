#pragma once
// The virtual board's firmware, on its own thread: it serves the link protocol on the
// master side of a pseudo-terminal.
#include "answerfaults.h"
#include "boardconfig.h"
#include "boardregisters.h"
#include "boardsignal.h"
#include "pseudoterminal.h"
#include "virtualbootloader.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QTimer>
#include <QVector>
#include <memory>
#include <random>

class QSocketNotifier;

class BoardEngine : public QObject
{
    Q_OBJECT
public:
    explicit BoardEngine(const BoardConfig &config);
    ~BoardEngine() override;

    // Thread-safe readers for the owner.
    QString devicePath() const;
    QVector<BoardSample> recordedSamples() const;
    int ledState() const { return m_led; }
    bool isStreaming() const { return m_stream != Stream::Off; }
    int clockState() const { return m_clock; }
    QByteArray memory(quint32 address, int length) const;
    std::shared_ptr<VirtualBootloader> loader() const { return m_loader; }

public slots:
    // Powers the board on: into its application when the flash holds a sound image,
    // otherwise into its bootstrap loader.
    void plug();
    void unplug();
    void setConfig(const BoardConfig &config);
    // The serial port vanishes and the bootstrap loader appears on USB.
    void enterBootloader();
    // Line noise: random bytes of every value, outside any packet, muted or not.
    void sendNoise(int bytes);

signals:
    void plugged(const QString &path);
    void unplugged();
    void bootloaderEntered();

private:
    enum class Stream { Off, Timed, Legacy };

    void onReadable();
    void parseInput();
    void handlePacket(int command, const QByteArray &data);
    void handleText(const QByteArray &line);
    void handleRegisterWrite(const QByteArray &data);
    void reply(int command, const QByteArray &data, int status = 0);
    void replyText(const QByteArray &text);
    static QByteArray textBlock(const QByteArray &text);
    // Unless mayWait, what the line does not take at once is lost.
    void send(const QByteArray &bytes, bool mayWait = true);
    void startTimedStream(int ticks);
    void startLegacyStream();
    void stopStream();
    void pump();
    // A sample packet or a block, as the board's stream fault has it.
    void sendStreamed(const QByteArray &block);
    BoardSample measure(double seconds);
    // A measurement that leaves the board as a streamed sample.
    BoardSample nextSample(double seconds);
    QByteArray serialReply() const;
    void startApplication(int version);
    void closeSerial();
    void installFactoryImage(const BoardConfig &config);
    bool chance(double rate);

    BoardConfig m_config;
    const std::shared_ptr<VirtualBootloader> m_loader;
    bool m_inLoader = false;
    PseudoTerminal m_pty;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_input;
    BoardRegisters m_registers;
    BoardSignal m_signal;
    std::mt19937 m_rng;
    AnswerFaults m_answers;
    QElapsedTimer m_clockSinceStart;

    QByteArray m_storedDefaults;
    QByteArray m_storedSerial;
    int m_led = 0;
    int m_clock = 0;

    Stream m_stream = Stream::Off;
    QTimer m_pump;
    QElapsedTimer m_streamClock;
    double m_samplePeriod = 0;    // seconds between samples
    qint64 m_samplesSent = 0;
    int m_legacyRate = 1000;

    mutable QMutex m_mutex;
    QString m_path;
    QVector<BoardSample> m_recorded;
};
