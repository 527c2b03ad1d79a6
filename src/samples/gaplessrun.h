#pragma once
// The longest stretch of a log whose stamps run without a gap: a step larger than 1.5 times
// the median step. The estimators assume evenly spaced samples, so they run over that stretch.
#include <QVector>

struct GaplessRun
{
    int first = 0;
    int count = 0;
    double periodMs = 0; // the mean step within the run
    bool gapFound = false;

    double rateHz() const { return periodMs > 0 ? 1000 / periodMs : 0; }

    static GaplessRun longest(const QVector<double> &timeMs);
    // The longest run of finite values within [first, first + count).
    static GaplessRun finiteWithin(const QVector<double> &values, const GaplessRun &run);
};
