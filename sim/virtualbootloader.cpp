#include "virtualbootloader.h"

#include "flash/firmwaretext.h"
#include "link/crc8.h"
#include "loadwell/bsldevices.h"
#include "settings/settings.h"

#include <QMutexLocker>
#include <cstring>

namespace {
// [address, address + length) lies within [start, end).
bool within(uint32_t address, uint32_t length, uint32_t start, uint32_t end)
{
    // Comparing length with the room left avoids address + length, which could wrap around. With
    // start 0x2400 and end 0x4400, address 0x43FE leaves 2 bytes, so a length of 4 is refused. A
    // zero length passes even at end itself.
    return address >= start && address <= end && length <= end - address;
}
} // namespace

VirtualBootloader::VirtualBootloader(const LoaderFaults &faults)
    : m_memory(static_cast<int>(MemoryEnd), '\xFF'), m_faults(faults)
{
}

void VirtualBootloader::setFaults(const LoaderFaults &faults)
{
    QMutexLocker lock(&m_mutex);
    m_faults = faults;
}

void VirtualBootloader::setRestartHandler(std::function<void(int)> handler)
{
    QMutexLocker lock(&m_mutex);
    m_onRestart = std::move(handler);
}

void VirtualBootloader::installImage(int version, const QByteArray &vectors)
{
    QMutexLocker lock(&m_mutex);
    // Erasing first means a negative version leaves no header behind, and imageVersion() then
    // reports -1.
    erase(FlashStart, MemoryEnd - FlashStart);
    if (version < 0)
        return;
    // Low byte first, as word() reads it back: 0x5856 is stored as 0x56, 0x58, the letters V and
    // X.
    const char header[] = {static_cast<char>(ImageMagic & 0xFF), static_cast<char>(ImageMagic >> 8),
                           static_cast<char>(version & 0xFF), static_cast<char>(version >> 8)};
    m_memory.replace(FlashStart, sizeof header, header, sizeof header);
    // Cut or padded to exactly 32 bytes, so that the replacement keeps the array's length and no
    // later address shifts.
    m_memory.replace(PasswordAddress, PasswordSize, vectors.left(PasswordSize).leftJustified(PasswordSize, '\xFF'));
}

int VirtualBootloader::applicationVersion() const
{
    QMutexLocker lock(&m_mutex);
    return imageVersion();
}

void VirtualBootloader::attach()
{
    QMutexLocker lock(&m_mutex);
    // Attaching a loader that is already present changes nothing, so its session and its count of
    // flash writes survive.
    if (m_present || m_faults.unplugged)
        return;
    m_present = true;
    m_flashWrites = 0;
    startLoader(QByteArray());
    // shared_from_this() needs the object to be owned by a shared_ptr already, so attaching cannot
    // be done from the constructor.
    BslDevices::add(shared_from_this(), Settings::boardVendorId(), Settings::bootloaderProductId());
}

void VirtualBootloader::detach()
{
    QMutexLocker lock(&m_mutex);
    leaveUsb();
}

bool VirtualBootloader::isPresent() const
{
    QMutexLocker lock(&m_mutex);
    return m_present;
}

QByteArray VirtualBootloader::memory(uint32_t address, int length) const
{
    QMutexLocker lock(&m_mutex);
    return m_memory.mid(static_cast<int>(address), length);
}

// ---------------------------------------------------------------- the device's operations

bool VirtualBootloader::open()
{
    QMutexLocker lock(&m_mutex);
    m_open = m_present;
    return m_open;
}

void VirtualBootloader::close()
{
    QMutexLocker lock(&m_mutex);
    m_open = false;
}

bool VirtualBootloader::isOpen() const
{
    QMutexLocker lock(&m_mutex);
    return connected();
}

bool VirtualBootloader::unlock(const QByteArray &password)
{
    QMutexLocker lock(&m_mutex);
    if (!connected())
        return false;
    // An empty version means the ROM loader is running, and each of the two loaders has its own
    // refusal fault.
    const bool refused = m_ramLoaderVersion.isEmpty() ? m_faults.refusePassword : m_faults.ramRefusePassword;
    // The password is whatever the flash holds at that address now. After a wrong one the flash is
    // erased, so 32 bytes of 0xFF unlock the next attempt unless a fault refuses it.
    m_unlocked = !refused && password == m_memory.mid(PasswordAddress, PasswordSize);
    if (!m_unlocked)
        erase(FlashStart, MemoryEnd - FlashStart);
    return m_unlocked;
}

bool VirtualBootloader::write(uint32_t address, const QByteArray &bytes)
{
    QMutexLocker lock(&m_mutex);
    const auto size = static_cast<uint32_t>(bytes.size());
    if (!unlocked())
        return false;
    // Tested before the ranges, because 0x0120 lies below RAM and would be refused by both of
    // them.
    if (address == PowerControl)
        return requestReset(bytes);
    if (within(address, size, RamStart, FlashStart)) {
        m_memory.replace(static_cast<int>(address), bytes.size(), bytes);
        return true;
    }
    if (within(address, size, FlashStart, MemoryEnd)) {
        program(address, bytes);
        // The write that reaches the limit is still programmed and reported as done. With a limit
        // of 3 the device is gone after the third write, and a limit of 0 does not match the first
        // write, which counts as 1.
        if (++m_flashWrites == m_faults.vanishAfterFlashWrites)
            leaveUsb();
        return true;
    }
    return false;
}

bool VirtualBootloader::loadPc(uint32_t address)
{
    QMutexLocker lock(&m_mutex);
    // A RAM loader image carries its version in the four bytes before its entry point.
    const uint32_t versionAddress = address - 4;
    // An entry point below 4 wraps to a huge version address, which the range check refuses.
    if (!unlocked() || !within(versionAddress, 4, RamStart, FlashStart))
        return false;
    QByteArray version = m_memory.mid(static_cast<int>(versionAddress), 4);
    // Changes the copy only; the image in RAM keeps its real version.
    if (m_faults.wrongVersion)
        version[3] = static_cast<char>(version.at(3) - 1);
    // The new loader starts closed and locked, so the host must open and unlock it before
    // version() or an erase can succeed.
    startLoader(version);
    return true;
}

QByteArray VirtualBootloader::version()
{
    QMutexLocker lock(&m_mutex);
    return connected() ? m_ramLoaderVersion : QByteArray();
}

bool VirtualBootloader::eraseSegment(uint32_t address)
{
    QMutexLocker lock(&m_mutex);
    if (!ramLoaderReady() || m_faults.eraseFails || !within(address, 1, FlashStart, MemoryEnd))
        return false;
    // Rounds down to the start of the 512-byte segment: 0x4567 becomes 0x4400.
    erase(address & ~(SegmentSize - 1), SegmentSize);
    return true;
}

bool VirtualBootloader::crc(uint32_t address, uint32_t length, uint16_t *crc)
{
    QMutexLocker lock(&m_mutex);
    // The range must lie wholly in RAM or wholly in flash, so one that crosses the border is
    // refused. On failure *crc is left untouched.
    if (!ramLoaderReady()
        || !(within(address, length, RamStart, FlashStart) || within(address, length, FlashStart, MemoryEnd)))
        return false;
    Crc8 accumulator(0xFFFF);
    for (uint32_t i = 0; i < length; ++i)
        accumulator.update16(static_cast<uint8_t>(m_memory.at(static_cast<int>(address + i))));
    *crc = accumulator.value();
    return true;
}

// ---------------------------------------------------------------- inside, with the mutex held

bool VirtualBootloader::connected() const
{
    return m_present && m_open;
}

bool VirtualBootloader::unlocked() const
{
    return connected() && m_unlocked;
}

// Erasing and CRCs are only offered by the loader loaded into RAM.
bool VirtualBootloader::ramLoaderReady() const
{
    return unlocked() && !m_ramLoaderVersion.isEmpty();
}

int VirtualBootloader::imageVersion() const
{
    const uint16_t start = word(ResetVector);
    // The reset vector must point into flash below the vector table. Erased flash reads 0xFFFF for
    // both words and so counts as no image.
    if (word(FlashStart) != ImageMagic || start < FlashStart || start >= VectorTable)
        return -1;
    return word(FlashStart + 2);
}

uint16_t VirtualBootloader::word(uint32_t address) const
{
    const auto byte = [this](uint32_t a) { return static_cast<uint8_t>(m_memory.at(static_cast<int>(a))); };
    // The bytes are made unsigned first, as a char of 0x80 or more could otherwise extend its sign
    // into the high byte.
    return static_cast<uint16_t>(byte(address) | (byte(address + 1) << 8));
}

void VirtualBootloader::startLoader(const QByteArray &version)
{
    m_open = false;
    m_unlocked = false;
    m_ramLoaderVersion = version;
}

void VirtualBootloader::erase(uint32_t address, uint32_t length)
{
    std::memset(m_memory.data() + address, 0xFF, length);
}

// Flash bits can only be programmed from 1 to 0; erasing sets them again.
void VirtualBootloader::program(uint32_t address, QByteArray bytes)
{
    // The bytes come by value, so flipping the lowest bit of the middle one (index 2 of 5) leaves
    // the caller's data alone.
    if (m_faults.corruptData && !bytes.isEmpty())
        bytes[bytes.size() / 2] = static_cast<char>(bytes.at(bytes.size() / 2) ^ 0x01);
    char *cell = m_memory.data() + address;
    for (int i = 0; i < bytes.size(); ++i, ++cell) {
        // The fault strikes only cells from the reset vector up that are no longer erased: the
        // first write lands, a later one turns them to 0. Otherwise old and new bits are combined,
        // so 0x3C written over 0xF0 leaves 0x30.
        const bool disturbed = m_faults.badResetVector && address + i >= ResetVector && *cell != '\xFF';
        *cell = disturbed ? '\0' : static_cast<char>(*cell & bytes.at(i));
    }
}

bool VirtualBootloader::requestReset(const QByteArray &bytes)
{
    // Exactly two bytes are accepted, the key first and then a control byte with the reset bit
    // set. Other writes to this address fail and change nothing.
    if (bytes.size() != 2 || static_cast<uint8_t>(bytes.at(0)) != FirmwareText::PowerControlWriteKey
        || !(static_cast<uint8_t>(bytes.at(1)) & FirmwareText::SoftwareResetRequest))
        return false;
    reset();
    return true;
}

void VirtualBootloader::leaveUsb()
{
    m_present = false;
    m_open = false;
    BslDevices::remove(this);
}

// The board restarts: into its application when the image is sound, otherwise into its loader.
void VirtualBootloader::reset()
{
    // Done even when no image is found: the board then stays on USB with the ROM loader, closed
    // and locked again.
    startLoader(QByteArray());
    const int version = imageVersion();
    if (version < 0)
        return;
    leaveUsb();
    // The handler runs with the mutex held, so it must not call back into a method that locks it.
    if (m_onRestart)
        m_onRestart(version);
}
