#pragma once
// Asks for the ends of both axes of a chart: x within its base interval, y from its base's low
// end up to far above its high end.
#include <QDialog>

#include <qwt_interval.h>

class QDoubleSpinBox;
class QGridLayout;
class QwtPlot;

class ZoomDialog : public QDialog
{
    Q_OBJECT
public:
    // Starts at the y scale the chart shows and at x; the labels name its axes. The x boxes show
    // the decimals that the x axis's unit needs.
    ZoomDialog(QwtPlot *plot, const QwtInterval &baseX, const QwtInterval &x, const QwtInterval &baseY,
               int xDecimals);

    QwtInterval x() const;
    QwtInterval y() const;

private:
    QDoubleSpinBox *newBox(const QString &name, const QwtInterval &range, double value, int decimals = 2);
    void addRow(QGridLayout *grid, int row, const QString &yText, QDoubleSpinBox *yBox, const QString &xText,
                QDoubleSpinBox *xBox);

    QDoubleSpinBox *m_xMin = nullptr;
    QDoubleSpinBox *m_xMax = nullptr;
    QDoubleSpinBox *m_yMin = nullptr;
    QDoubleSpinBox *m_yMax = nullptr;
};
