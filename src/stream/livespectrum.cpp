#include "stream/livespectrum.h"

#include "chart/spectrumview.h"
#include "samples/gaplessrun.h"
#include "samples/samplebatch.h"

#include <QPushButton>
#include <cmath>

namespace {

// Segments a refresh averages: enough to steady the density, few enough to follow changes.
const int kSegmentsShown = 16;
const int kRefreshMs = 250;
const size_t kCapacity = size_t(kSegmentsShown) * 65536;

} // namespace

QPushButton *LiveSpectrum::openButton(QWidget *parent)
{
    auto *button = new QPushButton(tr("Spectrum..."), parent);
    button->setStatusTip(tr("The spectrum of the newest samples, refreshed while streaming"));
    connect(button, &QPushButton::clicked, this, &LiveSpectrum::open);
    return button;
}

LiveSpectrum::LiveSpectrum(std::function<double()> periodSeconds, std::function<bool()> countsShown, QWidget *window)
    : QObject(window)
    , m_periodSeconds(std::move(periodSeconds))
    , m_countsShown(std::move(countsShown))
    , m_window(window)
{
}

LiveSpectrum::~LiveSpectrum()
{
    delete m_view;
}

void LiveSpectrum::open()
{
    if (!SpectrumView::showIn(m_view, m_window))
        return;
    // Samples kept for a window closed since are no neighbours of the coming ones.
    forget();
    m_view->follow([this](int segment) { return newest(segment * kSegmentsShown); }, kRefreshMs);
}

SpectrumView::Record LiveSpectrum::newest(int count) const
{
    SpectrumView::Record record;
    const double period = m_periodSeconds();
    record.rateHz = period > 0 ? 1 / period : 0;
    record.channels << SpectrumView::channel(ChartKind::Quantity::Proximity, m_proximity.newest(count));
    // Only the newest stretch that carries the second column's values.
    const bool counts = m_countsShown();
    const QVector<double> second = (counts ? m_counts : m_inductance).newest(count);
    const GaplessRun carried = GaplessRun::finiteWithin(second, {0, second.size(), 0, false});
    if (carried.count > 0)
        record.channels << SpectrumView::channel(counts ? ChartKind::Quantity::FrequencyCount
                                                        : ChartKind::Quantity::Inductance,
                                                 second.mid(carried.first, carried.count));
    record.note = tr("The newest %n samples of the stream.", nullptr, record.channels[0].values.size());
    return record;
}

void LiveSpectrum::forget()
{
    m_proximity = Ring();
    m_inductance = Ring();
    m_counts = Ring();
}

bool LiveSpectrum::collecting() const
{
    return m_view && m_view->isVisible();
}

void LiveSpectrum::take(const SampleBatch &batch)
{
    if (!collecting())
        return;
    // Samples of another period would read at the wrong frequencies.
    const double period = m_periodSeconds();
    if (period != m_keptPeriod) {
        forget();
        m_keptPeriod = period;
    }
    m_proximity.append(batch.proximity, 1);
    if (batch.secondColumn) {
        m_inductance.append(batch.inductance, 1000);
        m_counts.append(batch.counts, 1);
        return;
    }
    const QVector<double> none(batch.proximity.size(), std::nan(""));
    m_inductance.append(none, 1);
    m_counts.append(none, 1);
}

void LiveSpectrum::Ring::append(const QVector<double> &batch, double scale)
{
    if (values.empty())
        values.resize(kCapacity);
    for (double value : batch) {
        values[next] = value * scale;
        next = (next + 1) % values.size();
    }
    kept = qMin(values.size(), kept + size_t(batch.size()));
}

QVector<double> LiveSpectrum::Ring::newest(int count) const
{
    const size_t n = qMin(kept, size_t(count));
    QVector<double> result(static_cast<int>(n));
    for (size_t i = 0; i < n; ++i)
        result[int(i)] = values[(next + values.size() - n + i) % values.size()];
    return result;
}

SpectrumView *LiveSpectrum::view() const
{
    return m_view;
}
