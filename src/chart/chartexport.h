#pragma once
// What leaves a chart: its samples as a CSV list, its picture as a PNG, SVG or PDF file of a
// chosen size, or on the clipboard.
#include <QObject>
#include <QString>

class QwtPlot;
class RealTimePlot;

class ChartExport : public QObject
{
    Q_OBJECT
public:
    explicit ChartExport(RealTimePlot *plot);

    // Asks for a file and a size, then writes any chart there as it shows now.
    static void exportImageOf(QwtPlot *plot);

public slots:
    void saveData();
    // Asks for a file (PNG, SVG or PDF) and a size, then writes the chart there.
    void exportImage();
    // The chart at its shown size, to the clipboard.
    void copyImage();

private:
    static bool refused(QWidget *parent, const QString &fileName);

    RealTimePlot *m_plot;
    // The last plot data file of this chart; until then the remembered folder.
    QString m_savePath;
};
