#pragma once
// Programs a CV-TXT firmware file into the board through its bootstrap loader: check the file,
// unlock, RAM loader, erase, send, verify by CRC, reset vector, restart. Runs synchronously,
// but keeps the windows painted and timers running; user input waits until the run is over.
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

    // The fixed waits of a run; tests pass one that does not wait.
    void setWait(std::function<void(int ms)> wait);
    // The program has one loader connection: while any run uses it, no other may start.
    static bool isRunning();

    bool programFirmware(const QString &path);
    // The whole text of a firmware file; false, with the reason reported, when it must not be flashed.
    bool readFirmwareFile(const QString &path, QByteArray *firmware);
    // Why the file must not be flashed, or empty when it may; fills firmware with its text.
    static QString fileProblem(const QString &path, QByteArray *firmware = nullptr);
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
    bool program(const QString &path);
    void report(int percent, const QString &message);
    // A failed step is reported as the unplugging when the board is no longer there; false.
    bool reportFailure(int percent, const QString &message);
    bool reportUnplugged();
    bool boardLeftLoader();
    QByteArray loaderOpenText() const;

    std::function<void(int)> m_wait;
    QElapsedTimer m_timer;
    static bool s_running;
};
