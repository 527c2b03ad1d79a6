// Reading a register settings file into the model of a built-in register map. The first input
// byte picks the map and whether the board reported its firmware version; the rest is the file.
#include "fuzzapp.h"

#include "core/deviceinfo.h"
#include "model/csvio.h"

#include <QStandardItemModel>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    QStandardItemModel model;
    const QVector<DeviceKind> &kinds = DeviceKind::all();
    FuzzApp::copyRegisterMap(kinds.at(data[0] % kinds.size()).code, &model);
    DeviceInfo info;
    if (data[0] & 0x80)
        info.setVersion(0x0300);
    const QByteArray file(reinterpret_cast<const char *>(data + 1), static_cast<int>(size - 1));
    CsvIo().readSettings(QStringLiteral("Register Configuration File"), FuzzApp::writeFile("settings.csv", file),
                         &model, &info);
    return 0;
}
