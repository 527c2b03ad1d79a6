#pragma once
// The spectrum window of the stream: a sink that keeps the newest converted samples while the
// window is open (the proximity, and the inductance or the frequency count as the second column
// shows it), and hands the window the newest few segments' worth a few times a second.
#include "chart/spectrumview.h"
#include "samples/samplesink.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QPushButton;
class QWidget;

class LiveSpectrum : public QObject, public SampleSink
{
    Q_OBJECT
public:
    // The board's sampling period in seconds, and whether the second column shows the frequency
    // count rather than the inductance: asked at each refresh.
    LiveSpectrum(std::function<double()> periodSeconds, std::function<bool()> countsShown, QWidget *window);
    ~LiveSpectrum() override;

    // Shows the window, made on first use.
    void open();
    // A button that opens it.
    QPushButton *openButton(QWidget *parent);
    SpectrumView *view() const;

    void take(const SampleBatch &batch) override;

private:
    struct Ring
    {
        std::vector<double> values;
        size_t next = 0;
        size_t kept = 0;
        void append(const QVector<double> &batch, double scale);
        QVector<double> newest(int count) const;
    };
    bool collecting() const;
    void forget();
    SpectrumView::Record newest(int count) const;

    std::function<double()> m_periodSeconds;
    std::function<bool()> m_countsShown;
    QWidget *m_window;
    QPointer<SpectrumView> m_view;
    Ring m_proximity;
    Ring m_inductance; // nH; NaN where none came
    Ring m_counts;     // NaN where none came
    double m_keptPeriod = 0; // of the samples kept
};
