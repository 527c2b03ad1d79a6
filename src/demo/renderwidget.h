#pragma once
// A demo picture with the ripple marker floating above it; the scene always has
// exactly the view's size, so the picture stays centred and the marker's offsets are
// measured from the view's centre.
#include <QBrush>
#include <QGraphicsView>
#include <QString>

class DotWidget;
class QGraphicsScene;
class QGraphicsSvgItem;

class RenderWidget : public QGraphicsView
{
    Q_OBJECT
public:
    explicit RenderWidget(const QString &resourcePath, QWidget *parent = nullptr);

    DotWidget *dotWidget() const;
    // Sets the minimum size and fits the scene to it at once, before the view is ever shown.
    void setMinimumViewSize(const QSize &size);

public slots:
    void rotateImage(double newAngle);
    void nextAnimationFrame();
    void setBackground(const QBrush &brush);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitScene(const QSize &size);

    QGraphicsScene *m_scene;
    QGraphicsSvgItem *m_image;
    DotWidget *m_dot;
};
