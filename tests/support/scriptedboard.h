#pragma once
// The board's side of a pseudo-terminal or of the link's in-memory port, scripted by a test
// byte by byte.
#include "pseudoterminal.h"

#include <QByteArray>

class MemoryLinkPort;
class SerialInterface;

class ScriptedBoard
{
public:
    ScriptedBoard();
    explicit ScriptedBoard(MemoryLinkPort *port);

    QString path() const { return m_pty.slavePath(); }
    PseudoTerminal &pty() { return m_pty; }

    static QByteArray packet(int command, const QByteArray &data, int status = 0);
    static QByteArray textReply(const QByteArray &text);

    void send(const QByteArray &bytes);
    void sendPacket(int command, const QByteArray &data, int status = 0);
    // Reads from the link while the event loop runs, until bytes ends what was read.
    bool expect(const QByteArray &bytes, int timeoutMs = 3000);
    // Everything the link wrote so far.
    QByteArray drain(int waitMs = 50);

    // Answers version, serial and type requests until the link reports the board opened.
    bool validate(SerialInterface &link, int deviceType = 1);

private:
    // What the link wrote, waiting up to waitMs for the first byte.
    QByteArray readWritten(int waitMs);

    PseudoTerminal m_pty;
    MemoryLinkPort *m_port = nullptr;
    QByteArray m_received;
};
