#include "samples/gaplessrun.h"

#include <QtMath>
#include <algorithm>

namespace {

double medianStep(const QVector<double> &timeMs)
{
    QVector<double> steps(timeMs.size() - 1);
    for (int i = 1; i < timeMs.size(); ++i)
        steps[i - 1] = timeMs[i] - timeMs[i - 1];
    auto middle = steps.begin() + steps.size() / 2;
    std::nth_element(steps.begin(), middle, steps.end());
    return *middle;
}

} // namespace

GaplessRun GaplessRun::longest(const QVector<double> &timeMs)
{
    GaplessRun run;
    run.count = timeMs.size();
    if (timeMs.size() < 2)
        return run;
    run.periodMs = medianStep(timeMs);
    const double most = 1.5 * run.periodMs;
    int start = 0;
    int bestStart = 0;
    int bestCount = 0;
    for (int i = 1; i <= timeMs.size(); ++i) {
        if (i < timeMs.size() && timeMs[i] - timeMs[i - 1] <= most)
            continue;
        if (i < timeMs.size())
            run.gapFound = true;
        if (i - start > bestCount) {
            bestStart = start;
            bestCount = i - start;
        }
        start = i;
    }
    run.first = bestStart;
    run.count = bestCount;
    // Over the stretch, the mean step: stamps rounded to the microsecond still give the rate.
    if (bestCount > 1)
        run.periodMs = (timeMs[bestStart + bestCount - 1] - timeMs[bestStart]) / (bestCount - 1);
    return run;
}

GaplessRun GaplessRun::finiteWithin(const QVector<double> &values, const GaplessRun &run)
{
    GaplessRun finite = run;
    finite.count = 0;
    int start = -1;
    for (int i = run.first; i <= run.first + run.count; ++i) {
        const bool ok = i < run.first + run.count && i < values.size() && std::isfinite(values[i]);
        if (ok && start < 0)
            start = i;
        if (ok || start < 0)
            continue;
        if (i - start > finite.count) {
            finite.first = start;
            finite.count = i - start;
        }
        start = -1;
    }
    return finite;
}
