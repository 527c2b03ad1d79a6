#pragma once
// The mouse and keyboard tools of a chart: rubber-band zoom with its position tracker, panning
// with Ctrl, wheel zoom kept near the base intervals, and zooming to typed-in values. The base
// intervals are how far out the tools zoom and what a reset returns to.
#include <QObject>

#include <functional>

#include <qwt_interval.h>

class Magnifier;
class RealTimePlot;
class Zoomer;

class ChartTools : public QObject
{
    Q_OBJECT
public:
    ChartTools(RealTimePlot *plot, const QwtInterval &baseX, const QwtInterval &baseY);

    QwtInterval baseX() const { return m_baseX; }
    QwtInterval baseY() const { return m_baseY; }
    // The y scale the chart shows becomes the zoom base's, and the y base.
    void takeYBase();
    // x from the first sample to the depth's, over the y base, becomes the zoom base; the x scale
    // then shown, the x base.
    void takeDepth(double depth);
    // What the tracker shows of an x position; none for the position itself.
    void setTrackerXText(std::function<QString(double)> text);
    QString trackerText(const QPointF &position) const;
    // How the zoom dialog reads x where the axis labels it in another unit than the chart places
    // it in: to that unit, back, and its decimals. Unset, x as placed.
    struct XReading
    {
        std::function<double(double)> shown;
        std::function<double(double)> placed;
        int decimals;
    };
    void setZoomXReading(const XReading &reading) { m_xReading = reading; }

public slots:
    void resetZoom();
    // Asks for the ends of both axes through the prompt seam, and zooms there unless cancelled.
    void showZoomDialog();

protected:
    // An open hand while Ctrl is held tells that dragging pans.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Magnifier *newMagnifier(int fixedAxis, Qt::KeyboardModifiers wheelModifiers);
    void setBaseIntervals(const QwtInterval &x, const QwtInterval &y);
    QwtInterval shownX(const QwtInterval &placed) const;

    RealTimePlot *m_plot;
    Zoomer *m_zoomer = nullptr;
    Magnifier *m_xMagnifier = nullptr;
    Magnifier *m_yMagnifier = nullptr;
    QwtInterval m_baseX;
    QwtInterval m_baseY;
    XReading m_xReading;
};
