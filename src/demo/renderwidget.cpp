/*
 * Stacks a DotWidget over an SVG picture in one graphics scene and keeps both fitted to the view.
 * Resizes and setMinimumViewSize both lead to fitScene, which sizes the scene, centres the picture
 * and stretches the marker over the whole area.
 */
#include "demo/renderwidget.h"

#include "demo/dotwidget.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QPalette>
#include <QResizeEvent>

RenderWidget::RenderWidget(const QString &resourcePath, QWidget *parent)
    : QGraphicsView(parent)
    , m_scene(new QGraphicsScene(this))
    , m_image(new QGraphicsSvgItem(resourcePath))
    , m_dot(new DotWidget)
{
    // With no scroll bars and no frame the viewport is as large as the view, so resizeEvent can
    // hand its size to fitScene, which applies it to the view itself.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);

    m_image->setFlags(QGraphicsItem::ItemClipsToShape);
    m_image->setCacheMode(QGraphicsItem::NoCache);
    m_image->setZValue(0);
    // The scene takes ownership of the picture here and of the marker's proxy below, so neither
    // needs a parent.
    m_scene->addItem(m_image);
    m_scene->addWidget(m_dot)->setZValue(1);

    setScene(m_scene);
    fitScene(size());
}

DotWidget *RenderWidget::dotWidget() const
{
    return m_dot;
}

void RenderWidget::setMinimumViewSize(const QSize &size)
{
    setMinimumSize(size);
    fitScene(size);
}

void RenderWidget::rotateImage(double newAngle)
{
    // An absolute angle in degrees, not a step; it turns about the origin that fitScene puts at
    // the picture's centre.
    m_image->setRotation(newAngle);
}

void RenderWidget::nextAnimationFrame()
{
    m_dot->nextAnimationFrame();
}

void RenderWidget::setBackground(const QBrush &brush)
{
    setBackgroundBrush(brush);
    m_scene->setBackgroundBrush(brush);

    QPalette palette = m_dot->palette();
    palette.setColor(QPalette::All, QPalette::Window, brush.color());
    m_dot->setPalette(palette);
    // The ripple is drawn over the picture, so the marker must not paint a background.
    m_dot->setAttribute(Qt::WA_OpaquePaintEvent);
    m_dot->setAttribute(Qt::WA_NoSystemBackground);
    m_dot->setAttribute(Qt::WA_TranslucentBackground);
}

void RenderWidget::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    fitScene(event->size());
}

void RenderWidget::fitScene(const QSize &size)
{
    m_scene->setSceneRect(0, 0, size.width(), size.height());

    const QRectF bounds = m_image->boundingRect();
    m_image->setTransformOriginPoint(bounds.center());
    // A 100 by 60 picture with its origin at 0,0 goes to 50,70 in a 200 by 200 view.
    m_image->setPos(m_scene->sceneRect().center() - bounds.center());

    m_dot->resize(size);
    setGeometry(0, 0, size.width(), size.height());
}
