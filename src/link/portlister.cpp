/*
 * Joins the system's serial ports with a process-wide list of virtual ones. The mutex guards that
 * list, so ports may be added and removed while another thread enumerates.
 */
#include "link/portlister.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSerialPortInfo>

namespace {
QMutex g_mutex;

QList<PortEntry> &virtualPorts()
{
    static QList<PortEntry> ports;
    return ports;
}
} // namespace

QList<PortEntry> PortLister::available()
{
    QList<PortEntry> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        PortEntry entry;
        entry.portName = info.portName();
        entry.systemLocation = info.systemLocation();
        entry.manufacturer = info.manufacturer();
        // A port without USB identity gets 0 here, the same as an unset field.
        entry.vendorId = info.hasVendorIdentifier() ? info.vendorIdentifier() : 0;
        entry.productId = info.hasProductIdentifier() ? info.productIdentifier() : 0;
        ports.append(entry);
    }
    // Locked after the slow enumeration, and held until the joined copy is made.
    QMutexLocker lock(&g_mutex);
    return ports + virtualPorts();
}

bool PortLister::isPresent(const QString &systemLocation)
{
    return !systemLocation.isEmpty() && QFileInfo::exists(systemLocation);
}

void PortLister::addVirtual(const PortEntry &entry)
{
    QMutexLocker lock(&g_mutex);
    virtualPorts().append(entry);
}

void PortLister::removeVirtual(const QString &systemLocation)
{
    QMutexLocker lock(&g_mutex);
    auto &ports = virtualPorts();
    // Going backwards, a removal does not shift the entries still to be looked at, so duplicates
    // go too.
    for (int i = ports.size() - 1; i >= 0; --i) {
        if (ports.at(i).systemLocation == systemLocation)
            ports.removeAt(i);
    }
}
