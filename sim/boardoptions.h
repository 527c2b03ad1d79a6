#pragma once
// Command-line options that describe the virtual board, shared by vx-evm-sim and
// vx200-evm-gui --simulate.
#include "boardconfig.h"

#include <QString>

class QCommandLineParser;

namespace BoardOptions {

void add(QCommandLineParser &parser);
// Fills config from the parsed options; false with a message for a bad value.
bool read(const QCommandLineParser &parser, BoardConfig *config, QString *error);

} // namespace BoardOptions
