#include "viewer/allanview.h"

#include "chart/exportbuttons.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <qwt_interval_symbol.h>
#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_intervalcurve.h>
#include <qwt_scale_engine.h>
#include <qwt_symbol.h>

#include <algorithm>
#include <cmath>

AllanView::AllanView(const LogReader::Result &log, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_plot(new QwtPlot(this))
    , m_tableWidget(new QTableWidget(this))
    , m_note(new QLabel(this))
    , m_progress(new QProgressBar(this))
{
    setWindowTitle(tr("Allan Deviation"));
    m_plot->setCanvasBackground(Qt::white);
    m_plot->setAxisTitle(QwtPlot::xBottom, tr("Averaging time τ (s)"));
    m_plot->setAxisTitle(QwtPlot::yLeft, tr("Proximity ADEV (counts)"));
    m_plot->setAxisTitle(QwtPlot::yRight, tr("Inductance ADEV (nH)"));
    for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft, QwtPlot::yRight})
        m_plot->setAxisScaleEngine(axis, new QwtLogScaleEngine);
    m_plot->insertLegend(new QwtLegend, QwtPlot::BottomLegend);
    auto *grid = new QwtPlotGrid;
    grid->enableXMin(true);
    grid->setMajorPen(QColor(190, 190, 190), 0, Qt::DotLine);
    grid->setMinorPen(QColor(225, 225, 225), 0, Qt::DotLine);
    grid->attach(m_plot);
    m_tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableWidget->verticalHeader()->hide();
    m_tableWidget->setMinimumWidth(500);
    m_note->setWordWrap(true);
    m_note->setText(tr("Computing the Allan deviation of %n rows...", nullptr, log.rows()));
    // The passes over the record take their time, not a known share of it.
    m_progress->setRange(0, 0);

    auto *side = new QVBoxLayout;
    side->addWidget(m_tableWidget, 1);
    side->addWidget(m_note);
    side->addWidget(m_progress);
    const auto table = [this] { return m_table; };
    side->addWidget(new ExportButtons(m_plot, table, tr("Save Allan Deviation Data"), table, this));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_plot, 3);
    layout->addLayout(side, 2);
    resize(1100, 480);

    connect(&m_watcher, &QFutureWatcher<LogAnalysis>::finished, this, [this] { showAnalysis(m_watcher.result()); });
    // Segment 0: the figures without a spectrum, which this view does not show.
    m_watcher.setFuture(QtConcurrent::run([log] { return LogAnalysis::of(log, 0, DeviceKind::of(0)); }));
}

// A window closed while it computes lets the computing end on its own; nothing waits for it.
AllanView::~AllanView() = default;

void AllanView::showAnalysis(const LogAnalysis &analysis)
{
    m_analysis = analysis;
    m_progress->hide();
    m_table = DataTable({QStringLiteral("channel"), QStringLiteral("tau_s"), QStringLiteral("samples"),
                         QStringLiteral("adev"), QStringLiteral("error"), QStringLiteral("slope")});
    const QColor colors[] = {QColor(30, 90, 180), QColor(200, 60, 40)};
    for (int i = 0; i < analysis.channels.size(); ++i)
        addCurves(analysis.channels.at(i), i == 0 ? QwtPlot::yLeft : QwtPlot::yRight, colors[i % 2]);
    m_plot->enableAxis(QwtPlot::yRight, analysis.channels.size() > 1);
    m_table.showIn(m_tableWidget);
    QStringList note;
    if (analysis.gapFound)
        note << tr("The stamps have a gap: computed over the longest run without one, rows %1 to %2.")
                    .arg(analysis.first + 1)
                    .arg(analysis.first + analysis.count);
    const bool any = std::any_of(analysis.channels.begin(), analysis.channels.end(),
                                 [](const LogAnalysis::Channel &channel) { return !channel.adev.isEmpty(); });
    note << (any ? tr("Slope -1/2: white noise; slope 0 or more: flicker and drift.")
                 : tr("Too few evenly spaced rows for an Allan deviation."));
    m_note->setText(note.join(QLatin1Char(' ')));
    m_plot->replot();
    emit computed();
}

void AllanView::addCurves(const LogAnalysis::Channel &channel, int axis, const QColor &color)
{
    QVector<QPointF> points;
    QVector<QwtIntervalSample> bars;
    for (int i = 0; i < channel.adev.size(); ++i) {
        const AllanDeviation::Point &point = channel.adev.at(i);
        QString slope;
        if (i > 0 && point.adev > 0 && channel.adev.at(i - 1).adev > 0)
            slope = QString::number(std::log(point.adev / channel.adev.at(i - 1).adev)
                                        / std::log(point.tauS / channel.adev.at(i - 1).tauS),
                                    'f', 3);
        m_table.addRow({channel.name, QString::number(point.tauS, 'g', 6), QString::number(point.samples),
                        QString::number(point.adev, 'g', 6), QString::number(point.error, 'g', 6), slope});
        // A log scale has no zero: a constant's points stay off the chart.
        if (point.adev <= 0)
            continue;
        points << QPointF(point.tauS, point.adev);
        bars << QwtIntervalSample(point.tauS, qMax(point.adev - point.error, point.adev / 10),
                                  point.adev + point.error);
    }
    auto *curve = new QwtPlotCurve(tr("%1 (%2)").arg(channel.name, channel.unit));
    curve->setPen(QPen(color, 2));
    curve->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(color), QPen(color), QSize(7, 7)));
    curve->setSamples(points);
    curve->setYAxis(axis);
    curve->attach(m_plot);
    auto *errors = new QwtPlotIntervalCurve;
    errors->setStyle(QwtPlotIntervalCurve::NoCurve);
    auto *symbol = new QwtIntervalSymbol(QwtIntervalSymbol::Bar);
    symbol->setWidth(8);
    symbol->setPen(QPen(color));
    errors->setSymbol(symbol);
    errors->setSamples(bars);
    errors->setYAxis(axis);
    errors->setItemAttribute(QwtPlotItem::Legend, false);
    errors->attach(m_plot);
}
