#pragma once
// The "Logging" group of the streaming view: the log file, single rows on demand, continuous
// rows from every batch while streaming, and a pause over an unplug of the board.
#include "samples/datalogger.h"
#include "samples/samplesink.h"

#include <QDateTime>
#include <QGroupBox>
#include <functional>

class DeviceInfo;
class QComboBox;
class QLabel;
class QMainWindow;
class QPushButton;
class RealTimePlot;
class SamplePipeline;

class LoggingPanel : public QGroupBox, public SampleSink
{
    Q_OBJECT
public:
    // Where the rows come from: the charts' newest samples for a single row, the pipeline's
    // column layout and units, and the sampling period in milliseconds.
    struct Source
    {
        const RealTimePlot *proximity;
        const RealTimePlot *inductance;
        const RealTimePlot *frequency;
        const SamplePipeline *pipeline;
        std::function<double()> periodMs;
    };

    LoggingPanel(QMainWindow *mainWindow, const Source &source, QWidget *parent);

    void setDeviceInfo(DeviceInfo *info) { m_info = info; }
    bool isLogging() const { return m_continuous; }
    QString fileName() const { return m_fileName; }
    // What became of continuous logging across a disconnect; empty when nothing happened.
    QString notice() const;

    // Warns and ends logging when continuous logging runs below the shortest period it takes.
    bool periodPasses();
    void streamingStarted();
    void streamingStopped();
    // The board went away: continuous logging pauses with its file closed, to resume into the
    // same file when the same board streams again.
    void suspend();
    // Rows of a converted batch while logging continuously.
    void take(const SampleBatch &batch) override;
    // Samples the link lost: the log clock moves on as if they had been logged.
    void skip(int count) override;

public slots:
    void selectFile();
    void buttonToggled();

private:
    void stopLogging();
    void startLogging();
    void logSingleRow();
    void startContinuousLog();
    bool openContinuousLog();
    void closeLog();
    void resume();
    void showNotice(const QString &text);
    void reportFailure(const QString &text);
    void statusMessage(const QString &text);

    QMainWindow *m_mainWindow;
    Source m_source;
    DeviceInfo *m_info = nullptr;
    QString m_fileName;
    QLabel *m_fileLabel = nullptr;
    QComboBox *m_modeBox = nullptr;
    QPushButton *m_logButton = nullptr;
    QLabel *m_notice = nullptr;
    DataLogger m_logger;
    bool m_continuous = false;
    bool m_streaming = false;
    QDateTime m_interruptedAt;           // valid while logging waits for its board
    QString m_interruptedSerial;         // of the board logging waits for
    int m_interruptions = 0;
};
