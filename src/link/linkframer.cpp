#include "link/linkframer.h"

#include "core/helpers.h"
#include "link/crc8.h"
#include "link/linkpacket.h"
#include "link/serialrecord.h"

#include <QDebug>
#include <QLoggingCategory>

using namespace LinkPacket;

namespace {
// Data lengths of the replies whose length is checked; the version and type replies log theirs.
struct LengthRule {
    uint8_t command;
    int min;
    int max;
    bool logged;
};
constexpr int AnyLength = 255;
constexpr LengthRule LengthRules[] = {
    {FirmwareVersion, 4, 4, true},   {DeviceType, 2, AnyLength, true},
    {ReadSerial, SerialRecord::ReplySize, AnyLength, false},   // shorter ones would be read past their end
    {ReadRegister, 2, 2, false},     {ReadSample, SampleSize, SampleSize, false},
    {ClockOutput, 1, 1, false},      {Led, 1, 1, false},
    {Calibrate, 1, 1, false},        {ReadDefaults, 9, 9, false},
    {SaveDefaults, 9, 9, false}};
} // namespace

LinkFramer::Frame LinkFramer::next()
{
    // Only the first start byte counts: bytes before it go with its packet once that is whole.
    const int start = m_buffer.indexOf(static_cast<char>(StartByte));
    if (start < 0 || start + 4 >= m_buffer.size())
        return dropStale();
    const int length = byteAt(m_buffer, start + 4) + HeaderSize + 1;
    if (start + length > m_buffer.size())
        return dropStale();
    return cut(start, length);
}

LinkFramer::Frame LinkFramer::cut(int start, int length)
{
    const QByteArray packet = m_buffer.mid(start, length);
    // A packet a millisecond while streaming: not worth formatting for nobody.
    if (QLoggingCategory::defaultCategory()->isDebugEnabled())
        qDebug().nospace() << "process:" << packet.toHex();
    // Cut before handling, so a nested event loop (a message box) cannot see it twice.
    m_buffer.remove(0, start + length);
    return check(packet);
}

LinkFramer::Frame LinkFramer::check(const QByteArray &packet)
{
    Frame frame{Frame::Packet, static_cast<uint8_t>(byteAt(packet, 1)),
                packet.mid(HeaderSize, byteAt(packet, 4))};
    const uint8_t crc = Crc8::of(packet);
    const uint8_t status = byteAt(packet, 3);
    if (crc != 0) {
        qDebug().nospace() << "crc error, calculated: " << crc;
        frame.kind = Frame::BadCrc;
    } else if (status & 0x80) {
        qDebug().nospace() << "packet error: " << static_cast<int>(static_cast<int8_t>(status));
        frame.kind = Frame::Refused;
    } else if (!lengthFits(frame.command, frame.data.size())) {
        frame.kind = Frame::BadLength;
    }
    return frame;
}

bool LinkFramer::lengthFits(uint8_t command, int length)
{
    for (const LengthRule &rule : LengthRules) {
        if (rule.command != command)
            continue;
        if (length >= rule.min && length <= rule.max)
            return true;
        if (rule.logged)
            qDebug() << "Error Length" << length;
        else
            qDebug() << "Error Length";
        return false;
    }
    return true;
}

LinkFramer::Frame LinkFramer::dropStale()
{
    if (m_buffer.size() <= MaxBuffered)
        return Frame();
    qDebug() << "unusable input dropped:" << m_buffer.size() << "bytes";
    Frame frame{Frame::Stale, 0, m_buffer};
    m_buffer.clear();
    return frame;
}

LinkFramer::TextReply LinkFramer::textReply(const QByteArray &block)
{
    const int nul = block.indexOf('\0');
    const QByteArray text = nul < 0 ? block : block.left(nul);
    const int code = text.left(2).toInt(nullptr, 16);
    qDebug() << "text reply:" << code;
    return {code, text};
}

int LinkFramer::textVersion(const QByteArray &text)
{
    int version = 0;
    for (int i = 8; i < 12; ++i)
        version = (version << 4) | (i < text.size() ? text.at(i) & 0x0F : 0);
    return version;
}

// Each of the version's characters gives its low four bits, so only digits make a version; noise
// that begins with the version's code is none.
bool LinkFramer::isVersionReply(const TextReply &reply)
{
    if (reply.code != TextVersion || reply.text.size() < 12)
        return false;
    for (int i = 8; i < 12; ++i) {
        if (reply.text.at(i) < '0' || reply.text.at(i) > '9')
            return false;
    }
    return true;
}
