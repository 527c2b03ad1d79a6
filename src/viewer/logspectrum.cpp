#include "viewer/logspectrum.h"

#include "chart/realtimeplot.h"
#include "chart/spectrumview.h"
#include "samples/gaplessrun.h"

#include <qwt_scale_widget.h>

#include <QLocale>

#include <cmath>

LogSpectrum::LogSpectrum(const LogReader::Result &log, RealTimePlot *chart, QWidget *window)
    : QObject(window)
    , m_time(log.time)
    , m_proximity(log.proximity)
    , m_inductance(log.isWide() && !log.isMixed() ? log.inductance : QVector<double>())
    , m_chart(chart)
    , m_window(window)
{
    connect(chart->axisWidget(QwtPlot::xBottom), &QwtScaleWidget::scaleDivChanged, this, &LogSpectrum::viewMoved);
}

LogSpectrum::~LogSpectrum()
{
    delete m_view;
}

void LogSpectrum::open()
{
    if (SpectrumView::showIn(m_view, m_window))
        connect(m_view, &SpectrumView::computed, this, [this] {
            if (m_moved)
                showRowsInView();
        });
    showRowsInView();
}

// While a pan moves the view many times a spectrum, only the rows in view when it is done count.
void LogSpectrum::viewMoved()
{
    if (!m_view || !m_view->isVisible())
        return;
    if (m_view->isComputing())
        m_moved = true;
    else
        showRowsInView();
}

void LogSpectrum::showRowsInView()
{
    m_moved = false;
    // The chart counts its rows from 1 at x = 1.
    const QwtInterval shown = m_chart->axisInterval(QwtPlot::xBottom);
    const int first = int(qMax(0.0, std::ceil(shown.minValue()) - 1));
    const int last = int(qMin(m_time.size() - 1.0, std::floor(shown.maxValue()) - 1));
    SpectrumView::Record record;
    if (first > last) {
        m_view->setRecord(record);
        return;
    }
    GaplessRun run = GaplessRun::longest(m_time.mid(first, last - first + 1));
    run.first += first;
    record.rateHz = run.rateHz();
    record.channels << SpectrumView::channel(ChartKind::Quantity::Proximity, m_proximity.mid(run.first, run.count));
    if (!m_inductance.isEmpty()) {
        QVector<double> nanohenries = m_inductance.mid(run.first, run.count);
        for (double &value : nanohenries)
            value *= 1000;
        record.channels << SpectrumView::channel(ChartKind::Quantity::Inductance, nanohenries);
    }
    record.note = run.gapFound ? tr("Rows %1 to %2 in view have a gap in their stamps: the spectrum covers the "
                                    "longest stretch without one, rows %3 to %4, at %5 Hz.")
                                     .arg(first + 1)
                                     .arg(last + 1)
                                     .arg(run.first + 1)
                                     .arg(run.first + run.count)
                                     .arg(QLocale().toString(record.rateHz, 'g', 6))
                               : tr("Rows %1 to %2 in view, at %3 Hz.").arg(first + 1).arg(last + 1).arg(QLocale().toString(record.rateHz, 'g', 6));
    m_view->setRecord(record);
}

SpectrumView *LogSpectrum::view() const
{
    return m_view;
}
