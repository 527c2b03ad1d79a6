#include "loadwell/bslwire.h"

#include <QtEndian>

namespace BslWire {

namespace {
void appendWord(QByteArray *bytes, uint32_t value)
{
    char word[4];
    qToLittleEndian(value, word);
    bytes->append(word, 4);
}

uint32_t wordAt(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<uint32_t>(bytes.constData() + offset);
}

// The payload of a message whose header is headerSize bytes, the last four its payload size.
bool takePayload(QByteArray *buffer, int headerSize, QByteArray *payload, bool *broken)
{
    *broken = false;
    if (buffer->size() < headerSize)
        return false;
    const uint32_t size = wordAt(*buffer, headerSize - 4);
    if (size > MaxPayload) {
        *broken = true;
        return false;
    }
    if (static_cast<uint32_t>(buffer->size() - headerSize) < size)
        return false;
    *payload = buffer->mid(headerSize, static_cast<int>(size));
    return true;
}
} // namespace

QByteArray request(const Request &request)
{
    QByteArray bytes(1, static_cast<char>(request.op));
    appendWord(&bytes, request.address);
    appendWord(&bytes, request.length);
    appendWord(&bytes, static_cast<uint32_t>(request.payload.size()));
    return bytes + request.payload;
}

QByteArray reply(bool ok, const QByteArray &payload)
{
    QByteArray bytes(1, ok ? '\1' : '\0');
    appendWord(&bytes, static_cast<uint32_t>(payload.size()));
    return bytes + payload;
}

bool takeRequest(QByteArray *buffer, Request *request, bool *broken)
{
    constexpr int Header = 13;
    if (!takePayload(buffer, Header, &request->payload, broken))
        return false;
    request->op = static_cast<uint8_t>(buffer->at(0));
    request->address = wordAt(*buffer, 1);
    request->length = wordAt(*buffer, 5);
    buffer->remove(0, Header + request->payload.size());
    return true;
}

bool takeReply(QByteArray *buffer, bool *ok, QByteArray *payload, bool *broken)
{
    constexpr int Header = 5;
    if (!takePayload(buffer, Header, payload, broken))
        return false;
    *ok = buffer->at(0) == '\1';
    buffer->remove(0, Header + payload->size());
    return true;
}

} // namespace BslWire
