#pragma once
// The loader's calls as bytes, for a loader served by another process on a pseudo-terminal.
// A request is an operation byte, address and length (32 bits each, little-endian), the
// payload's size (32 bits) and the payload; a reply is a result byte, the payload's size and
// the payload.
#include <QByteArray>
#include <cstdint>

namespace BslWire {

enum Op : uint8_t { Open = 1, Close, Unlock, Write, LoadPc, Version, EraseSegment, Crc };

// Larger than any download the loader layer makes; a bigger size means the bytes are not ours.
constexpr uint32_t MaxPayload = 1u << 20;

struct Request
{
    uint8_t op = 0;
    uint32_t address = 0;
    uint32_t length = 0;
    QByteArray payload;
};

QByteArray request(const Request &request);
QByteArray reply(bool ok, const QByteArray &payload = QByteArray());
// Each takes one whole message off the front of buffer. False when it is not complete yet, or
// (with *broken set) when it cannot be one.
bool takeRequest(QByteArray *buffer, Request *request, bool *broken);
bool takeReply(QByteArray *buffer, bool *ok, QByteArray *payload, bool *broken);

} // namespace BslWire
