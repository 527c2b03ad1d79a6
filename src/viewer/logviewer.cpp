#include "viewer/logviewer.h"

#include "chart/chartcursors.h"
#include "chart/circularbuffer.h"
#include "chart/histogramview.h"
#include "chart/charttools.h"
#include "chart/realtimeplot.h"
#include "chart/timetext.h"
#include "core/userprompt.h"
#include "viewer/allanview.h"
#include "viewer/logspectrum.h"
#include "viewer/logtimescaledraw.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QHBoxLayout>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <qwt_scale_widget.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const int kProgressSteps = 1000;
// What a row costs while a viewer is built, at most: the read columns, and for each chart its
// samples, its min/max pyramid and its sums.
const qint64 kBytesPerRow = 96;
qint64 g_memoryBudget = 0;

// Of what the system has available, a quarter stays for everything else.
qint64 memoryBudget()
{
    if (g_memoryBudget > 0)
        return g_memoryBudget;
    qint64 available = qint64(::sysconf(_SC_AVPHYS_PAGES)) * ::sysconf(_SC_PAGESIZE);
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : meminfo.readAll().split('\n')) {
            if (line.startsWith("MemAvailable:"))
                available = line.mid(13).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
    }
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        available = qMin(available, qint64(limit.rlim_cur));
    return available / 4 * 3;
}
const QString MaximumMarker = QStringLiteral("Maximum in View");
const QString MinimumMarker = QStringLiteral("Minimum in View");

// The data's range with some room, so the trace does not run along the frame.
// Rows without a value (NaN) do not count; a chart of none gets a unit range.
QwtInterval paddedRange(const QVector<double> &values)
{
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (double value : values) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
    if (low > high)
        return QwtInterval(0, 1);
    const double room = high > low ? (high - low) / 20 : 1;
    return QwtInterval(low - room, high + room);
}

// The rows' mean spacing, which the tracker's time resolves.
double rowSeconds(const QVector<double> &timesMs)
{
    return timesMs.size() > 1 ? (timesMs.last() - timesMs.first()) / (timesMs.size() - 1) / 1000 : 0;
}

} // namespace

LogViewer::LogViewer(const QString &fileName, const LogReader::Result &log, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_note(new QLabel(this))
    , m_linked(new QCheckBox(tr("Zoom and Pan the Charts Together"), this))
{
    setWindowTitle(tr("%1 - Data Log").arg(QFileInfo(fileName).fileName()));
    auto *layout = new QVBoxLayout(this);
    addChart(ChartKind::Quantity::Proximity, log.proximity, log.time);
    if (log.isWide() && !log.isMixed()) {
        addChart(ChartKind::Quantity::Inductance, log.inductance, log.time);
        addChart(ChartKind::Quantity::FrequencyCount, log.count, log.time);
    }
    for (const Chart &chart : m_charts) {
        layout->addWidget(chart.plot, 1);
        layout->addWidget(chart.label);
    }
    QStringList note{tr("%n rows.", nullptr, log.rows())};
    if (log.keptEvery > 1)
        note << tr("One row in %1 of the file, which holds more than memory does.").arg(log.keptEvery);
    if (log.isMixed())
        note << tr("Only some rows carry the inductance and the count, so only the proximity is shown.");
    m_note->setText(note.join(QLatin1Char(' ')));
    m_linked->setObjectName(QStringLiteral("linkBox"));
    m_linked->setStatusTip(tr("Every chart shows the rows of the one zoomed or panned last"));
    m_linked->setChecked(true);
    m_linked->setVisible(chartCount() > 1);
    connect(m_linked, &QCheckBox::toggled, this, [this] { followX(chart(0)); });
    m_spectrum = new LogSpectrum(log, chart(0), this);
    auto *spectrum = new QPushButton(tr("Spectrum..."), this);
    spectrum->setStatusTip(tr("The spectrum of the rows in view"));
    connect(spectrum, &QPushButton::clicked, m_spectrum, &LogSpectrum::open);
    auto *foot = new QHBoxLayout;
    foot->addWidget(m_note, 1);
    foot->addWidget(spectrum);
    foot->addWidget(m_linked);
    foot->addWidget(createViewButtons(log));
    layout->addLayout(foot);
    resize(900, 260 * chartCount() + 60);
}

LogViewer::~LogViewer() = default;

QWidget *LogViewer::createViewButtons(const LogReader::Result &log)
{
    auto *buttons = new QWidget(this);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    auto *histogram = new QPushButton(tr("Histogram..."), buttons);
    histogram->setObjectName(QStringLiteral("histogramButton"));
    connect(histogram, &QPushButton::clicked, this, [this] {
        QVector<HistogramView::Source> sources{{chart(0), chart(0), HistogramView::Word::Proximity}};
        if (chartCount() == 3)
            sources << HistogramView::Source{chart(1), chart(2), HistogramView::Word::Count}
                    << HistogramView::Source{chart(2), chart(2), HistogramView::Word::Count};
        HistogramView::open(sources, DeviceKind::all().first().code, this);
    });
    auto *allan = new QPushButton(tr("Allan Deviation..."), buttons);
    allan->setObjectName(QStringLiteral("allanButton"));
    connect(allan, &QPushButton::clicked, this, [this, log] {
        auto *view = new AllanView(log, this);
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->show();
    });
    row->addWidget(histogram);
    row->addWidget(allan);
    return buttons;
}

void LogViewer::setMemoryBudget(qint64 bytes)
{
    g_memoryBudget = bytes;
}

LogViewer *LogViewer::open(const QString &fileName, QWidget *parent)
{
    LogReader::Options options;
    if (!chooseRows(fileName, parent, &options))
        return nullptr;
    const LogReader::Result log = readWithProgress(fileName, parent, options);
    if (!accepted(fileName, log, parent))
        return nullptr;
    // Charts of millions of samples take a moment to build after the reading.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto *viewer = new LogViewer(fileName, log, parent);
    QApplication::restoreOverrideCursor();
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
    return viewer;
}

// A log with more rows than memory holds would end the program part-way through: the user
// chooses between every n-th row of it and not opening it.
bool LogViewer::chooseRows(const QString &fileName, QWidget *parent, LogReader::Options *options)
{
    options->mostRows = qBound<qint64>(1, memoryBudget() / kBytesPerRow, LogReader::mostRowsOfAColumn());
    const qint64 rows = LogReader::estimatedRows(fileName);
    if (rows <= options->mostRows)
        return true;
    const qint64 every = (rows + options->mostRows - 1) / options->mostRows;
    if (every > std::numeric_limits<int>::max()
        || !UserPrompt::question(parent,
                                 tr("%1 holds about %2 rows, more than the %3 there is memory for.")
                                     .arg(QDir::toNativeSeparators(fileName))
                                     .arg(rows)
                                     .arg(options->mostRows),
                                 tr("Open it with one row in %1 only? The charts and their statistics then "
                                    "cover those rows.")
                                     .arg(every)))
        return false;
    options->keepEvery = int(every);
    return true;
}

LogReader::Result LogViewer::readWithProgress(const QString &fileName, QWidget *parent,
                                              const LogReader::Options &options)
{
    QProgressDialog progress(tr("Reading %1...").arg(QFileInfo(fileName).fileName()), tr("Cancel"), 0,
                             kProgressSteps, parent);
    progress.setWindowTitle(tr("Open Log"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    return LogReader::read(
        fileName,
        [&progress](qint64 done, qint64 total) {
            progress.setValue(int(done * kProgressSteps / total));
            return !progress.wasCanceled();
        },
        options);
}

// Says what is wrong with the file; true when there are rows to show.
bool LogViewer::accepted(const QString &fileName, const LogReader::Result &log, QWidget *parent)
{
    const QString name = QDir::toNativeSeparators(fileName);
    QStringList said;
    switch (log.verdict) {
    case LogReader::Verdict::Whole:
        break;
    case LogReader::Verdict::Cancelled:
        return false;
    case LogReader::Verdict::CutOff:
        said << tr("%1 is cut off in line %2: it was read up to its last whole line, %n rows.", nullptr, log.rows())
                    .arg(name)
                    .arg(log.line);
        break;
    case LogReader::Verdict::StoppedAt:
        said << tr("%1 was read up to line %2, which is not a row of a data log (%3): %n rows.", nullptr, log.rows())
                    .arg(name)
                    .arg(log.line)
                    .arg(log.reason);
        break;
    case LogReader::Verdict::TooLarge:
        said << tr("%1 holds more rows than there is memory for: it was read up to line %2, %n rows.", nullptr,
                   log.rows())
                    .arg(name)
                    .arg(log.line);
        break;
    case LogReader::Verdict::Refused:
        UserPrompt::warning(parent, tr("Open Log"),
                            log.line > 0 ? tr("%1 is not a data log of this program: in line %2, %3.")
                                               .arg(name)
                                               .arg(log.line)
                                               .arg(log.reason)
                                         : tr("%1 cannot be opened as a data log: %2.").arg(name, log.reason));
        return false;
    }
    if (log.cutRows > 0)
        said << tr("%n row(s) of %1 are cut short where logging ended abruptly, the first in line %2; they were "
                   "skipped, and the rows logged after them were read.",
                   nullptr, int(qMin<qint64>(log.cutRows, std::numeric_limits<int>::max())))
                    .arg(name)
                    .arg(log.firstCutRow);
    if (!said.isEmpty())
        UserPrompt::warning(parent, tr("Open Log"), said.join(QLatin1Char('\n')));
    return true;
}

void LogViewer::addChart(ChartKind::Quantity quantity, const QVector<double> &values, const QVector<double> &timesMs)
{
    auto *plot = new RealTimePlot(this);
    plot->setKind(ChartKind::of(quantity, ChartKind::Use::Viewer));
    auto *timeAxis = new LogTimeScaleDraw(timesMs);
    plot->setAxisScaleDraw(QwtPlot::xBottom, timeAxis);
    const double step = rowSeconds(timesMs);
    plot->tools()->setTrackerXText(
        [timeAxis, step](double x) { return secondsText(timeAxis->timeMsAt(x) / 1000, step); });
    plot->tools()->setZoomXReading({[timeAxis](double x) { return timeAxis->timeMsAt(x) / 1000; },
                                    [timeAxis](double seconds) { return timeAxis->valueAt(seconds * 1000); },
                                    secondsDecimals(step)});
    plot->setDepth(values.size());
    const QwtInterval range = paddedRange(values);
    plot->setYAxisRange(range.minValue(), range.maxValue());
    plot->setPlotData(values.size(), values);
    plot->addHLineMarker(MaximumMarker, range.maxValue());
    plot->addHLineMarker(MinimumMarker, range.minValue());
    auto *label = new QLabel(this);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_charts.push_back(Chart{plot, label, std::make_unique<LogStatistics>(plot->buffer()), 0, -1});
    plot->cursors()->holdStill(m_charts.back().statistics.get());
    const size_t index = m_charts.size() - 1;
    connect(plot, &RealTimePlot::plotUpdated, this, [this, index] { refreshStatistics(m_charts[index]); });
    connect(plot->axisWidget(QwtPlot::xBottom), &QwtScaleWidget::scaleDivChanged, this,
            [this, plot] { followX(plot); });
    refreshStatistics(m_charts.back());
}

void LogViewer::followX(const RealTimePlot *leader)
{
    if (!m_linked->isChecked() || m_following)
        return;
    const QScopedValueRollback<bool> following(m_following, true);
    const QwtInterval shown = leader->axisInterval(QwtPlot::xBottom);
    for (const Chart &chart : m_charts) {
        if (chart.plot == leader || chart.plot->axisInterval(QwtPlot::xBottom) == shown)
            continue;
        chart.plot->setScale(QwtPlot::xBottom, shown.minValue(), shown.maxValue());
        // At once, so that its statistics and its own followers see the rows.
        chart.plot->applyPendingScales();
    }
}

LogStatistics::Summary LogViewer::shownStatistics(int index) const
{
    const Chart &chart = m_charts.at(size_t(index));
    const QwtInterval shown = chart.plot->axisInterval(QwtPlot::xBottom);
    // The chart counts its samples from 1 at x = 1.
    const int rows = int(chart.plot->buffer()->size());
    const int first = int(qMax(0.0, std::ceil(shown.minValue()) - 1));
    const int last = int(qMin(rows - 1.0, std::floor(shown.maxValue()) - 1));
    if (first > last)
        return LogStatistics::Summary();
    return chart.statistics->over(first, last);
}

QString LogViewer::statisticsText(int index) const
{
    return m_charts.at(size_t(index)).label->text();
}

// On the chart's redraw tick, when what it shows has changed.
void LogViewer::refreshStatistics(Chart &chart)
{
    const QwtInterval shown = chart.plot->axisInterval(QwtPlot::xBottom);
    if (shown.minValue() == chart.shownLow && shown.maxValue() == chart.shownHigh)
        return;
    chart.shownLow = shown.minValue();
    chart.shownHigh = shown.maxValue();
    const LogStatistics::Summary summary = shownStatistics(int(&chart - m_charts.data()));
    chart.label->setText(describe(chart, summary));
    if (summary.count > 0) {
        chart.plot->updateHLineMarker(MaximumMarker, summary.maximum);
        chart.plot->updateHLineMarker(MinimumMarker, summary.minimum);
    }
}

QString LogViewer::describe(const Chart &chart, const LogStatistics::Summary &summary) const
{
    if (summary.count == 0)
        return tr("No samples in view.");
    const RealTimePlot *plot = chart.plot;
    // Without a unit the chart's text ends in a blank.
    const auto text = [plot](double value) { return plot->formatYAxisData(value).trimmed(); };
    const QString deviation = (QString::number(summary.deviation, 'f', plot->precision() + 2) + QLatin1Char(' ')
                               + plot->unit())
                                  .trimmed();
    return tr("In view, %n samples: minimum %1, maximum %2, average %3, standard deviation %4, peak-to-peak %5",
              nullptr, summary.count)
        .arg(text(summary.minimum), text(summary.maximum), text(summary.average), deviation,
             text(summary.peakToPeak()));
}
