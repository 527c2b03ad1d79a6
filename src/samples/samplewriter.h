#pragma once
// Writes batches as the data log's CSV rows or as JSON lines, each sample stamped by the log's
// clock, which moves on by one period per sample either way.
#include "samples/samplesink.h"

class DataLogger;
class QTextStream;

class SampleWriter : public SampleSink
{
public:
    explicit SampleWriter(DataLogger &log) : m_log(log) {}

    // JSON lines to the stream in place of CSV rows through the log.
    void writeJsonLinesTo(QTextStream *stream) { m_json = stream; }
    void take(const SampleBatch &batch) override;
    // False once a row could not be written.
    bool isHealthy() const;

private:
    void writeJsonLines(const SampleBatch &batch);

    DataLogger &m_log;
    QTextStream *m_json = nullptr;
};
