#include "loadwell/bsldevices.h"

#include "loadwell/loaderannouncements.h"
#include "loadwell/ptybsldevice.h"
#include "settings/settings.h"

#include <QMutex>
#include <QMutexLocker>
#include <QVector>

namespace {
struct Entry
{
    std::shared_ptr<BslDevice> device;
    quint16 vendorId;
    quint16 productId;
};

QMutex g_mutex;

// Created on first use; callers hold g_mutex while they touch it.
QVector<Entry> &entries()
{
    static QVector<Entry> list;
    return list;
}

// This process's loaders first, then those other processes announce, which show the board's identity.
QVector<std::shared_ptr<BslDevice>> matching(quint16 vendorId, quint16 productId)
{
    QVector<std::shared_ptr<BslDevice>> devices;
    {
        QMutexLocker lock(&g_mutex);
        for (const Entry &entry : entries()) {
            if (entry.vendorId == vendorId && entry.productId == productId)
                devices.append(entry.device);
        }
    }
    if (vendorId == Settings::boardVendorId() && productId == Settings::bootloaderProductId()) {
        for (const QString &path : LoaderAnnouncements::paths())
            devices.append(std::make_shared<PtyBslDevice>(path));
    }
    return devices;
}
} // namespace

void BslDevices::add(const std::shared_ptr<BslDevice> &device, quint16 vendorId, quint16 productId)
{
    QMutexLocker lock(&g_mutex);
    entries().append({device, vendorId, productId});
}

void BslDevices::remove(const BslDevice *device)
{
    QMutexLocker lock(&g_mutex);
    auto &list = entries();
    // Runs backwards so that a removal does not shift entries still to be visited.
    for (int i = list.size() - 1; i >= 0; --i) {
        if (list.at(i).device.get() == device)
            list.remove(i);
    }
}

int BslDevices::count(quint16 vendorId, quint16 productId)
{
    return matching(vendorId, productId).size();
}

std::shared_ptr<BslDevice> BslDevices::find(quint16 vendorId, quint16 productId, int index)
{
    const QVector<std::shared_ptr<BslDevice>> devices = matching(vendorId, productId);
    return index >= 0 && index < devices.size() ? devices.at(index) : nullptr;
}
