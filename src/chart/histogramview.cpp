#include "chart/histogramview.h"

#include "chart/circularbuffer.h"
#include "chart/exportbuttons.h"
#include "chart/realtimeplot.h"
#include "chart/samplesinview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_histogram.h>
#include <qwt_text.h>

#include <cmath>

namespace {

// A few times a second: enough to watch, little beside the charts' own drawing.
const int kRefreshMs = 250;
const int kMostBins = 100;
// Odd, so that one falls on the mean.
const int kGaussianPoints = 201;

QString number(double value, int decimals)
{
    return std::isfinite(value) ? QString::number(value, 'f', decimals) : QStringLiteral("inf");
}

} // namespace

bool HistogramView::Shown::operator==(const Shown &other) const
{
    return plot == other.plot && appended == other.appended && low == other.low && high == other.high
        && code == other.code;
}

HistogramView::HistogramView(const QVector<Source> &sources, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_sources(sources)
    , m_plot(new QwtPlot(this))
    , m_bars(new QwtPlotHistogram)
    , m_curve(new QwtPlotCurve)
    , m_sourceBox(new QComboBox(this))
    , m_kindBox(new QComboBox(this))
    , m_table(new QTableWidget(this))
{
    setWindowTitle(tr("Histogram"));
    m_plot->setCanvasBackground(Qt::white);
    m_plot->setAxisTitle(QwtPlot::yLeft, tr("Samples"));
    m_bars->setBrush(QColor(70, 130, 180, 160));
    m_bars->setPen(QPen(QColor(40, 80, 120)));
    m_bars->attach(m_plot);
    m_curve->setPen(QPen(Qt::red, 2));
    m_curve->setTitle(tr("Gaussian of the same mean and standard deviation"));
    m_curve->setRenderHint(QwtPlotItem::RenderAntialiased);
    m_curve->attach(m_plot);

    for (const Source &source : m_sources)
        m_sourceBox->addItem(source.plot->title().text());
    m_sourceBox->setObjectName(QStringLiteral("sourceBox"));
    connect(m_sourceBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &HistogramView::setSource);
    for (const DeviceKind &kind : DeviceKind::all())
        m_kindBox->addItem(tr("%1 (%n-bit proximity)", nullptr, kind.proximityBits()).arg(kind.nameText()), kind.code);
    m_kindBox->setObjectName(QStringLiteral("kindBox"));
    m_kindBox->setStatusTip(tr("The device kind whose data word's full scale the resolution counts bits of"));
    connect(m_kindBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &HistogramView::refresh);

    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->setMinimumWidth(300);
    auto *side = new QVBoxLayout;
    auto *choices = new QHBoxLayout;
    choices->addWidget(m_sourceBox);
    choices->addWidget(m_kindBox);
    side->addLayout(choices);
    side->addWidget(m_table, 1);
    side->addWidget(new ExportButtons(
        m_plot, [this] { return binTable(); }, tr("Save Histogram Data"), [this] { return m_figures; }, this));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_plot, 1);
    layout->addLayout(side);
    resize(900, 420);

    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &HistogramView::refreshIfChanged);
    timer->start(kRefreshMs);
    refresh();
}

HistogramView *HistogramView::open(const QVector<Source> &sources, int kindCode, QWidget *parent)
{
    auto *view = new HistogramView(sources, parent);
    view->setDeviceKind(kindCode);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->show();
    return view;
}

void HistogramView::setDeviceKind(int code)
{
    const int index = m_kindBox->findData(code);
    if (index >= 0)
        m_kindBox->setCurrentIndex(index);
}

void HistogramView::setSource(int index)
{
    m_source = qBound(0, index, m_sources.size() - 1);
    if (m_sourceBox->currentIndex() != m_source)
        m_sourceBox->setCurrentIndex(m_source);
    refresh();
}

const DeviceKind &HistogramView::kind() const
{
    return DeviceKind::of(m_kindBox->currentData().toInt());
}

HistogramView::Shown HistogramView::currentlyShown() const
{
    const RealTimePlot *plot = m_sources.at(m_source).plot;
    const QwtInterval x = plot->axisInterval(QwtPlot::xBottom);
    return Shown{plot, plot->shownBuffer()->appended(), x.minValue(), x.maxValue(), kind().code};
}

void HistogramView::refreshIfChanged()
{
    if (!(currentlyShown() == m_shown))
        refresh();
}

void HistogramView::refresh()
{
    if (m_sources.isEmpty())
        return;
    m_shown = currentlyShown();
    const Source &source = m_sources.at(m_source);
    const QVector<double> values = SamplesInView::of(source.plot);
    m_statistics = NoiseStatistics::of(values.constData(), values.size());
    m_histogram = NoiseStatistics::histogram(values.constData(), values.size(),
                                             binsFor(values.constData(), values.size(), m_statistics));
    m_gaussian = gaussianOver(m_statistics, m_histogram.width, kGaussianPoints);
    QVector<QwtIntervalSample> bars;
    for (int i = 0; i < m_histogram.counts.size(); ++i) {
        const double low = m_histogram.low + i * m_histogram.width;
        bars << QwtIntervalSample(m_histogram.counts.at(i), low, low + m_histogram.width);
    }
    m_bars->setSamples(bars);
    m_curve->setSamples(m_gaussian);
    const QString unit = source.plot->unit().trimmed();
    m_plot->setAxisTitle(QwtPlot::xBottom, unit.isEmpty() ? source.plot->title().text()
                                                          : tr("%1 (%2)").arg(source.plot->title().text(), unit));
    const QVector<double> words =
        source.wordPlot == source.plot ? values : SamplesInView::of(source.wordPlot);
    showFigures(NoiseStatistics::of(words.constData(), words.size()), source.plot);
    m_plot->replot();
}

void HistogramView::showFigures(const NoiseStatistics &word, const RealTimePlot *plot)
{
    const int bits = m_sources.at(m_source).word == Word::Count ? DeviceKind::CountBits : kind().proximityBits();
    const double fullScale = std::ldexp(1.0, bits);
    const int decimals = plot->precision() + 2;
    const QString unit = plot->unit().trimmed();
    const QString bitsUnit = QStringLiteral("bits");
    m_figures = DataTable({tr("Figure"), tr("Value"), tr("Unit")});
    m_figures.addRow({tr("Samples"), QString::number(m_statistics.count()), QString()});
    m_figures.addRow({tr("Mean"), number(m_statistics.mean(), decimals), unit});
    m_figures.addRow({tr("Standard deviation (σ)"), number(m_statistics.std(), decimals), unit});
    m_figures.addRow({tr("Peak-to-peak"), number(m_statistics.peakToPeak(), decimals), unit});
    m_figures.addRow({tr("Full scale"), QString::number(bits), bitsUnit});
    m_figures.addRow({tr("Effective resolution"), number(word.effectiveBits(fullScale), 2), bitsUnit});
    m_figures.addRow({tr("Noise-free resolution"), number(word.noiseFreeBits(fullScale), 2), bitsUnit});
    m_figures.showIn(m_table);
}

DataTable HistogramView::binTable() const
{
    DataTable table({QStringLiteral("bin_low"), QStringLiteral("bin_high"), QStringLiteral("count"),
                     QStringLiteral("gaussian")});
    const NoiseStatistics::Histogram &h = m_histogram;
    for (int i = 0; i < h.counts.size(); ++i) {
        const double low = h.low + i * h.width;
        const double expected = gaussianAt(m_statistics, h.width, low + h.width / 2);
        table.addRow({QString::number(low, 'g', 10), QString::number(low + h.width, 'g', 10),
                      QString::number(h.counts.at(i)), QString::number(expected, 'g', 6)});
    }
    return table;
}

double HistogramView::gaussianAt(const NoiseStatistics &statistics, double width, double x)
{
    const double sigma = statistics.std();
    if (!(sigma > 0))
        return 0;
    const double z = (x - statistics.mean()) / sigma;
    return statistics.count() * width * std::exp(-0.5 * z * z) / (sigma * std::sqrt(2 * M_PI));
}

QVector<QPointF> HistogramView::gaussianOver(const NoiseStatistics &statistics, double width, int points)
{
    QVector<QPointF> curve;
    const double sigma = statistics.std();
    if (!(sigma > 0) || points < 2)
        return curve;
    const double low = statistics.mean() - 4 * sigma;
    const double step = 8 * sigma / (points - 1);
    for (int i = 0; i < points; ++i)
        curve << QPointF(low + i * step, gaussianAt(statistics, width, low + i * step));
    return curve;
}

int HistogramView::binsFor(const double *values, int count, const NoiseStatistics &statistics)
{
    bool whole = true;
    for (int i = 0; i < count && whole; ++i)
        whole = values[i] == std::floor(values[i]);
    // Whole-number data close together gets a bin a value: wider bins would take two values in
    // some and one in others, and narrower ones leave every other one empty.
    if (whole && statistics.peakToPeak() < kMostBins)
        return int(statistics.peakToPeak()) + 1;
    return qBound(1, int(std::ceil(std::sqrt(double(count)))), kMostBins);
}
