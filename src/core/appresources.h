#pragma once
// Registers the built-in resources (register maps, firmware, images) compiled into the library.
void initAppResources();
// Debug lines carry source file, line and function before the text.
void installMessagePattern();
