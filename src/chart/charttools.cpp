#include "chart/charttools.h"

#include "chart/magnifier.h"
#include "chart/realtimeplot.h"
#include "chart/zoomdialog.h"
#include "chart/zoomer.h"
#include "core/userprompt.h"

#include <QKeyEvent>

#include <qwt_plot_panner.h>

namespace {
constexpr double WheelFactor = 1.25;
} // namespace

ChartTools::ChartTools(RealTimePlot *plot, const QwtInterval &baseX, const QwtInterval &baseY)
    : QObject(plot), m_plot(plot)
{
    QWidget *canvas = plot->canvas();
    auto *panner = new QwtPlotPanner(canvas);
    panner->setMouseButton(Qt::LeftButton, Qt::ControlModifier);
    panner->setCursor(Qt::ClosedHandCursor);

    m_zoomer = new Zoomer(canvas);
    m_zoomer->setMousePattern(QwtEventPattern::MouseSelect1, Qt::LeftButton);
    m_zoomer->setMousePattern(QwtEventPattern::MouseSelect2, Qt::MiddleButton);
    m_zoomer->setMousePattern(QwtEventPattern::MouseSelect3, Qt::NoButton);
    m_zoomer->setMousePattern(QwtEventPattern::MouseSelect6, Qt::NoButton);
    m_zoomer->setKeyPattern(QwtEventPattern::KeyUndo, Qt::Key_Plus, Qt::ControlModifier);
    m_zoomer->setKeyPattern(QwtEventPattern::KeyRedo, Qt::Key_Minus, Qt::ControlModifier);
    m_zoomer->setKeyPattern(QwtEventPattern::KeyHome, Qt::Key_Escape);
    m_zoomer->setTrackerMode(QwtPicker::AlwaysOn);
    m_zoomer->setTrackerPen(QPen(Qt::red));

    m_xMagnifier = newMagnifier(QwtPlot::yLeft, Qt::NoModifier);
    m_yMagnifier = newMagnifier(QwtPlot::xBottom, Qt::ControlModifier);
    setBaseIntervals(baseX, baseY);
    plot->installEventFilter(this);
}

Magnifier *ChartTools::newMagnifier(int fixedAxis, Qt::KeyboardModifiers wheelModifiers)
{
    auto *magnifier = new Magnifier(m_plot->canvas());
    magnifier->setAxisEnabled(fixedAxis, false);
    magnifier->setWheelModifiers(wheelModifiers);
    magnifier->setWheelFactor(WheelFactor);
    magnifier->setMouseButton(Qt::NoButton);
    return magnifier;
}

void ChartTools::setBaseIntervals(const QwtInterval &x, const QwtInterval &y)
{
    m_baseX = x;
    m_baseY = y;
    m_xMagnifier->setBaseIntervals(x, y);
    m_yMagnifier->setBaseIntervals(x, y);
}

void ChartTools::takeYBase()
{
    m_zoomer->setZoomBase();
    setBaseIntervals(m_baseX, m_plot->axisInterval(QwtPlot::yLeft));
}

void ChartTools::takeDepth(double depth)
{
    const double step = m_plot->xStep();
    m_zoomer->setZoomBase(QRectF(QPointF(step, m_baseY.minValue()), QPointF(depth * step, m_baseY.maxValue())));
    setBaseIntervals(m_plot->axisInterval(QwtPlot::xBottom), m_baseY);
}

void ChartTools::setTrackerXText(std::function<QString(double)> text)
{
    m_zoomer->setXText(std::move(text));
}

QString ChartTools::trackerText(const QPointF &position) const
{
    return m_zoomer->textAt(position);
}

void ChartTools::resetZoom()
{
    m_plot->setAutoscale(false);
    m_plot->setScale(QwtPlot::xBottom, m_baseX.minValue(), m_baseX.maxValue());
    m_plot->setScale(QwtPlot::yLeft, m_baseY.minValue(), m_baseY.maxValue());
}

void ChartTools::showZoomDialog()
{
    const bool converted = bool(m_xReading.shown);
    ZoomDialog dialog(m_plot, shownX(m_baseX), shownX(m_plot->axisInterval(QwtPlot::xBottom)), m_baseY,
                      converted ? m_xReading.decimals : m_plot->xDecimals());
    UserPrompt::runDialog(dialog);
    if (dialog.result() != QDialog::Accepted)
        return;
    m_plot->setAutoscale(false);
    const QwtInterval x = dialog.x();
    const auto placed = [this, converted](double shown) { return converted ? m_xReading.placed(shown) : shown; };
    m_plot->setScale(QwtPlot::xBottom, placed(x.minValue()), placed(x.maxValue()));
    m_plot->setScale(QwtPlot::yLeft, dialog.y().minValue(), dialog.y().maxValue());
}

QwtInterval ChartTools::shownX(const QwtInterval &placed) const
{
    if (!m_xReading.shown)
        return placed;
    return QwtInterval(m_xReading.shown(placed.minValue()), m_xReading.shown(placed.maxValue()));
}

bool ChartTools::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if ((press || event->type() == QEvent::KeyRelease)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Control)
        m_plot->canvas()->setCursor(press ? Qt::OpenHandCursor : Qt::CrossCursor);
    return QObject::eventFilter(watched, event);
}
