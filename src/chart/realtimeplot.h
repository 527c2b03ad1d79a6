#pragma once
// A scrolling chart of one measured quantity: batches go into its sample buffer and
// a 20 ms timer redraws, so the drawing rate does not follow the data rate. The chart
// draws the curve, the axes and the marker lines; its tools zoom and pan, its menu offers
// what its kind allows, and its export writes the samples and the picture.
// Scales set straight through QwtPlot::setAxisScale show at the next replot().
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QVector>

#include <qwt_interval.h>
#include <qwt_plot.h>

class ChartCursors;
class ChartExport;
class ChartKind;
class ChartMenu;
class ChartTools;
class CircularBuffer;
class QwtPlotCanvas;
class QwtPlotMarker;
class QwtSymbol;
class QwtText;
class ReducedCurve;
class TimeScaleDraw;

class RealTimePlot : public QwtPlot
{
    Q_OBJECT
public:
    // A chart without titles whose menu has every entry; setKind() says what it shows.
    explicit RealTimePlot(QWidget *parent = nullptr);

    // Titles, unit, precision and menu entries of the kind; a live kind's y scale and autoscale too.
    void setKind(const ChartKind &kind);
    ChartTools *tools() const { return m_tools; }
    ChartMenu *menu() const { return m_menu; }
    ChartExport *exporter() const { return m_export; }
    ChartCursors *cursors() const { return m_cursors; }

    CircularBuffer *buffer() const { return m_buffer; }
    void setUnit(const QString &unit) { m_unit = unit; }
    QString unit() const { return m_unit; }
    void setPrecision(int precision) { m_precision = precision; }
    int precision() const { return m_precision; }
    double depth() const { return m_depth; }
    // x in seconds, a sample that long after the one before it: the axis, its zoom base, the
    // tracker and the zoom dialog follow. 0 (the default) for x in samples.
    void setSecondsPerSample(double seconds);
    double secondsPerSample() const { return m_secondsPerSample; }
    // x between two neighbouring samples: 1 in samples, else the seconds per sample.
    double xStep() const { return m_secondsPerSample > 0 ? m_secondsPerSample : 1; }
    // Decimals that x needs in the zoom dialog.
    int xDecimals() const;
    bool isAutoscale() const { return m_autoscale; }
    void setAutoscale(bool on) { m_autoscale = on; }
    bool markersVisible() const { return m_markersVisible; }
    int markerCount() const { return m_markers.size(); }
    // Per-pixel-column reduction of long curves; on unless switched off.
    void setReduction(bool on);
    // Scales set here are applied at the next tick, or by applyPendingScales().
    void setScale(int axis, double low, double high);
    // An export shows the scales as the next redraw would.
    void applyPendingScales();
    // What the chart shows, drawn afresh at the given size.
    QImage toImage(const QSize &size);
    // A frozen chart keeps showing the samples it had when frozen, while its buffer keeps
    // filling; zooming, panning and markers act on the frozen picture.
    bool isFrozen() const { return m_frozenCurve != nullptr; }
    // The samples the chart draws: the frozen copy while frozen, the buffer otherwise.
    CircularBuffer *shownBuffer() const;
    // Where the x axis shows time, what tells the time at each x; nullptr where it counts samples.
    const TimeScaleDraw *timeAxis() const;
    // Items on the canvas changed where no view comparison looks: the next tick redraws.
    void itemsChanged() { m_changed = true; }

signals:
    void plotUpdated();
    void toggleTypeTriggered();
    void clearDataTriggered();

public slots:
    void replot() override;
    void setSettings();
    void setPlotData(double interval, const QVector<double> &vector);
    void setTitleLabel(const QString &title);
    void setAxisLabels(const QString &x_label, const QString &y_label);
    void setXTitle(const QString &title);
    void setYAxisRange(double min, double max);
    void setDepth(double depth);
    void addHLineMarker(const QString &title, double value);
    void updateHLineMarker(const QString &title, double value);
    QString formatYAxisData(double data) const;
    void clearDataFromBuffer();
    void setSymbolSize(int w, int h);
    void toggleAutoScaleY();
    void toggleMarkers();
    void setFrozen(bool frozen);

protected:
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // What a redraw shows: the samples, the scales and the canvas size.
    struct View
    {
        qint64 appended = -1;
        int size = 0;
        QwtInterval x;
        QwtInterval y;
        QSize canvas;
        bool operator==(const View &other) const;
    };

    void styleCurve(ReducedCurve *curve) const;
    View currentView() const;
    bool needsRedraw();
    void redrawCanvas();
    void markDrawn();
    void applyScales();
    QwtPlotCanvas *newCanvas();
    void setupAxes();
    void showDepth();
    QwtSymbol *newSymbol() const;
    void fitYToData();
    QwtText styledText(const QString &text, int pointSize, int weight) const;

    CircularBuffer *m_buffer; // owned by the curve
    ReducedCurve *m_curve;
    // While frozen: a copy of the buffer, drawn in place of the live one.
    CircularBuffer *m_frozenBuffer = nullptr; // owned by the frozen curve
    ReducedCurve *m_frozenCurve = nullptr;
    QSize m_symbolSize;
    bool m_reduction = true;
    double m_depth = 1.0;
    double m_secondsPerSample = 0;
    QString m_unit;
    int m_precision = 0;
    QList<QwtPlotMarker *> m_markers;
    bool m_autoscale = false;
    bool m_markersVisible = false;
    ChartTools *m_tools = nullptr;
    ChartMenu *m_menu = nullptr;
    ChartExport *m_export = nullptr;
    ChartCursors *m_cursors = nullptr;
    int m_timerId = -1;
    View m_drawn;
    // Set by changes a view comparison does not see (markers, the curve's looks).
    bool m_changed = true;
    bool m_scalesPending = true;
};
