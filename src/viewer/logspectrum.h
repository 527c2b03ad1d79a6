#pragma once
// The spectrum of a log's rows in view: the rows the proximity chart shows, over their longest
// stretch without a gap in the stamps, at the rate the stamps give; recomputed as the view moves.
#include "samples/logreader.h"

#include <QObject>
#include <QPointer>

class RealTimePlot;
class SpectrumView;

class LogSpectrum : public QObject
{
    Q_OBJECT
public:
    // The log's columns are shared, not copied; the chart says which rows are in view.
    LogSpectrum(const LogReader::Result &log, RealTimePlot *chart, QWidget *window);
    ~LogSpectrum() override;

    // Shows the window, made on first use.
    void open();
    SpectrumView *view() const;

private:
    void viewMoved();
    void showRowsInView();

    QVector<double> m_time;
    QVector<double> m_proximity;
    QVector<double> m_inductance; // empty when the log's rows do not all carry one
    RealTimePlot *m_chart;
    QWidget *m_window;
    QPointer<SpectrumView> m_view;
    bool m_moved = false; // while the spectrum of rows no longer in view computes
};
