#include "chart/realtimeplot.h"

#include "chart/chartcursors.h"
#include "chart/chartexport.h"
#include "chart/chartimage.h"
#include "chart/chartkind.h"
#include "chart/chartmenu.h"
#include "chart/charttools.h"
#include "chart/circularbuffer.h"
#include "chart/reducedcurve.h"
#include "chart/secondsscaledraw.h"
#include "chart/timescaledraw.h"
#include "chart/timetext.h"

#include <QApplication>
#include <QDebug>
#include <QTimerEvent>

#include <qwt_painter.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

namespace {

const int kReplotMs = 20;
const double kRangeLow = 0;
const double kRangeHigh = 255;

} // namespace

RealTimePlot::RealTimePlot(QWidget *parent)
    : QwtPlot(parent)
    , m_buffer(new CircularBuffer)
    , m_curve(new ReducedCurve(m_buffer, tr("Data Moving Right")))
{
    m_curve->attach(this);
    (new QwtPlotGrid)->attach(this);
    setTitle(tr("Testing Refresh Rates"));
    setCanvas(newCanvas());
    setupAxes();
    setSettings();
    setMinimumSize(250, 250);
    setStatusTip(tr("Right-click for Menu"));
    m_tools = new ChartTools(this, QwtInterval(0, m_depth), QwtInterval(kRangeLow, kRangeHigh));
    m_export = new ChartExport(this);
    m_cursors = new ChartCursors(this);
    m_menu = new ChartMenu(this);
}

void RealTimePlot::setKind(const ChartKind &kind)
{
    setTitleLabel(kind.title);
    setAxisLabels(kind.xTitle, kind.yTitle);
    setPrecision(kind.precision);
    setUnit(kind.unit);
    setSymbolSize(3, 3);
    if (kind.yRange.isValid())
        setYAxisRange(kind.yRange.minValue(), kind.yRange.maxValue());
    setAutoscale(kind.autoscale);
    m_menu->setActions(kind.actions);
}

void RealTimePlot::setReduction(bool on)
{
    m_reduction = on;
    m_curve->setReduction(on);
    if (m_frozenCurve)
        m_frozenCurve->setReduction(on);
    m_changed = true;
}

CircularBuffer *RealTimePlot::shownBuffer() const
{
    return m_frozenBuffer ? m_frozenBuffer : m_buffer;
}

const TimeScaleDraw *RealTimePlot::timeAxis() const
{
    return dynamic_cast<const TimeScaleDraw *>(axisScaleDraw(xBottom));
}

void RealTimePlot::setFrozen(bool frozen)
{
    if (frozen == isFrozen())
        return;
    if (frozen) {
        m_frozenBuffer = new CircularBuffer(*m_buffer);
        m_frozenCurve = new ReducedCurve(m_frozenBuffer, m_curve->title().text());
        styleCurve(m_frozenCurve);
        m_frozenCurve->attach(this);
        m_curve->hide();
    } else {
        // A moving trace gives the cursors nothing to measure between.
        m_cursors->setShown(false);
        // The curve detaches itself and takes its buffer with it.
        delete m_frozenCurve;
        m_frozenCurve = nullptr;
        m_frozenBuffer = nullptr;
        m_curve->show();
    }
    m_changed = true;
}

void RealTimePlot::replot()
{
    QwtPlot::replot();
    m_scalesPending = false;
    markDrawn();
}

void RealTimePlot::markDrawn()
{
    m_drawn = currentView();
    m_changed = false;
}

// Applying scales measures every axis's tick labels: a tick does it only after a change.
void RealTimePlot::setScale(int axis, double low, double high)
{
    setAxisScale(axis, low, high);
    m_scalesPending = true;
}

void RealTimePlot::applyScales()
{
    updateAxes();
    m_scalesPending = false;
}

void RealTimePlot::applyPendingScales()
{
    if (m_scalesPending)
        applyScales();
}

// The redraw of a tick: needsRedraw() has just brought the axes up to date, so only the
// canvas is drawn again.
void RealTimePlot::redrawCanvas()
{
    QApplication::sendPostedEvents(this, QEvent::LayoutRequest);
    qobject_cast<QwtPlotCanvas *>(canvas())->replot();
    markDrawn();
}

bool RealTimePlot::View::operator==(const View &other) const
{
    return appended == other.appended && size == other.size && x == other.x && y == other.y
        && canvas == other.canvas;
}

RealTimePlot::View RealTimePlot::currentView() const
{
    const CircularBuffer *shown = shownBuffer();
    return View{shown->appended(), int(shown->size()), axisInterval(xBottom), axisInterval(yLeft), canvas()->size()};
}

// A hidden chart skips its ticks, so scales set meanwhile are applied before it is painted.
void RealTimePlot::showEvent(QShowEvent *event)
{
    applyScales();
    QwtPlot::showEvent(event);
}

// A hidden chart, or one showing what it showed last time, is not redrawn.
bool RealTimePlot::needsRedraw()
{
    if (!isVisible())
        return false;
    // Scales set since the last redraw are applied here, so that they can be compared.
    applyPendingScales();
    return m_changed || !(currentView() == m_drawn);
}

QwtPlotCanvas *RealTimePlot::newCanvas()
{
    auto *plotCanvas = new QwtPlotCanvas(this);
    plotCanvas->setFrameStyle(QFrame::Box | QFrame::Plain);
    plotCanvas->setLineWidth(1);
    plotCanvas->setPalette(QPalette(Qt::white));
    return plotCanvas;
}

void RealTimePlot::setupAxes()
{
    for (int axis = 0; axis < axisCnt; ++axis) {
        axisWidget(axis)->setMargin(0);
        axisScaleDraw(axis)->enableComponent(QwtAbstractScaleDraw::Backbone, false);
    }
    plotLayout()->setAlignCanvasToScales(true);
    setAxisTitle(xBottom, tr("Seconds"));
    setScale(xBottom, 0, m_depth);
    setAxisTitle(yLeft, tr("Values"));
    setScale(yLeft, kRangeLow, kRangeHigh);
}

void RealTimePlot::setSettings()
{
    if (m_timerId >= 0)
        killTimer(m_timerId);
    m_timerId = startTimer(kReplotMs, Qt::CoarseTimer);

    m_symbolSize = QSize(3, 3);
    for (ReducedCurve *curve : {m_curve, m_frozenCurve}) {
        if (curve)
            styleCurve(curve);
    }
    m_changed = true;

    auto *plotCanvas = qobject_cast<QwtPlotCanvas *>(canvas());
    if (!plotCanvas) {
        plotCanvas = newCanvas();
        setCanvas(plotCanvas);
    }
    plotCanvas->setAttribute(Qt::WA_PaintOnScreen, false);
    plotCanvas->setPaintAttribute(QwtPlotCanvas::BackingStore, false);
    plotCanvas->setPaintAttribute(QwtPlotCanvas::ImmediatePaint, true);
    QwtPainter::setPolylineSplitting(true);
}

void RealTimePlot::styleCurve(ReducedCurve *curve) const
{
    curve->setPaintAttribute(QwtPlotCurve::ClipPolygons, true);
    curve->setPaintAttribute(QwtPlotCurve::FilterPoints, true);
    curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    curve->setPen(Qt::red, 0, Qt::SolidLine);
    curve->setSymbol(newSymbol());
    curve->setReduction(m_reduction);
}

void RealTimePlot::setPlotData(double interval, const QVector<double> &vector)
{
    m_buffer->append(interval, vector);
}

// Over every buffered sample, so no part of the trace runs off the chart. Once a redraw,
// not once a batch.
void RealTimePlot::fitYToData()
{
    const QwtInterval range = shownBuffer()->valueRange();
    if (!range.isValid())
        return;
    // A flat trace gets some height, so it runs through the canvas and not along its frame.
    const double margin = range.width() > 0 ? 0 : 1;
    const QwtInterval fitted(range.minValue() - margin, range.maxValue() + margin);
    if (fitted != axisInterval(yLeft))
        setScale(yLeft, fitted.minValue(), fitted.maxValue());
}

QwtText RealTimePlot::styledText(const QString &text, int pointSize, int weight) const
{
    QwtText styled(text);
    styled.setFont(QFont(font().family(), pointSize, weight));
    return styled;
}

void RealTimePlot::setTitleLabel(const QString &title)
{
    setTitle(styledText(title, 9, QFont::Bold));
}

void RealTimePlot::setAxisLabels(const QString &x_label, const QString &y_label)
{
    setXTitle(x_label);
    setAxisTitle(yLeft, styledText(y_label, 8, QFont::Normal));
}

void RealTimePlot::setXTitle(const QString &title)
{
    setAxisTitle(xBottom, styledText(title, 8, QFont::Normal));
}

void RealTimePlot::setYAxisRange(double min, double max)
{
    setScale(yLeft, min, max);
    replot();
    m_tools->takeYBase();
}

void RealTimePlot::setDepth(double depth)
{
    m_depth = depth;
    m_buffer->setCapacity(int(depth));
    // The held picture keeps its newest sample at the right edge too.
    if (m_frozenBuffer)
        m_frozenBuffer->setCapacity(int(depth));
    showDepth();
    qDebug() << "set Depth" << depth;
    const QwtInterval baseX = m_tools->baseX();
    qDebug().noquote() << QStringLiteral("%1,%2").arg(baseX.minValue()).arg(baseX.maxValue());
}

// The x scale from the oldest sample a full buffer holds to the newest, which is also the zoom base.
void RealTimePlot::showDepth()
{
    setScale(xBottom, xStep(), m_depth * xStep());
    replot();
    m_tools->takeDepth(m_depth);
}

void RealTimePlot::setSecondsPerSample(double seconds)
{
    const double wanted = seconds > 0 ? seconds : 0;
    if (wanted == m_secondsPerSample)
        return;
    m_secondsPerSample = wanted;
    const bool inSeconds = m_secondsPerSample > 0;
    setXTitle(ChartKind::timeTitle(inSeconds));
    // What is measured along x (the cursors' distance) is then measured in seconds.
    setAxisScaleDraw(xBottom, inSeconds ? new SecondsScaleDraw : new QwtScaleDraw);
    for (CircularBuffer *buffer : {m_buffer, m_frozenBuffer}) {
        if (buffer)
            buffer->setStep(xStep());
    }
    const double step = m_secondsPerSample;
    m_tools->setTrackerXText(inSeconds ? [step](double x) { return secondsText(x, step); }
                                       : std::function<QString(double)>());
    m_changed = true;
    showDepth();
}

int RealTimePlot::xDecimals() const
{
    // Samples are whole, yet the dialog has always offered two decimals for them.
    return m_secondsPerSample > 0 ? secondsDecimals(m_secondsPerSample) : 2;
}

void RealTimePlot::addHLineMarker(const QString &title, double value)
{
    auto *marker = new QwtPlotMarker(title);
    marker->setLineStyle(QwtPlotMarker::HLine);
    marker->setLinePen(Qt::blue, 1, Qt::DashLine);
    marker->setYValue(value);
    marker->attach(this);
    marker->setVisible(m_markersVisible);
    m_markers.append(marker);
    m_changed = true;
}

void RealTimePlot::updateHLineMarker(const QString &title, double value)
{
    for (QwtPlotMarker *marker : qAsConst(m_markers)) {
        if (marker->title().text() == title) {
            marker->setYValue(value);
            m_changed = true;
            qDebug() << "MARKER NEW VALUE :" << value;
            return;
        }
    }
}

QString RealTimePlot::formatYAxisData(double data) const
{
    return QString::number(data, 'f', m_precision) + QLatin1Char(' ') + m_unit;
}

void RealTimePlot::clearDataFromBuffer()
{
    m_buffer->clear();
    if (m_frozenBuffer)
        m_frozenBuffer->clear();
    replot();
    emit plotUpdated();
}

void RealTimePlot::setSymbolSize(int w, int h)
{
    m_symbolSize = QSize(w, h);
    for (ReducedCurve *curve : {m_curve, m_frozenCurve}) {
        if (curve)
            curve->setSymbol(newSymbol());
    }
    m_changed = true;
}

QwtSymbol *RealTimePlot::newSymbol() const
{
    return new QwtSymbol(QwtSymbol::Ellipse, QBrush(Qt::red), QPen(Qt::NoPen), m_symbolSize);
}

void RealTimePlot::toggleAutoScaleY()
{
    m_autoscale = !m_autoscale;
}

void RealTimePlot::toggleMarkers()
{
    m_markersVisible = !m_markersVisible;
    for (QwtPlotMarker *marker : qAsConst(m_markers))
        marker->setVisible(m_markersVisible);
    m_changed = true;
}

QImage RealTimePlot::toImage(const QSize &size)
{
    applyPendingScales();
    return ChartImage(this).toImage(size);
}

void RealTimePlot::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId) {
        QwtPlot::timerEvent(event);
        return;
    }
    if (m_autoscale)
        fitYToData();
    if (needsRedraw())
        redrawCanvas();
    emit plotUpdated();
}
