#include "link/serialinterface.h"

#include "core/delays.h"
#include "core/identity.h"
#include "core/userprompt.h"
#include "link/linkpacket.h"
#include "link/portlister.h"
#include "link/serialrecord.h"
#include "settings/settings.h"

#include <QDateTime>
#include <QDebug>

using namespace LinkPacket;

SerialInterface::SerialInterface(QObject *parent)
    : QObject(parent),
      m_registers([this](uint8_t command, const QByteArray &data) {
          if (isValidated())
              send(command, data);
      }),
      m_streaming(m_channel),
      m_validation(m_channel, m_registers),
      m_receiver(m_channel, m_registers, m_streaming, m_validation),
      m_random(static_cast<quint32>(QDateTime::currentSecsSinceEpoch()))
{
    connect(&m_channel, &LinkChannel::readyRead, this, &SerialInterface::readHandler);
    m_channel.setResendHold([this] { return m_channel.awaitingText() || m_streaming.isLegacy(); });
    connectParts();
    connect(&m_checkTimer, &QTimer::timeout, this, &SerialInterface::checkIfActive);
    m_bootloaderClose.setSingleShot(true);
    m_bootloaderClose.setInterval(Delays::current().leaveForLoaderMs);
    connect(&m_bootloaderClose, &QTimer::timeout, this, &SerialInterface::leaveForLoader);
    m_checkTimer.start(Delays::current().presenceCheckMs);
}

SerialInterface::~SerialInterface() = default;

// What the parts report reaches the rest of the program as the link's own notifications.
void SerialInterface::connectParts()
{
    connect(&m_channel, &LinkChannel::gaveUp, this,
            [this](const QList<PendingReplies::Request> &requests) { emit unanswered(m_registers.describe(requests)); });
    connect(&m_registers, &LinkRegisters::updated, this, &SerialInterface::updated);
    connect(&m_registers, &LinkRegisters::defaultsUpdated, this, &SerialInterface::defaultsUpdated);
    connect(&m_streaming, &LinkStreaming::streamingStarted, this, &SerialInterface::streamingStarted);
    connect(&m_streaming, &LinkStreaming::streamingStopped, this, &SerialInterface::streamingStopped);
    connect(&m_streaming, &LinkStreaming::allData, this, &SerialInterface::allData);
    connect(&m_streaming, &LinkStreaming::samplesSuspect, this, &SerialInterface::samplesSuspect);
    connect(&m_streaming, &LinkStreaming::pollDue, this, &SerialInterface::readAllData);
    connect(&m_validation, &LinkValidation::validated, this, [this] { emit opened(m_portName); });
    connect(&m_validation, &LinkValidation::refused, this, &SerialInterface::dropBoard);
    connect(&m_validation, &LinkValidation::rejected, this, &SerialInterface::rejected);
    connect(&m_validation, &LinkValidation::serialNumberWanted, this, &SerialInterface::readSerialNumber);
    connect(&m_validation, &LinkValidation::launchUpdaterWindow, this, &SerialInterface::launchUpdaterWindow);
    connect(&m_validation, &LinkValidation::showNewFirmwareMessage, this, &SerialInterface::showNewFirmwareMessage);
    connect(&m_validation, &LinkValidation::updateModel, this, &SerialInterface::updateModel);
    connect(&m_validation, &LinkValidation::unanswered, this, &SerialInterface::unanswered);
    connect(&m_receiver, &LinkReceiver::VXCLK, this, &SerialInterface::VXCLK);
    connect(&m_receiver, &LinkReceiver::LED, this, &SerialInterface::LED);
    connect(&m_receiver, &LinkReceiver::samplesLost, this, &SerialInterface::samplesLost);
    connect(&m_receiver, &LinkReceiver::serialNumberWritten, this, &SerialInterface::readSerialNumber);
}

void SerialInterface::setDeviceInfo(DeviceInfo *info)
{
    m_validation.setDeviceInfo(info);
    m_receiver.setDeviceInfo(info);
}

void SerialInterface::setFixedPort(const QString &systemLocation)
{
    m_fixedPort = systemLocation;
}

// ---------------------------------------------------------------- discovery

bool SerialInterface::open()
{
    // A port given by path is shown by its path: "2" alone says nothing of /dev/pts/2.
    if (!m_fixedPort.isEmpty())
        return openPort(m_fixedPort, m_fixedPort);
    const QList<PortEntry> ports = boardPorts();
    // One call tries the first match and no other; an empty list gives false without an openFailed
    // signal.
    return !ports.isEmpty() && openPort(ports.first().systemLocation, ports.first().portName);
}

QString SerialInterface::unansweredText(const QString &what)
{
    return tr("The board gave no usable answer to the requests for %1, even when asked again.").arg(what);
}

// Manufacturer, vendor and product must all match, so a virtual port has to be registered with the
// same three values to be found.
QList<PortEntry> SerialInterface::boardPorts()
{
    const quint16 vendor = Settings::boardVendorId();
    const quint16 product = Settings::serialProductId();
    QList<PortEntry> ports;
    for (const PortEntry &entry : PortLister::available()) {
        if (entry.manufacturer == QLatin1String(Identity::Company) && entry.vendorId == vendor
            && entry.productId == product)
            ports << entry;
    }
    return ports;
}

bool SerialInterface::openPort(const QString &systemLocation, const QString &name)
{
    m_portName = name;
    LinkPort &port = m_channel.port();
    if (!port.open(systemLocation, name)) {
        if (port.openFailure() != LinkPort::OpenFailure::Missing)
            emit openFailed(name, port.errorText());
        return false;
    }
    port.setReadBufferSize(TextReplySize);
    qDebug() << "opened...validating";
    purge();
    m_portLocation = systemLocation;
    m_connected = true;
    // A port just opened holds a board nobody has validated yet, whatever the last one was.
    m_validation.forget();
    m_validation.begin();
    m_channel.setAwaitingText(true);
    // Leftovers of the last connection would corrupt this board's first replies.
    m_streaming.forgetStop();
    m_receiver.clear();
    m_channel.forgetPending();
    serialWrite(textCommand(TextVersion));
    return true;
}

void SerialInterface::checkIfActive()
{
    // A port that closed under us (its device failed, as in a quick replug) counts as gone, so it is
    // opened again.
    // The full enumeration runs only below, while looking for a board.
    if (PortLister::isPresent(m_portLocation) && m_channel.port().isOpen() && !m_validation.stalled())
        return;
    if (m_connected) {
        m_streaming.forget();
        m_channel.setAwaitingText(false);
        dropBoard();
        emit closed(m_portName);
    }
    open();
    qDebug() << "serial port not found!";
    const Delays &delays = Delays::current();
    m_checkTimer.setInterval(delays.presenceCheckMs +
                             delays.presenceJitterMs * QRandomGenerator::global()->bounded(32768) / 32767);
}

void SerialInterface::startChecking()
{
    if (!m_checkTimer.isActive())
        m_checkTimer.start(Delays::current().presenceCheckMs);
}

void SerialInterface::stopChecking()
{
    m_checkTimer.stop();
}

void SerialInterface::close()
{
    // Streaming is closed first, while the port is still open. Stopping the timer below keeps the
    // next tick from opening the port again; the search resumes with startChecking().
    m_streaming.close(hasModel() && m_connected);
    m_channel.forgetPending();
    m_checkTimer.stop();
    m_channel.port().close();
    emit closed(m_portName);
}

// The board leaves its serial port for the loader. The presence check goes on, so a board that is
// reset rather than flashed is found again; the update tools stop it while they flash.
void SerialInterface::leaveForLoader()
{
    m_streaming.close(hasModel() && m_connected);
    m_channel.setAwaitingText(false);
    dropBoard();
    emit closed(m_portName);
}

// A board found gone before its leave for the loader was due has left already.
void SerialInterface::dropBoard()
{
    m_bootloaderClose.stop();
    m_connected = false;
    m_validation.forget();
    m_channel.forgetPending();
    m_channel.port().close();
    m_portLocation.clear();
}

void SerialInterface::infoMessage()
{
    if (!m_connected) {
        UserPrompt::warning(nullptr, tr("Connection"), tr("Device not connected"));
        return;
    }
    const int version = m_validation.firmwareVersion();
    QStringList digits;
    // Each digit of the version is four bits, highest first: 0x0208 is shown as 0.2.0.8.
    for (int shift = 12; shift >= 0; shift -= 4)
        digits << QString::number((version >> shift) & 0xF);
    QString serialLine;
    // Versions below 0x0208 get an empty third line instead of a serial number.
    if (version >= 0x0208)
        serialLine = (m_validation.isSerialValid() ? tr("Serial : ") : tr("Invalid Serial : ")) + m_validation.serialText();
    // The three texts are passed in one arg() call, so a percent sign and digit inside one of them
    // is not taken for a placeholder.
    UserPrompt::about(nullptr, tr("Connection"),
                      tr("Port : %1<br/>Firmware Version : %2<br/>%3")
                          .arg(m_portName, digits.join(QLatin1Char('.')), serialLine));
}

// ---------------------------------------------------------------- packet layer

void SerialInterface::serialWrite(const QString &str)
{
    m_channel.writeText(str);
}

void SerialInterface::serialWrite(QByteArray &byteArr)
{
    m_channel.writeBytes(byteArr);
}

void SerialInterface::send(uint8_t command, const QByteArray &data)
{
    m_channel.send(command, data);
}

void SerialInterface::purge()
{
    m_channel.purge();
}

// The loop also ends when receive() takes nothing; otherwise bytes it leaves in the port would
// keep it spinning.
void SerialInterface::readHandler()
{
    // The port raises no new notification while this handler runs, and stops reading once its
    // buffer is full: whatever is waiting is taken before returning, or it would sit there for good.
    while (receive() && m_channel.port().bytesAvailable() > 0) {
    }
}

bool SerialInterface::receive()
{
    return m_receiver.receive();
}

// ---------------------------------------------------------------- registers

void SerialInterface::setSourceModel(QAbstractItemModel *model)
{
    m_registers.setSourceModel(model);
}

void SerialInterface::sourceModelItemChanged(QStandardItem *itemptr)
{
    m_registers.itemChanged(itemptr);
}

void SerialInterface::read(const QModelIndex &sourceIndex)
{
    regRead(sourceIndex);
}

void SerialInterface::regRead(const QModelIndex &index)
{
    m_registers.read(index);
}

// One packet, without the write-protect wrap that write() adds while the chip is active.
void SerialInterface::regWrite(const QModelIndex &index, int value)
{
    m_registers.writeByte(index, value);
}

void SerialInterface::write(const QModelIndex &sourceIndex, int value)
{
    m_registers.write(sourceIndex, value);
}

void SerialInterface::writeRead(const QModelIndex &sourceIndex, int value)
{
    m_registers.writeRead(sourceIndex, value);
}

void SerialInterface::readAll()
{
    m_registers.readAll();
}

void SerialInterface::writeDefaults()
{
    m_registers.writeDefaults();
}

void SerialInterface::readDefaults()
{
    m_registers.readDefaults();
}

void SerialInterface::saveSettings()
{
    m_registers.saveSettings();
}

// ---------------------------------------------------------------- streaming

void SerialInterface::setTimerInterval(int ticks)
{
    m_streaming.setInterval(ticks);
}

void SerialInterface::startStreaming()
{
    qDebug() << "validated" << isValidated() << "| activestream" << m_streaming.isActive() << "| legacystream"
             << m_streaming.isLegacy();
    // Without a register model or a validated board the call has no effect, and the caller gets no
    // signal about it.
    if (hasModel() && isValidated())
        m_streaming.start();
}

void SerialInterface::stopStreaming()
{
    if (hasModel() && isValidated())
        m_streaming.stop();
}

void SerialInterface::readAllData()
{
    // Each poll tick of the streaming part ends here, and the state is checked anew because the
    // board can go between two ticks.
    if (hasModel() && isValidated())
        send(ReadSample);
}

// ---------------------------------------------------------------- services

void SerialInterface::readSerialNumber()
{
    // Being connected is enough here: the validation itself asks for the number, before the board
    // counts as validated.
    if (m_connected)
        send(ReadSerial);
}

void SerialInterface::writeSerialNumber(const QString &serialnum)
{
    if (!m_connected)
        return;
    QByteArray bytes;
    // Text that cannot be converted is rejected before anything is sent, so the board keeps its
    // number.
    if (!SerialRecord::fromText(serialnum, &bytes)) {
        qDebug() << "serial number not written, it needs exactly 32 hexadecimal digits:" << serialnum;
        return;
    }
    send(WriteSerial, SerialRecord::scramble(bytes, Settings::serialScrambleKey()));
}

void SerialInterface::writeNewSerialNumber(const QString &firmwareStr)
{
    if (!m_connected)
        return;
    QByteArray random;
    // Three random bytes join the time and the firmware text in the record, so records built at
    // the same moment can still differ.
    for (int i = 0; i < 3; ++i)
        random.append(SerialRecord::randomByte(static_cast<int>(m_random.bounded(32768))));
    const QByteArray record = SerialRecord::build(QDateTime::currentDateTime(), firmwareStr, random);
    send(WriteSerial, SerialRecord::scramble(record, Settings::serialScrambleKey()));
}

void SerialInterface::calibrateDevice()
{
    if (hasModel() && isValidated())
        send(Calibrate);
}

void SerialInterface::setLED(int state)
{
    // A state of -1 sends the command without data, and other states go as one byte, so 1 is sent
    // as 0x01. The reply is tracked under the command alone, so a newer request replaces a pending
    // one.
    if (isValidated())
        send(Led, state == -1 ? QByteArray() : QByteArray(1, static_cast<char>(state)));
}

void SerialInterface::setVXCLK(int state)
{
    // Data is chosen as in setLED(): none for -1, otherwise the low byte of the state.
    if (isValidated())
        send(ClockOutput, state == -1 ? QByteArray() : QByteArray(1, static_cast<char>(state)));
}

// Without a board there is nothing to close; closing would stop the presence check for good.
void SerialInterface::startBootstraploader()
{
    if (!m_connected)
        return;
    send(StartBootloader);
    // The command is written before the delayed close is armed. startChecking() cancels that close
    // if the search for the board resumes earlier.
    m_bootloaderClose.start();
}

void SerialInterface::legacyStartBootstraploader()
{
    qDebug() << "legacy start BSL";
    if (!m_connected)
        return;
    // This variant sends the text form of the command instead of a packet, and shares the delayed
    // close.
    serialWrite(textCommand(TextBootloader));
    m_bootloaderClose.start();
}
