/*
 * Drives the BSL library through a programming run and reports each stage as a message and a
 * percentage. programFirmware unlocks the board with startBSL, trying twice, then reads the file,
 * erases, sends and verifies the firmware, and only then sends and verifies the reset vector and
 * restarts the board. The massErased flag links the stages: it decides which password fits the RAM
 * loader and whether segments still need erasing.
 */
#include "firmware/firmwareloader.h"

#include "firmware/firmwaretext.h"
#include "link/crc8.h"
#include "loadwell/loadwell.h"
#include "settings/settings.h"

#include <QDebug>
#include <QFile>
#include <QThread>

namespace {
constexpr int Family = 3;
constexpr int Communication = 2;
constexpr int PasswordCount = 32;
constexpr quint32 VectorSegment = 0xFFFF;
// Lies above every 16-bit CRC, so a failed query can never match a block's local CRC.
constexpr unsigned CrcFailed = 0xFFFFFFFFu;

// Fills a block from a text the way the library reads it.
BslDataBlock blockFromText(const QByteArray &text, int count)
{
    BslDataBlock block{};
    BSL_readCV_Text(&block, text.constData(), count);
    return block;
}

QString hexByte(const char *text, int at)
{
    // The text must hold at least two characters from the given position; null gives an empty
    // string.
    return text ? QString::fromLatin1(text + at, 2) : QString();
}
} // namespace

FirmwareLoader::FirmwareLoader(QObject *parent)
    : QObject(parent), m_wait([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); })
{
}

void FirmwareLoader::setWait(std::function<void(int)> wait)
{
    // Must not be empty: calling an empty std::function throws std::bad_function_call.
    m_wait = std::move(wait);
}

void FirmwareLoader::report(int percent, const QString &message)
{
    QString text = message;
    // Line ends inside a message become spaces, so listeners get a single line. An empty message
    // is still emitted.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    emit progressMessage(text);
    emit progressPercent(percent);
}

QByteArray FirmwareLoader::loaderOpenText() const
{
    // The ids are written as upper-case hex without padding, so a product id of 512 becomes
    // PID=0x200.
    return QStringLiteral("PID=0x%1,VID=0x%2,DEVICEINDEX=0")
        .arg(QString::number(Settings::bootloaderProductId(), 16).toUpper(),
             QString::number(Settings::boardVendorId(), 16).toUpper())
        .toLatin1();
}

bool FirmwareLoader::initializeBSL()
{
    BSL_setFamily(Family);
    BSL_setCom(Communication);
    // Only a result of 1 counts as failure.
    return BSL_initialize_BSL(loaderOpenText().constData()) != 1;
}

// Sets massErased but never clears it, so what a first attempt did to the board is still known
// after the retry in programFirmware.
bool FirmwareLoader::startBSL(bool &massErased)
{
    if (!initializeBSL()) {
        report(0, tr("USB device was unplugged!\r\n"));
        return false;
    }
    const BslDataBlock password = blockFromText(FirmwareText::passwordText(Settings::bootloaderPassword()),
                                                PasswordCount);
    BslDataBlock defaultPassword{};
    BSL_getDefaultPass(&defaultPassword);
    report(5, QString());
    // A refused password is taken to mean that the board has wiped itself; after two seconds the
    // default password is tried instead.
    if (BSL_RX_Password(password) != 0) {
        massErased = true;
        report(5, tr("Mass erase occured!\r\n"));
        m_wait(2000);
        if (BSL_RX_Password(defaultPassword) != 0) {
            report(10, tr("Password FAILED!\r\n"));
            return false;
        }
    }
    report(10, tr("Password Sent Successfully\r\n"));

    const QString sending = tr("Sending RAM BSL v%1").arg(QLatin1String(FirmwareText::RamBslVersion));
    report(20, sending);
    BSL_RX_TXT(FirmwareText::ramBslImage().constData(), 1);
    // The jump has to follow the transfer, since the entry address lies in the image just sent. A
    // different loader runs from here on, so the connection is closed, given three seconds and
    // opened again.
    BSL_LoadPC(FirmwareText::RamBslEntry);
    report(30, sending);

    BSL_close_BSL();
    report(35, tr("Waiting for BSL Close .\r\n"));
    m_wait(1000);
    report(40, tr("Waiting for BSL Close . .\r\n"));
    m_wait(1000);
    report(45, tr("Waiting for BSL Close . . .\r\n"));
    m_wait(1000);

    // The reported total therefore leaves out the first unlock and the three-second wait; a retry
    // restarts the clock.
    m_timer.start();
    if (!initializeBSL()) {
        report(0, tr("USB device was unplugged!\r\n"));
        return false;
    }
    const uint8_t passwordResult = BSL_RX_Password(massErased ? defaultPassword : password);
    const char *versionText = BSL_TX_BSL_Version_String();
    // Pairs 01, 02 and 03 at these positions give 00.01.02.03. A null version text leaves the
    // parts empty, which fails the comparison below.
    const QString version = QStringLiteral("00.%1.%2.%3")
                                .arg(hexByte(versionText, 16), hexByte(versionText, 25), hexByte(versionText, 33));
    if (version != QLatin1String(FirmwareText::RamBslVersion)) {
        report(50, tr("RAM BSL Version %1 Incorrect!\r\n").arg(version));
        return false;
    }
    // Looked at only after the version, so a wrong loader is reported as such even when its
    // password failed too.
    if (passwordResult != 0) {
        report(50, tr("Password FAILED after sending RAM BSL!\r\n"));
        return false;
    }
    if (BSL_eraseSegment(VectorSegment) != 0)
        report(50, tr("Failed to erase reset vector\r\n"));
    return true;
}

// Each return of programFirmware goes through here, so progressFinished is emitted once per run,
// whatever the outcome.
bool FirmwareLoader::finish(bool result)
{
    emit progressFinished();
    return result;
}

bool FirmwareLoader::programFirmware(const QString &path)
{
    bool massErased = false;
    // FirmwareTab takes a negative value as the start of a new run.
    report(-1, QString());
    if (!startBSL(massErased)) {
        BSL_close_BSL();
        report(50, tr("Unsuccessful in starting the BSL. Restarting. \r\n"));
        if (!startBSL(massErased))
            return finish(false);
    }
    QByteArray firmware;
    if (!readFirmwareFile(path, &firmware))
        return finish(false);
    QByteArray resetVector = extractResetVector(firmware);

    // A mass erase has already cleared the segments, so the plan is skipped.
    if (!massErased) {
        report(55, tr("Erasing memory segments \r\n"));
        if (eraseSegments(firmware)) {
            report(57, tr("Erasing memory segments Failed \r\n"));
            return finish(false);
        }
    }
    report(60, tr("Sending firmware\r\n"));
    BSL_RX_TXT(firmware.constData(), 0);
    report(65, tr("Firmware Sent\r\n"));
    // The transfer's own result is not used; comparing CRCs with the board decides whether the
    // firmware arrived.
    if (CRC_Check(firmware) != 0) {
        report(75, tr("Memory verification error\r\n"));
        return finish(false);
    }
    report(75, tr("Memory successfully verified\r\n"));
    report(75, QString::asprintf("Total programming time is %lli ms ", static_cast<long long>(m_timer.elapsed())));

    report(80, tr("Sending reset vectors\r\n"));
    BSL_RX_TXT(resetVector.constData(), 1);
    report(85, tr("Reset vector sent\r\n"));
    if (CRC_Check(resetVector) != 0) {
        report(90, tr("Interrupt reset verification error\r\n"));
        return finish(false);
    }
    report(90, tr("Interrupt reset successfully verified\r\n"));
    resetDevice();
    report(100, tr("Done!"));
    return finish(true);
}

bool FirmwareLoader::readFirmwareFile(const QString &path, QByteArray *firmware)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        report(50, tr("Unsuccessful opening file. \r\n"));
        return false;
    }
    // The text buffers hold less than this; a larger file is refused rather than cut.
    *firmware = file.read(FileBufferSize);
    // 499998 bytes still pass and 499999 are refused. Text mode drops the CR of each CR LF, so the
    // count is of the converted text.
    if (firmware->size() >= FileBufferSize - 1 || !file.atEnd()) {
        report(50, tr("Firmware file is too large (%1 bytes or more). \r\n").arg(FileBufferSize - 1));
        return false;
    }
    return true;
}

// Returns true on failure, unlike the other bool steps, and stops at the first segment that cannot
// be erased. An empty plan gives false.
bool FirmwareLoader::eraseSegments(const QByteArray &text)
{
    for (quint32 address : FirmwareText::erasePlan(text)) {
        if (BSL_eraseSegment(address) != 0)
            return true;
    }
    return false;
}

// Gives 0 when all blocks match and 1 at the first that does not; a text without blocks gives 0.
unsigned FirmwareLoader::CRC_Check(const QByteArray &text)
{
    for (const BslDataBlock &block : FirmwareText::verificationBlocks(text)) {
        qDebug().nospace() << Qt::hex << block.startAddress << ": len " << Qt::dec << block.byteCount;
        const unsigned board = CRC_Check(block.startAddress, block.byteCount, 0, true);
        const quint16 local = blockCrc(block);
        qDebug() << "bytesRead:" << block.byteCount;
        qDebug().nospace() << "crc:" << board << ", " << local;
        if (board != local)
            return 1;
    }
    return 0;
}

// With returnCrc set the result is the board's CRC and expectedCrc is ignored; otherwise it is 0
// for a match. CrcFailed stands for a failed query in both cases.
unsigned FirmwareLoader::CRC_Check(quint32 address, quint32 length, quint32 expectedCrc, bool returnCrc)
{
    if (BSL_CRC_Check(address, length) != 0)
        return CrcFailed;
    uint8_t buffer[260] = {};
    BSL_get_RX_Buffer(buffer);
    // Low byte first: 0x34 at 5 and 0x12 at 6 give 0x1234.
    const unsigned crc = buffer[5] + 256u * buffer[6];
    qDebug() << "crccheck: " << buffer[5];
    qDebug() << "crccheck: " << crc;
    if (returnCrc)
        return crc;
    return crc == expectedCrc ? 0 : CrcFailed;
}

quint16 FirmwareLoader::blockCrc(const BslDataBlock &block)
{
    // The seed and the update rule have to agree with the board's calculation, or each
    // verification fails.
    Crc8 crc(0xFFFF);
    // Capped at the array size, so a larger byteCount cannot read past the data.
    const quint32 count = qMin<quint32>(block.byteCount, sizeof block.data);
    for (quint32 i = 0; i < count; ++i)
        crc.update16(block.data[i]);
    return crc.value();
}

QByteArray FirmwareLoader::extractResetVector(const QByteArray &text)
{
    return FirmwareText::extractResetVector(text);
}

bool FirmwareLoader::resetDevice()
{
    report(90, tr("Resetting Device...\r\nStarting application\r\n"));
    const QByteArray reset = FirmwareText::resetText();
    if (BSL_RX_TXT(reset.constData(), 1) != 0)
        return false;
    // Only the first transfer decides the result; this repeat is not checked.
    BSL_RX_TXT(reset.constData(), 1);
    return true;
}
