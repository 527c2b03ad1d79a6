#pragma once
// Programs a CV-TXT firmware file into the board through its bootstrap loader: unlock, RAM
// loader, erase, send, verify by CRC, reset vector, restart. Runs synchronously.
#include "loadwell/bsldatablock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>

class FirmwareLoader : public QObject
{
    Q_OBJECT
public:
    explicit FirmwareLoader(QObject *parent = nullptr);

    // The fixed waits of a run; tests pass one that does not sleep.
    void setWait(std::function<void(int ms)> wait);

    bool programFirmware(const QString &path);
    // The whole text of a firmware file; false, with the reason reported, when it cannot be used.
    bool readFirmwareFile(const QString &path, QByteArray *firmware);
    bool startBSL(bool &massErased);
    bool initializeBSL();
    bool eraseSegments(const QByteArray &text);
    unsigned CRC_Check(const QByteArray &text);
    unsigned CRC_Check(quint32 address, quint32 length, quint32 expectedCrc, bool returnCrc);
    static quint16 blockCrc(const BslDataBlock &block);
    static QByteArray extractResetVector(const QByteArray &text);
    bool resetDevice();

    // Files of this size or more are refused.
    static constexpr qint64 FileBufferSize = 500000;

signals:
    void progressPercent(int percent);
    void progressMessage(const QString &str);
    void progressFinished();

private:
    void report(int percent, const QString &message);
    bool finish(bool result);
    QByteArray loaderOpenText() const;

    std::function<void(int)> m_wait;
    QElapsedTimer m_timer;
};
