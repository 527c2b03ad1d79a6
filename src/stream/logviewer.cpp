/*
 * Reads a log behind a progress dialog, tells the user about a damaged or refused file, and builds
 * a window with one chart and one line of statistics per column. Each chart gets its whole column
 * once; after that just the visible part of the x axis changes. A chart's plotUpdated signal leads
 * to refreshStatistics(), which works out the visible rows, asks the chart's LogStatistics for
 * them, and updates the label and the two marker lines.
 */
#include "stream/logviewer.h"

#include "core/userprompt.h"
#include "samples/sampleconverter.h"
#include "stream/circularbuffer.h"
#include "stream/logtimescaledraw.h"
#include "stream/realtimeplot.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The dialog counts in int, so the reader's qint64 progress is scaled to thousandths: 3 of 4
// billion becomes 750.
const int kProgressSteps = 1000;
// These two names are also the keys by which refreshStatistics() finds the lines that addChart()
// made.
const QString MaximumMarker = QStringLiteral("Maximum in View");
const QString MinimumMarker = QStringLiteral("Minimum in View");

// The data's range with some room, so the trace does not run along the frame.
QwtInterval paddedRange(const QVector<double> &values)
{
    // Needs at least one value, since the iterators are dereferenced unchecked.
    const auto extremes = std::minmax_element(values.begin(), values.end());
    const double low = *extremes.first;
    const double high = *extremes.second;
    // A twentieth of the range on either side: 100..300 becomes 90..310. A flat trace would leave
    // an interval of no height, so it gets 1 each way.
    const double room = high > low ? (high - low) / 20 : 1;
    return QwtInterval(low - room, high + room);
}

} // namespace

LogViewer::LogViewer(const QString &fileName, const LogReader::Result &log, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_note(new QLabel(this))
{
    setWindowTitle(tr("%1 - Data Log").arg(QFileInfo(fileName).fileName()));
    auto *layout = new QVBoxLayout(this);
    addChart(tr("Proximity Data"), tr("Proximity Data (Raw)"), log.proximity, 1, QString(), log.time);
    // In a mixed log the inductance and count columns do not match the time stamps row by row, so
    // they get no charts.
    if (log.isWide() && !log.isMixed()) {
        addChart(tr("Inductance"), tr("Inductance (uH)"), log.inductance, 3,
                 QLatin1String(SampleConverter::InductanceUnit), log.time);
        addChart(tr("Frequency Count"), tr("Frequency Count (RAW)"), log.count, 1, QString(), log.time);
    }
    for (const Chart &chart : m_charts) {
        // The stretch of 1 gives spare height to the charts and leaves the labels as low as their
        // text.
        layout->addWidget(chart.plot, 1);
        layout->addWidget(chart.label);
    }
    m_note->setText(tr("%n rows.", nullptr, log.rows())
                    + (log.isMixed() ? QLatin1Char(' ') + tr("Only some rows carry the inductance and the count, "
                                                             "so only the proximity is shown.")
                                     : QString()));
    layout->addWidget(m_note);
    resize(900, 260 * chartCount() + 60);
}

LogViewer::~LogViewer() = default;

// The caller gets nullptr after a cancel or a refusal, and the user has been told by then unless
// it was a cancel. The viewer deletes itself when its window closes, so a kept pointer is good
// only until then.
LogViewer *LogViewer::open(const QString &fileName, QWidget *parent)
{
    const LogReader::Result log = readWithProgress(fileName, parent);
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

LogReader::Result LogViewer::readWithProgress(const QString &fileName, QWidget *parent)
{
    QProgressDialog progress(tr("Reading %1...").arg(QFileInfo(fileName).fileName()), tr("Cancel"), 0,
                             kProgressSteps, parent);
    progress.setWindowTitle(tr("Open Log"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    return LogReader::read(fileName, [&progress](qint64 done, qint64 total) {
        // For a window-modal dialog setValue() also processes events, which is how a click on
        // Cancel gets noticed during the read. Returning false asks the reader to stop.
        progress.setValue(int(done * kProgressSteps / total));
        return !progress.wasCanceled();
    });
}

// Says what is wrong with the file; true when there are rows to show.
bool LogViewer::accepted(const QString &fileName, const LogReader::Result &log, QWidget *parent)
{
    const QString name = QDir::toNativeSeparators(fileName);
    switch (log.verdict) {
    case LogReader::Verdict::Whole:
        return true;
    case LogReader::Verdict::Cancelled:
        // The user asked for this, so no message.
        return false;
    case LogReader::Verdict::CutOff:
        UserPrompt::warning(parent, tr("Open Log"),
                            tr("%1 is cut off in line %2: it was read up to its last whole line, %n rows.", nullptr,
                               log.rows())
                                .arg(name)
                                .arg(log.line));
        return true;
    case LogReader::Verdict::StoppedAt:
        UserPrompt::warning(parent, tr("Open Log"),
                            tr("%1 was read up to line %2, which is not a row of a data log (%3): %n rows.",
                               nullptr, log.rows())
                                .arg(name)
                                .arg(log.line)
                                .arg(log.reason));
        return true;
    case LogReader::Verdict::Refused:
        break;
    }
    // A line number above 0 means that reading got as far as a particular line; otherwise the
    // message names the reason alone.
    const QString text = log.line > 0 ? tr("%1 is not a data log of this program: in line %2, %3.")
                                             .arg(name)
                                             .arg(log.line)
                                             .arg(log.reason)
                                       : tr("%1 cannot be opened as a data log: %2.").arg(name, log.reason);
    UserPrompt::warning(parent, tr("Open Log"), text);
    return false;
}

void LogViewer::addChart(const QString &title, const QString &yTitle, const QVector<double> &values, int precision,
                         const QString &unit, const QVector<double> &timesMs)
{
    auto *plot = new RealTimePlot(this);
    plot->setTitleLabel(title);
    plot->setAxisLabels(tr("Seconds"), yTitle);
    // The plot takes ownership of the scale draw.
    plot->setAxisScaleDraw(QwtPlot::xBottom, new LogTimeScaleDraw(timesMs));
    plot->setPrecision(precision);
    plot->setUnit(unit);
    plot->setSymbolSize(3, 3);
    plot->setDepth(values.size());
    const QwtInterval range = paddedRange(values);
    plot->setYAxisRange(range.minValue(), range.maxValue());
    // The samples have to be in the plot before LogStatistics is made below, because its
    // constructor sums what the buffer holds at that moment.
    plot->setPlotData(values.size(), values);
    plot->addHLineMarker(MaximumMarker, range.maxValue());
    plot->addHLineMarker(MinimumMarker, range.minValue());
    auto *label = new QLabel(this);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The interval 0 to -1 matches no real axis, so the first refreshStatistics() does not return
    // early and fills the label.
    m_charts.push_back(Chart{plot, label, std::make_unique<LogStatistics>(plot->buffer()), 0, -1});
    // The slot keeps an index and not a reference: adding the next chart can move the vector's
    // elements.
    const size_t index = m_charts.size() - 1;
    connect(plot, &RealTimePlot::plotUpdated, this, [this, index] { refreshStatistics(m_charts[index]); });
    refreshStatistics(m_charts.back());
}

LogStatistics::Summary LogViewer::shownStatistics(int index) const
{
    const Chart &chart = m_charts.at(size_t(index));
    const QwtInterval shown = chart.plot->axisInterval(QwtPlot::xBottom);
    // The chart counts its samples from 1 at x = 1.
    const int rows = int(chart.plot->buffer()->size());
    // An axis showing 2.3 to 5.7 contains the samples at x = 3, 4 and 5: ceil gives first = 2,
    // floor gives last = 4. Zooming out past the data is clamped to the rows there are.
    const int first = int(qMax(0.0, std::ceil(shown.minValue()) - 1));
    const int last = int(qMin(rows - 1.0, std::floor(shown.maxValue()) - 1));
    // Happens when the view lies beside the data or between two samples: 2.3 to 2.7 gives first 2
    // and last 1. An empty buffer ends here too, with last = -1.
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
    // Redraws that leave the x axis alone cost just this comparison. It is enough because the
    // samples never change after addChart(); a change of the y axis has no effect on the
    // statistics.
    if (shown.minValue() == chart.shownLow && shown.maxValue() == chart.shownHigh)
        return;
    chart.shownLow = shown.minValue();
    chart.shownHigh = shown.maxValue();
    // The index comes from the address, so chart must be an element of m_charts and not a copy.
    const LogStatistics::Summary summary = shownStatistics(int(&chart - m_charts.data()));
    chart.label->setText(describe(chart, summary));
    // With nothing in view there are no extremes to mark, and the lines stay where they were.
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
    // Two decimals more than the samples get, as the deviation can be much smaller than the
    // values: three for the proximity, five for the inductance.
    const QString deviation = (QString::number(summary.deviation, 'f', plot->precision() + 2) + QLatin1Char(' ')
                               + plot->unit())
                                  .trimmed();
    return tr("In view, %n samples: minimum %1, maximum %2, average %3, standard deviation %4, peak-to-peak %5",
              nullptr, summary.count)
        .arg(text(summary.minimum), text(summary.maximum), text(summary.average), deviation,
             text(summary.peakToPeak()));
}
