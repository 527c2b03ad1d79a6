#pragma once
// A port without a device, for tests and the fuzzer. Like a serial port it reads what arrived
// into its buffer only as far as the read buffer size allows, announces new bytes unless it is
// still announcing (a nested event loop inside the link's handler), and keeps what the link
// wrote until the board takes it.
#include "link/linkport.h"

class MemoryLinkPort : public LinkPort
{
    Q_OBJECT
public:
    using LinkPort::LinkPort;

    bool open(const QString &systemLocation, const QString &name) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    QString errorText() const override { return m_failureText; }
    OpenFailure openFailure() const override { return m_failure; }
    // Opening fails from now on, for this reason (None opens again).
    void failOpening(OpenFailure failure, const QString &text = QString());

    void setReadBufferSize(qint64 size) override { m_limit = size; }
    void clear(Direction directions) override;
    qint64 bytesAvailable() const override { return m_buffer.size(); }
    QByteArray read(qint64 maxSize) override;
    QByteArray readAll() override;
    void write(const QByteArray &bytes) override;

    // The board's side: bytes it sends, and what the link wrote since the last call.
    void arrive(const QByteArray &bytes);
    QByteArray takeWritten();
    bool hasWritten() const { return !m_written.isEmpty(); }

private:
    bool fill();

    bool m_open = false;
    OpenFailure m_failure = OpenFailure::None;
    QString m_failureText;
    bool m_announcing = false;
    qint64 m_limit = 0;
    QByteArray m_system;   // arrived, not yet in the port's buffer
    QByteArray m_buffer;
    QByteArray m_written;
};
