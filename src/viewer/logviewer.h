#pragma once
// A data log opened for viewing: the streaming view's charts over the log's rows, their x axis
// and tracker in the log's time, and the statistics of the part each chart shows. Zooming or
// panning one chart moves the others to the same rows, unless the user unlinks them.
#include "chart/chartkind.h"
#include "chart/logstatistics.h"
#include "samples/logreader.h"

#include <QVector>
#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class LogSpectrum;
class QLabel;
class RealTimePlot;

class LogViewer : public QWidget
{
    Q_OBJECT
public:
    LogViewer(const QString &fileName, const LogReader::Result &log, QWidget *parent = nullptr);
    ~LogViewer() override;

    // Reads the file behind a progress dialog, says what is wrong with a file that is cut off or
    // no log, and shows a viewer of what could be read; nullptr when nothing could. A log with
    // more rows than memory holds opens with one row in n, if the user wants that.
    static LogViewer *open(const QString &fileName, QWidget *parent);
    // The memory a viewer may take, in bytes; 0 (the default) for what the system has available.
    static void setMemoryBudget(qint64 bytes);

    // Proximity first, then inductance and count when the log carries them on every row.
    int chartCount() const { return int(m_charts.size()); }
    RealTimePlot *chart(int index) const { return m_charts.at(size_t(index)).plot; }
    // Of the rows the chart shows now; a count of 0 when it shows none.
    LogStatistics::Summary shownStatistics(int index) const;
    QString statisticsText(int index) const;
    // The spectrum of the rows in view, opened by the Spectrum button.
    LogSpectrum *spectrum() const { return m_spectrum; }

private:
    struct Chart
    {
        RealTimePlot *plot;
        QLabel *label;
        std::unique_ptr<LogStatistics> statistics;
        double shownLow;
        double shownHigh;
    };

    static bool chooseRows(const QString &fileName, QWidget *parent, LogReader::Options *options);
    static LogReader::Result readWithProgress(const QString &fileName, QWidget *parent,
                                              const LogReader::Options &options);
    static bool accepted(const QString &fileName, const LogReader::Result &log, QWidget *parent);
    void addChart(ChartKind::Quantity quantity, const QVector<double> &values, const QVector<double> &timesMs);
    void refreshStatistics(Chart &chart);
    // The other charts show the rows the leader shows.
    void followX(const RealTimePlot *leader);
    QWidget *createViewButtons(const LogReader::Result &log);
    QString describe(const Chart &chart, const LogStatistics::Summary &summary) const;

    std::vector<Chart> m_charts;
    QLabel *m_note;
    QCheckBox *m_linked;
    bool m_following = false;
    LogSpectrum *m_spectrum;
};
