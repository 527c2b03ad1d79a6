#pragma once
// The noise figures of a data log, channel by channel: statistics with the resolution in bits,
// the spectrum with its peaks, and the Allan deviation at octaves of tau. Computed over the
// longest stretch whose stamps run without a gap; inductance (in nH) over the longest run of
// rows within it that carry one, so a log whose second column was switched off part-way
// still reads.
#include "core/devicekind.h"
#include "samples/allandeviation.h"
#include "samples/logreader.h"
#include "samples/noisespectrum.h"
#include "samples/noisestatistics.h"

#include <QString>

class LogAnalysis
{
public:
    struct Channel
    {
        QString name; // "proximity", "inductance"
        QString unit; // of the values: "counts", "nH"
        int first = 0;
        int rows = 0;
        NoiseStatistics statistics;
        // Against the full scale of the channel's data word: inductance counts bits of the
        // frequency count it was computed from.
        double effectiveBits = 0;
        double noiseFreeBits = 0;
        NoiseSpectrum spectrum; // empty when the rows do not fill one segment
        QVector<NoiseSpectrum::Peak> peaks;
        QVector<AllanDeviation::Point> adev;
    };

    int rows = 0;        // of the log
    double rateHz = 0;   // from the stamps
    int segment = 0;     // of the spectrum
    bool gapFound = false;
    int first = 0;       // the stretch without a gap
    int count = 0;
    QVector<Channel> channels; // proximity, then inductance when the log carries it

    static LogAnalysis of(const LogReader::Result &log, int segment, const DeviceKind &kind);
};
