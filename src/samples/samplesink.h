#pragma once
// Whatever takes the converted batches of a stream: the charts, the data log, the command line's output.
#include <QtGlobal>

struct SampleBatch;

class SampleSink
{
public:
    virtual ~SampleSink() = default;
    virtual void take(const SampleBatch &batch) = 0;
    // Samples the link lost: a sink that keeps a clock moves it on as if they had come.
    virtual void skip(int count) { Q_UNUSED(count) }
};
