#pragma once
// The spectrum window of a live stream or of a log's rows in view: the channels' densities by
// Welch's method at a segment length the user picks, the five largest peaks, the noise floor and
// the RMS over a band the user sets. The spectra are computed off the GUI thread, so that the
// charts keep their rate; what leaves it: the densities as CSV, the chart's image, the numbers.
#include "chart/chartkind.h"
#include "chart/spectrumplot.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

class SpectrumView : public QWidget
{
    Q_OBJECT
public:
    struct Channel
    {
        QString name;
        QString unit;
        QVector<double> values;
    };
    // The channel of that quantity: its name, and its unit (inductance in nH).
    static Channel channel(ChartKind::Quantity quantity, const QVector<double> &values);
    struct Record
    {
        QVector<Channel> channels; // at most two
        double rateHz = 0;
        QString note; // where the values come from, shown under the chart
    };
    struct Figures
    {
        SpectrumPlot::Trace trace;
        QVector<NoiseSpectrum::Peak> peaks;
        double floor = 0;
        double bandRms = 0;
    };
    // The newest samples, enough for several segments of that length.
    using Source = std::function<Record(int segment)>;

    explicit SpectrumView(QWidget *parent = nullptr);
    ~SpectrumView() override;

    // Shows the window held there, raised; with none, first makes one over parent that goes when
    // it is closed. True when it was made.
    static bool showIn(QPointer<SpectrumView> &view, QWidget *parent);

    // Computes the spectra of the record; one given while another computes waits for it, in place
    // of any that waited before.
    void setRecord(const Record &record);
    // Asks the source again at that interval while shown; a refresh due while one computes is dropped.
    void follow(const Source &source, int intervalMs);

    void setSegmentLength(int segment);
    int segmentLength() const;
    void setBand(double lowHz, double highHz);
    void setLogFrequency(bool on);
    bool isComputing() const { return m_watcher.isRunning(); }
    // Spectra shown so far: a test waits for the next.
    int computedCount() const { return m_computed; }
    const QVector<Figures> &figures() const { return m_figures; }
    double rateHz() const { return m_rateHz; }
    SpectrumPlot *plot() const { return m_plot; }
    // Peaks, floor and band RMS of each channel, one figure a line: name, tab, number in C
    // notation, tab, unit.
    QString numbersText() const;
    // The densities, a row a bin: frequency, then each channel's density; C locale. Its first
    // row names the columns.
    QStringList csvTable() const;

public slots:
    void exportCsv();
    void exportImage();
    void copyNumbers();

signals:
    void computed();

private:
    QWidget *createControls();
    QWidget *createActions();
    void start(const Record &record);
    void finished();
    void refresh();
    void recompute();
    void showFigures();
    QString describe(const Figures &figures) const;

    SpectrumPlot *m_plot;
    QComboBox *m_segment = nullptr;
    QCheckBox *m_logFrequency = nullptr;
    QDoubleSpinBox *m_bandLow = nullptr;
    QDoubleSpinBox *m_bandHigh = nullptr;
    QLabel *m_numbers;
    QLabel *m_note;
    QFutureWatcher<QVector<Figures>> m_watcher;
    std::optional<Record> m_waiting;
    Record m_last; // of the figures shown, to compute again at another segment length
    QVector<Figures> m_figures;
    double m_rateHz = 0;
    int m_computed = 0;
    Source m_source;
    QString m_csvPath; // the last CSV file written
    QTimer m_refresh;
};
