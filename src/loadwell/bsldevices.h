#pragma once
// The bootstrap-loader devices present on the host, with their USB identity.
// Devices register and leave from any thread (the virtual board runs on its own).
#include "loadwell/bsldevice.h"

#include <QtGlobal>
#include <memory>

class BslDevices
{
public:
    static void add(const std::shared_ptr<BslDevice> &device, quint16 vendorId, quint16 productId);
    static void remove(const BslDevice *device);
    static int count(quint16 vendorId, quint16 productId);
    // The index-th present device with these identifiers, or null.
    static std::shared_ptr<BslDevice> find(quint16 vendorId, quint16 productId, int index);
};
