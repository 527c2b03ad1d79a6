#pragma once
// Lists the host's serial ports with their USB identity, plus virtual ports
// (the virtual board registers its pseudo-terminal here, so it comes and goes like a USB port).
#include <QList>
#include <QString>

struct PortEntry
{
    QString portName;
    QString systemLocation;
    QString manufacturer;
    quint16 vendorId = 0;
    quint16 productId = 0;
};

class PortLister
{
public:
    static QList<PortEntry> available();
    // Whether the device node of a port is still there: it goes with the USB device (and with the
    // virtual board's pseudo-terminal), also while the port is open. A stat, not an enumeration, so
    // checking an open board costs next to nothing.
    static bool isPresent(const QString &systemLocation);

    static void addVirtual(const PortEntry &entry);
    static void removeVirtual(const QString &systemLocation);
};
