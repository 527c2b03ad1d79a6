#include "chart/chartkind.h"

#include "samples/sampleconverter.h"

ChartKind ChartKind::of(Quantity quantity, Use use)
{
    ChartKind kind;
    const bool live = use == Use::Live;
    kind.xTitle = timeTitle(!live);
    kind.actions = live ? Actions(AllActions) : Actions(AllActions & ~LiveOnlyActions);
    switch (quantity) {
    case Quantity::Proximity:
        kind.title = tr("Proximity Data");
        kind.yTitle = tr("Proximity Data (Raw)");
        kind.precision = 1;
        kind.yRange = QwtInterval(0, 32768);
        break;
    case Quantity::Inductance:
        kind.title = tr("Inductance");
        kind.yTitle = tr("Inductance (uH)");
        kind.unit = QLatin1String(SampleConverter::InductanceUnit);
        kind.precision = 3;
        kind.yRange = QwtInterval(1, 50);
        break;
    case Quantity::FrequencyCount:
        kind.title = tr("Frequency Count");
        kind.yTitle = tr("Frequency Count (RAW)");
        kind.precision = 1;
        kind.yRange = QwtInterval(0, 16777216);
        // The counts fill a narrow band of the 24-bit scale, so a live chart starts fitted to its data.
        kind.autoscale = live;
        break;
    }
    if (!live)
        kind.yRange = QwtInterval();
    return kind;
}

QString ChartKind::timeTitle(bool seconds)
{
    return seconds ? tr("Seconds") : tr("Samples");
}
