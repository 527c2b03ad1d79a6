#include "chart/spectrumview.h"

#include "chart/chartexport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const int kShortestSegment = 256;
const int kLongestSegment = 65536;
const int kDefaultSegment = 1024;

// Runs on a worker thread: nothing here touches a widget.
QVector<SpectrumView::Figures> computeFigures(const SpectrumView::Record &record, int segment)
{
    QVector<SpectrumView::Figures> result;
    for (const SpectrumView::Channel &channel : record.channels) {
        SpectrumView::Figures figures;
        figures.trace = {channel.name, channel.unit,
                         NoiseSpectrum::welch(channel.values.constData(), channel.values.size(), record.rateHz,
                                              segment)};
        figures.peaks = figures.trace.spectrum.peaks();
        figures.floor = figures.trace.spectrum.floor();
        result << figures;
    }
    return result;
}

QString cNumber(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

SpectrumView::SpectrumView(QWidget *parent)
    : QWidget(parent, Qt::Window), m_plot(new SpectrumPlot(this)), m_numbers(new QLabel(this)), m_note(new QLabel(this))
{
    setWindowTitle(tr("Spectrum"));
    m_numbers->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_numbers->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Of a fixed width, so that new numbers do not lay the window out and redraw the chart again.
    m_numbers->setFixedWidth(300);
    m_note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *side = new QVBoxLayout;
    side->addWidget(createControls());
    side->addWidget(m_numbers, 1);
    side->addWidget(createActions());
    auto *body = new QHBoxLayout;
    body->addWidget(m_plot, 1);
    body->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(m_note);
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &SpectrumView::finished);
    connect(&m_refresh, &QTimer::timeout, this, &SpectrumView::refresh);
    resize(1000, 520);
}

// The worker holds copies only: it may finish after the window went.
SpectrumView::~SpectrumView()
{
    m_watcher.waitForFinished();
}

SpectrumView::Channel SpectrumView::channel(ChartKind::Quantity quantity, const QVector<double> &values)
{
    switch (quantity) {
    case ChartKind::Quantity::Inductance:
        return {tr("Inductance"), QStringLiteral("nH"), values};
    case ChartKind::Quantity::FrequencyCount:
        return {tr("Frequency Count"), QStringLiteral("counts"), values};
    case ChartKind::Quantity::Proximity:
        break;
    }
    return {tr("Proximity"), QStringLiteral("counts"), values};
}

bool SpectrumView::showIn(QPointer<SpectrumView> &view, QWidget *parent)
{
    const bool made = !view;
    if (made) {
        view = new SpectrumView(parent);
        view->setAttribute(Qt::WA_DeleteOnClose);
    }
    view->show();
    view->raise();
    return made;
}

QWidget *SpectrumView::createControls()
{
    auto *controls = new QWidget(this);
    auto *form = new QFormLayout(controls);
    m_segment = new QComboBox(controls);
    m_segment->setObjectName(QStringLiteral("segmentBox"));
    for (int segment = kShortestSegment; segment <= kLongestSegment; segment *= 2)
        m_segment->addItem(QString::number(segment), segment);
    m_segment->setStatusTip(tr("Samples per segment: longer segments resolve finer frequencies"));
    form->addRow(tr("Segment length:"), m_segment);
    m_logFrequency = new QCheckBox(tr("Logarithmic Frequency"), controls);
    m_logFrequency->setChecked(true);
    form->addRow(m_logFrequency);
    m_bandLow = new QDoubleSpinBox(controls);
    m_bandHigh = new QDoubleSpinBox(controls);
    for (QDoubleSpinBox *box : {m_bandLow, m_bandHigh}) {
        box->setRange(0, 1e6);
        box->setDecimals(2);
        box->setSuffix(QStringLiteral(" Hz"));
        connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &SpectrumView::showFigures);
    }
    m_bandHigh->setValue(1e6);
    form->addRow(tr("RMS band from:"), m_bandLow);
    form->addRow(tr("to:"), m_bandHigh);
    setSegmentLength(kDefaultSegment);
    connect(m_segment, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &SpectrumView::recompute);
    connect(m_logFrequency, &QCheckBox::toggled, m_plot, &SpectrumPlot::setLogFrequency);
    return controls;
}

QWidget *SpectrumView::createActions()
{
    auto *actions = new QWidget(this);
    auto *row = new QHBoxLayout(actions);
    const auto add = [&](const QString &text, void (SpectrumView::*slot)()) {
        auto *button = new QPushButton(text, actions);
        connect(button, &QPushButton::clicked, this, slot);
        row->addWidget(button);
    };
    add(tr("Export CSV..."), &SpectrumView::exportCsv);
    add(tr("Export Image..."), &SpectrumView::exportImage);
    add(tr("Copy Numbers"), &SpectrumView::copyNumbers);
    return actions;
}

void SpectrumView::setSegmentLength(int segment)
{
    const int index = m_segment->findData(segment);
    if (index >= 0)
        m_segment->setCurrentIndex(index);
}

int SpectrumView::segmentLength() const
{
    return m_segment->currentData().toInt();
}

void SpectrumView::setBand(double lowHz, double highHz)
{
    m_bandLow->setValue(lowHz);
    m_bandHigh->setValue(highHz);
}

void SpectrumView::setLogFrequency(bool on)
{
    m_logFrequency->setChecked(on);
}

void SpectrumView::setRecord(const Record &record)
{
    if (isComputing())
        m_waiting = record;
    else
        start(record);
}

void SpectrumView::follow(const Source &source, int intervalMs)
{
    m_source = source;
    m_refresh.start(intervalMs);
    refresh();
}

void SpectrumView::refresh()
{
    if (m_source && isVisible() && !isComputing())
        start(m_source(segmentLength()));
}

void SpectrumView::recompute()
{
    if (m_source)
        refresh();
    else
        setRecord(m_last);
}

void SpectrumView::start(const Record &record)
{
    m_last = record;
    m_note->setText(record.note);
    m_watcher.setFuture(QtConcurrent::run(computeFigures, record, segmentLength()));
}

void SpectrumView::finished()
{
    m_figures = m_watcher.result();
    m_rateHz = m_last.rateHz;
    QVector<SpectrumPlot::Trace> traces;
    for (const Figures &figures : m_figures)
        traces << figures.trace;
    m_plot->setTraces(traces);
    showFigures();
    ++m_computed;
    emit computed();
    if (m_waiting) {
        const Record next = *m_waiting;
        m_waiting.reset();
        start(next);
    }
}

void SpectrumView::showFigures()
{
    QStringList texts;
    for (Figures &figures : m_figures) {
        figures.bandRms = figures.trace.spectrum.bandRms(m_bandLow->value(), m_bandHigh->value());
        texts << describe(figures);
    }
    m_numbers->setText(texts.join(QStringLiteral("\n\n")));
}

QString SpectrumView::describe(const Figures &figures) const
{
    const SpectrumPlot::Trace &trace = figures.trace;
    if (trace.spectrum.isEmpty())
        return tr("%1: fewer samples than one segment of %2.").arg(trace.name).arg(segmentLength());
    const QLocale locale;
    QStringList lines{trace.name};
    lines << tr("Peaks:");
    for (const NoiseSpectrum::Peak &peak : figures.peaks)
        lines << tr("  %1 Hz: %2 %3")
                     .arg(locale.toString(peak.hz, 'f', 2), locale.toString(peak.amplitude, 'g', 4), trace.unit);
    lines << tr("Noise floor: %1 %2")
                 .arg(locale.toString(figures.floor, 'g', 4), SpectrumPlot::densityUnit(trace.unit));
    lines << tr("RMS in band: %1 %2").arg(locale.toString(figures.bandRms, 'g', 4), trace.unit);
    lines << tr("Resolution: %1 Hz").arg(locale.toString(trace.spectrum.binWidth(), 'g', 4));
    lines << tr("Segments averaged: %1").arg(trace.spectrum.segments());
    return lines.join(QLatin1Char('\n'));
}

QString SpectrumView::numbersText() const
{
    QStringList lines;
    const auto line = [&lines](const QString &name, double value, const QString &unit) {
        lines << name + QLatin1Char('\t') + cNumber(value) + QLatin1Char('\t') + unit;
    };
    for (const Figures &figures : m_figures) {
        const QString name = figures.trace.name;
        const QString unit = figures.trace.unit;
        for (int i = 0; i < figures.peaks.size(); ++i) {
            line(QStringLiteral("%1 peak %2 frequency").arg(name).arg(i + 1), figures.peaks[i].hz, QStringLiteral("Hz"));
            line(QStringLiteral("%1 peak %2 amplitude").arg(name).arg(i + 1), figures.peaks[i].amplitude, unit);
        }
        line(name + QStringLiteral(" noise floor"), figures.floor, SpectrumPlot::densityUnit(unit));
        line(name + QStringLiteral(" band RMS"), figures.bandRms, unit);
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList SpectrumView::csvTable() const
{
    QStringList texts{QStringLiteral("frequency (Hz)")};
    int bins = 0;
    for (const Figures &figures : m_figures) {
        // Plain ASCII in the header, for whatever parses the file.
        texts << QStringLiteral("%1 (%2/sqrt(Hz))").arg(figures.trace.name, figures.trace.unit);
        bins = qMax(bins, figures.trace.spectrum.density().size());
    }
    for (int k = 0; k < bins; ++k) {
        bool frequencyDone = false;
        QStringList row{QString()};
        for (const Figures &figures : m_figures) {
            const NoiseSpectrum &spectrum = figures.trace.spectrum;
            const bool has = k < spectrum.density().size();
            if (has && !frequencyDone) {
                row[0] = cNumber(spectrum.frequency(k));
                frequencyDone = true;
            }
            row << (has ? cNumber(spectrum.density()[k]) : QString());
        }
        texts << row;
    }
    return texts;
}

void SpectrumView::exportCsv()
{
    ChartExport::saveTable(this, tr("Export Spectrum"), m_csvPath, [this] { return csvTable(); }, m_figures.size() + 1);
}

void SpectrumView::exportImage()
{
    ChartExport::exportPlotImage(m_plot);
}

void SpectrumView::copyNumbers()
{
    QApplication::clipboard()->setText(numbersText());
}
