#pragma once
// Cuts the board's replies out of the bytes the link reads and checks them: packets from
// packet-mode input, which collects in a buffer until whole packets can be taken, and 32-byte
// text reply blocks.
#include <QByteArray>
#include <cstdint>

class LinkFramer
{
public:
    struct Frame {
        enum Kind {
            None,       // no whole packet waits
            Packet,     // a good packet
            BadCrc,     // a packet that fails its CRC
            Refused,    // a packet whose status reports an error
            BadLength,  // a reply of a length its command does not have
            Stale       // unusable input, dropped: data holds it
        };
        Kind kind = None;
        uint8_t command = 0;
        QByteArray data;
    };
    struct TextReply {
        int code = 0;
        QByteArray text;   // up to the first NUL
    };

    static constexpr int MaxBuffered = 64;   // more left over after a scan is stale

    void feed(const QByteArray &bytes) { m_buffer.append(bytes); }
    void clear() { m_buffer.clear(); }
    int buffered() const { return m_buffer.size(); }
    // Cuts the next whole packet; at the end, drops stale input once.
    Frame next();

    static TextReply textReply(const QByteArray &block);
    // The version a firmware-version reply carries in characters 8 to 11.
    static int textVersion(const QByteArray &text);
    // A firmware-version reply: its code, and digits where the version goes.
    static bool isVersionReply(const TextReply &reply);

private:
    Frame cut(int start, int length);
    static Frame check(const QByteArray &packet);
    static bool lengthFits(uint8_t command, int length);
    Frame dropStale();

    QByteArray m_buffer;
};
