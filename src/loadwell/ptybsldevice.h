#pragma once
// A loader that another process serves on a pseudo-terminal (a virtual board started on its
// own): each call is one request and one reply.
#include "loadwell/bsldevice.h"
#include "loadwell/bslwire.h"

#include <QString>

class PtyBslDevice : public BslDevice
{
public:
    explicit PtyBslDevice(const QString &path);
    ~PtyBslDevice() override;
    PtyBslDevice(const PtyBslDevice &) = delete;
    PtyBslDevice &operator=(const PtyBslDevice &) = delete;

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
    // False when the loader did not answer, or answered with failure.
    bool call(const BslWire::Request &request, QByteArray *answer = nullptr);
    bool send(const QByteArray &bytes);
    // Appends what arrives within timeoutMs; false when nothing can arrive any more.
    bool receive(QByteArray *received, int timeoutMs);
    void disconnect();

    QString m_path;
    int m_fd = -1;
};
