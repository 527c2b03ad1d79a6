#include "chart/chartcursors.h"

#include "chart/circularbuffer.h"
#include "chart/logstatistics.h"
#include "chart/realtimeplot.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMouseEvent>

#include <qwt_plot_marker.h>
#include <qwt_scale_map.h>
#include <qwt_text.h>

#include <cmath>

namespace {

// How near a line a press grabs it, in pixels.
const double kGrabPixels = 5;
const int kReadoutPointSize = 8;

QwtPlotMarker *newLine(const QString &name, const QColor &colour)
{
    auto *line = new QwtPlotMarker(name);
    line->setLineStyle(QwtPlotMarker::VLine);
    line->setLinePen(colour, 1, Qt::SolidLine);
    QwtText label(name);
    label.setColor(colour);
    line->setLabel(label);
    line->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
    return line;
}

} // namespace

ChartCursors::ChartCursors(RealTimePlot *plot)
    : QObject(plot)
    , m_plot(plot)
{
    // Installed after the chart's tools, so it sees a press before the zoomer does.
    plot->canvas()->installEventFilter(this);
    // A picture that stays as it was is not drawn again for the cursors' sake.
    connect(plot, &RealTimePlot::plotUpdated, this, [this] {
        if (m_shown && !(seen() == m_seen) && followData())
            refresh();
    });
}

ChartCursors::~ChartCursors() = default;

bool ChartCursors::Seen::operator==(const Seen &other) const
{
    return buffer == other.buffer && appended == other.appended && size == other.size && capacity == other.capacity;
}

void ChartCursors::holdStill(const LogStatistics *statistics)
{
    m_still = statistics;
}

const CircularBuffer *ChartCursors::shown() const
{
    return m_plot->shownBuffer();
}

ChartCursors::Seen ChartCursors::seen() const
{
    const CircularBuffer *buffer = shown();
    return Seen{buffer, buffer->appended(), int(buffer->size()), buffer->capacity()};
}

bool ChartCursors::isAvailable() const
{
    return (m_still || m_plot->isFrozen()) && !shown()->isEmpty();
}

double ChartCursors::x(Cursor cursor) const
{
    return shown()->xOf(m_samples[cursor]);
}

void ChartCursors::setShown(bool on)
{
    if (on == m_shown || (on && !isAvailable()))
        return;
    m_shown = on;
    m_dragged = -1;
    if (on) {
        followData();
        placeAtThirds();
        m_lines[A] = newLine(QStringLiteral("A"), Qt::darkGreen);
        m_lines[B] = newLine(QStringLiteral("B"), Qt::darkMagenta);
        for (QwtPlotMarker *line : m_lines)
            line->attach(m_plot);
        refresh();
    } else {
        // A marker detaches itself.
        for (QwtPlotMarker *&line : m_lines) {
            delete line;
            line = nullptr;
        }
        m_own.reset();
        m_seen = Seen();
        m_readout.reset();
        m_plot->setFooter(QString());
    }
    m_plot->itemsChanged();
}

// Whether the cursors still have samples to stand on; the statistics follow the picture's samples.
bool ChartCursors::followData()
{
    const Seen now = seen();
    if (now == m_seen)
        return true;
    if (!isAvailable()) {
        setShown(false);
        return false;
    }
    m_seen = now;
    const bool still = m_still && now.buffer == m_plot->buffer();
    m_own.reset(still ? nullptr : new LogStatistics(now.buffer));
    for (int &sample : m_samples)
        sample = qMin(sample, now.size - 1);
    return true;
}

// Over the part of the view that holds samples, or over all of them when none are in view.
void ChartCursors::placeAtThirds()
{
    m_plot->applyPendingScales();
    const CircularBuffer *buffer = shown();
    const QwtInterval samples(buffer->xOf(int(buffer->size()) - 1), buffer->xOf(0));
    QwtInterval view = m_plot->axisInterval(QwtPlot::xBottom).normalized() & samples;
    if (!view.isValid() || view.width() <= 0)
        view = samples;
    m_samples[A] = nearestSample(view.minValue() + view.width() / 3);
    m_samples[B] = nearestSample(view.minValue() + view.width() * 2 / 3);
}

int ChartCursors::nearestSample(double x) const
{
    const CircularBuffer *buffer = shown();
    const double step = buffer->step() > 0 ? buffer->step() : 1;
    return int(qBound(0.0, std::round(buffer->capacity() - x / step), buffer->size() - 1.0));
}

void ChartCursors::moveTo(Cursor cursor, double x)
{
    if (!m_shown || !followData())
        return;
    m_samples[cursor] = nearestSample(x);
    refresh();
}

void ChartCursors::refresh()
{
    if (!m_shown)
        return;
    const LogStatistics &statistics = m_own ? *m_own : *m_still;
    m_readout.emplace(*shown(), statistics, m_plot->timeAxis(), m_samples[A], m_samples[B]);
    for (int cursor : {A, B})
        m_lines[cursor]->setXValue(x(Cursor(cursor)));
    QwtText footer(readoutText());
    footer.setFont(QFont(m_plot->font().family(), kReadoutPointSize));
    footer.setRenderFlags(Qt::AlignCenter | Qt::TextWordWrap);
    m_plot->setFooter(footer);
    m_plot->itemsChanged();
}

QString ChartCursors::readoutText() const
{
    return m_readout ? m_readout->text(QLocale(), m_plot->precision(), m_plot->unit()) : QString();
}

QString ChartCursors::copyText() const
{
    return m_readout ? m_readout->copyText(m_plot->precision(), m_plot->unit()) : QString();
}

void ChartCursors::copy() const
{
    if (m_readout)
        QApplication::clipboard()->setText(copyText());
}

// The line within grabbing distance of the position, the nearer of the two; -1 for none.
int ChartCursors::lineNear(const QPoint &position) const
{
    const QwtScaleMap map = m_plot->canvasMap(QwtPlot::xBottom);
    int nearest = -1;
    double nearestDistance = kGrabPixels;
    for (int cursor : {A, B}) {
        const double distance = std::abs(map.transform(x(Cursor(cursor))) - position.x());
        if (distance <= nearestDistance) {
            nearest = cursor;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Watches the canvas only, and reads the chart for mouse events alone: the canvas also gets
// events while the chart is being taken down.
bool ChartCursors::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove
        || type == QEvent::MouseButtonRelease;
    if (m_shown && mouse && handleMouse(static_cast<QMouseEvent *>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

// True for an event that a drag takes, which the zoomer then does not see.
bool ChartCursors::handleMouse(QMouseEvent *mouse)
{
    const QEvent::Type type = mouse->type();
    QWidget *canvas = m_plot->canvas();
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton || mouse->modifiers() != Qt::NoModifier)
            return false;
        m_dragged = lineNear(mouse->pos());
        return m_dragged >= 0;
    }
    if (type == QEvent::MouseButtonRelease) {
        const bool dragging = m_dragged >= 0 && mouse->button() == Qt::LeftButton;
        if (dragging)
            m_dragged = -1;
        return dragging;
    }
    if (m_dragged >= 0) {
        moveTo(Cursor(m_dragged), m_plot->canvasMap(QwtPlot::xBottom).invTransform(mouse->pos().x()));
        return true;
    }
    // Over a line the pointer tells that it can be dragged.
    const bool over = mouse->buttons() == Qt::NoButton && lineNear(mouse->pos()) >= 0;
    if (over)
        canvas->setCursor(Qt::SplitHCursor);
    else if (canvas->cursor().shape() == Qt::SplitHCursor)
        canvas->setCursor(Qt::CrossCursor);
    return false;
}
