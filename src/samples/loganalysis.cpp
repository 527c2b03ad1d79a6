#include "samples/loganalysis.h"

#include "samples/gaplessrun.h"

#include <QtMath>
#include <future>

namespace {

void analyse(LogAnalysis::Channel &channel, const QVector<double> &values, int segment, double rateHz)
{
    const double *data = values.constData() + channel.first;
    channel.statistics = NoiseStatistics::of(data, channel.rows);
    channel.spectrum = NoiseSpectrum::welch(data, channel.rows, rateHz, segment);
    channel.peaks = channel.spectrum.peaks();
    channel.adev = AllanDeviation::octaves(data, channel.rows, rateHz);
}

void setBits(LogAnalysis::Channel &channel, const NoiseStatistics &word, int bits)
{
    const double fullScale = std::ldexp(1.0, bits);
    channel.effectiveBits = word.effectiveBits(fullScale);
    channel.noiseFreeBits = word.noiseFreeBits(fullScale);
}

} // namespace

LogAnalysis LogAnalysis::of(const LogReader::Result &log, int segment, const DeviceKind &kind)
{
    LogAnalysis analysis;
    analysis.rows = log.rows();
    analysis.segment = segment;
    const GaplessRun run = GaplessRun::longest(log.time);
    analysis.rateHz = run.rateHz();
    analysis.gapFound = run.gapFound;
    analysis.first = run.first;
    analysis.count = run.count;
    if (run.count == 0)
        return analysis;

    Channel proximity;
    proximity.name = QStringLiteral("proximity");
    proximity.unit = QStringLiteral("counts");
    proximity.first = run.first;
    proximity.rows = run.count;
    // The channels are independent: the proximity's figures are computed meanwhile.
    std::future<void> proximityDone = std::async(std::launch::async, [&] {
        analyse(proximity, log.proximity, segment, analysis.rateHz);
        setBits(proximity, proximity.statistics, kind.proximityBits());
    });

    Channel inductance;
    const GaplessRun carried = GaplessRun::finiteWithin(log.inductance, run);
    if (carried.count > 0) {
        QVector<double> nanohenries(log.inductance.size());
        for (int i = carried.first; i < carried.first + carried.count; ++i)
            nanohenries[i] = log.inductance[i] * 1000;
        inductance.name = QStringLiteral("inductance");
        inductance.unit = QStringLiteral("nH");
        inductance.first = carried.first;
        inductance.rows = carried.count;
        analyse(inductance, nanohenries, segment, analysis.rateHz);
        setBits(inductance, NoiseStatistics::of(log.count.constData() + carried.first, carried.count),
                DeviceKind::CountBits);
    }
    proximityDone.wait();
    analysis.channels << proximity;
    if (carried.count > 0)
        analysis.channels << inductance;
    return analysis;
}
