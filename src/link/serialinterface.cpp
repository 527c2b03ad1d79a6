#include "link/serialinterface.h"

#include "core/helpers.h"
#include "core/deviceinfo.h"
#include "core/userprompt.h"
#include "link/crc8.h"
#include "link/linkpacket.h"
#include "link/portlister.h"
#include "link/serialrecord.h"
#include "model/jsonio.h"
#include "model/registermodel.h"
#include "settings/settings.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QStandardItemModel>

using namespace LinkPacket;
using RegisterModel::cellValue;

namespace {
constexpr int SupportedFirmware = 0x0300;
constexpr int CheckInterval = 1000;
constexpr int StalledChecks = 3;       // presence checks a validation may take before it starts again
constexpr int ReportedRestarts = 3;    // validation restarts after which the user hears of them
constexpr int ResendCheckMs = 250;
constexpr int PollThreshold = 50000;   // ticks from which the link polls on its own timer
constexpr int LegacyThreshold = 100;   // ticks below which the board sends blocks
constexpr int DefaultRegisters = 9;    // registers 0x01 to 0x09 hold power-on defaults
const char *const RegisterMapKind = "Register Object File";

QString quotedVersion(int version)
{
    return QLatin1Char('"') + hexText(version, 4) + QLatin1Char('"');
}

// Built-in register maps of device types 1, 2 and 3.
QString registerMapPath(int type)
{
    static const char *const paths[] = {":/res/configs/default_VX200.js", ":/res/configs/default_VX240.js",
                                        ":/res/configs/default_VX250.js"};
    return QString::fromLatin1(paths[type - 1]);
}
} // namespace

SerialInterface::SerialInterface(QObject *parent)
    : QObject(parent), m_random(static_cast<quint32>(QDateTime::currentSecsSinceEpoch()))
{
    connect(&m_port, &QSerialPort::readyRead, this, &SerialInterface::readHandler);
    connect(&m_checkTimer, &QTimer::timeout, this, &SerialInterface::checkIfActive);
    connect(&m_pollTimer, &QTimer::timeout, this, &SerialInterface::readAllData);
    m_bootloaderClose.setSingleShot(true);
    m_bootloaderClose.setInterval(500);
    connect(&m_bootloaderClose, &QTimer::timeout, this, &SerialInterface::close);
    m_resendTimer.setInterval(ResendCheckMs);
    connect(&m_resendTimer, &QTimer::timeout, this, &SerialInterface::resendOverdue);
    m_clock.start();
    m_checkTimer.start(CheckInterval);
}

SerialInterface::~SerialInterface() = default;

void SerialInterface::setDeviceInfo(DeviceInfo *info)
{
    m_info = info;
}

void SerialInterface::setFixedPort(const QString &systemLocation)
{
    m_fixedPort = systemLocation;
}

// ---------------------------------------------------------------- discovery

bool SerialInterface::open()
{
    if (!m_fixedPort.isEmpty())
        return openPort(m_fixedPort, QFileInfo(m_fixedPort).fileName());
    const quint16 vendor = Settings::boardVendorId();
    const quint16 product = Settings::serialProductId();
    for (const PortEntry &entry : PortLister::available()) {
        if (entry.manufacturer == QLatin1String("Corvale") && entry.vendorId == vendor
            && entry.productId == product)
            return openPort(entry.systemLocation, entry.portName);
    }
    return false;
}

bool SerialInterface::openPort(const QString &systemLocation, const QString &name)
{
    m_lastError.clear();
    m_portName = name;
    m_port.setPortName(systemLocation);
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_lastError = tr("Can't open %1, error code %2").arg(name).arg(m_port.error());
        return false;
    }
    if (!configurePort()) {
        // A half-configured port would block every later attempt to open it.
        m_port.close();
        return false;
    }
    m_port.setReadBufferSize(TextReplySize);
    qDebug() << "opened...validating";
    purge();
    m_portLocation = systemLocation;
    m_connected = true;
    m_validating = true;
    m_unansweredChecks = 0;
    m_awaitingTextReply = true;
    // Leftovers of the last connection would corrupt this board's first replies.
    m_stopRequested = m_stopUnanswered = false;
    m_receiveBuffer.clear();
    forgetPendingReplies();
    serialWrite(textCommand(TextVersion));
    return true;
}

bool SerialInterface::configurePort()
{
    // Each setting is tried only when the one before it took.
    const auto fail = [this](const char *message) {
        m_lastError = tr(message).arg(m_portName).arg(m_port.error());
        return false;
    };
    if (!m_port.setBaudRate(QSerialPort::Baud9600))
        return fail(QT_TR_NOOP("Can't set rate 9600 baud to port %1, error code %2"));
    if (!m_port.setDataBits(QSerialPort::Data8))
        return fail(QT_TR_NOOP("Can't set 8 data bits to port %1, error code %2"));
    if (!m_port.setParity(QSerialPort::NoParity))
        return fail(QT_TR_NOOP("Can't set no parity to port %1, error code %2"));
    if (!m_port.setStopBits(QSerialPort::OneStop))
        return fail(QT_TR_NOOP("Can't set 1 stop bit to port %1, error code %2"));
    if (!m_port.setFlowControl(QSerialPort::NoFlowControl))
        return fail(QT_TR_NOOP("Can't set no flow control to port %1, error code %2"));
    return true;
}

void SerialInterface::checkIfActive()
{
    const bool remembered = !m_portLocation.isEmpty();
    const bool present = m_fixedPort.isEmpty() ? PortLister::isPresent(m_portLocation)
                                               : QFileInfo::exists(m_portLocation);
    // A port we closed ourselves (bootstrap-loader entry) counts as gone, so it is opened again.
    if (remembered && present && m_port.isOpen() && !validationStalled())
        return;
    if (m_connected) {
        m_activeStream = m_legacyStream = m_awaitingTextReply = false;
        m_connected = m_validated = false;
        stopPolling();
        forgetPendingReplies();
        if (m_info)
            m_info->setValidated(false);
        m_port.close();
        m_portLocation.clear();
        emit closed(m_portName);
    }
    open();
    qDebug() << "serial port not found!";
    m_checkTimer.setInterval(CheckInterval + 500 * QRandomGenerator::global()->bounded(32768) / 32767);
}

// A lost or garbled reply would leave the validation waiting for good: the board is opened again.
bool SerialInterface::validationStalled()
{
    if (!m_validating || m_validated || ++m_unansweredChecks < StalledChecks)
        return false;
    qDebug() << "no answer from the board while validating, opening it again";
    dropBoard();
    // Still retried after this: a board that recovers is taken as soon as it answers.
    if (++m_validationRestarts == ReportedRestarts)
        emit unanswered(tr("the firmware version, serial number and device type requests"));
    return true;
}

void SerialInterface::startChecking()
{
    // Once the update tools look for the board again, a close still pending from the
    // bootstrap-loader entry would stop them; the presence check closes a vanished port itself.
    m_bootloaderClose.stop();
    if (!m_checkTimer.isActive())
        m_checkTimer.start(CheckInterval);
}

void SerialInterface::stopChecking()
{
    m_checkTimer.stop();
}

void SerialInterface::close()
{
    if (m_activeStream) {
        m_activeStream = false;
        m_stopRequested = true;
        sendStopPacket();
    }
    if (m_legacyStream) {
        m_legacyStream = false;
        m_stopRequested = true;
        if (hasModel() && m_connected)
            serialWrite(textCommand(TextStopLegacy));
    }
    // Otherwise the poll timer would go on asking the next board for samples.
    stopPolling();
    forgetPendingReplies();
    m_checkTimer.stop();
    m_port.close();
    emit closed(m_portName);
}

void SerialInterface::dropBoard()
{
    m_connected = m_validated = false;
    forgetPendingReplies();
    if (m_info)
        m_info->setValidated(false);
    m_port.close();
    m_portLocation.clear();
}

void SerialInterface::infoMessage()
{
    if (!m_connected) {
        UserPrompt::warning(nullptr, tr("Connection"), tr("Device not connected"));
        return;
    }
    QStringList digits;
    for (int shift = 12; shift >= 0; shift -= 4)
        digits << QString::number((m_firmwareVersion >> shift) & 0xF);
    QString serialLine;
    if (m_firmwareVersion >= 0x0208)
        serialLine = (m_serialValid ? tr("Serial : ") : tr("Invalid Serial : ")) + m_serialText;
    UserPrompt::about(nullptr, tr("Connection"),
                      tr("Port : %1<br/>Firmware Version : %2<br/>%3")
                          .arg(m_portName, digits.join(QLatin1Char('.')), serialLine));
}

// ---------------------------------------------------------------- packet layer

void SerialInterface::serialWrite(const QString &str)
{
    qDebug().nospace() << "write:" << str;
    if (!m_port.isOpen())
        return;
    m_port.flush();
    m_port.write(str.toLocal8Bit());
    m_port.flush();
}

void SerialInterface::serialWrite(QByteArray &byteArr)
{
    byteArr.append(static_cast<char>(Crc8::of(byteArr)));
    qDebug().nospace() << "write:" << byteArr.toHex();
    if (!m_port.isOpen())
        return;
    m_port.flush();
    m_port.write(byteArr);
    m_port.flush();
}

void SerialInterface::sendPacket(uint8_t command, const QByteArray &data)
{
    writePacket(command, data);
    if (!m_port.isOpen() || !PendingReplies::isTracked(command, data))
        return;
    m_pending.sent(command, data, m_clock.elapsed());
    if (!m_resendTimer.isActive())
        m_resendTimer.start();
}

void SerialInterface::writePacket(uint8_t command, const QByteArray &data)
{
    QByteArray packet = request(command, data);
    serialWrite(packet);
}

void SerialInterface::resendOverdue()
{
    // Text replies and blocks cannot carry a packet reply: the requests wait their turn.
    if (m_awaitingTextReply || m_legacyStream)
        return;
    QList<PendingReplies::Request> gaveUp;
    for (const PendingReplies::Request &request : m_pending.due(m_clock.elapsed(), &gaveUp)) {
        qDebug() << "no reply, asking again:" << Qt::hex << int(request.command) << request.data.toHex();
        writePacket(request.command, request.data);
    }
    if (m_pending.isEmpty())
        m_resendTimer.stop();
    if (gaveUp.isEmpty())
        return;
    QStringList names;
    for (const PendingReplies::Request &request : gaveUp)
        names << describe(request) + (request.refused ? tr(" (it reported an error)") : QString());
    emit unanswered(names.join(QStringLiteral(", ")));
}

QString SerialInterface::describe(const PendingReplies::Request &request) const
{
    switch (request.command) {
    case DeviceType:
        return tr("the device type");
    case ReadSerial:
        return tr("the serial number");
    case ReadDefaults:
        return tr("the stored defaults");
    case ClockOutput:
        return tr("the clock output setting");
    case Led:
        return tr("the LED setting");
    default: {
        const int address = byteAt(request.data, 0);
        const int row = hasModel() ? rowOfAddress(address) : -1;
        const QString hex = hexText(address, 2);
        return row < 0 ? tr("register %1").arg(hex) : tr("register %1 (%2)").arg(cellText(m_model, row, 0), hex);
    }
    }
}

void SerialInterface::forgetPendingReplies()
{
    m_pending.clear();
    m_resendTimer.stop();
}

void SerialInterface::sendStopPacket()
{
    sendPacket(StopStreaming, QByteArray(1, '\x01'));
}

void SerialInterface::purge()
{
    m_port.clear(QSerialPort::AllDirections);
}

// Replies purge what came in only: clearing the output could drop a command the board has
// not read yet (a stop sent just before its reply was taken).
void SerialInterface::purgeInput()
{
    m_port.clear(QSerialPort::Input);
}

void SerialInterface::readHandler()
{
    // The port raises no new notification while this handler runs, and stops reading once its
    // buffer is full: whatever is waiting is taken before returning, or it would sit there for good.
    while (receive(m_port) && m_port.bytesAvailable() > 0) {
    }
}

bool SerialInterface::receive(QIODevice &source)
{
    const qint64 before = source.bytesAvailable();
    if (m_awaitingTextReply && before == TextReplySize) {
        handleTextReply(source.read(TextReplySize));
        return true;
    }
    if (m_legacyStream && hasModel()) {
        handleLegacyBlock(source);
        return source.bytesAvailable() < before;
    }
    // A text reply comes in one piece of its own; packets may end in a fragment of a few bytes
    // (the read buffer slices a backlog into 32 bytes), and a stopped board sends nothing after it.
    if (before > (m_awaitingTextReply ? HeaderSize : 0)) {
        m_receiveBuffer.append(source.readAll());
        scanReceiveBuffer();
    }
    if (m_stopRequested) {
        sendStopPacket();
        m_stopRequested = false;
        m_stopUnanswered = true;
    }
    return source.bytesAvailable() < before;
}

void SerialInterface::scanReceiveBuffer()
{
    int i = 0;
    while (i < m_receiveBuffer.size()) {
        if (byteAt(m_receiveBuffer, i) != StartByte) {
            ++i;
            continue;
        }
        if (i + 4 >= m_receiveBuffer.size())
            break;
        const int n = byteAt(m_receiveBuffer, i + 4);
        if (i + n + 5 >= m_receiveBuffer.size())
            break;
        const QByteArray packet = m_receiveBuffer.mid(i, n + HeaderSize + 1);
        qDebug().nospace() << "process:" << packet.toHex();
        // Cut before handling, so a nested event loop (a message box) cannot see it twice.
        m_receiveBuffer.remove(0, i + n + HeaderSize + 1);
        processPacket(packet);
        i = 0;
    }
    if (m_receiveBuffer.size() > 64) {
        qDebug() << "unusable input dropped:" << m_receiveBuffer.size() << "bytes";
        m_receiveBuffer.clear();
    }
}

void SerialInterface::processPacket(const QByteArray &packet)
{
    const uint8_t crc = Crc8::of(packet);
    if (crc != 0) {
        qDebug().nospace() << "crc error, calculated: " << crc;
        countLostSample(packet);
        return;
    }
    const uint8_t status = byteAt(packet, 3);
    if (status & 0x80) {
        m_pending.refused(byteAt(packet, 1), packet.mid(HeaderSize, byteAt(packet, 4)));
        qDebug().nospace() << "packet error: " << static_cast<int>(static_cast<int8_t>(status));
        countLostSample(packet);
        return;
    }
    const QByteArray data = packet.mid(HeaderSize, byteAt(packet, 4));
    m_pending.answered(byteAt(packet, 1), data);
    dispatch(byteAt(packet, 1), data);
}

void SerialInterface::countLostSample(const QByteArray &packet)
{
    if (byteAt(packet, 1) == ReadSample && byteAt(packet, 4) == SampleSize)
        emit samplesLost(1);
}

bool SerialInterface::checkLength(const QByteArray &data, int expected)
{
    if (data.size() == expected)
        return true;
    qDebug() << "Error Length";
    return false;
}

void SerialInterface::dispatch(uint8_t command, const QByteArray &data)
{
    switch (command) {
    case 0x01:
    case 0x1A:
        break;
    case FirmwareVersion:
        if (data.size() == 4)
            handleVersionPacket(data);
        else
            qDebug() << "Error Length" << data.size();
        break;
    case DeviceType:
        if (data.size() >= 2)
            handleDeviceType(byteAt(data, 1));
        else
            qDebug() << "Error Length" << data.size();
        break;
    case StartStreaming:
        qDebug() << "streaming started";
        emit streamingStarted();
        m_activeStream = true;
        break;
    case StopStreaming:
    case StreamingStopped:
        qDebug() << "streaming stopped";
        m_stopUnanswered = false;
        purgeInput();
        emit streamingStopped();
        m_activeStream = false;
        break;
    case ReadSerial:
        // Shorter replies would be read past their end.
        if (data.size() >= SerialRecord::ReplySize)
            handleSerialReply(data);
        else
            qDebug() << "Error Length";
        break;
    case WriteSerial:
        readSerialNumber();
        break;
    case ReadRegister:
        if (checkLength(data, 2))
            handleRegisterReply(data);
        break;
    case WriteRegister:
        qDebug() << "Write Ack";
        break;
    case ReadSample:
        if (checkLength(data, SampleSize))
            handleSample(data);
        break;
    case ClockOutput:
        if (checkLength(data, 1))
            emit VXCLK(byteAt(data, 0));
        break;
    case Led:
        if (checkLength(data, 1))
            emit LED(byteAt(data, 0));
        break;
    case Calibrate:
        if (checkLength(data, 1)) {
            qDebug() << "setCalibrated";
            if (m_info)
                m_info->setCalibrated(byteAt(data, 0) == 1);
        }
        break;
    case ReadDefaults:
    case SaveDefaults:
        if (checkLength(data, DefaultRegisters))
            handleDefaultsReply(data);
        break;
    default:
        if (hasModel() && m_validated)
            sendStopPacket();
        break;
    }
}

void SerialInterface::handleTextReply(const QByteArray &block)
{
    const int nul = block.indexOf('\0');
    const QByteArray text = nul < 0 ? block : block.left(nul);
    const int code = text.left(2).toInt(nullptr, 16);
    qDebug() << "text reply:" << code;
    switch (code) {
    case TextLegacyRate:
        qDebug() << "legacy interval set";
        serialWrite(textCommand(TextStartLegacy));
        break;
    case TextVersion: {
        int version = 0;
        for (int i = 8; i < 12; ++i)
            version = (version << 4) | (i < text.size() ? text.at(i) & 0x0F : 0);
        // Cleared before acting: a prompt opened on the result must not take packets for text.
        m_awaitingTextReply = false;
        handleVersionText(version);
        break;
    }
    case TextStartLegacy:
        qDebug() << "legacy streaming started";
        m_port.setReadBufferSize(LegacyBlockSize);
        emit streamingStarted();
        m_legacyStream = true;
        m_awaitingTextReply = false;
        break;
    default:
        if (code != TextStopLegacy)
            qDebug() << "streaming stopped";
        purgeInput();
        m_port.setReadBufferSize(TextReplySize);
        emit streamingStopped();
        m_legacyStream = false;
        m_awaitingTextReply = false;
        break;
    }
}

void SerialInterface::handleLegacyBlock(QIODevice &source)
{
    if (source.bytesAvailable() == LegacyBlockSize) {
        QVector<double> proximity;
        QVector<double> frequency;
        decodeLegacyBlock(source.read(LegacyBlockSize), &proximity, &frequency);
        emit allData(proximity, frequency);
    }
    if (m_stopRequested) {
        m_awaitingTextReply = true;
        source.readAll();
        m_port.setReadBufferSize(TextReplySize);
        serialWrite(textCommand(TextStopLegacy));
        m_stopRequested = false;
    }
}

// ---------------------------------------------------------------- validation

void SerialInterface::handleVersionText(int version)
{
    qDebug().noquote() << "legacy firmware version detected: " + quotedVersion(version);
    m_firmwareVersion = version;
    // An unsupported board waits for the user, not for replies.
    m_validating = version == SupportedFirmware;
    if (version < SupportedFirmware)
        emit launchUpdaterWindow();
    else if (version == SupportedFirmware)
        acceptVersion(version);
    else
        emit showNewFirmwareMessage();
}

void SerialInterface::handleVersionPacket(const QByteArray &data)
{
    int version = 0;
    for (int i = 0; i < 4; ++i)
        version = (version << 4) | (byteAt(data, i) & 0x0F);
    qDebug().noquote() << "firmware version detected: " + quotedVersion(version);
    m_firmwareVersion = version;
    if (version == SupportedFirmware)
        acceptVersion(version);
    else
        dropBoard();
}

void SerialInterface::acceptVersion(int version)
{
    purgeInput();
    if (m_info)
        m_info->setVersion(version);
    readSerialNumber();
}

void SerialInterface::handleSerialReply(const QByteArray &data)
{
    const SerialRecord::Reply reply = SerialRecord::parse(data);
    m_serialText = reply.text;
    m_serialValid = reply.valid;
    qDebug().noquote() << "firmwareSerial: \"" + reply.text + "\"";
    if (m_info)
        m_info->setSerial(reply.text, reply.valid);
    if (!m_validated)
        sendPacket(DeviceType);
}

void SerialInterface::handleDeviceType(int type)
{
    // Only asked for while validating; a late second reply to a request sent again changes nothing.
    if (m_validated)
        return;
    qDebug() << "enumerated device" << type;
    if (type < 1 || type > 3) {
        dropBoard();
        return;
    }
    if (!m_info || !hasModel())
        return;
    if (type != m_info->deviceType()) {
        const QString path = registerMapPath(type);
        JsonIo reader;
        if (!reader.load(QLatin1String(RegisterMapKind), path, m_model)) {
            // Shown once the receive handler has returned: a box must not stall the port.
            const QString text = tr("Cannot initialize resource %1 :\n%2.").arg(path, reader.errorString());
            QTimer::singleShot(0, this, [text] { UserPrompt::critical(nullptr, tr("Application"), text); });
            return;
        }
        m_info->setDeviceType(type);
        setSourceModel(m_model);
        emit updateModel();
    }
    m_validated = true;
    m_validationRestarts = 0;
    m_info->setValidated(true);
    emit opened(m_portName);
}

// ---------------------------------------------------------------- registers

void SerialInterface::setSourceModel(QAbstractItemModel *model)
{
    m_model = qobject_cast<QStandardItemModel *>(model);
    m_powerItem = nullptr;
    m_writeProtect = false;
    if (!m_model)
        return;
    // Items die when the model is cleared for another register map.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &SerialInterface::forgetPowerItem,
            Qt::UniqueConnection);
    const int row = RegisterModel::rowOfKey(m_model, QStringLiteral("POWER_CONFIG"));
    if (row < 0)
        return;
    m_powerItem = m_model->item(row, RegisterModel::ValueColumn);
    connect(m_model, &QStandardItemModel::itemChanged, this, &SerialInterface::sourceModelItemChanged,
            Qt::UniqueConnection);
    sourceModelItemChanged(m_powerItem);
    qDebug() << "power_config found";
}

void SerialInterface::forgetPowerItem()
{
    m_powerItem = nullptr;
}

void SerialInterface::sourceModelItemChanged(QStandardItem *itemptr)
{
    if (itemptr && itemptr == m_powerItem)
        m_writeProtect = cellValue(itemptr->data(RegisterModel::DataRole).toString()) > 0;
}

int SerialInterface::rowOfAddress(int address) const
{
    const QList<int> rows = RegisterModel::byteRows(m_model, address, 1);
    return rows.isEmpty() ? -1 : rows.first();
}

void SerialInterface::storeByte(int row, int column, int value)
{
    QStandardItem *item = m_model->item(row, column);
    if (!item) {
        item = new QStandardItem;
        m_model->setItem(row, column, item);
    }
    const QString text = hexText(value, 2);
    item->setData(text, RegisterModel::DataRole);
    item->setData(text, Qt::DisplayRole);
}

void SerialInterface::read(const QModelIndex &sourceIndex)
{
    regRead(sourceIndex);
}

void SerialInterface::regRead(const QModelIndex &index)
{
    if (!hasModel() || !m_validated || !index.isValid() || index.row() >= m_model->rowCount())
        return;
    if (cellText(m_model, index.row(), RegisterModel::ReadTypeColumn) != QLatin1String("Read Byte"))
        return;
    const int address = cellValue(cellText(m_model, index.row(), RegisterModel::AddressColumn));
    QByteArray data;
    data.append(static_cast<char>(address));
    data.append('\x01');
    sendPacket(ReadRegister, data);
}

void SerialInterface::regWrite(const QModelIndex &index, int value)
{
    if (!hasModel() || !m_validated || !index.isValid() || index.row() >= m_model->rowCount())
        return;
    if (cellText(m_model, index.row(), RegisterModel::WriteTypeColumn) != QLatin1String("Write Byte"))
        return;
    const int address = cellValue(cellText(m_model, index.row(), RegisterModel::AddressColumn));
    QByteArray data;
    data.append(static_cast<char>(address));
    data.append(static_cast<char>(value & 0xFF));
    sendPacket(WriteRegister, data);
}

void SerialInterface::write(const QModelIndex &sourceIndex, int value)
{
    if (!m_writeProtect || !m_powerItem || sourceIndex.row() == m_powerItem->row()) {
        regWrite(sourceIndex, value);
        return;
    }
    const QModelIndex power = m_powerItem->index();
    qDebug() << "WP-->";
    regWrite(power, 0);
    regWrite(sourceIndex, value);
    regWrite(power, 1);
    qDebug() << "<--WP";
}

void SerialInterface::writeRead(const QModelIndex &sourceIndex, int value)
{
    write(sourceIndex, value);
    regRead(sourceIndex);
}

void SerialInterface::readAll()
{
    if (!hasModel())
        return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (RegisterModel::isByteRow(m_model, row))
            regRead(m_model->index(row, RegisterModel::ValueColumn));
    }
}

void SerialInterface::writeDefaults()
{
    if (!hasModel())
        return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QString def = cellText(m_model, row, RegisterModel::DefaultColumn);
        if (RegisterModel::isByteRow(m_model, row) && !def.isEmpty())
            writeRead(m_model->index(row, RegisterModel::ValueColumn), cellValue(def));
    }
    readAll();
}

void SerialInterface::readDefaults()
{
    if (hasModel() && m_validated)
        sendPacket(ReadDefaults);
}

void SerialInterface::saveSettings()
{
    if (!hasModel() || !m_validated)
        return;
    QByteArray data;
    for (int address = 1; address <= DefaultRegisters; ++address) {
        const int row = rowOfAddress(address);
        data.append(static_cast<char>(row < 0 ? 0 : cellValue(cellText(m_model, row, RegisterModel::ValueColumn))));
    }
    sendPacket(SaveDefaults, data);
}

void SerialInterface::handleRegisterReply(const QByteArray &data)
{
    qDebug() << "updating";
    if (!hasModel())
        return;
    const int row = rowOfAddress(byteAt(data, 0));
    if (row < 0)
        return;
    storeByte(row, RegisterModel::ValueColumn, byteAt(data, 1));
    emit updated(m_model->index(row, RegisterModel::ValueColumn));
}

void SerialInterface::handleDefaultsReply(const QByteArray &data)
{
    if (hasModel()) {
        for (int address = 1; address <= DefaultRegisters; ++address) {
            const int row = rowOfAddress(address);
            if (row >= 0)
                storeByte(row, RegisterModel::DefaultColumn, byteAt(data, address - 1));
        }
    }
    if (m_info)
        m_info->setSettingsSaved();
}

// ---------------------------------------------------------------- streaming

void SerialInterface::setTimerInterval(int ticks)
{
    m_interval = ticks;
}

void SerialInterface::startStreaming()
{
    qDebug() << "validated" << m_validated << "| activestream" << m_activeStream << "| legacystream"
             << m_legacyStream;
    if (!hasModel() || !m_validated || m_activeStream || m_legacyStream)
        return;
    qDebug().nospace() << "startstreaming interval: " << m_interval;
    if (m_pollTimer.isActive()) {
        m_pollTimer.stop();
        purgeInput();
    }
    if (m_interval >= PollThreshold) {
        m_pollTimer.start(m_interval / 100);
        emit streamingStarted();
        m_activeStream = true;
    } else if (m_interval < LegacyThreshold) {
        // 0 or 1 tick would need a rate beyond the four-digit parameter.
        if (m_interval < 2) {
            qDebug() << "interval too short for streaming:" << m_interval;
            return;
        }
        m_awaitingTextReply = true;
        serialWrite(textCommand(TextLegacyRate, legacyRate(m_interval)));
    } else {
        QByteArray data;
        data.append('\x01');
        data.append(static_cast<char>(m_interval & 0xFF));
        data.append(static_cast<char>((m_interval >> 8) & 0xFF));
        data.append('\x00');
        data.append('\x30');
        sendPacket(StartStreaming, data);
    }
}

void SerialInterface::stopStreaming()
{
    if (!hasModel() || !m_validated)
        return;
    if (m_activeStream && m_pollTimer.isActive()) {
        stopPolling();
        purgeInput();
        emit streamingStopped();
        m_activeStream = false;
        return;
    }
    // A board that stopped without its reply getting through sends nothing a new stop could ride on.
    if (m_activeStream && m_stopUnanswered)
        sendStopPacket();
    else if (m_activeStream || m_legacyStream)
        m_stopRequested = true;
}

void SerialInterface::stopPolling()
{
    m_pollTimer.stop();
}

void SerialInterface::readAllData()
{
    if (hasModel() && m_validated)
        sendPacket(ReadSample);
}

void SerialInterface::handleSample(const QByteArray &data)
{
    double proximity = 0;
    double frequency = 0;
    decodeSample(data, &proximity, &frequency);
    emit allData({proximity}, {frequency});
}

// ---------------------------------------------------------------- services

void SerialInterface::readSerialNumber()
{
    if (m_connected)
        sendPacket(ReadSerial);
}

void SerialInterface::writeSerialNumber(const QString &serialnum)
{
    if (!m_connected)
        return;
    QByteArray bytes;
    if (!SerialRecord::fromText(serialnum, &bytes)) {
        qDebug() << "serial number not written, it needs exactly 32 hexadecimal digits:" << serialnum;
        return;
    }
    sendPacket(WriteSerial, SerialRecord::scramble(bytes, Settings::serialScrambleKey()));
}

void SerialInterface::writeNewSerialNumber(const QString &firmwareStr)
{
    if (!m_connected)
        return;
    QByteArray random;
    for (int i = 0; i < 3; ++i)
        random.append(SerialRecord::randomByte(static_cast<int>(m_random.bounded(32768))));
    const QByteArray record = SerialRecord::build(QDateTime::currentDateTime(), firmwareStr, random);
    sendPacket(WriteSerial, SerialRecord::scramble(record, Settings::serialScrambleKey()));
}

void SerialInterface::calibrateDevice()
{
    if (hasModel() && m_validated)
        sendPacket(Calibrate);
}

void SerialInterface::setLED(int state)
{
    if (m_validated)
        sendPacket(Led, state == -1 ? QByteArray() : QByteArray(1, static_cast<char>(state)));
}

void SerialInterface::setVXCLK(int state)
{
    if (m_validated)
        sendPacket(ClockOutput, state == -1 ? QByteArray() : QByteArray(1, static_cast<char>(state)));
}

// Without a board there is nothing to close; closing would stop the presence check for good.
void SerialInterface::startBootstraploader()
{
    if (!m_connected)
        return;
    sendPacket(StartBootloader);
    m_bootloaderClose.start();
}

void SerialInterface::legacyStartBootstraploader()
{
    qDebug() << "legacy start BSL";
    if (!m_connected)
        return;
    serialWrite(textCommand(TextBootloader));
    m_bootloaderClose.start();
}
