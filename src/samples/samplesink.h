#pragma once
// Whatever takes the converted batches of a stream: the charts, the data log, the command line's output.
struct SampleBatch;

class SampleSink
{
public:
    virtual ~SampleSink() = default;
    virtual void take(const SampleBatch &batch) = 0;
};
