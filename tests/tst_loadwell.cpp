// Our bootstrap-loader layer against the virtual board's loader, end to end.
#include "core/appresources.h"
#include "boardoptions.h"
#include "boardsession.h"
#include "flash/firmwaretext.h"
#include "link/crc8.h"
#include "link/portlister.h"
#include "loadwell/loadwell.h"
#include "settings/settings.h"
#include "virtualboard.h"
#include "virtualbootloader.h"

#include <QCommandLineParser>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

// Drives the BSL_ calls against virtual boards and checks the outcome in the boards' memory, the
// device count and the link's signals. The usual path is to open the loader, send the password,
// load and start the RAM loader, close, open again and send the password again; then segments can
// be erased, written and checked by CRC. The connection belongs to no object: the calls share it,
// so openLoader sets it up and cleanup ends it for the next test. Helpers build the texts that the
// calls take, and the board configuration switches on single faults.
class TestLoadwell : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void openTextSelectsTheLoader_data();
    void openTextSelectsTheLoader();
    void countsBoardsInTheLoader();
    void linkEntersTheLoader_data();
    void linkEntersTheLoader();
    void readCvText_data();
    void readCvText();
    void factoryImageOpensWithTheSettingsPassword();
    void refusedPasswordMassErases_data();
    void refusedPasswordMassErases();
    void ramLoaderStart_data();
    void ramLoaderStart();
    void eraseDownloadAndCrc();
    void flashBitsOnlyClearUntilErased();
    void refusedTransfers();
    void flashingWithFaults_data();
    void flashingWithFaults();
    void resetBringsTheBoardBackOnTheNewVersion();
    void faultOptions_data();
    void faultOptions();
};

namespace {
// Four bytes past the start of ramImage, whose text loads at 0x2500 and begins with the four
// version bytes.
constexpr uint32_t RamEntry = 0x2504;
constexpr int FlashSize = VirtualBootloader::MemoryEnd - VirtualBootloader::FlashStart;

quint16 vendorId()
{
    return Settings::boardVendorId();
}

quint16 productId()
{
    return Settings::bootloaderProductId();
}

// The ids are printed in hex without padding, the product first: vendor 0x12 and product 0x34 with
// index 0 give "PID=0x34,VID=0x12,DEVICEINDEX=0".
QByteArray loaderOpenText(quint16 vid, quint16 pid, int index = 0)
{
    return QStringLiteral("PID=0x%1,VID=0x%2,DEVICEINDEX=%3").arg(pid, 0, 16).arg(vid, 0, 16).arg(index).toLatin1();
}

// Family and communication are set before the open, which fails if either does not match. Result 1
// means that the open failed; other results count as open. The password is still to be sent after
// this.
bool openLoader()
{
    BSL_setFamily(BSL_FamilyMcu16);
    BSL_setCom(BSL_ComUsb);
    return BSL_initialize_BSL(loaderOpenText(vendorId(), productId()).constData()) != 1;
}

// Address line and data lines of 16 values, each followed by a space, as the built-in texts have them.
QByteArray cvRun(uint32_t address, const QByteArray &bytes)
{
    QByteArray text = '@' + QByteArray::number(address, 16).toUpper() + "\r\n";
    // The last line holds whatever is left: 20 bytes give one line of 16 values and one of 4. With
    // no bytes only the address line is written.
    for (int i = 0; i < bytes.size(); i += 16) {
        for (char byte : bytes.mid(i, 16))
            text += QByteArray(1, byte).toHex().toUpper() + ' ';
        text += "\r\n";
    }
    return text;
}

// The 'q' line ends the text, and the reader takes nothing after it. Texts with several runs
// therefore join cvRun results and close with a single 'q'.
QByteArray cvText(uint32_t address, const QByteArray &bytes)
{
    return cvRun(address, bytes) + 'q';
}

// The i * 7 term repeats after 256 bytes, so i >> 8 is added to make each block of 256 differ from
// the one before. With seed 1 byte 0 is 31 and byte 256 is 32; data written a block too far would
// show.
QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed * 31 + (i >> 8)) & 0xFF);
    return bytes;
}

// The password is the content of the 32 bytes from 0xFFE0 to 0xFFFF, the vector table. It goes
// through the text reader, as the flasher's texts do, and the count of 32 cuts off anything
// longer.
BslDataBlock passwordBlock(const QByteArray &password)
{
    BslDataBlock block;
    BSL_readCV_Text(&block, cvText(0xFFE0, password).constData(), 32);
    return block;
}

// The block that opens a loader whose flash has been erased; refusedPasswordMassErases checks its
// address and length.
BslDataBlock defaultPassword()
{
    BslDataBlock block;
    BSL_getDefaultPass(&block);
    return block;
}

// Gives 0 when the password is accepted. A refused one gives 1 and costs the board its whole
// flash, so a test that still needs the image must send the right one first.
uint8_t sendPassword(const QByteArray &password)
{
    return BSL_RX_Password(passwordBlock(password));
}

// A RAM loader image: its version 00 06 05 34, then its code from the entry point.
QByteArray ramImage()
{
    return cvText(0x2500, QByteArray::fromHex("00060534") + pattern(24, 9));
}

// Unlocks the loader in ROM, loads and starts the RAM loader and opens that; the RAM
// loader's password result is returned (or 0xFF when the start failed before it).
uint8_t startRamLoader(const QByteArray &password)
{
    if (!openLoader() || sendPassword(password) != 0)
        return 0xFF;
    BSL_RX_TXT(ramImage().constData(), 1);
    BSL_LoadPC(RamEntry);
    // Once the RAM loader runs, the old connection carries no more transfers. It is closed and
    // opened anew, and the password is sent a second time because the RAM loader asks for it too.
    BSL_close_BSL();
    return openLoader() ? sendPassword(password) : 0xFF;
}

// The version as the flasher forms it from the version text.
QString versionFromText(const char *text)
{
    // Cuts three two-character groups out at fixed positions; the leading "00" is constant, so the
    // first version byte is not compared. A text that is too short gives empty groups and so a
    // mismatch, not a read past its end.
    const QByteArray t(text);
    return QStringLiteral("00.%1.%2.%3")
        .arg(QString::fromLatin1(t.mid(16, 2)), QString::fromLatin1(t.mid(25, 2)), QString::fromLatin1(t.mid(33, 2)));
}

// The board's CRC of a range, read from the answer buffer; -1 when the check failed.
int boardCrc(uint32_t address, uint32_t length)
{
    if (BSL_CRC_Check(address, length) != 0)
        return -1;
    uint8_t answer[260];
    BSL_get_RX_Buffer(answer);
    // The CRC lies low byte first from index 5: 0x34 then 0x12 gives 0x1234. The value stays
    // within 0 to 0xFFFF and cannot be mistaken for the -1 of a failed check.
    return answer[5] | (answer[6] << 8);
}

// Starts from 0xFFFF like the board, so that an empty range gives 0xFFFF on both sides. The cast
// to uint8_t keeps bytes from 0x80 up from being sign-extended where char is signed.
int localCrc(const QByteArray &bytes)
{
    Crc8 crc(0xFFFF);
    for (char byte : bytes)
        crc.update16(static_cast<uint8_t>(byte));
    return crc.value();
}

// Two bytes written at 0x0120: the key first, the reset request at 0x0121. The key has to be
// there, as refusedTransfers shows with a write of 00 08 that the loader turns down.
QByteArray resetText()
{
    const char bytes[] = {static_cast<char>(FirmwareText::PowerControlWriteKey),
                          static_cast<char>(FirmwareText::SoftwareResetRequest)};
    return cvText(0x0120, QByteArray(bytes, sizeof bytes));
}

// An application image: header 'V' 'X' and version, some code, and the vectors at 0xFFE0
// with the reset vector pointing at the code.
QByteArray imageText(int version, const QByteArray &vectors)
{
    // The version is stored low byte first, so 0x0300 becomes 56 58 00 03. With the 600 code bytes
    // the first run covers 0x4400 to 0x465B and reaches into a second segment of 512 bytes.
    const char header[] = {'V', 'X', static_cast<char>(version & 0xFF), static_cast<char>(version >> 8)};
    return cvRun(0x4400, QByteArray(header, sizeof header) + pattern(600, 3)) + cvRun(0xFFE0, vectors) + 'q';
}

// Entries 30 and 31 of the table at 0xFFE0 are the addresses 0xFFFE and 0xFFFF. A reset address of
// 0x4420 is stored there as 20 44; the other vectors keep the values of the settings password.
QByteArray vectorsWithReset(uint16_t reset)
{
    QByteArray vectors = Settings::bootloaderPassword();
    vectors[30] = static_cast<char>(reset & 0xFF);
    vectors[31] = static_cast<char>(reset >> 8);
    return vectors;
}

// The board goes straight into its loader without start(), so it never shows a serial port first.
// It is a QObject and cannot be copied, hence the pointer, which the test must hold for as long as
// it uses the loader.
std::unique_ptr<VirtualBoard> boardInLoader(const BoardConfig &config = BoardConfig())
{
    auto board = std::make_unique<VirtualBoard>(config);
    board->enterBootloader();
    return board;
}

bool erasedFlash(const VirtualBoard &board)
{
    return board.memory(VirtualBootloader::FlashStart, FlashSize) == QByteArray(FlashSize, '\xFF');
}
} // namespace

void TestLoadwell::initTestCase()
{
    initAppResources();
    // The later tests count devices exactly, so the run has to begin with none.
    QCOMPARE(BSL_NumOfUSBDevices(vendorId(), productId()), 0);
}

// Runs after every test function and data row, failed ones included. By then the boards local to
// the test are destroyed, and in some tests nothing was opened, so closing has to work in both
// cases.
void TestLoadwell::cleanup()
{
    BSL_close_BSL();
}

void TestLoadwell::openTextSelectsTheLoader_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("com");
    QTest::addColumn<bool>("opens");
    const QByteArray ids = loaderOpenText(vendorId(), productId());
    const QString pid = QString::number(productId(), 16);
    const QString vid = QString::number(vendorId(), 16);
    QTest::newRow("as the flasher forms it") << ids << 3 << 2 << true;
    QTest::newRow("lower case, spaces, decimal index")
        << QStringLiteral("pid=0x%1, vid=0x%2 , deviceindex=0").arg(pid, vid).toLatin1() << 3 << 2 << true;
    QTest::newRow("index not given") << QStringLiteral("VID=0x%1,PID=0x%2").arg(vid, pid).toLatin1() << 3 << 2 << true;
    QTest::newRow("index past the boards") << loaderOpenText(vendorId(), productId(), 1) << 3 << 2 << false;
    // Flipping the lowest bit gives an id that is certain to differ, whatever the settings hold.
    QTest::newRow("another vendor") << loaderOpenText(vendorId() ^ 1, productId()) << 3 << 2 << false;
    QTest::newRow("the serial function's product") << loaderOpenText(vendorId(), Settings::serialProductId()) << 3 << 2
                                                   << false;
    QTest::newRow("vendor missing") << QStringLiteral("PID=0x%1,DEVICEINDEX=0").arg(pid).toLatin1() << 3 << 2 << false;
    QTest::newRow("unknown field") << ids + ",SPEED=FAST" << 3 << 2 << false;
    QTest::newRow("not a number") << QStringLiteral("PID=0x%1,VID=0xC0G1").arg(pid).toLatin1() << 3 << 2 << false;
    // The 1 goes in front of the product's digits. With a four-digit id the low 16 bits are then
    // still the right ones, so a reader that merely dropped the upper bits would open the board.
    QTest::newRow("id above 16 bits") << QStringLiteral("PID=0x1%1,VID=0x%2").arg(pid, vid).toLatin1() << 3 << 2
                                      << false;
    QTest::newRow("empty") << QByteArray() << 3 << 2 << false;
    QTest::newRow("another family") << ids << 2 << 2 << false;
    QTest::newRow("another communication") << ids << 3 << 1 << false;
}

void TestLoadwell::openTextSelectsTheLoader()
{
    QFETCH(QByteArray, text);
    QFETCH(int, family);
    QFETCH(int, com);
    QFETCH(bool, opens);
    const auto board = boardInLoader();
    BSL_setFamily(family);
    BSL_setCom(com);
    const uint8_t result = BSL_initialize_BSL(text.constData());
    QCOMPARE(result != 1, opens);
    // The password is sent even when the open was refused: it must fail then, which shows that a
    // refused open leaves no usable connection behind.
    QCOMPARE(sendPassword(Settings::bootloaderPassword()) == 0, opens);
}

// Boards are counted only while their loader is up: started boards that run their application add
// nothing. The count must follow each board as it enters the loader, is unplugged or is powered on
// again, and must match both ids.
void TestLoadwell::countsBoardsInTheLoader()
{
    BoardConfig unplugged;
    unplugged.loader.unplugged = true;
    VirtualBoard first, second, faulty(unplugged);
    QVERIFY(first.start());
    QVERIFY(faulty.start());
    QCOMPARE(BSL_NumOfUSBDevices(vendorId(), productId()), 0);

    first.enterBootloader();
    QVERIFY(first.devicePath().isEmpty());
    QCOMPARE(BSL_NumOfUSBDevices(vendorId(), productId()), 1);
    second.enterBootloader();
    QCOMPARE(BSL_NumOfUSBDevices(vendorId(), productId()), 2);
    // Boards in the loader are not found under the product id of their serial function.
    QCOMPARE(BSL_NumOfUSBDevices(vendorId(), Settings::serialProductId()), 0);
    QCOMPARE(BSL_NumOfUSBDevices(vendorId() ^ 1, productId()), 0);

    // A loader that never shows up: the serial port is gone all the same.
    faulty.enterBootloader();
    QVERIFY(faulty.devicePath().isEmpty());
    QCOMPARE(BSL_NumOfUSBDevices(vendorId(), productId()), 2);

    first.unplug();
    QCOMPARE(BSL_NumOfUSBDevices(vendorId(), productId()), 1);
    second.unplug();
    QCOMPARE(BSL_NumOfUSBDevices(vendorId(), productId()), 0);
    QVERIFY(!openLoader());

    // Powered on again with its image intact, a board runs its application.
    first.replug();
    QVERIFY(!first.devicePath().isEmpty());
    QCOMPARE(BSL_NumOfUSBDevices(vendorId(), productId()), 0);
}

void TestLoadwell::linkEntersTheLoader_data()
{
    QTest::addColumn<bool>("legacy");
    QTest::newRow("packet 0x0A") << false;
    QTest::newRow("text 04") << true;
}

void TestLoadwell::linkEntersTheLoader()
{
    QFETCH(bool, legacy);
    BoardSession session;
    QVERIFY(session.connect());
    // The port name has to be taken now, because devicePath() is empty once the board is in its
    // loader.
    const QString port = session.board.devicePath();
    // Both spies exist before the command goes out; a signal sent before a spy is attached would
    // not be counted.
    QSignalSpy entered(&session.board, &VirtualBoard::bootloaderEntered);
    QSignalSpy closed(&session.link, &SerialInterface::closed);
    if (legacy)
        session.link.legacyStartBootstraploader();
    else
        session.link.startBootstraploader();
    QTRY_COMPARE(BSL_NumOfUSBDevices(vendorId(), productId()), 1);
    // The board's thread posts the signal before its loader shows up; it is delivered a moment later.
    QTRY_COMPARE(entered.count(), 1);
    QVERIFY(!PortLister::isPresent(port));
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(openLoader());
}

void TestLoadwell::readCvText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<uint>("start");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray password = pattern(32, 1);
    QTest::newRow("password text") << cvText(0xFFE0, password) << 32 << 0xFFE0u << password;
    QTest::newRow("lower-case address, LF only, no trailing spaces")
        << QByteArray("@ffe0\n01 02 03\n0a 0B\nq") << 32 << 0xFFE0u << QByteArray::fromHex("010203 0a0b");
    // Of the 40 bytes in the text only the first 32 are taken, and this is no error.
    QTest::newRow("count limits the bytes") << cvText(0xFFE0, pattern(40, 2)) << 32 << 0xFFE0u << pattern(32, 2);
    QTest::newRow("only the first run")
        << cvRun(0x4400, pattern(3, 4)) + cvText(0x4500, pattern(5, 5)) << 32 << 0x4400u << pattern(3, 4);
    QTest::newRow("end line missing") << cvRun(0x2500, pattern(4, 6)) << 32 << 0x2500u << pattern(4, 6);
    QTest::newRow("nothing after the end line") << QByteArray("@10\r\n01 \r\nq\r\n02 \r\n") << 32 << 0x10u
                                                << QByteArray::fromHex("01");
    // One bad value voids the whole text: the 01 before it is dropped as well, and the address is
    // back at 0.
    QTest::newRow("malformed value") << QByteArray("@10\r\n01 2X \r\nq") << 32 << 0u << QByteArray();
    QTest::newRow("data before an address") << QByteArray("01 02 \r\nq") << 32 << 0u << QByteArray();
}

void TestLoadwell::readCvText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, count);
    QFETCH(uint, start);
    QFETCH(QByteArray, bytes);
    BslDataBlock block;
    BSL_readCV_Text(&block, text.constData(), count);
    QCOMPARE(block.startAddress, start);
    // Only the first byteCount bytes count; what the block holds beyond them is not compared.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(block.data), static_cast<int>(block.byteCount)), bytes);
}

void TestLoadwell::factoryImageOpensWithTheSettingsPassword()
{
    BoardConfig config;
    config.firmwareVersion = 0x0250;
    const auto board = boardInLoader(config);
    QCOMPARE(board->memory(0xFFE0, 32), Settings::bootloaderPassword());
    // 'V', 'X' and then the version 0x0250 with its low byte first: 56 58 50 02.
    QCOMPARE(board->memory(0x4400, 4), QByteArray::fromHex("56585002"));
    QVERIFY(openLoader());
    QCOMPARE(sendPassword(Settings::bootloaderPassword()), 0);
    // An accepted password must leave the flash alone. The header is read again because a refused
    // one would have turned it into FF bytes.
    QCOMPARE(board->memory(0x4400, 4), QByteArray::fromHex("56585002"));
}

void TestLoadwell::refusedPasswordMassErases_data()
{
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("defaultOpens");
    QTest::newRow("wrong password, then the default") << false << pattern(32, 7) << true;
    // Even the right password is refused here, and the refusal erases the flash all the same; the
    // default password then fails too.
    QTest::newRow("every password refused") << true << Settings::bootloaderPassword() << false;
}

void TestLoadwell::refusedPasswordMassErases()
{
    QFETCH(bool, refuse);
    QFETCH(QByteArray, password);
    QFETCH(bool, defaultOpens);
    BoardConfig config;
    config.loader.refusePassword = refuse;
    const auto board = boardInLoader(config);
    QVERIFY(openLoader());
    QCOMPARE(sendPassword(password), 1);
    QVERIFY(erasedFlash(*board));
    const BslDataBlock defaults = defaultPassword();
    QCOMPARE(defaults.startAddress, 0xFFE0u);
    QCOMPARE(defaults.byteCount, 32u);
    // The erase has removed the old vectors and with them the old password, so only the default
    // can open the loader now.
    QCOMPARE(BSL_RX_Password(defaults) == 0, defaultOpens);

    // With its image gone the board powers on into its loader.
    board->unplug();
    board->replug();
    QVERIFY(board->devicePath().isEmpty());
    QCOMPARE(BSL_NumOfUSBDevices(vendorId(), productId()), 1);
}

void TestLoadwell::ramLoaderStart_data()
{
    QTest::addColumn<bool>("ramRefuse");
    QTest::addColumn<bool>("wrongVersion");
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("ramPassword");
    QTest::newRow("sound") << false << false << "00.06.05.34" << 0;
    QTest::newRow("wrong version") << false << true << "00.06.05.33" << 0;
    QTest::newRow("RAM loader refuses passwords") << true << false << "00.06.05.34" << 1;
    // The flasher looks at the version first; it must still be readable.
    QTest::newRow("wrong version, RAM loader refuses") << true << true << "00.06.05.33" << 1;
}

void TestLoadwell::ramLoaderStart()
{
    QFETCH(bool, ramRefuse);
    QFETCH(bool, wrongVersion);
    QFETCH(QString, version);
    QFETCH(int, ramPassword);
    BoardConfig config;
    config.loader.ramRefusePassword = ramRefuse;
    config.loader.wrongVersion = wrongVersion;
    const auto board = boardInLoader(config);

    QVERIFY(openLoader());
    QVERIFY(!BSL_TX_BSL_Version_String());   // the loader in ROM does not tell
    QCOMPARE(sendPassword(Settings::bootloaderPassword()), 0);
    QVERIFY(BSL_eraseSegment(0x4400) != 0);   // nor does it erase
    QCOMPARE(BSL_RX_TXT(ramImage().constData(), 1), 0);
    BSL_LoadPC(RamEntry);
    // The RAM loader takes over the connection.
    QVERIFY(BSL_RX_TXT(ramImage().constData(), 1) != 0);
    QVERIFY(!BSL_TX_BSL_Version_String());
    BSL_close_BSL();

    QVERIFY(openLoader());
    QCOMPARE(int(sendPassword(Settings::bootloaderPassword())), ramPassword);
    const char *text = BSL_TX_BSL_Version_String();
    QVERIFY(text);
    QCOMPARE(versionFromText(text), version);
    // 0xFFFF lies in the last segment. The RAM loader erases it only after accepting the password.
    QCOMPARE(BSL_eraseSegment(0xFFFF) == 0, ramPassword == 0);
    // A refusal by the RAM loader erases the whole flash, as one by the loader in ROM does. After
    // an accepted password only the last segment is blank and the image header at 0x4400 remains,
    // so the flash as a whole is not erased.
    QCOMPARE(erasedFlash(*board), ramPassword != 0);
}

void TestLoadwell::eraseDownloadAndCrc()
{
    const auto board = boardInLoader();
    QCOMPARE(startRamLoader(Settings::bootloaderPassword()), 0);
    const QByteArray header = board->memory(0x4400, 4);

    // An address inside a segment stands for the whole segment: 0x4723 clears the 512 bytes from
    // 0x4600 to 0x47FF and leaves the segment at 0x4400 as it was.
    QCOMPARE(BSL_eraseSegment(0x4600 + 0x123), 0);
    QCOMPARE(board->memory(0x4600, 512), QByteArray(512, '\xFF'));
    QCOMPARE(board->memory(0x4400, 4), header);

    // Two runs, the first crossing into the next (blank) segment.
    const QByteArray first = pattern(700, 1);
    const QByteArray second = pattern(20, 2);
    QCOMPARE(BSL_RX_TXT((cvRun(0x4600, first) + cvText(0x5000, second)).constData(), 0), 0);
    QCOMPARE(board->memory(0x4600, 700), first);
    QCOMPARE(board->memory(0x5000, 20), second);
    QCOMPARE(boardCrc(0x4600, 700), localCrc(first));
    QCOMPARE(boardCrc(0x5000, 20), localCrc(second));
    // A length of zero is a valid request and gives the start value of the CRC.
    QCOMPARE(boardCrc(0x4600, 0), 0xFFFF);
    // The check reads RAM too: these are the version bytes of the RAM loader now running.
    QCOMPARE(boardCrc(0x2500, 4), localCrc(QByteArray::fromHex("00060534")));

    QVERIFY(boardCrc(0xFFF0, 0x20) < 0);      // past the end of memory
    QVERIFY(BSL_eraseSegment(0x2500) != 0);   // RAM is not erased
}

void TestLoadwell::flashBitsOnlyClearUntilErased()
{
    const auto board = boardInLoader();
    QCOMPARE(startRamLoader(Settings::bootloaderPassword()), 0);
    QCOMPARE(BSL_eraseSegment(0x6000), 0);
    const QByteArray a = QByteArray::fromHex("F00FAA55");
    const QByteArray b = QByteArray::fromHex("3C3CFF00");
    QCOMPARE(BSL_RX_TXT(cvText(0x6000, a).constData(), 0), 0);
    QCOMPARE(BSL_RX_TXT(cvText(0x6000, b).constData(), 0), 0);
    // Writing can only turn 1 bits into 0, so the second write leaves the AND of both: F0 & 3C =
    // 30, 0F & 3C = 0C, AA & FF = AA, 55 & 00 = 00.
    QCOMPARE(board->memory(0x6000, 4), QByteArray::fromHex("300CAA00"));
    QCOMPARE(BSL_eraseSegment(0x6000), 0);
    QCOMPARE(BSL_RX_TXT(cvText(0x6000, b).constData(), 0), 0);
    QCOMPARE(board->memory(0x6000, 4), b);
}

void TestLoadwell::refusedTransfers()
{
    // Nothing open: every operation fails and nothing breaks.
    QCOMPARE(BSL_initialize_BSL(nullptr), 1);
    QVERIFY(BSL_RX_Password(defaultPassword()) != 0);
    QVERIFY(BSL_RX_TXT(ramImage().constData(), 1) != 0);
    QVERIFY(BSL_eraseSegment(0x4400) != 0);
    QVERIFY(BSL_CRC_Check(0x4400, 2) != 0);
    QVERIFY(!BSL_TX_BSL_Version_String());
    // Returns nothing to check; the call just has to come back without a connection.
    BSL_LoadPC(RamEntry);

    const auto board = boardInLoader();
    QVERIFY(openLoader());
    QVERIFY(BSL_RX_TXT(ramImage().constData(), 1) != 0);   // still locked
    QCOMPARE(sendPassword(Settings::bootloaderPassword()), 0);
    QVERIFY(BSL_RX_TXT("@2500\r\n01 2X \r\nq", 1) != 0);
    QVERIFY(BSL_RX_TXT("01 02 \r\nq", 1) != 0);
    QVERIFY(BSL_RX_TXT(cvText(0x1000, pattern(4, 1)).constData(), 1) != 0);   // no memory there
    QVERIFY(BSL_RX_TXT(cvText(0x0120, QByteArray::fromHex("0008")).constData(), 1) != 0);   // no key
    // The malformed text started at 0x2500 with a good 01. That the memory still reads FF shows
    // that nothing of a refused text is written.
    QCOMPARE(board->memory(0x2500, 2), QByteArray(2, '\xFF'));
    // The reset write without its key did not restart the board: it is still in its loader.
    QCOMPARE(BSL_NumOfUSBDevices(vendorId(), productId()), 1);
}

// Each row switches on one fault at most and states where it must be noticed. When the erase
// fails, the mixed bits give version 0x0200 and reset vector 0x4400, and the board still starts
// from that.
void TestLoadwell::flashingWithFaults_data()
{
    QTest::addColumn<bool>("eraseFails");
    QTest::addColumn<bool>("corruptData");
    QTest::addColumn<bool>("badResetVector");
    QTest::addColumn<bool>("erased");
    QTest::addColumn<bool>("imageVerified");
    QTest::addColumn<bool>("resetVectorVerified");
    QTest::addColumn<int>("versionAfterReset");   // -1: the board stays in its loader
    QTest::newRow("sound") << false << false << false << true << true << true << 0x0300;
    // Not erased, the old and new bits mix: 0x0250 & 0x0300 in the header, 0x4410 & 0x4420 in the vector.
    QTest::newRow("erase fails") << true << false << false << false << false << false << 0x0200;
    // The middle byte of each download is hit: in the image, not its header; the reset vector's
    // flipped bit is one already programmed to 0, so it still verifies.
    QTest::newRow("data corrupted") << false << true << false << true << false << true << 0x0300;
    QTest::newRow("reset vector cleared when rewritten") << false << false << true << true << true << false << -1;
}

void TestLoadwell::flashingWithFaults()
{
    QFETCH(bool, eraseFails);
    QFETCH(bool, corruptData);
    QFETCH(bool, badResetVector);
    QFETCH(bool, erased);
    QFETCH(bool, imageVerified);
    QFETCH(bool, resetVectorVerified);
    QFETCH(int, versionAfterReset);
    BoardConfig config;
    config.firmwareVersion = 0x0250;
    config.loader.eraseFails = eraseFails;
    config.loader.corruptData = corruptData;
    config.loader.badResetVector = badResetVector;
    const auto board = boardInLoader(config);
    QCOMPARE(startRamLoader(Settings::bootloaderPassword()), 0);

    const QByteArray vectors = vectorsWithReset(0x4420);
    const QByteArray header = QByteArray::fromHex("56580003");
    // When the first erase fails, the second is not tried; the row expects false either way.
    QCOMPARE(BSL_eraseSegment(0x4400) == 0 && BSL_eraseSegment(0xFFE0) == 0, erased);
    BSL_RX_TXT(imageText(0x0300, vectors).constData(), 0);
    // Reads back only the header and the vectors. Corrupted data has to be noticed through the
    // vectors here, since the header arrives intact.
    QCOMPARE(boardCrc(0x4400, 4) == localCrc(header) && boardCrc(0xFFE0, 32) == localCrc(vectors), imageVerified);
    // Writes the reset vector again on its own, 20 44 at 0xFFFE. Over the same value in flash this
    // changes no bit, so a sound board still verifies afterwards.
    BSL_RX_TXT(cvText(0xFFFE, vectors.right(2)).constData(), 1);
    QCOMPARE(boardCrc(0xFFFE, 2) == localCrc(vectors.right(2)), resetVectorVerified);

    QCOMPARE(BSL_RX_TXT(resetText().constData(), 1), 0);
    // The connection ends with the reset; a second reset text finds nothing to write to.
    QVERIFY(BSL_RX_TXT(resetText().constData(), 1) != 0);
    if (versionAfterReset < 0) {
        // That the board does not come back cannot be waited for as a condition, so a short fixed
        // wait gives a wrong restart time to show itself.
        QTest::qWait(100);
        QVERIFY(board->devicePath().isEmpty());
        QCOMPARE(BSL_NumOfUSBDevices(vendorId(), productId()), 1);
        return;
    }
    QCOMPARE(BSL_NumOfUSBDevices(vendorId(), productId()), 0);
    QTRY_VERIFY(!board->devicePath().isEmpty());
    BoardSession session;   // its own board stays off; its link finds the flashed one
    QSignalSpy opened(&session.link, &SerialInterface::opened);
    QSignalSpy outdated(&session.link, &SerialInterface::launchUpdaterWindow);
    session.link.open();
    // Which signal comes depends on the version found: the link opens on a current one and asks
    // for the updater on an older one. Either way exactly one is expected, and the version is
    // known after it.
    QTRY_COMPARE(opened.count() + outdated.count(), 1);
    QCOMPARE(session.link.firmwareVersion(), versionAfterReset);
}

void TestLoadwell::resetBringsTheBoardBackOnTheNewVersion()
{
    BoardConfig config;
    config.firmwareVersion = 0x0250;
    BoardSession session(config);
    QSignalSpy outdated(&session.link, &SerialInterface::launchUpdaterWindow);
    QSignalSpy closed(&session.link, &SerialInterface::closed);
    QVERIFY(session.board.start());
    session.link.open();
    // Version 0x0250 is too old for the link, which asks for the updater instead of opening. The
    // loader can still be started over that link.
    QTRY_COMPARE(outdated.count(), 1);
    session.link.startBootstraploader();
    QTRY_COMPARE(BSL_NumOfUSBDevices(vendorId(), productId()), 1);
    QTRY_COMPARE(closed.count(), 1);

    const QByteArray vectors = Settings::bootloaderPassword();
    QCOMPARE(startRamLoader(vectors), 0);
    // The new image covers 0x4400 to 0x465B and the vectors at 0xFFE0, so three segments must be
    // blank before the download.
    for (uint32_t segment : {0x4400u, 0x4600u, 0xFFE0u})
        QCOMPARE(BSL_eraseSegment(segment), 0);
    QCOMPARE(BSL_RX_TXT(imageText(0x0300, vectors).constData(), 0), 0);
    QCOMPARE(boardCrc(0xFFE0, 32), localCrc(vectors));
    QCOMPARE(BSL_RX_TXT(resetText().constData(), 1), 0);
    QCOMPARE(BSL_NumOfUSBDevices(vendorId(), productId()), 0);

    // As after a flashing run, the link looks for the board again.
    QSignalSpy opened(&session.link, &SerialInterface::opened);
    session.link.startChecking();
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 5000);
    QCOMPARE(session.info.version(), 0x0300);
    QVERIFY(session.link.isValidated());
    // Still the one request from before flashing: the new version must not ask for the updater
    // again.
    QCOMPARE(outdated.count(), 1);
}

// The position of an option in the list is the index of the fault it must set, so the order has to
// match the one in faultOptions. The row without an option uses -1, which matches no index and so
// expects every fault to be off.
void TestLoadwell::faultOptions_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("field");
    QTest::newRow("none") << QString() << -1;
    const char *options[] = {"--bsl-unplugged",   "--bsl-refuse-password", "--bsl-ram-refuse-password",
                             "--bsl-wrong-version", "--bsl-erase-fails",   "--bsl-corrupt-data",
                             "--bsl-bad-reset-vector"};
    int field = 0;
    for (const char *option : options)
        QTest::newRow(option) << QString::fromLatin1(option) << field++;
}

void TestLoadwell::faultOptions()
{
    QFETCH(QString, option);
    QFETCH(int, field);
    QCommandLineParser parser;
    BoardOptions::add(parser);
    // The parser takes the first argument for the program name and skips it, so a placeholder has
    // to stand there.
    QStringList arguments{QStringLiteral("sim")};
    if (!option.isEmpty())
        arguments << option;
    QVERIFY(parser.parse(arguments));
    BoardConfig config;
    QString error;
    QVERIFY(BoardOptions::read(parser, &config, &error));
    const LoaderFaults &f = config.loader;
    const QVector<bool> set{f.unplugged,   f.refusePassword, f.ramRefusePassword, f.wrongVersion,
                            f.eraseFails,  f.corruptData,    f.badResetVector};
    // Compares all the faults and not just the chosen one, so an option that also sets a second
    // fault fails.
    for (int i = 0; i < set.size(); ++i)
        QCOMPARE(set.at(i), i == field);
}

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included at
// its end.
QTEST_MAIN(TestLoadwell)
#include "tst_loadwell.moc"
