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
    // Starts at the scales the chart shows; the labels name its axes.
    ZoomDialog(QwtPlot *plot, const QwtInterval &baseX, const QwtInterval &baseY);

    QwtInterval x() const;
    QwtInterval y() const;

private:
    QDoubleSpinBox *newBox(const QString &name, const QwtInterval &range, double value);
    void addRow(QGridLayout *grid, int row, const QString &yText, QDoubleSpinBox *yBox, const QString &xText,
                QDoubleSpinBox *xBox);

    QDoubleSpinBox *m_xMin = nullptr;
    QDoubleSpinBox *m_xMax = nullptr;
    QDoubleSpinBox *m_yMin = nullptr;
    QDoubleSpinBox *m_yMax = nullptr;
};
