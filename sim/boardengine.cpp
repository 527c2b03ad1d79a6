#include "boardengine.h"

#include "core/devicekind.h"
#include "core/identity.h"
#include "link/crc8.h"
#include "link/linkpacket.h"
#include "link/portlister.h"
#include "link/serialrecord.h"
#include "settings/settings.h"

#include <QAtomicInt>
#include <QHash>
#include <QMutexLocker>
#include <QSocketNotifier>
#include <cmath>

using namespace LinkPacket;

namespace {
// A late pump catches up a little at a time, so commands in between are answered promptly.
constexpr int MaxPacketsPerPump = 16;
constexpr int MaxBlocksPerPump = 2;
constexpr double SilentAfterSeconds = 0.2;
constexpr int WriteTimeoutMs = 2000;   // back-pressure like a USB endpoint, without tearing packets

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A serial record that passes its check, as a freshly built board carries it. The program knows
// a board by its serial, so every board has its own: by where it is served from, and among the
// boards made in one process by their order.
QByteArray factorySerial(const QString &origin)
{
    static QAtomicInt made;
    const quint32 unique = static_cast<quint32>(qHash(origin)) * 251u + static_cast<quint32>(made.fetchAndAddRelaxed(1));
    QByteArray record = QByteArray::fromHex("0f0c1a0c0000470030333030");
    record.append(static_cast<char>(unique >> 16)).append(static_cast<char>(unique >> 8))
        .append(static_cast<char>(unique));
    record.append(static_cast<char>(Crc8::of(record)));
    return record;
}
} // namespace

BoardEngine::BoardEngine(const BoardConfig &config)
    : m_config(config), m_loader(std::make_shared<VirtualBootloader>(config.loader)), m_signal(config.seed, config.signal),
      m_rng(config.seed + 1),
      m_answers(m_rng, [this](const QByteArray &bytes, bool mayWait) { send(bytes, mayWait); }, this),
      m_storedDefaults(QByteArray::fromHex("133a8a070000400020")),
      m_storedSerial(config.serial.isEmpty() ? factorySerial(config.origin) : config.serial), m_pump(this)
{
    installFactoryImage(config);
    m_answers.setFault(config.answerFault);
    // The flasher resets the board from its own thread; the application starts on the board's.
    m_loader->setRestartHandler([this](int version) {
        QMetaObject::invokeMethod(this, [this, version] { startApplication(version); }, Qt::QueuedConnection);
    });
    m_clockSinceStart.start();
    m_pump.setTimerType(Qt::PreciseTimer);
    m_pump.setInterval(1);
    connect(&m_pump, &QTimer::timeout, this, &BoardEngine::pump);
}

BoardEngine::~BoardEngine()
{
    unplug();
}

QString BoardEngine::devicePath() const
{
    // The path changes under the same lock in startApplication() and closeSerial().
    QMutexLocker lock(&m_mutex);
    return m_path;
}

QVector<BoardSample> BoardEngine::recordedSamples() const
{
    QMutexLocker lock(&m_mutex);
    return m_recorded;
}

QByteArray BoardEngine::memory(quint32 address, int length) const
{
    return m_loader->memory(address, length);
}

// Another firmware version in the configuration means a board flashed with it at the factory.
void BoardEngine::setConfig(const BoardConfig &config)
{
    if (config.firmwareVersion != m_config.firmwareVersion || config.blankFlash != m_config.blankFlash)
        installFactoryImage(config);
    m_loader->setFaults(config.loader);
    m_answers.setFault(config.answerFault);
    m_config = config;
}

void BoardEngine::installFactoryImage(const BoardConfig &config)
{
    // A version of -1 stands for empty flash.
    m_loader->installImage(config.blankFlash ? -1 : config.firmwareVersion, Settings::bootloaderPassword());
}

// ---------------------------------------------------------------- power, loader and serial port

void BoardEngine::plug()
{
    // A loader whose cable was pulled mid-run may be plugged in again.
    if (m_pty.isOpen() || (m_inLoader && m_loader->isPresent()))
        return;
    // A negative version means there is no application to run, so the board comes up in its
    // loader.
    const int version = m_loader->applicationVersion();
    if (version < 0)
        enterBootloader();
    else
        startApplication(version);
}

// Works from either state: closeSerial() returns at once if no port is open.
void BoardEngine::unplug()
{
    closeSerial();
    m_loader->detach();
    m_inLoader = false;
}

// The serial port closes first and the loader attaches last, so the two are not offered together.
// Slots connected directly to the signal run before the loader attaches.
void BoardEngine::enterBootloader()
{
    closeSerial();
    m_inLoader = true;
    emit bootloaderEntered();
    m_loader->attach();
}

void BoardEngine::startApplication(int version)
{
    m_inLoader = false;
    m_config.firmwareVersion = version;
    if (m_pty.isOpen() || !m_pty.open())
        return;
    // A board of a kind the program refuses still needs registers to answer with.
    const int type = m_config.deviceType;
    m_registers.load(DeviceKind::isSupported(type) ? DeviceKind::of(type) : DeviceKind::all().front());
    m_registers.powerOn(m_storedDefaults);
    m_input.clear();
    m_notifier = new QSocketNotifier(m_pty.masterFd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &BoardEngine::onReadable);
    {
        QMutexLocker lock(&m_mutex);
        m_path = m_pty.slavePath();
    }
    if (m_config.announcePort) {
        PortEntry entry;
        entry.systemLocation = m_pty.slavePath();
        entry.portName = entry.systemLocation.mid(entry.systemLocation.indexOf(QLatin1String("pts")));
        entry.manufacturer = QLatin1String(Identity::Company);
        entry.vendorId = Settings::boardVendorId();
        entry.productId = Settings::serialProductId();
        PortLister::addVirtual(entry);
    }
    emit plugged(m_pty.slavePath());
}

void BoardEngine::closeSerial()
{
    if (!m_pty.isOpen())
        return;
    stopStream();
    m_answers.stop();
    PortLister::removeVirtual(m_pty.slavePath());
    // Before the terminal goes: once closed, its name may be given to another program's terminal.
    emit unplugged();
    delete m_notifier;
    m_notifier = nullptr;
    m_pty.close();
    {
        QMutexLocker lock(&m_mutex);
        m_path.clear();
    }
}

// ---------------------------------------------------------------- input

void BoardEngine::onReadable()
{
    const QByteArray bytes = m_pty.read(0);
    if (bytes.isEmpty())
        return;
    // One read may end inside a command or hold several, so the bytes collect here and
    // parseInput() leaves an unfinished rest for the next read.
    m_input.append(bytes);
    parseInput();
}

// The first byte decides: the start byte opens a binary packet, a hex digit opens a text line, and
// anything else is dropped one byte at a time until a command can begin. The loop ends when the
// input is empty or its first command is still incomplete.
void BoardEngine::parseInput()
{
    while (!m_input.isEmpty()) {
        const auto first = static_cast<uint8_t>(m_input.at(0));
        if (first == StartByte) {
            if (m_input.size() < HeaderSize)
                return;
            // Byte 4 holds the data length; the packet is the header, that many data bytes and one
            // CRC byte.
            const int n = static_cast<uint8_t>(m_input.at(4));
            if (m_input.size() < n + HeaderSize + 1)
                return;
            const QByteArray packet = m_input.left(n + HeaderSize + 1);
            // The packet leaves the input before it is checked, so a damaged one is skipped whole
            // and gets no answer. The CRC taken over a packet together with its own CRC byte is 0
            // if it arrived intact.
            m_input.remove(0, packet.size());
            if (Crc8::of(packet) == 0)
                handlePacket(static_cast<uint8_t>(packet.at(1)), packet.mid(HeaderSize, n));
        } else if (isHexDigit(m_input.at(0))) {
            const int end = m_input.indexOf('\n');
            if (end < 0)
                return;
            const QByteArray line = m_input.left(end);
            m_input.remove(0, end + 1);
            handleText(line);
        } else {
            m_input.remove(0, 1);
        }
    }
}

void BoardEngine::handlePacket(int command, const QByteArray &data)
{
    switch (command) {
    case FirmwareVersion: {
        QByteArray nibbles;
        for (int shift = 12; shift >= 0; shift -= 4)
            nibbles.append(static_cast<char>((m_config.firmwareVersion >> shift) & 0xF));
        reply(command, nibbles);
        break;
    }
    case DeviceType:
        reply(command, QByteArray(1, '\0') + static_cast<char>(m_config.deviceType));
        break;
    case StartStreaming:
        if (data.size() == 5) {
            reply(command, QByteArray());
            startTimedStream(static_cast<uint8_t>(data.at(1)) | (static_cast<uint8_t>(data.at(2)) << 8));
        }
        break;
    case StopStreaming:
        if (m_config.streamFault == StreamFault::IgnoreStop)
            break;
        stopStream();
        reply(command, QByteArray());
        break;
    case ReadSerial:
        reply(command, serialReply());
        break;
    case WriteSerial:
        if (data.size() == SerialRecord::Size)
            m_storedSerial = SerialRecord::scramble(data, Settings::serialScrambleKey());
        reply(command, QByteArray());
        break;
    case StartBootloader:
        enterBootloader();
        break;
    case ReadRegister:
        if (data.size() == 2) {
            const int address = static_cast<uint8_t>(data.at(0));
            measure(m_clockSinceStart.elapsed() / 1000.0);
            reply(command, QByteArray(1, data.at(0)) + static_cast<char>(m_registers.value(address)),
                  m_registers.exists(address) ? 0 : 0x80);
        }
        break;
    case WriteRegister:
        handleRegisterWrite(data);
        break;
    case ReadSample: {
        const BoardSample s = nextSample(m_clockSinceStart.elapsed() / 1000.0);
        QByteArray bytes;
        bytes.append(static_cast<char>(s.proximity >> 8)).append(static_cast<char>(s.proximity));
        bytes.append(static_cast<char>(s.frequency >> 16)).append(static_cast<char>(s.frequency >> 8));
        bytes.append(static_cast<char>(s.frequency));
        reply(command, bytes);
        break;
    }
    case ClockOutput:
    case Led: {
        int &state = command == Led ? m_led : m_clock;
        if (data.size() == 1)
            state = static_cast<uint8_t>(data.at(0));
        reply(command, QByteArray(1, static_cast<char>(state)));
        break;
    }
    case Calibrate:
        reply(command, QByteArray(1, m_config.failCalibration ? '\0' : '\1'));
        break;
    case ReadDefaults:
        reply(command, m_storedDefaults);
        break;
    case SaveDefaults:
        if (data.size() == m_storedDefaults.size())
            m_storedDefaults = data;
        reply(command, m_storedDefaults);
        break;
    default:
        break;
    }
}

void BoardEngine::handleRegisterWrite(const QByteArray &data)
{
    if (data.size() != 2)
        return;
    // The answer repeats the request; status 0x80 marks a write that the registers turned down.
    const bool ok = m_registers.write(static_cast<uint8_t>(data.at(0)), static_cast<uint8_t>(data.at(1)));
    reply(WriteRegister, data, ok ? 0 : 0x80);
}

void BoardEngine::handleText(const QByteArray &line)
{
    const int code = line.left(2).toInt(nullptr, 16);
    switch (code) {
    case TextVersion:
        m_answers.send(textBlock("09 EVM  "
                                 + QByteArray::number(m_config.firmwareVersion, 16).rightJustified(4, '0').toUpper()));
        break;
    case TextLegacyRate:
        m_legacyRate = qMax(1, line.mid(2, 4).toInt(nullptr, 16));
        replyText("08 RATE " + QByteArray::number(m_legacyRate));
        break;
    case TextStartLegacy:
        replyText("0B STREAM");
        startLegacyStream();
        break;
    case TextStopLegacy:
        if (m_config.streamFault == StreamFault::IgnoreStop)
            break;
        stopStream();
        replyText("07 STOP");
        break;
    case TextBootloader:
        enterBootloader();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- output

void BoardEngine::reply(int command, const QByteArray &data, int status)
{
    if (chance(m_config.dropRate))
        return;
    QByteArray packet = request(static_cast<uint8_t>(command), data);
    if (chance(m_config.statusErrorRate))
        status |= 0x80;
    packet[3] = static_cast<char>(status);
    packet = withCrc(packet);
    if (chance(m_config.crcErrorRate))
        packet[packet.size() - 1] = static_cast<char>(packet.at(packet.size() - 1) ^ 0x5A);
    if (chance(m_config.garbageRate)) {
        QByteArray garbage;
        for (int i = std::uniform_int_distribution<int>(1, 8)(m_rng); i > 0; --i)
            garbage.append(static_cast<char>(std::uniform_int_distribution<int>(0x00, 0x4B)(m_rng)));
        packet.prepend(garbage);
    }
    // The replies that validate the board go as its answer fault has them.
    if (command == FirmwareVersion || command == DeviceType || command == ReadSerial)
        m_answers.send(packet);
    else
        send(packet);
}

void BoardEngine::replyText(const QByteArray &text)
{
    send(textBlock(text));
}

QByteArray BoardEngine::textBlock(const QByteArray &text)
{
    return text.leftJustified(TextReplySize, '\0', true);
}

void BoardEngine::send(const QByteArray &bytes, bool mayWait)
{
    if (!m_config.mute)
        m_pty.write(bytes, mayWait ? WriteTimeoutMs : 0);
}

void BoardEngine::sendNoise(int bytes)
{
    m_pty.write(m_answers.noise(bytes), WriteTimeoutMs);
}

bool BoardEngine::chance(double rate)
{
    // A rate of 0 returns before drawing a number, so a fault that is off does not shift the
    // random sequence of the others. Draws stay below 1, so a rate of 1 strikes every time.
    return rate > 0 && std::uniform_real_distribution<double>(0.0, 1.0)(m_rng) < rate;
}

QByteArray BoardEngine::serialReply() const
{
    return m_storedSerial + '\0' + static_cast<char>(Crc8::of(m_storedSerial));
}

// ---------------------------------------------------------------- streaming

BoardSample BoardEngine::measure(double seconds)
{
    const DeviceKind &kind = DeviceKind::of(m_config.deviceType);
    const BoardSample sample = m_signal.sampleAt(seconds, kind, m_registers.responseCode());
    m_registers.setMeasurement(sample, kind);
    return sample;
}

BoardSample BoardEngine::nextSample(double seconds)
{
    const BoardSample sample = measure(seconds);
    if (m_config.recordSamples) {
        QMutexLocker lock(&m_mutex);
        // Recorded before reply() may drop the packet, so the list holds what was measured and not
        // what arrived.
        m_recorded.append(sample);
    }
    return sample;
}

void BoardEngine::startTimedStream(int ticks)
{
    m_stream = Stream::Timed;
    // At least one tick, since pump() divides by the period.
    m_samplePeriod = qMax(1, ticks) * 10e-6;
    // The count and the clock restart together, because pump() compares the two; resetting one
    // alone would cause a burst or a pause.
    m_samplesSent = 0;
    m_streamClock.start();
    m_pump.start();
}

void BoardEngine::startLegacyStream()
{
    m_stream = Stream::Legacy;
    m_samplePeriod = 1.0 / m_legacyRate;
    m_samplesSent = 0;
    m_streamClock.start();
    m_pump.start();
}

void BoardEngine::stopStream()
{
    m_stream = Stream::Off;
    m_pump.stop();
}

void BoardEngine::pump()
{
    const double elapsed = m_streamClock.nsecsElapsed() / 1e9;
    const double start = m_clockSinceStart.elapsed() / 1000.0 - elapsed;
    const int batch = m_stream == Stream::Legacy ? LegacySamples : 1;
    qint64 due = static_cast<qint64>(std::floor(elapsed / m_samplePeriod / batch)) * batch;
    due = qMin(due, m_samplesSent + static_cast<qint64>(batch) * (batch == 1 ? MaxPacketsPerPump : MaxBlocksPerPump));
    if (m_config.streamFault == StreamFault::Silent && elapsed > SilentAfterSeconds)
        return;
    while (m_stream != Stream::Off && m_samplesSent + batch <= due) {
        QByteArray block(batch == 1 ? 5 : LegacyBlockSize, '\0');
        for (int i = 0; i < batch; ++i) {
            const BoardSample s = nextSample(start + (m_samplesSent + i + 1) * m_samplePeriod);
            const int p = batch == 1 ? 0 : 2 * i;
            const int f = batch == 1 ? 2 : 1024 + 3 * i;
            block[p] = static_cast<char>(s.proximity >> 8);
            block[p + 1] = static_cast<char>(s.proximity);
            block[f] = static_cast<char>(s.frequency >> 16);
            block[f + 1] = static_cast<char>(s.frequency >> 8);
            block[f + 2] = static_cast<char>(s.frequency);
        }
        m_samplesSent += batch;
        sendStreamed(block);
    }
}

void BoardEngine::sendStreamed(const QByteArray &block)
{
    if (block.size() != LegacyBlockSize) {
        const bool cut = m_config.streamFault == StreamFault::BadLength && m_samplesSent % 2 == 0;
        reply(ReadSample, cut ? block.left(block.size() - 1) : block);
    } else if (m_config.streamFault == StreamFault::Flood) {
        for (int i = 0; i < 4; ++i)
            sendNoise(LegacyBlockSize);
    } else {
        send(block);
        if (m_config.streamFault == StreamFault::Repeat)
            send(block);
    }
}
