#pragma once
// Command-line options that describe the virtual board, shared by vx-evm-sim and
// vx200-evm-gui --simulate.
#include "boardconfig.h"

#include <QString>

class QCommandLineParser;

namespace BoardOptions {

void add(QCommandLineParser &parser);
// For a program that does not serve the board's bootstrap loader: the loader's options
// (--blank, --bsl-...) are left out of the help, and loaderOptionSet names one that was given.
void addWithoutLoader(QCommandLineParser &parser);
// The first of the loader's options set, without its dashes, or empty.
QString loaderOptionSet(const QCommandLineParser &parser);
// Fills config from the parsed options; false with a message for a bad value.
bool read(const QCommandLineParser &parser, BoardConfig *config, QString *error);

} // namespace BoardOptions
