#pragma once
// What the link needs of a serial port, so that it can run on a real device or on bytes in memory.
#include <QByteArray>
#include <QObject>
#include <QString>

class LinkPort : public QObject
{
    Q_OBJECT
public:
    enum Direction { Input = 1, Output = 2, AllDirections = Input | Output };

    // Why the last open failed.
    enum class OpenFailure { None, Missing, Denied, InUse, Other };

    using QObject::QObject;
    ~LinkPort() override;

    // Opens the device at 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control;
    // false with errorText() when it can't.
    virtual bool open(const QString &systemLocation, const QString &name) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString errorText() const = 0;
    virtual OpenFailure openFailure() const = 0;

    // No more than this many bytes wait to be read; 0 for no limit.
    virtual void setReadBufferSize(qint64 size) = 0;
    virtual void clear(Direction directions) = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray read(qint64 maxSize) = 0;
    virtual QByteArray readAll() = 0;
    virtual void write(const QByteArray &bytes) = 0;

signals:
    void readyRead();
};
