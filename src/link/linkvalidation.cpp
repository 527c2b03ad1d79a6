#include "link/linkvalidation.h"

#include "core/identity.h"
#include "core/deviceinfo.h"
#include "core/helpers.h"
#include "core/userprompt.h"
#include "link/linkchannel.h"
#include "link/linkpacket.h"
#include "link/linkregisters.h"
#include "link/serialrecord.h"

#include <QDebug>
#include <QStandardItemModel>
#include <QTimer>

using namespace LinkPacket;

namespace {
constexpr int StalledChecks = 3;       // presence checks a validation may take before it starts again
constexpr int ReportedRestarts = 3;    // validation restarts after which the user hears of them

QString quotedVersion(int version)
{
    return QLatin1Char('"') + hexText(version, 4) + QLatin1Char('"');
}
} // namespace

LinkValidation::LinkValidation(LinkChannel &channel, LinkRegisters &registers, QObject *parent)
    : QObject(parent), m_channel(channel), m_registers(registers)
{
}

void LinkValidation::begin()
{
    m_validating = true;
    m_unansweredChecks = 0;
}

void LinkValidation::forget()
{
    m_validated = false;
    if (m_info)
        m_info->setValidated(false);
}

// A lost or garbled reply would leave the validation waiting for good: the board is opened again.
bool LinkValidation::stalled()
{
    if (!m_validating || m_validated || ++m_unansweredChecks < StalledChecks)
        return false;
    qDebug() << "no answer from the board while validating, opening it again";
    emit refused();
    // Still retried after this: a board that recovers is taken as soon as it answers.
    if (++m_restarts == ReportedRestarts)
        emit unanswered(tr("the firmware version, the serial number and the device type"));
    return true;
}

void LinkValidation::versionText(int version)
{
    qDebug().noquote() << "legacy firmware version detected: " + quotedVersion(version);
    m_firmwareVersion = version;
    // An unsupported board waits for the user, not for replies.
    m_validating = version == Identity::SupportedFirmware;
    if (version < Identity::SupportedFirmware)
        emit launchUpdaterWindow();
    else if (version == Identity::SupportedFirmware)
        acceptVersion(version);
    else
        emit showNewFirmwareMessage();
}

void LinkValidation::versionPacket(const QByteArray &data)
{
    int version = 0;
    for (int i = 0; i < 4; ++i)
        version = (version << 4) | (byteAt(data, i) & 0x0F);
    qDebug().noquote() << "firmware version detected: " + quotedVersion(version);
    m_firmwareVersion = version;
    if (version == Identity::SupportedFirmware) {
        acceptVersion(version);
        return;
    }
    emit rejected(tr("it runs firmware %1; this program supports %2")
                      .arg(hexText(version, 4), hexText(Identity::SupportedFirmware, 4)));
    emit refused();
}

void LinkValidation::acceptVersion(int version)
{
    m_channel.purgeInput();
    if (m_info)
        m_info->setVersion(version);
    emit serialNumberWanted();
}

QString LinkValidation::serialText() const
{
    return m_info ? m_info->serial() : QString();
}

bool LinkValidation::isSerialValid() const
{
    return m_info && m_info->isSerialValid();
}

void LinkValidation::serialReply(const QByteArray &data)
{
    const SerialRecord::Reply reply = SerialRecord::parse(data);
    qDebug().noquote() << "firmwareSerial: \"" + reply.text + "\"";
    if (m_info)
        m_info->setSerial(reply.text, reply.valid);
    if (!m_validated)
        m_channel.send(DeviceType);
}

void LinkValidation::deviceType(int type)
{
    // Only asked for while validating; a late second reply to a request sent again changes nothing.
    if (m_validated)
        return;
    qDebug() << "enumerated device" << type;
    if (!DeviceKind::isSupported(type)) {
        emit rejected(tr("it reports device type %1, which this program does not know").arg(type));
        emit refused();
        return;
    }
    if (!m_info || !m_registers.hasModel() || !takeDeviceType(type))
        return;
    m_validated = true;
    m_restarts = 0;
    m_info->setValidated(true);
    emit validated();
}

// Loads the register map of a type other than the last board's; false when it can't.
bool LinkValidation::takeDeviceType(int type)
{
    if (type == m_info->deviceType())
        return true;
    QString error;
    if (!m_registers.loadMap(type, &error)) {
        // Shown once the receive handler has returned: a box must not stall the port.
        QTimer::singleShot(0, this, [error] { UserPrompt::critical(nullptr, tr("Application"), error); });
        return false;
    }
    m_info->setDeviceType(type);
    m_registers.setSourceModel(m_registers.model());
    emit updateModel();
    return true;
}
