#pragma once
// One column of the streaming view: a line of statistics (average, point, min or max) and the
// noise of the samples (standard deviation, peak-to-peak) over a stack of charts of which one
// shows at a time.
#include <QFrame>
#include <QList>

class QLabel;
class QStackedWidget;
class RealTimePlot;

class ChartColumn : public QFrame
{
    Q_OBJECT
public:
    static constexpr int Width = 250;

    ChartColumn(const QList<RealTimePlot *> &charts, QWidget *parent);

    RealTimePlot *shownChart() const;
    void showNextChart();
    void showNextStatistic();
    // Refreshes the statistics of the shown chart.
    void showStatistics();
    // A value as the line shows it, for the shown chart: a dash for NaN, which is no number.
    QString textOf(double value) const;

signals:
    // A right-click on the statistics line.
    void statisticsMenuRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum Statistic { Average, Point, Min, Max, StatisticCount };

    void addStatisticPages();
    QWidget *createNoiseRows();
    void matchValueBackgrounds();

    QStackedWidget *m_statistics = nullptr;
    QStackedWidget *m_charts = nullptr;
    QLabel *m_values[StatisticCount] = {};
    QLabel *m_deviation = nullptr;
    QLabel *m_peakToPeak = nullptr;
};
