#pragma once
// The overlapping Allan deviation of a log's proximity and inductance at octaves of the
// averaging time, on log-log axes with the confidence bars, and a table of it. Computed off
// the window's thread: a log of millions of rows takes a moment.
#include "chart/datatable.h"
#include "samples/loganalysis.h"

#include <QFutureWatcher>
#include <QWidget>

class QLabel;
class QProgressBar;
class QTableWidget;
class QwtPlot;

class AllanView : public QWidget
{
    Q_OBJECT
public:
    explicit AllanView(const LogReader::Result &log, QWidget *parent = nullptr);
    ~AllanView() override;

    bool isComputing() const { return m_watcher.isRunning(); }
    QwtPlot *plot() const { return m_plot; }
    const LogAnalysis &analysis() const { return m_analysis; }
    // channel, tau_s, samples, adev, error, and the slope on log-log axes from the tau before.
    const DataTable &table() const { return m_table; }

signals:
    void computed();

private:
    void showAnalysis(const LogAnalysis &analysis);
    void addCurves(const LogAnalysis::Channel &channel, int axis, const QColor &color);

    QwtPlot *m_plot;
    QTableWidget *m_tableWidget;
    QLabel *m_note;
    QProgressBar *m_progress;
    QFutureWatcher<LogAnalysis> m_watcher;
    LogAnalysis m_analysis;
    DataTable m_table;
};
