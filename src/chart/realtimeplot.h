#pragma once
// A scrolling chart of one measured quantity: batches go into its sample buffer and
// a 20 ms timer redraws, so the drawing rate does not follow the data rate. Carries
// its own zooming, panning, marker lines, context menu and export of the samples.
// Scales set straight through QwtPlot::setAxisScale show at the next replot().
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QVector>

#include <qwt_interval.h>
#include <qwt_plot.h>

class CircularBuffer;
class Magnifier;
class QAction;
class QwtPlotCanvas;
class QwtPlotMarker;
class QwtSymbol;
class QwtText;
class ReducedCurve;
class Zoomer;

class RealTimePlot : public QwtPlot
{
    Q_OBJECT
public:
    explicit RealTimePlot(QWidget *parent = nullptr);

    CircularBuffer *buffer() const { return m_buffer; }
    void setUnit(const QString &unit) { m_unit = unit; }
    QString unit() const { return m_unit; }
    void setPrecision(int precision) { m_precision = precision; }
    int precision() const { return m_precision; }
    double depth() const { return m_depth; }
    bool isAutoscale() const { return m_autoscale; }
    bool markersVisible() const { return m_markersVisible; }
    int markerCount() const { return m_markers.size(); }
    // Per-pixel-column reduction of long curves; on unless switched off.
    void setReduction(bool on);
    // What the chart shows, drawn afresh at the given size.
    QImage toImage(const QSize &size);
    // A frozen chart keeps showing the samples it had when frozen, while its buffer keeps
    // filling; zooming, panning and markers act on the frozen picture.
    bool isFrozen() const { return m_frozenCurve != nullptr; }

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
    void setYAxisRange(double min, double max);
    void setDepth(double depth);
    void addHLineMarker(const QString &title, double value);
    void updateHLineMarker(const QString &title, double value);
    QString formatYAxisData(double data) const;
    void clearDataFromBuffer();
    void setSymbolSize(int w, int h);
    void showContextMenu(const QPoint &point);
    void showHelpDialog();
    void showZoomDialog();
    void resetZoom();
    void toggleAutoScaleY();
    void toggleMarkers();
    void saveData();
    // Asks for a file (PNG, SVG or PDF) and a size, then writes the chart there.
    void exportImage();
    // The chart at its shown size, to the clipboard.
    void copyImage();
    void setFrozen(bool frozen);

protected:
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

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

    CircularBuffer *shownBuffer() const;
    void styleCurve(ReducedCurve *curve) const;
    View currentView() const;
    bool needsRedraw();
    void redrawCanvas();
    void markDrawn();
    void setScale(int axis, double low, double high);
    void applyScales();
    void applyPendingScales();
    QwtPlotCanvas *newCanvas();
    void setupAxes();
    void createActions();
    QAction *newAction(const QString &text, const QString &statusTip, const QString &icon = QString());
    void createTools();
    Magnifier *newMagnifier(int fixedAxis, Qt::KeyboardModifiers wheelModifiers);
    void setBaseIntervals(const QwtInterval &x, const QwtInterval &y);
    void setCurveSymbol(int w, int h);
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
    QString m_unit;
    int m_precision = 0;
    QList<QwtPlotMarker *> m_markers;
    bool m_autoscale = false;
    bool m_markersVisible = false;
    QwtInterval m_baseX;
    QwtInterval m_baseY;
    // The last plot data file of this chart; until then the remembered folder.
    QString m_savePath;
    const QString m_helpText;

    QAction *m_toggleTypeAction = nullptr;
    QAction *m_zoomToAction = nullptr;
    QAction *m_autoscaleAction = nullptr;
    QAction *m_markersAction = nullptr;
    QAction *m_saveAction = nullptr;
    QAction *m_exportAction = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_resetAction = nullptr;
    QAction *m_clearAction = nullptr;
    QAction *m_helpAction = nullptr;
    Zoomer *m_zoomer = nullptr;
    Magnifier *m_xMagnifier = nullptr;
    Magnifier *m_yMagnifier = nullptr;
    int m_timerId = -1;
    View m_drawn;
    // Set by changes a view comparison does not see (markers, the curve's looks).
    bool m_changed = true;
    bool m_scalesPending = true;
};
