#pragma once
// The streaming view: sampling rate, start/stop handshake, three scrolling charts with
// live statistics, and the relay to its parts (watched registers, data logging, the demo
// window and the test window behind its login).
#include "samples/samplepipeline.h"
#include "stream/loggingpanel.h"
#include "stream/streamcharts.h"
#include "stream/testwindowgate.h"

#include <QVector>
#include <QWidget>
#include <memory>

class DemoWindow;
class DemoWindowHost;
class DepthRow;
class LiveSpectrum;
class DeviceInfo;
class QAbstractItemModel;
class QLabel;
class QPushButton;
class QMainWindow;
class QStandardItem;
class RateRow;
class SampleNotice;
class RealTimePlot;
class StartStopButton;
class TestWindow;
class WatchedRegisters;

class StreamWindow : public QWidget
{
    Q_OBJECT
public:
    explicit StreamWindow(QMainWindow *mainWindow);
    ~StreamWindow() override;

    void setSourceModel(QAbstractItemModel *model);
    void setDeviceInfo(DeviceInfo *info);

    bool isStreaming() const;
    double capacitance() const { return m_pipeline.capacitance(); }
    bool isPlotVisible(int index) const;
    bool isFrozen() const;
    RealTimePlot *proximityPlot() const { return m_charts->proximityPlot(); }
    RealTimePlot *inductancePlot() const { return m_charts->inductancePlot(); }
    RealTimePlot *frequencyPlot() const { return m_charts->frequencyPlot(); }
    DemoWindow *demoWindow() const;
    // The spectrum window of the stream, opened by the Spectrum button.
    LiveSpectrum *spectrum() const { return m_spectrum; }
    TestWindow *testWindow() const { return m_gate->testWindow(); }
    bool isLogging() const { return m_logging->isLogging(); }
    QString logFileName() const { return m_logging->fileName(); }
    // What became of continuous logging across a disconnect; empty when nothing happened.
    QString logNotice() const { return m_logging->notice(); }
    // Samples of this stream that were lost or left out as suspect; empty while there are none.
    QString sampleNotice() const;

    // The board went away: continuous logging pauses with its file closed, to resume into the
    // same file when the same board streams again.
    void suspendLogging() { m_logging->suspend(); }

signals:
    void startStreaming();
    void stopStreaming();
    void timerInterval(int ticks);
    void demoWindowVisible(bool visible);
    void startChecking();
    void stopChecking();
    void startBootstraploader();
    void testLogFile(const QString &name);
    void writeSerialNumber(const QString &serial);
    void writeNewSerialNumber(const QString &firmware);
    void avgLData(const QString &text);
    void avgLData(double value);
    void minLData(double value);
    void maxLData(double value);
    void avgRpData(const QString &text);
    void avgRpData(double value);
    void minRpData(double value);
    void maxRpData(double value);
    void responseCycles(int cycles);
    void comparatorThresholdHigh(double value);
    void comparatorThresholdLow(double value);
    void addDemoWindowAction();
    void calibrateDevice();
    void saveCurrentToDefaults();

public slots:
    void setAllData(const QVector<double> &vectora, const QVector<double> &vectorb);
    // The link keeps the interval; nothing here depends on it.
    void setTimerInterval(int) {}
    void setCapacitance(double cap);
    void setStreamingStarted();
    void setStreamingStopped();
    void sampled();
    void toggleStreaming();
    void showTestWindow(bool visible) { m_gate->showTestWindow(visible); }
    void showDemoWindow(bool visible);
    // Over the samples the chart holds; NaN while it holds none, as are the statistics signals.
    double getAvgRpData() const;
    double getAvgLData() const;
    double getMinRpData() const;
    double getMinLData() const;
    double getMaxRpData() const;
    double getMaxLData() const;
    void setSampleDepth(int blockSize);
    // The charts' depth in samples. depth() is the one asked for, of which a fast period's
    // narrower scale may show less.
    void setDepth(double samples);
    double depth() const;
    // The charts' x axes in seconds of the board's period, or in samples.
    void setTimeInSeconds(bool seconds);
    bool timeInSeconds() const;
    void intervalSpinBoxChange(double ms);
    void frequencySpinBoxChange(double hz);
    void setPlotVisible(int index, bool enabled);
    void setPlotRange(int index, double min, double max);
    void toggleTimeout();
    void toggleStackedPlot();
    void clearAllPlotData();
    void logButtonPressed() { m_logging->buttonToggled(); }
    void sourceModelItemChanged(QStandardItem *itemptr);
    void setSampleText(double num);
    void toggleStackedDisplay();
    void acceptUserLogin(QString &user, QString &password) { m_gate->acceptLogin(user, password); }
    void toggleDots();
    void adjustSlider(double ms);
    void logSelectFile() { m_logging->selectFile(); }
    // The link lost samples (damaged packets): the log clock moves on as if they had been logged.
    void skipLostSamples(int count);
    // Bytes that cannot be the board's samples were left out: the log clock does not move for them.
    void countSuspectSamples(int count);
    // Frozen charts stop scrolling; samples go on into their buffers, the statistics and the log.
    void setFrozen(bool frozen);

private:
    QWidget *createStreamingGroup();
    StreamCharts *createCharts(QWidget *parent);
    LoggingPanel *createLoggingPanel();
    void watchRegisters();
    void blockStreaming();
    void showTimeAxis();
    void startDotsTimer();

    QMainWindow *m_mainWindow;
    DemoWindowHost *m_demo = nullptr;
    WatchedRegisters *m_watched = nullptr;
    SamplePipeline m_pipeline;
    int m_blockSize = 1;
    bool m_dots = false;

    QPushButton *createFreezeButton();

    StartStopButton *m_startStop = nullptr;
    QPushButton *m_freeze = nullptr;
    RateRow *m_rate = nullptr;
    DepthRow *m_depth = nullptr;
    SampleNotice *m_sampleNotice = nullptr;
    StreamCharts *m_charts = nullptr;
    LiveSpectrum *m_spectrum = nullptr;
    LoggingPanel *m_logging = nullptr;
    // Last, so that the test window goes while all of this window is still there.
    std::unique_ptr<TestWindowGate> m_gate;
};
