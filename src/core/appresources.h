#pragma once
#include <QString>

// Registers the built-in resources (register maps, firmware, images) compiled into the library.
void initAppResources();
// Debug lines carry source file, line and function before the text.
void installMessagePattern();
// The organisation, program name and version; named before any translation loads, since the
// settings file's path follows the names. Both front ends share one settings file.
void nameApplication();
// The program's name and version, "VX200 EVM GUI 1.0.4.1": the window title and --version.
QString programAndVersion();
