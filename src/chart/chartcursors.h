#pragma once
// Two vertical cursors, A and B, on a chart whose picture stands still: a frozen live chart, or
// a log's. Each stands on a sample and is dragged by its line: a press within a few pixels of
// one grabs it, so zooming and panning elsewhere on the canvas work as before. The readouts
// under the chart follow every move, and copy as text.
#include "chart/cursorreadout.h"

#include <QObject>

#include <memory>
#include <optional>

class CircularBuffer;
class LogStatistics;
class QMouseEvent;
class QPoint;
class QwtPlotMarker;
class RealTimePlot;

class ChartCursors : public QObject
{
    Q_OBJECT
public:
    enum Cursor { A, B };

    explicit ChartCursors(RealTimePlot *plot);
    ~ChartCursors() override;

    // The chart's buffer no longer changes (a log's): the cursors are there whether the chart is
    // frozen or not, over these statistics of it, which its owner keeps.
    void holdStill(const LogStatistics *statistics);
    // While the chart has samples that stand still: a live chart's move on, so only while frozen.
    bool isAvailable() const;
    bool isShown() const { return m_shown; }
    // The sample a cursor stands on, newest first, and its x.
    int sample(Cursor cursor) const { return m_samples[cursor]; }
    double x(Cursor cursor) const;
    // Onto the buffered sample nearest x.
    void moveTo(Cursor cursor, double x);
    // Of where the cursors stand now; nullptr while they are hidden.
    const CursorReadout *readout() const { return m_readout ? &*m_readout : nullptr; }
    // As the chart shows it under its canvas; empty while hidden.
    QString readoutText() const;
    QString copyText() const;

public slots:
    // At a third and two thirds of the samples in view; showing does nothing while unavailable.
    void setShown(bool shown);
    void toggle() { setShown(!m_shown); }
    void copy() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Seen
    {
        const CircularBuffer *buffer = nullptr;
        qint64 appended = -1;
        int size = 0;
        int capacity = 0;
        bool operator==(const Seen &other) const;
    };

    const CircularBuffer *shown() const;
    Seen seen() const;
    bool followData();
    void placeAtThirds();
    int nearestSample(double x) const;
    int lineNear(const QPoint &position) const;
    bool handleMouse(QMouseEvent *mouse);
    void refresh();

    RealTimePlot *m_plot;
    // While shown.
    QwtPlotMarker *m_lines[2] = {nullptr, nullptr};
    int m_samples[2] = {0, 0};
    bool m_shown = false;
    int m_dragged = -1;
    const LogStatistics *m_still = nullptr;
    // Over a frozen picture, built when the cursors show on it.
    std::unique_ptr<LogStatistics> m_own;
    Seen m_seen;
    std::optional<CursorReadout> m_readout;
};
