#pragma once
// Command-line options that describe the virtual board, shared by vx-evm-sim and
// vx200-evm-gui --simulate.
#include "boardconfig.h"

#include <QString>

class QCommandLineParser;

namespace BoardOptions {

// Every board takes the options of its identity, its link's faults and a blank flash; those of
// how it streams and how its loader and calibration fail tell only where it streams or is flashed.
enum Scope : unsigned { Board = 0, Streaming = 1, Flashing = 2, Everything = Streaming | Flashing };

void add(QCommandLineParser &parser, unsigned scope);
void add(QCommandLineParser &parser);
// Fills config from the parsed options of the scope; false with a message for a bad value.
bool read(const QCommandLineParser &parser, BoardConfig *config, QString *error, unsigned scope = Everything);

} // namespace BoardOptions
