#pragma once
// The samples a chart shows now, oldest first: those of its shown buffer (the frozen copy while
// frozen) whose x lies within the x axis's range, rows without a value left out.
#include <QVector>

class RealTimePlot;

class SamplesInView
{
public:
    static QVector<double> of(const RealTimePlot *plot);
};
