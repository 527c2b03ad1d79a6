/*
 * Draws concentric rings whose opacity follows a sine wave, shifted from the widget's centre by a
 * stored offset. The position setters all end in setNextCartesianPosition, which stores the offset
 * and asks for a repaint, while nextAnimationFrame advances the phase that paintEvent reads.
 */
#include "demo/dotwidget.h"

#include <QPainter>
#include <QPen>

#include <cmath>

DotWidget::DotWidget(QWidget *parent)
    : QWidget(parent)
{
}

QSize DotWidget::sizeHint() const
{
    return QSize(180, 180);
}

QSize DotWidget::minimumSizeHint() const
{
    return QSize(50, 50);
}

QPointF DotWidget::centreOffset() const
{
    return QPointF(m_x, m_y);
}

int DotWidget::frame() const
{
    return m_frame;
}

void DotWidget::nextAnimationFrame()
{
    // Frames 1 to 39 ask for a repaint, 40 to 160 do not, and 161 wraps to 0.
    ++m_frame;
    if (m_frame < maximumDiameter)
        update();
    else if (m_frame > 4 * maximumDiameter)
        m_frame = 0;
}

void DotWidget::setNextCartesianPosition(double x, double y)
{
    m_x = x;
    m_y = y;
    update();
}

void DotWidget::setNextPolarPosition(double radius, double angle)
{
    // Radians; y grows downwards, so radius 10 at pi/2 lands 10 pixels below the centre.
    setNextCartesianPosition(std::cos(angle) * radius, radius * std::sin(angle));
}

void DotWidget::setNextHorizontalPosition(double x)
{
    setNextCartesianPosition(x, m_y);
}

void DotWidget::setNextVerticalPosition(double y)
{
    setNextCartesianPosition(m_x, y);
}

void DotWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.translate(width() / 2 + m_x, height() / 2 + m_y);

    const int phase = m_frame % maximumDiameter;
    for (int s = 0; s < maximumDiameter; s += ringSpacing) {
        // At phase 0, ring 10 has wave 1 and alpha 255, ring 30 has wave -1 and alpha 0.
        const double wave = std::sin(double(s + phase) / maximumDiameter * 2.0 * M_PI);
        const int alpha = int((wave + 1.0) * 255.0 * 0.5);
        painter.setPen(QPen(QColor(255, 0, s / 2, alpha), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawEllipse(QRectF(-s / 2.0, -s / 2.0, s, s));
    }
}
