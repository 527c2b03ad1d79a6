#include "samples/samplewriter.h"

#include "samples/samplebatch.h"

#include <QTextStream>
#include <cmath>

void SampleWriter::take(const SampleBatch &batch)
{
    if (m_json)
        writeJsonLines(batch);
    else
        m_log.writeBatch(batch.proximity, batch.inductance, batch.counts, batch.units);
}

bool SampleWriter::isHealthy() const
{
    return m_json ? m_json->status() == QTextStream::Ok : m_log.isHealthy();
}

void SampleWriter::writeJsonLines(const SampleBatch &batch)
{
    const QVector<double> &proximity = batch.proximity;
    const QVector<double> &inductance = batch.inductance;
    const QVector<double> &counts = batch.counts;
    const bool wide = inductance.size() == proximity.size() && counts.size() == proximity.size();
    QTextStream &json = *m_json;
    for (int j = 0; j < proximity.size(); ++j) {
        json << "{\"time\":\"" << m_log.stamp() << "\",\"proximity\":" << QString::number(proximity.at(j), 'f', 0);
        // JSON has no NaN: an inductance that could not be computed is null.
        if (wide)
            json << ",\"inductance\":"
                 << (std::isnan(inductance.at(j)) ? QStringLiteral("null") : QString::number(inductance.at(j), 'f', 3))
                 << ",\"count\":" << QString::number(counts.at(j), 'f', 0);
        json << "}\n";
        m_log.advance(1);
    }
    json.flush();
}
