/*
 * Puts a QSerialPort behind the LinkPort interface, so callers written against that interface can
 * use a serial device without knowing its type.
 */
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

    void setReadBufferSize(qint64 size) override;
    void clear(Direction directions) override;
    qint64 bytesAvailable() const override;
    QByteArray read(qint64 maxSize) override;
    QByteArray readAll() override;
    void write(const QByteArray &bytes) override;

private:
    bool configure(const QString &name);

    QSerialPort m_port;
    // errorText() returns this stored text and does not ask m_port, so it changes only when
    // assigned here.
    QString m_error;
};
