#pragma once
// The position marker of the demo views: a ripple of rings that fades in waves,
// drawn around an offset from the widget's centre.
#include <QPointF>
#include <QWidget>

class DotWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DotWidget(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QPointF centreOffset() const;
    int frame() const;

public slots:
    void nextAnimationFrame();
    void setNextCartesianPosition(double x, double y);
    void setNextPolarPosition(double radius, double angle);
    void setNextHorizontalPosition(double x);
    void setNextVerticalPosition(double y);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int ringSpacing = 5;
    static constexpr int ringCount = 8;
    // Also the number of frames in which the ripple moves; it rests for the rest of a cycle.
    static constexpr int maximumDiameter = ringCount * ringSpacing;
    static constexpr bool antialiased = true;

    double m_x = 0.0;
    double m_y = 0.0;
    int m_frame = 0;
};
