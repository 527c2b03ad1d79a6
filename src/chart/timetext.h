#pragma once
// Times on a chart's x axis and in its readouts, in seconds to the decimals that tell two
// neighbouring samples (or ticks) apart.
#include <QString>

// Decimals that resolve a step of that many seconds: 3 for a millisecond, at most 6 (the
// microseconds of a log's stamps); 3 for no step.
int secondsDecimals(double stepSeconds);
// The time with the unit, as a readout shows it: "1.250 s".
QString secondsText(double seconds, double stepSeconds);
