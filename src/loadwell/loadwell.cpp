#include "loadwell/loadwell.h"

#include "loadwell/bsldevices.h"

#include <QByteArray>
#include <QList>
#include <QVector>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
constexpr int AnswerSize = 260;
constexpr uint8_t AnswerReport = 0x3F;
constexpr uint8_t AnswerVersion = 0x3A;
constexpr uint8_t AnswerCrc = 0x3B;

struct LoaderState
{
    int family = 0;
    int com = 0;
    std::shared_ptr<BslDevice> device;
    uint8_t answer[AnswerSize] = {};
    char versionText[40] = {};
};

LoaderState &state()
{
    static LoaderState s;
    return s;
}

struct OpenRequest
{
    quint16 vendorId = 0;
    quint16 productId = 0;
    int index = 0;
};

// Base 0 lets the prefix choose the base: "0x10" is 16 and "10" is ten. A number above 0xFFFF is
// refused, though *id has then already been set to its low 16 bits.
bool readId(const QByteArray &value, quint16 *id)
{
    bool ok = false;
    const uint number = value.toUInt(&ok, 0);
    *id = static_cast<quint16>(number);
    return ok && number <= 0xFFFF;
}

bool parseOpenText(const char *text, OpenRequest *request)
{
    if (!text)
        return false;
    bool hasVendor = false;
    bool hasProduct = false;
    for (const QByteArray &field : QByteArray(text).split(',')) {
        const int equals = field.indexOf('=');
        // Refuses a field without a key or without "=", which includes the empty field after a
        // trailing comma.
        if (equals <= 0)
            return false;
        const QByteArray key = field.left(equals).trimmed().toUpper();
        const QByteArray value = field.mid(equals + 1).trimmed();
        bool ok = false;
        if (key == "PID")
            ok = hasProduct = readId(value, &request->productId);
        else if (key == "VID")
            ok = hasVendor = readId(value, &request->vendorId);
        else if (key == "DEVICEINDEX")
            request->index = value.toInt(&ok);
        // Unknown keys leave ok false, so they fail the whole text just as a bad number does.
        if (!ok)
            return false;
    }
    // DEVICEINDEX may be left out and then stays 0, the first match.
    return hasVendor && hasProduct;
}

struct Run
{
    uint32_t address;
    QByteArray bytes;
};

// The runs of consecutive bytes of a CV-TXT text, up to its end line; false when malformed.
bool parseText(const char *text, QVector<Run> *runs)
{
    if (!text)
        return false;
    for (const QByteArray &rawLine : QByteArray(text).split('\n')) {
        // Also strips the carriage return of a CRLF line and reduces inner blanks to single
        // spaces, which the split below relies on.
        const QByteArray line = rawLine.simplified();
        if (line.isEmpty())
            continue;
        if (line.at(0) == 'q' || line.at(0) == 'Q')
            return true;
        bool ok = true;
        if (line.at(0) == '@') {
            // An address line opens a new run even if it continues the previous one; "@8000"
            // starts an empty run at 0x8000.
            runs->append({line.mid(1).toUInt(&ok, 16), QByteArray()});
            if (!ok)
                return false;
            continue;
        }
        // Data bytes before the first address line have no target, so the text is malformed.
        if (runs->isEmpty())
            return false;
        for (const QByteArray &token : line.split(' ')) {
            const uint value = token.toUInt(&ok, 16);
            // A token is one byte of one or two hex digits; "1FF" is refused.
            if (!ok || token.size() > 2)
                return false;
            runs->last().bytes.append(static_cast<char>(value));
        }
    }
    return true;
}

// The length byte counts the code, two status bytes and the payload, so a two-byte CRC gives 5.
// The status bytes at 3 and 4 stay zero from the memset. The payload must fit the 255 bytes left
// after the header.
void storeAnswer(uint8_t code, const QByteArray &payload)
{
    uint8_t *answer = state().answer;
    std::memset(answer, 0, AnswerSize);
    answer[0] = AnswerReport;
    answer[1] = static_cast<uint8_t>(payload.size() + 3);
    answer[2] = code;
    std::memcpy(answer + 5, payload.constData(), static_cast<size_t>(payload.size()));
}

uint8_t result(bool ok)
{
    return ok ? 0 : 1;
}
} // namespace

void BSL_setFamily(int family)
{
    state().family = family;
}

void BSL_setCom(int com)
{
    state().com = com;
}

uint8_t BSL_initialize_BSL(const char *openText)
{
    // The old connection is closed before the new request is checked, so a failed call leaves no
    // device open.
    BSL_close_BSL();
    LoaderState &s = state();
    OpenRequest request;
    if (s.family != BSL_FamilyMcu16 || s.com != BSL_ComUsb || !parseOpenText(openText, &request))
        return 1;
    std::shared_ptr<BslDevice> device = BslDevices::find(request.vendorId, request.productId, request.index);
    if (!device || !device->open())
        return 1;
    // Stored only after open() succeeded, so a set device means an opened one to the other
    // functions.
    s.device = device;
    return 0;
}

int BSL_NumOfUSBDevices(uint16_t vid, uint16_t pid)
{
    return BslDevices::count(vid, pid);
}

void BSL_readCV_Text(BslDataBlock *block, const char *text, int count)
{
    // Cleared first, so a malformed or empty text leaves a block of zero bytes.
    block->byteCount = 0;
    block->startAddress = 0;
    QVector<Run> runs;
    if (!parseText(text, &runs) || runs.isEmpty())
        return;
    const Run &run = runs.first();
    // The size is the smallest of count, the run's length and the block's capacity; a negative
    // count gives 0.
    const int size = qBound(0, qMin(count, run.bytes.size()), static_cast<int>(sizeof block->data));
    std::memcpy(block->data, run.bytes.constData(), static_cast<size_t>(size));
    block->byteCount = static_cast<uint32_t>(size);
    block->startAddress = run.address;
}

void BSL_getDefaultPass(BslDataBlock *block)
{
    std::memset(block->data, 0xFF, BSL_PasswordSize);
    block->byteCount = BSL_PasswordSize;
    block->startAddress = BSL_PasswordAddress;
}

uint8_t BSL_RX_Password(BslDataBlock block)
{
    const auto &device = state().device;
    const int size = static_cast<int>(qMin<uint32_t>(block.byteCount, sizeof block.data));
    return result(device && device->unlock(QByteArray(reinterpret_cast<const char *>(block.data), size)));
}

uint8_t BSL_RX_TXT(const char *text, int flag)
{
    Q_UNUSED(flag)   // every text travels the same way here
    const auto &device = state().device;
    QVector<Run> runs;
    // The whole text is parsed before the first write, so a malformed one writes nothing. A write
    // that fails later leaves the earlier runs written.
    if (!device || !parseText(text, &runs))
        return 1;
    for (const Run &run : runs) {
        if (!run.bytes.isEmpty() && !device->write(run.address, run.bytes))
            return 1;
    }
    return 0;
}

void BSL_LoadPC(uint32_t address)
{
    if (state().device)
        state().device->loadPc(address);
}

void BSL_close_BSL()
{
    LoaderState &s = state();
    if (s.device)
        s.device->close();
    s.device.reset();
}

bool BSL_connectionLost()
{
    const auto &device = state().device;
    return device && !device->isOpen();
}

// The text lives in the static state, so the pointer stays valid but the next successful call
// overwrites it. The four version bytes also replace the stored answer.
const char *BSL_TX_BSL_Version_String()
{
    LoaderState &s = state();
    const QByteArray version = s.device ? s.device->version() : QByteArray();
    if (version.size() != 4)
        return nullptr;
    storeAnswer(AnswerVersion, version);
    const auto byte = [&version](int i) { return static_cast<unsigned>(static_cast<uint8_t>(version.at(i))); };
    std::snprintf(s.versionText, sizeof s.versionText, "Loader %02X, core %02X, cmds %02X, per %02X", byte(0),
                  byte(1), byte(2), byte(3));
    return s.versionText;
}

uint8_t BSL_eraseSegment(uint32_t address)
{
    const auto &device = state().device;
    return result(device && device->eraseSegment(address));
}

uint8_t BSL_CRC_Check(uint32_t address, uint32_t length)
{
    const auto &device = state().device;
    uint16_t crc = 0;
    if (!device || !device->crc(address, length, &crc))
        return 1;
    // Low byte first: a CRC of 0x29B1 is stored as B1, 29. When the check fails, the previous
    // answer stays in place.
    storeAnswer(AnswerCrc, QByteArray(1, static_cast<char>(crc & 0xFF)) + static_cast<char>(crc >> 8));
    return 0;
}

// The caller's buffer must hold AnswerSize (260) bytes, as all of them are copied whatever the
// answer's length.
void BSL_get_RX_Buffer(uint8_t *buffer260)
{
    std::memcpy(buffer260, state().answer, AnswerSize);
}
