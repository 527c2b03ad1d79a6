/*
 * Keeps one process-wide list of devices with their USB identifiers, guarded by a single mutex.
 * Lookups copy the matching entries under the lock, then count or index that copy after releasing
 * it. An index therefore counts matching devices in the order they were added.
 */
#include "loadwell/bsldevices.h"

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

QVector<std::shared_ptr<BslDevice>> matching(quint16 vendorId, quint16 productId)
{
    QMutexLocker lock(&g_mutex);
    // The copied pointers share ownership, so a device handed out outlives its removal from the
    // list.
    QVector<std::shared_ptr<BslDevice>> devices;
    for (const Entry &entry : entries()) {
        if (entry.vendorId == vendorId && entry.productId == productId)
            devices.append(entry.device);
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
