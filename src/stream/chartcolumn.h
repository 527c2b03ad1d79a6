#pragma once
// One column of the streaming view: a line of statistics (average, point, min or max) over a
// stack of charts of which one shows at a time.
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
    QString averageText() const;

signals:
    // A right-click on the statistics line.
    void statisticsMenuRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum Statistic { Average, Point, Min, Max, StatisticCount };

    void addStatisticPages();
    void matchValueBackgrounds();

    QStackedWidget *m_statistics = nullptr;
    QStackedWidget *m_charts = nullptr;
    QLabel *m_values[StatisticCount] = {};
};
