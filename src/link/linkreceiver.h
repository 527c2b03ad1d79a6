#pragma once
// The link's receive side: what it reads from the port in which mode, and what each reply does.
#include "link/linkframer.h"

#include <QObject>

class DeviceInfo;
class LinkChannel;
class LinkRegisters;
class LinkStreaming;
class LinkValidation;

class LinkReceiver : public QObject
{
    Q_OBJECT
public:
    LinkReceiver(LinkChannel &channel, LinkRegisters &registers, LinkStreaming &streaming,
                 LinkValidation &validation, QObject *parent = nullptr);

    void setDeviceInfo(DeviceInfo *info) { m_info = info; }
    // Leftovers of the last connection would corrupt the next board's first replies.
    void clear() { m_framer.clear(); }
    // Takes what the board sent from the port; true when it took bytes.
    bool receive();

signals:
    void VXCLK(int state);
    void LED(int state);
    void samplesLost(int count);
    void serialNumberWritten();

private:
    void takePackets();
    void handleFrame(const LinkFramer::Frame &frame);
    void dispatch(uint8_t command, const QByteArray &data);
    void handleTextReply(const LinkFramer::TextReply &reply);

    LinkChannel &m_channel;
    LinkRegisters &m_registers;
    LinkStreaming &m_streaming;
    LinkValidation &m_validation;
    DeviceInfo *m_info = nullptr;
    LinkFramer m_framer;
};
