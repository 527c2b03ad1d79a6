#pragma once
// What a transport to a bootstrap loader offers: one connection to one loader on one board.
// The loader layer turns texts and blocks into these calls, so another transport only
// has to implement them.
#include <QByteArray>
#include <cstdint>

class BslDevice
{
public:
    virtual ~BslDevice() = default;

    // False when the device is gone.
    virtual bool open() = 0;
    virtual void close() = 0;
    // False once the connection opened has ended: the device left, or came back as a new one.
    virtual bool isOpen() const = 0;
    // A refused password makes the loader mass-erase the flash.
    virtual bool unlock(const QByteArray &password) = 0;
    virtual bool write(uint32_t address, const QByteArray &bytes) = 0;
    // Starts the code at address; the connection ends as that code takes over.
    virtual bool loadPc(uint32_t address) = 0;
    // The running loader's four version bytes; empty when it does not tell.
    virtual QByteArray version() = 0;
    // Erases the flash segment that holds address.
    virtual bool eraseSegment(uint32_t address) = 0;
    // CRC-16/CCITT-FALSE of a memory range, computed by the loader.
    virtual bool crc(uint32_t address, uint32_t length, uint16_t *crc) = 0;
};
