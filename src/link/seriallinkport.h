#pragma once
// The link's port on a serial device.
#include "link/linkport.h"

#include <QSerialPort>

class SerialLinkPort : public LinkPort
{
    Q_OBJECT
public:
    explicit SerialLinkPort(QObject *parent = nullptr);

    bool open(const QString &systemLocation, const QString &name) override;
    void close() override;
    bool isOpen() const override;
    QString errorText() const override { return m_error; }
    OpenFailure openFailure() const override { return m_failure; }
    // Why a port would not open, from the port's error and whether this user may read and write the device.
    static OpenFailure failureOf(QSerialPort::SerialPortError error, bool accessible);

    void setReadBufferSize(qint64 size) override;
    void clear(Direction directions) override;
    qint64 bytesAvailable() const override;
    QByteArray read(qint64 maxSize) override;
    QByteArray readAll() override;
    void write(const QByteArray &bytes) override;

private:
    bool configure(const QString &name);
    void onError(QSerialPort::SerialPortError error);

    QSerialPort m_port;
    QString m_error;
    OpenFailure m_failure = OpenFailure::None;
};
