#pragma once
// The chart's rubber-band zoomer; it replots as soon as the zoom changes. Its tracker shows
// x as the chart's axis reads it, when the chart says how.
#include <qwt_plot_zoomer.h>

#include <functional>

class Zoomer : public QwtPlotZoomer
{
    Q_OBJECT
public:
    explicit Zoomer(QWidget *canvas);

    // What an x position reads as; none for the position itself.
    void setXText(std::function<QString(double)> text) { m_xText = std::move(text); }
    // What the tracker shows at a position in the chart's coordinates.
    QString textAt(const QPointF &position) const { return trackerTextF(position).text(); }

protected:
    QwtText trackerTextF(const QPointF &position) const override;

private:
    std::function<QString(double)> m_xText;
};
