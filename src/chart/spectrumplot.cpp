#include "chart/spectrumplot.h"

#include <qwt_legend.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_engine.h>

namespace {

const int kAxes[2] = {QwtPlot::yLeft, QwtPlot::yRight};
const Qt::GlobalColor kColors[2] = {Qt::darkBlue, Qt::darkRed};

// Bins from the first above DC; a log axis shows no zero.
QVector<QPointF> pointsOf(const NoiseSpectrum &spectrum)
{
    QVector<QPointF> points;
    const QVector<double> &density = spectrum.density();
    points.reserve(density.size());
    for (int k = 1; k < density.size(); ++k) {
        if (density[k] > 0)
            points << QPointF(spectrum.frequency(k), density[k]);
    }
    return points;
}

} // namespace

SpectrumPlot::SpectrumPlot(QWidget *parent) : QwtPlot(parent)
{
    setCanvasBackground(Qt::white);
    setAxisTitle(xBottom, tr("Frequency (Hz)"));
    setAxisScaleEngine(xBottom, new QwtLogScaleEngine);
    for (int i = 0; i < 2; ++i) {
        setAxisScaleEngine(kAxes[i], new QwtLogScaleEngine);
        m_curves[i] = new QwtPlotCurve;
        m_curves[i]->setPen(QColor(kColors[i]), 1);
        m_curves[i]->setYAxis(kAxes[i]);
        m_curves[i]->setRenderHint(QwtPlotItem::RenderAntialiased);
        m_curves[i]->attach(this);
    }
    auto *grid = new QwtPlotGrid;
    grid->setPen(QColor(Qt::lightGray), 0, Qt::DotLine);
    grid->attach(this);
    insertLegend(new QwtLegend, TopLegend);
    enableAxis(yRight, false);
}

QString SpectrumPlot::densityUnit(const QString &unit)
{
    return unit + QStringLiteral("/\u221aHz");
}

void SpectrumPlot::setLogFrequency(bool on)
{
    m_logFrequency = on;
    if (on)
        setAxisScaleEngine(xBottom, new QwtLogScaleEngine);
    else
        setAxisScaleEngine(xBottom, new QwtLinearScaleEngine);
    replot();
}

void SpectrumPlot::setTraces(const QVector<Trace> &traces)
{
    for (int i = 0; i < 2; ++i) {
        const bool shown = i < traces.size();
        m_curves[i]->setVisible(shown);
        m_curves[i]->setItemAttribute(QwtPlotItem::Legend, shown);
        enableAxis(kAxes[i], shown);
        if (!shown) {
            m_curves[i]->setSamples(QVector<QPointF>());
            continue;
        }
        const Trace &trace = traces[i];
        m_curves[i]->setTitle(trace.name);
        m_curves[i]->setSamples(pointsOf(trace.spectrum));
        setAxisTitle(kAxes[i], tr("%1 (%2)").arg(trace.name, densityUnit(trace.unit)));
    }
    replot();
}
