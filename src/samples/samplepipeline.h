#pragma once
// The one way from the link's raw batches to values in physical units: each batch is converted
// once, for the board's device and registers, and handed to every sink in the order they came.
#include "samples/samplebatch.h"
#include "samples/sampleconverter.h"

#include <QVector>

class DeviceInfo;
class SampleSink;

class SamplePipeline
{
public:
    // The device sets the width of the proximity words; without one they are taken as wide.
    void setDeviceInfo(const DeviceInfo *info) { m_info = info; }
    const DeviceInfo *deviceInfo() const { return m_info; }
    // The second column (inductance and counts) is on while the board's clock output is, or as the
    // command line asks; without it a batch carries the proximity alone and the log's rows are narrow.
    void setSecondColumn(bool on) { m_secondColumn = on; }
    bool secondColumn() const { return m_secondColumn; }
    void setCapacitance(double farads) { m_converter.setCapacitance(farads); }
    double capacitance() const { return m_converter.capacitance(); }
    void setResponseCycles(int cycles) { m_converter.setResponseCycles(cycles); }
    // The unit texts the batches carry.
    static DataLogger::Units units();

    void addSink(SampleSink *sink) { m_sinks.append(sink); }
    // A batch as the link sends it: proximity words and frequency counts.
    void take(const QVector<double> &raw, const QVector<double> &counts);
    // The link lost samples (damaged packets).
    void skip(int count);

private:
    bool wideWords() const;
    SampleBatch convert(const QVector<double> &raw, const QVector<double> &counts) const;

    const DeviceInfo *m_info = nullptr;
    bool m_secondColumn = true;
    SampleConverter m_converter;
    QVector<SampleSink *> m_sinks;
};
