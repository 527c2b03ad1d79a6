#include "chart/timetext.h"

#include <QtGlobal>

#include <cmath>

namespace {
constexpr int MostDecimals = 6;
constexpr int NoStepDecimals = 3;
} // namespace

int secondsDecimals(double stepSeconds)
{
    if (!(stepSeconds > 0))
        return NoStepDecimals;
    return qBound(0, int(std::ceil(-std::log10(stepSeconds) - 1e-9)), MostDecimals);
}

QString secondsText(double seconds, double stepSeconds)
{
    return QString::number(seconds, 'f', secondsDecimals(stepSeconds)) + QStringLiteral(" s");
}
