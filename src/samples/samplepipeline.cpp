#include "samples/samplepipeline.h"

#include "core/deviceinfo.h"
#include "samples/samplesink.h"

DataLogger::Units SamplePipeline::units()
{
    return {QString(), QLatin1String(SampleConverter::InductanceUnit)};
}

bool SamplePipeline::wideWords() const
{
    return !m_info || m_info->kind().wideProximity;
}

SampleBatch SamplePipeline::convert(const QVector<double> &raw, const QVector<double> &counts) const
{
    SampleBatch batch{SampleConverter::proximityOf(raw, wideWords()), m_secondColumn, {}, {}, units()};
    if (m_secondColumn) {
        batch.inductance = m_converter.inductanceOf(counts);
        batch.counts = counts;
    }
    return batch;
}

void SamplePipeline::take(const QVector<double> &raw, const QVector<double> &counts)
{
    const SampleBatch batch = convert(raw, counts);
    for (SampleSink *sink : qAsConst(m_sinks))
        sink->take(batch);
}

void SamplePipeline::skip(int count)
{
    for (SampleSink *sink : qAsConst(m_sinks))
        sink->skip(count);
}
