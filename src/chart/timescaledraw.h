#pragma once
// An x axis that shows time: it knows the time, in seconds, at each x of the chart. What is
// measured along such an axis (the cursors' distance) is measured in seconds, not in samples.
#include <qwt_scale_draw.h>

class TimeScaleDraw : public QwtScaleDraw
{
public:
    virtual double secondsAt(double x) const = 0;
};
