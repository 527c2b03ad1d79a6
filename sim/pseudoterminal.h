#pragma once
// A pseudo-terminal pair: the program opens the slave side as its serial port,
// the virtual board (or a test) speaks on the master side.
#include <QByteArray>
#include <QString>

class PseudoTerminal
{
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool open();
    void close();
    bool isOpen() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    int masterFd() const { return m_master; }

    // Writes all bytes unless the other side stops reading for timeoutMs.
    bool write(const QByteArray &bytes, int timeoutMs = 2000);
    // Whatever the slave side has written, waiting up to timeoutMs for the first byte.
    QByteArray read(int timeoutMs);

private:
    int m_master = -1;
    int m_slave = -1;   // held open so the master never reads EIO while the program is away
    QString m_slavePath;
};
