#pragma once
// One batch of samples in physical units, as every sink takes it.
#include "samples/datalogger.h"

#include <QVector>

struct SampleBatch
{
    QVector<double> proximity;
    // Whether the inductance and the counts came with the proximity: the second column is on.
    bool secondColumn = false;
    // Both empty while the second column is off; NaN where no inductance could be computed.
    QVector<double> inductance;
    QVector<double> counts;
    DataLogger::Units units;
};
