#pragma once
// The amplitude spectral densities of up to two channels on one chart: frequency on a
// logarithmic or linear x axis, each density on a logarithmic y axis of its own unit (the
// first on the left, the second on the right). DC is left out: a log axis cannot show it.
#include "samples/noisespectrum.h"

#include <QString>
#include <QVector>

#include <qwt_plot.h>

class QwtPlotCurve;

class SpectrumPlot : public QwtPlot
{
    Q_OBJECT
public:
    struct Trace
    {
        QString name; // as the window shows it
        QString unit; // of the values, e.g. "counts"
        NoiseSpectrum spectrum;
    };

    explicit SpectrumPlot(QWidget *parent = nullptr);

    void setLogFrequency(bool on);
    bool logFrequency() const { return m_logFrequency; }
    // At most two traces; an empty spectrum draws nothing.
    void setTraces(const QVector<Trace> &traces);
    // The density's unit of values in unit: "counts/√Hz".
    static QString densityUnit(const QString &unit);

private:
    QwtPlotCurve *m_curves[2] = {};
    bool m_logFrequency = true;
};
