#include "link/seriallinkport.h"

#include <QFile>

#include <unistd.h>

SerialLinkPort::SerialLinkPort(QObject *parent) : LinkPort(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, &LinkPort::readyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialLinkPort::onError);
}

// The serial library reports a device opened exclusively elsewhere (busy, or locked) as a
// permission error too; only the device's own access bits tell the two apart.
LinkPort::OpenFailure SerialLinkPort::failureOf(QSerialPort::SerialPortError error, bool accessible)
{
    switch (error) {
    case QSerialPort::NoError:
        return OpenFailure::None;
    case QSerialPort::DeviceNotFoundError:
        return OpenFailure::Missing;
    case QSerialPort::PermissionError:
        return accessible ? OpenFailure::InUse : OpenFailure::Denied;
    default:
        return OpenFailure::Other;
    }
}

bool SerialLinkPort::open(const QString &systemLocation, const QString &name)
{
    m_error.clear();
    m_failure = OpenFailure::None;
    m_port.setPortName(systemLocation);
    if (!m_port.open(QIODevice::ReadWrite)) {
        const bool accessible = ::access(QFile::encodeName(systemLocation).constData(), R_OK | W_OK) == 0;
        m_failure = failureOf(m_port.error(), accessible);
        if (m_failure == OpenFailure::Denied)
            m_error = tr("permission denied. Add your user to the \"dialout\" group and log in again, or let a "
                         "udev rule give you access to the board.");
        else if (m_failure == OpenFailure::InUse)
            m_error = tr("in use by another program. Close that program, then try again.");
        else
            m_error = tr("Can't open %1, error code %2").arg(name).arg(m_port.error());
        return false;
    }
    if (!configure(name)) {
        // A half-configured port would block every later attempt to open it.
        m_port.close();
        return false;
    }
    return true;
}

bool SerialLinkPort::configure(const QString &name)
{
    // Each setting is tried only when the one before it took.
    const auto fail = [this, &name](const char *message) {
        // The error code is read here, before open() closes the port. QT_TR_NOOP marks the texts
        // for translation, and tr() looks them up at this point.
        m_error = tr(message).arg(name).arg(m_port.error());
        return false;
    };
    if (!m_port.setBaudRate(QSerialPort::Baud9600))
        return fail(QT_TR_NOOP("Can't set rate 9600 baud to port %1, error code %2"));
    if (!m_port.setDataBits(QSerialPort::Data8))
        return fail(QT_TR_NOOP("Can't set 8 data bits to port %1, error code %2"));
    if (!m_port.setParity(QSerialPort::NoParity))
        return fail(QT_TR_NOOP("Can't set no parity to port %1, error code %2"));
    if (!m_port.setStopBits(QSerialPort::OneStop))
        return fail(QT_TR_NOOP("Can't set 1 stop bit to port %1, error code %2"));
    if (!m_port.setFlowControl(QSerialPort::NoFlowControl))
        return fail(QT_TR_NOOP("Can't set no flow control to port %1, error code %2"));
    return true;
}

// A device that vanishes under the open port (unplugged and back within a presence check, under
// the same name) leaves the port failing for good: it is closed, so the presence check opens the
// device anew. Closed once the port's own handler has returned.
void SerialLinkPort::onError(QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::ResourceError)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Unless it was opened again in between, which clears the error.
            if (m_port.error() == QSerialPort::ResourceError)
                m_port.close();
        },
        Qt::QueuedConnection);
}

void SerialLinkPort::close()
{
    m_port.close();
}

bool SerialLinkPort::isOpen() const
{
    return m_port.isOpen();
}

void SerialLinkPort::setReadBufferSize(qint64 size)
{
    m_port.setReadBufferSize(size);
}

void SerialLinkPort::clear(Direction directions)
{
    // The bits are passed on unchanged, so LinkPort's direction flags must have the same values as
    // those of QSerialPort.
    m_port.clear(QSerialPort::Directions(static_cast<int>(directions)));
}

qint64 SerialLinkPort::bytesAvailable() const
{
    return m_port.bytesAvailable();
}

QByteArray SerialLinkPort::read(qint64 maxSize)
{
    return m_port.read(maxSize);
}

QByteArray SerialLinkPort::readAll()
{
    return m_port.readAll();
}

void SerialLinkPort::write(const QByteArray &bytes)
{
    // Flushing first pushes out earlier output; flushing again afterwards starts sending these
    // bytes without waiting for the event loop.
    m_port.flush();
    m_port.write(bytes);
    m_port.flush();
}
