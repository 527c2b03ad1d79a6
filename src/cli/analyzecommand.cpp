#include "cli/analyzecommand.h"

#include "cli/clicommandline.h"
#include "cli/cliprinter.h"
#include "cli/exitstatus.h"

#include <QJsonArray>
#include <QtMath>

namespace {

// JSON has no infinity: a figure without noise to count is null.
QJsonValue number(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue();
}

QString text(double value)
{
    return QString::number(value, 'g', 6);
}

QJsonObject channelJson(const LogAnalysis::Channel &channel)
{
    QJsonArray peaks;
    for (const NoiseSpectrum::Peak &peak : channel.peaks)
        peaks.append(QJsonObject{{"hz", peak.hz}, {"amplitude", peak.amplitude}});
    QJsonArray adev;
    for (const AllanDeviation::Point &point : channel.adev)
        adev.append(QJsonObject{{"tau_s", point.tauS}, {"adev", point.adev}, {"error", point.error}});
    const NoiseStatistics &statistics = channel.statistics;
    return QJsonObject{
        {"unit", channel.unit},
        {"rows", channel.rows},
        {"mean", statistics.mean()},
        {"std", statistics.std()},
        {"peak_to_peak", statistics.peakToPeak()},
        {"effective_bits", number(channel.effectiveBits)},
        {"noise_free_bits", number(channel.noiseFreeBits)},
        {"noise_density", channel.spectrum.isEmpty() ? QJsonValue() : QJsonValue(channel.spectrum.floor())},
        {"peaks", peaks},
        {"adev", adev},
    };
}

} // namespace

bool AnalyzeCommand::readOptions(const CliCommandLine &commandLine, Options *options, QString *error)
{
    if (commandLine.arguments().size() != 1) {
        *error = tr("analyze takes one LOG.");
        return false;
    }
    options->file = commandLine.arguments().first();
    bool whole = false;
    options->segment = commandLine.value(QStringLiteral("segment")).toInt(&whole);
    if (!whole || !NoiseSpectrum::isSegmentLength(options->segment) || options->segment > (1 << 24)) {
        *error = tr("--segment takes a power of two from 8 to %1.").arg(1 << 24);
        return false;
    }
    options->kind = DeviceKind::byName(commandLine.value(QStringLiteral("device")));
    if (!options->kind) {
        *error = tr("--device takes one of %1.").arg(DeviceKind::listText());
        return false;
    }
    return true;
}

QString AnalyzeCommand::problemOf(const QString &file, const LogReader::Result &log)
{
    switch (log.verdict) {
    case LogReader::Verdict::Whole:
        return QString();
    case LogReader::Verdict::CutOff:
        return tr("%1: line %2 is cut off.").arg(file).arg(log.line);
    case LogReader::Verdict::StoppedAt:
        return tr("%1: line %2 is not a log row: %3.").arg(file).arg(log.line).arg(log.reason);
    case LogReader::Verdict::TooLarge:
        return tr("%1 holds more rows than can be analysed.").arg(file);
    case LogReader::Verdict::Refused:
    case LogReader::Verdict::Cancelled:
        break;
    }
    return tr("%1 is not a data log: %2.").arg(file, log.reason);
}

int AnalyzeCommand::run(const Options &options, const CliPrinter &printer)
{
    const LogReader::Result log = LogReader::read(options.file);
    const QString problem = problemOf(options.file, log);
    if (!problem.isEmpty()) {
        CliPrinter::problem(problem);
        return ExitStatus::BadFile;
    }
    const LogAnalysis analysis = LogAnalysis::of(log, options.segment, *options.kind);
    if (analysis.gapFound) {
        CliPrinter::problem(tr("%1: the stamps have a gap; analysed the longest stretch without one, rows %2 to %3.")
                                .arg(options.file)
                                .arg(analysis.first + 1)
                                .arg(analysis.first + analysis.count));
    }
    printer.print(json(analysis), lines(analysis));
    return ExitStatus::Ok;
}

QJsonObject AnalyzeCommand::json(const LogAnalysis &analysis)
{
    QJsonObject channels;
    for (const LogAnalysis::Channel &channel : analysis.channels)
        channels.insert(channel.name, channelJson(channel));
    return QJsonObject{
        {"rows", analysis.rows},
        {"rate_hz", analysis.rateHz},
        {"segment", analysis.segment},
        {"gap", analysis.gapFound},
        {"first_row", analysis.first + 1},
        {"rows_analysed", analysis.count},
        {"channels", channels},
    };
}

QStringList AnalyzeCommand::lines(const LogAnalysis &analysis)
{
    QStringList lines{tr("%1 rows at %2 Hz").arg(analysis.rows).arg(text(analysis.rateHz))};
    for (const LogAnalysis::Channel &channel : analysis.channels) {
        const NoiseStatistics &statistics = channel.statistics;
        lines << QString() << tr("%1 (%2), %3 rows").arg(channel.name, channel.unit).arg(channel.rows);
        lines << tr("  mean %1  std %2  peak-to-peak %3")
                     .arg(text(statistics.mean()), text(statistics.std()), text(statistics.peakToPeak()));
        lines << tr("  effective resolution %1 bits  noise-free resolution %2 bits")
                     .arg(text(channel.effectiveBits), text(channel.noiseFreeBits));
        if (channel.spectrum.isEmpty())
            lines << tr("  no spectrum: fewer rows than one segment of %1").arg(analysis.segment);
        else
            lines << tr("  noise density %1 %2/sqrt(Hz)").arg(text(channel.spectrum.floor()), channel.unit);
        for (const NoiseSpectrum::Peak &peak : channel.peaks)
            lines << tr("  peak %1 Hz  amplitude %2").arg(text(peak.hz), text(peak.amplitude));
        for (const AllanDeviation::Point &point : channel.adev)
            lines << tr("  adev tau %1 s  %2 +- %3").arg(text(point.tauS), text(point.adev), text(point.error));
    }
    return lines;
}
