#pragma once
// The x axis of a live chart whose x is already time: sample n stands at n periods, in seconds.
#include "chart/timescaledraw.h"

class SecondsScaleDraw : public TimeScaleDraw
{
public:
    double secondsAt(double x) const override { return x; }
};
