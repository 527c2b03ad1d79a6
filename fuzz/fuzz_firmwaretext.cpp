// The updater's three walks over a firmware text and the loader's reading of a firmware file:
// the walks run on the input as it is and on the text the loader reads from it as a file.
#include "fuzzapp.h"

#include "flash/firmwareloader.h"
#include "flash/firmwaretext.h"
#include "loadwell/loadwell.h"

#include <cstdint>
#include <memory>

namespace {

void walk(const QByteArray &text)
{
    FirmwareText::extractResetVector(text);
    FirmwareText::erasePlan(text);
    for (const BslDataBlock &block : FirmwareText::verificationBlocks(text))
        FirmwareLoader::blockCrc(block);
    FirmwareText::firstAddress(text);
    // The loader reads the password block from a text the same way.
    auto block = std::make_unique<BslDataBlock>();
    BSL_readCV_Text(block.get(), text.constData(), 32);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    walk(bytes);
    FirmwareLoader loader;
    QByteArray text;
    if (loader.readFirmwareFile(FuzzApp::writeFile("firmware.txt", bytes), &text))
        walk(text);
    return 0;
}
