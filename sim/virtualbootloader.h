#pragma once
// The virtual board's bootstrap loader and the MCU16's memory behind it. The flasher calls it
// from the GUI thread while the board runs on its own thread, hence the mutex.
#include "boardconfig.h"
#include "flash/firmwaretext.h"
#include "loadwell/bsldevice.h"
#include "loadwell/loadwell.h"

#include <QMutex>
#include <functional>
#include <memory>

class VirtualBootloader : public BslDevice, public std::enable_shared_from_this<VirtualBootloader>
{
public:
    static constexpr uint32_t RamStart = 0x2400;
    static constexpr uint32_t FlashStart = FirmwareText::FlashStart;
    static constexpr uint32_t MemoryEnd = FirmwareText::FlashEnd;
    static constexpr uint32_t SegmentSize = 512;
    static constexpr uint32_t VectorTable = 0xFF80;
    static constexpr uint32_t PasswordAddress = BSL_PasswordAddress;
    static constexpr int PasswordSize = BSL_PasswordSize;
    static constexpr uint32_t ResetVector = FirmwareText::ResetVector;
    static constexpr uint32_t PowerControl = 0x0120;
    // An application image starts with 'V', 'X' and its version, little-endian.
    static constexpr uint16_t ImageMagic = 0x5856;

    explicit VirtualBootloader(const LoaderFaults &faults);

    void setFaults(const LoaderFaults &faults);
    // Called, on the thread that asked for it, when a reset starts the application.
    void setRestartHandler(std::function<void(int version)> handler);
    // A factory image of the version: its header, and the vectors (the password) at 0xFFE0.
    // A negative version leaves the flash erased, vectors included.
    void installImage(int version, const QByteArray &vectors);
    // The version of the image a reset starts, or -1 when the board would stay in its loader.
    int applicationVersion() const;
    // Shows up as a USB loader device (unless faulted unplugged), or vanishes.
    void attach();
    void detach();
    bool isPresent() const;
    QByteArray memory(uint32_t address, int length) const;

    bool open() override;
    void close() override;
    bool isOpen() const override;
    bool unlock(const QByteArray &password) override;
    bool write(uint32_t address, const QByteArray &bytes) override;
    bool loadPc(uint32_t address) override;
    QByteArray version() override;
    bool eraseSegment(uint32_t address) override;
    bool crc(uint32_t address, uint32_t length, uint16_t *crc) override;

private:
    bool connected() const;
    bool unlocked() const;
    bool ramLoaderReady() const;
    int imageVersion() const;
    uint16_t word(uint32_t address) const;
    // A loader starts locked and without a connection; an empty version is the one in ROM.
    void startLoader(const QByteArray &version);
    void erase(uint32_t address, uint32_t length);
    void program(uint32_t address, QByteArray bytes);
    bool requestReset(const QByteArray &bytes);
    void reset();
    void leaveUsb();

    mutable QMutex m_mutex;
    QByteArray m_memory;
    LoaderFaults m_faults;
    std::function<void(int)> m_onRestart;
    bool m_present = false;
    bool m_open = false;
    bool m_unlocked = false;
    QByteArray m_ramLoaderVersion;
    int m_flashWrites = 0;   // since the loader last showed up
};
