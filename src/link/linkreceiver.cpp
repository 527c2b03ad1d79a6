#include "link/linkreceiver.h"

#include "core/deviceinfo.h"
#include "core/helpers.h"
#include "link/linkchannel.h"
#include "link/linkpacket.h"
#include "link/linkregisters.h"
#include "link/linkstreaming.h"
#include "link/linkvalidation.h"

#include <QDebug>

using namespace LinkPacket;

LinkReceiver::LinkReceiver(LinkChannel &channel, LinkRegisters &registers, LinkStreaming &streaming,
                           LinkValidation &validation, QObject *parent)
    : QObject(parent), m_channel(channel), m_registers(registers), m_streaming(streaming), m_validation(validation)
{
}

bool LinkReceiver::receive()
{
    LinkPort &port = m_channel.port();
    const qint64 before = port.bytesAvailable();
    // Comes before the legacy check because, after a stop request, the legacy flag stays set until
    // the text reply to it arrives.
    if (m_channel.awaitingText() && before == TextReplySize) {
        handleTextReply(LinkFramer::textReply(port.read(TextReplySize)));
        return true;
    }
    // Blocks carry no framing, so they must not reach the framer. Unless a stop is pending, a
    // partial block stays in the port and the result is false.
    if (m_streaming.isLegacy() && m_registers.hasModel()) {
        m_streaming.takeBlock();
        return port.bytesAvailable() < before;
    }
    // A text reply comes in one piece of its own; packets may end in a fragment of a few bytes
    // (the read buffer slices a backlog into 32 bytes), and a stopped board sends nothing after it.
    if (before > (m_channel.awaitingText() ? HeaderSize : 0)) {
        m_framer.feed(port.readAll());
        takePackets();
    }
    // Called even when nothing was read, so that a pending stop still goes out.
    m_streaming.afterPackets();
    return port.bytesAvailable() < before;
}

void LinkReceiver::takePackets()
{
    for (LinkFramer::Frame frame = m_framer.next(); frame.kind != LinkFramer::Frame::None; frame = m_framer.next())
        handleFrame(frame);
}

void LinkReceiver::handleFrame(const LinkFramer::Frame &frame)
{
    switch (frame.kind) {
    case LinkFramer::Frame::Packet:
        m_channel.answered(frame.command, frame.data);
        dispatch(frame.command, frame.data);
        break;
    case LinkFramer::Frame::BadLength:
        m_channel.answered(frame.command, frame.data);
        // A sample the board sent in a frame cut short or run long.
        if (frame.command == ReadSample)
            emit samplesLost(1);
        break;
    case LinkFramer::Frame::Refused:
        m_channel.refused(frame.command, frame.data);
        Q_FALLTHROUGH();
    case LinkFramer::Frame::BadCrc:
        // Samples the board sent that never reach allData.
        if (frame.command == ReadSample && frame.data.size() == SampleSize)
            emit samplesLost(1);
        break;
    default:
        break;
    }
}

void LinkReceiver::dispatch(uint8_t command, const QByteArray &data)
{
    switch (command) {
    // Listed so that they do not fall to the default, which may send a stop.
    case 0x01:
    case 0x1A:
        break;
    case FirmwareVersion:
        m_validation.versionPacket(data);
        break;
    case DeviceType:
        m_validation.deviceType(byteAt(data, 1));
        break;
    case StartStreaming:
        m_streaming.started();
        break;
    case StopStreaming:
    case StreamingStopped:
        m_streaming.stopped();
        break;
    case ReadSerial:
        m_validation.serialReply(data);
        break;
    case WriteSerial:
        emit serialNumberWritten();
        break;
    case ReadRegister:
        m_registers.applyRegister(data);
        break;
    case WriteRegister:
        qDebug() << "Write Ack";
        break;
    case ReadSample:
        m_streaming.sample(data);
        break;
    case ClockOutput:
        emit VXCLK(byteAt(data, 0));
        break;
    case Led:
        emit LED(byteAt(data, 0));
        break;
    case Calibrate:
        qDebug() << "setCalibrated";
        if (m_info)
            m_info->setCalibrated(byteAt(data, 0) == 1);
        break;
    case ReadDefaults:
    case SaveDefaults:
        // Both replies are read with the same layout, so a save refreshes the default column too.
        m_registers.applyDefaults(data);
        if (m_info)
            m_info->setSettingsSaved();
        break;
    default:
        if (m_registers.hasModel() && m_validation.isValidated())
            m_channel.sendStop();
        break;
    }
}

void LinkReceiver::handleTextReply(const LinkFramer::TextReply &reply)
{
    // Until the board is validated the only text it sends is its version. Anything else is noise:
    // taken for a stream's reply it would start a stream on a board nobody knows. What follows is
    // read as packets, whose CRC tells noise from replies.
    if (!m_validation.isValidated() && !LinkFramer::isVersionReply(reply)) {
        qDebug() << "not a version reply, dropped";
        m_channel.setAwaitingText(false);
        return;
    }
    if (reply.code != TextVersion) {
        m_streaming.textReply(reply.code);
        return;
    }
    // Cleared before acting: a prompt opened on the result must not take packets for text.
    m_channel.setAwaitingText(false);
    m_validation.versionText(LinkFramer::textVersion(reply.text));
}
