#pragma once
// What every harness sets up once: a headless application with the built-in resources,
// silent logging and prompts that answer at once.
#include <QByteArray>
#include <QString>

class QStandardItemModel;

namespace FuzzApp {

// Creates the application on the first call; the LLVMFuzzerInitialize beside it calls it for
// every harness. libFuzzer's own arguments stay untouched.
void start();

// Writes bytes to the file name in the harness's temporary folder and returns its path.
QString writeFile(const QString &name, const QByteArray &bytes);

// Fills an empty model with the built-in register map of a known device type, sorted as the
// main window keeps it. Each map is loaded once; the model gets a copy.
void copyRegisterMap(int deviceType, QStandardItemModel *model);

} // namespace FuzzApp
