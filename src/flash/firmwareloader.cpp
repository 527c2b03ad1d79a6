#include "flash/firmwareloader.h"

#include "core/delays.h"
#include "flash/firmwaretext.h"
#include "link/crc8.h"
#include "loadwell/loadwell.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QTimer>

namespace {
constexpr quint32 VectorSegment = 0xFFFF;
constexpr unsigned CrcFailed = 0xFFFFFFFFu;
// How long a reset board may take to leave USB as a loader.
constexpr int RestartChecks = 20;

// Fills a block from a text the way the library reads it.
BslDataBlock blockFromText(const QByteArray &text, int count)
{
    BslDataBlock block{};
    BSL_readCV_Text(&block, text.constData(), count);
    return block;
}

// A null text gives an empty string, so startBSL sees a missing version as a wrong one.
QString hexByte(const char *text, int at)
{
    return text ? QString::fromLatin1(text + at, 2) : QString();
}

void keepPainted()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Not an event loop of its own: a quit asked for meanwhile cannot cut a wait short.
void waitPainted(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    // The timeout is itself an event, so it wakes the last blocking processEvents call and the
    // loop ends.
    timer.start(ms);
    while (timer.isActive())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

bool boardGone()
{
    return BSL_NumOfUSBDevices(Settings::boardVendorId(), Settings::bootloaderProductId()) <= 0;
}

// Why a step failed: a board plugged in again meanwhile is back as a loader, but the run lost it.
bool boardLost()
{
    return boardGone() || BSL_connectionLost();
}
} // namespace

bool FirmwareLoader::s_running = false;

FirmwareLoader::FirmwareLoader(QObject *parent) : QObject(parent), m_wait(waitPainted)
{
}

bool FirmwareLoader::isRunning()
{
    return s_running;
}

void FirmwareLoader::setWait(std::function<void(int)> wait)
{
    // Must hold a callable: m_wait is invoked without a check.
    m_wait = std::move(wait);
}

void FirmwareLoader::report(int percent, const QString &message)
{
    QString text = message;
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    emit progressMessage(text);
    emit progressPercent(percent);
    keepPainted();
}

bool FirmwareLoader::reportFailure(int percent, const QString &message)
{
    if (boardLost())
        return reportUnplugged();
    report(percent, message);
    return false;
}

bool FirmwareLoader::reportUnplugged()
{
    report(0, tr("USB device was unplugged!\r\n"));
    return false;
}

QByteArray FirmwareLoader::loaderOpenText() const
{
    return QStringLiteral("PID=0x%1,VID=0x%2,DEVICEINDEX=0")
        .arg(QString::number(Settings::bootloaderProductId(), 16).toUpper(),
             QString::number(Settings::boardVendorId(), 16).toUpper())
        .toLatin1();
}

bool FirmwareLoader::initializeBSL()
{
    BSL_setFamily(BSL_FamilyMcu16);
    BSL_setCom(BSL_ComUsb);
    return BSL_initialize_BSL(loaderOpenText().constData()) != 1;
}

bool FirmwareLoader::startBSL(bool &massErased)
{
    if (!initializeBSL())
        return reportUnplugged();
    const BslDataBlock password = blockFromText(FirmwareText::passwordText(Settings::bootloaderPassword()),
                                                BSL_PasswordSize);
    BslDataBlock defaultPassword{};
    BSL_getDefaultPass(&defaultPassword);
    report(5, QString());
    if (BSL_RX_Password(password) != 0) {
        // A board that is gone refused nothing and erased nothing.
        if (boardLost())
            return reportUnplugged();
        massErased = true;
        report(5, tr("Mass erase occured!\r\n"));
        m_wait(Delays::current().massEraseMs);
        if (BSL_RX_Password(defaultPassword) != 0)
            return reportFailure(10, tr("Password FAILED!\r\n"));
    }
    report(10, tr("Password Sent Successfully\r\n"));

    const QString sending = tr("Sending RAM BSL v%1").arg(QLatin1String(FirmwareText::RamBslVersion));
    report(20, sending);
    BSL_RX_TXT(FirmwareText::ramBslImage().constData(), 1);
    BSL_LoadPC(FirmwareText::RamBslEntry);
    report(30, sending);

    BSL_close_BSL();
    const int closeStep = Delays::current().loaderCloseStepMs;
    report(35, tr("Waiting for BSL Close .\r\n"));
    m_wait(closeStep);
    report(40, tr("Waiting for BSL Close . .\r\n"));
    m_wait(closeStep);
    report(45, tr("Waiting for BSL Close . . .\r\n"));
    m_wait(closeStep);

    m_timer.start();
    if (!initializeBSL())
        return reportUnplugged();
    const uint8_t passwordResult = BSL_RX_Password(massErased ? defaultPassword : password);
    const char *versionText = BSL_TX_BSL_Version_String();
    const QString version = QStringLiteral("00.%1.%2.%3")
                                .arg(hexByte(versionText, 16), hexByte(versionText, 25), hexByte(versionText, 33));
    if (version != QLatin1String(FirmwareText::RamBslVersion))
        return reportFailure(50, tr("RAM BSL Version %1 Incorrect!\r\n").arg(version));
    if (passwordResult != 0)
        return reportFailure(50, tr("Password FAILED after sending RAM BSL!\r\n"));
    if (BSL_eraseSegment(VectorSegment) != 0) {
        if (boardLost())
            return reportUnplugged();
        report(50, tr("Failed to erase reset vector\r\n"));
    }
    return true;
}

// Marked running before its first report: every report lets timers run, and one of them
// may start another run.
bool FirmwareLoader::programFirmware(const QString &path)
{
    const bool otherRun = s_running;
    s_running = true;
    report(-1, QString());
    bool programmed = false;
    if (otherRun)
        report(0, tr("Another firmware update is running.\r\n"));
    else
        programmed = program(path);
    // Put back, not cleared: a refused run nested in another must leave that one marked.
    s_running = otherRun;
    emit progressFinished();
    return programmed;
}

// The file is checked whole before anything on the board is erased or written.
bool FirmwareLoader::program(const QString &path)
{
    QByteArray firmware;
    if (!readFirmwareFile(path, &firmware))
        return false;
    bool massErased = false;
    // There is one further attempt on a fresh connection, with massErased carried over.
    if (!startBSL(massErased)) {
        BSL_close_BSL();
        report(50, tr("Unsuccessful in starting the BSL. Restarting. \r\n"));
        if (!startBSL(massErased))
            return false;
    }
    const QByteArray resetVector = extractResetVector(firmware);

    // After a mass erase the flash is already blank.
    if (!massErased) {
        report(55, tr("Erasing memory segments \r\n"));
        if (eraseSegments(firmware))
            return reportFailure(57, tr("Erasing memory segments Failed \r\n"));
    }
    report(60, tr("Sending firmware\r\n"));
    // The result of sending is not looked at; the CRC comparison that follows decides.
    BSL_RX_TXT(firmware.constData(), 0);
    report(65, tr("Firmware Sent\r\n"));
    if (CRC_Check(firmware) != 0)
        return reportFailure(75, tr("Memory verification error\r\n"));
    report(75, tr("Memory successfully verified\r\n"));
    report(75, QString::asprintf("Total programming time is %lli ms ", static_cast<long long>(m_timer.elapsed())));

    // The vector goes out as a small image of its own, and only once the firmware has matched its
    // CRCs.
    report(80, tr("Sending reset vectors\r\n"));
    BSL_RX_TXT(resetVector.constData(), 1);
    report(85, tr("Reset vector sent\r\n"));
    if (CRC_Check(resetVector) != 0)
        return reportFailure(90, tr("Interrupt reset verification error\r\n"));
    report(90, tr("Interrupt reset successfully verified\r\n"));
    if (!resetDevice())
        return reportFailure(90, tr("Resetting the device failed!\r\n"));
    if (!boardLeftLoader()) {
        report(90, tr("The device is still in BSL mode: the new firmware did not start!\r\n"));
        return false;
    }
    report(100, tr("Done!"));
    return true;
}

// A board that starts its new firmware is no longer a loader on USB.
bool FirmwareLoader::boardLeftLoader()
{
    for (int check = 0; check < RestartChecks && !boardGone(); ++check)
        m_wait(Delays::current().loaderRestartCheckMs);
    return boardGone();
}

bool FirmwareLoader::readFirmwareFile(const QString &path, QByteArray *firmware)
{
    const QString problem = fileProblem(path, firmware);
    if (!problem.isEmpty())
        report(0, problem);
    return problem.isEmpty();
}

QString FirmwareLoader::fileProblem(const QString &path, QByteArray *firmware)
{
    QFile file(path);
    // Text mode turns a CR LF line end into LF, so the walks over the returned text see lines
    // without that CR.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return tr("Unsuccessful opening file. \r\n");
    // The text buffers hold less than this; a larger file is refused rather than cut.
    const QByteArray text = file.read(FileBufferSize);
    // A text of 499998 bytes passes and one of 499999 is refused; atEnd shows whether anything was
    // left unread.
    if (text.size() >= FileBufferSize - 1 || !file.atEnd())
        return tr("Firmware file is too large (%1 bytes or more). \r\n").arg(FileBufferSize - 1);
    // Handed over before the image is checked, so the caller must go by the result, not by the
    // text.
    if (firmware)
        *firmware = text;
    return FirmwareText::imageProblem(text);
}

// Returns true when an erase failed, the reverse of startBSL and resetDevice, and stops at the
// first failure.
bool FirmwareLoader::eraseSegments(const QByteArray &text)
{
    for (quint32 address : FirmwareText::erasePlan(text)) {
        // The plan names the address after a run; after one that ends at the top of the flash
        // that is no flash address, and there is nothing to erase.
        if (address >= FirmwareText::FlashEnd)
            continue;
        if (BSL_eraseSegment(address) != 0)
            return true;
        keepPainted();
    }
    return false;
}

unsigned FirmwareLoader::CRC_Check(const QByteArray &text)
{
    for (const BslDataBlock &block : FirmwareText::verificationBlocks(text)) {
        qDebug().nospace() << Qt::hex << block.startAddress << ": len " << Qt::dec << block.byteCount;
        // With returnCrc set the board's CRC itself comes back, so 0 is a value here and not a
        // sign of success.
        const unsigned board = CRC_Check(block.startAddress, block.byteCount, 0, true);
        const quint16 local = blockCrc(block);
        qDebug() << "bytesRead:" << block.byteCount;
        qDebug().nospace() << "crc:" << board << ", " << local;
        if (board != local)
            return 1;
        keepPainted();
    }
    return 0;
}

unsigned FirmwareLoader::CRC_Check(quint32 address, quint32 length, quint32 expectedCrc, bool returnCrc)
{
    if (BSL_CRC_Check(address, length) != 0)
        return CrcFailed;
    uint8_t buffer[260] = {};
    BSL_get_RX_Buffer(buffer);
    // Low byte first: 0x34 and 0x12 give 0x1234.
    const unsigned crc = buffer[5] + 256u * buffer[6];
    qDebug() << "crccheck: " << buffer[5];
    qDebug() << "crccheck: " << crc;
    if (returnCrc)
        return crc;
    return crc == expectedCrc ? 0 : CrcFailed;
}

quint16 FirmwareLoader::blockCrc(const BslDataBlock &block)
{
    // The start value and the way bytes are fed in must match the board's own calculation, or
    // correctly written blocks would fail.
    Crc8 crc(0xFFFF);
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
    // Only the first sending is judged; whether the board left the loader is found out by
    // boardLeftLoader.
    BSL_RX_TXT(reset.constData(), 1);
    return true;
}
