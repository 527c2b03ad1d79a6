#pragma once
// The streaming view: sampling rate, start/stop handshake, three scrolling charts with
// live statistics, the watched registers, data logging and the demo window.
#include "stream/datalogger.h"

#include <QDateTime>
#include <QModelIndex>
#include <QVector>
#include <QWidget>
#include <functional>

class DemoWindow;
class DeviceInfo;
class LoginDialog;
class QAbstractItemModel;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QMainWindow;
class QPushButton;
class QStackedWidget;
class QStandardItem;
class QStandardItemModel;
class QGridLayout;
class QwtSlider;
class RealTimePlot;
class TestWindow;

class StreamWindow : public QWidget
{
    Q_OBJECT
public:
    explicit StreamWindow(QMainWindow *mainWindow);
    ~StreamWindow() override;

    void setSourceModel(QAbstractItemModel *model);
    void setDeviceInfo(DeviceInfo *info);

    bool isStreaming() const { return m_streaming; }
    double capacitance() const { return m_capacitance; }
    int currentResponseCycles() const { return m_responseCycles; }
    bool isPlotVisible(int index) const;
    RealTimePlot *proximityPlot() const { return m_proximityPlot; }
    RealTimePlot *inductancePlot() const { return m_inductancePlot; }
    RealTimePlot *frequencyPlot() const { return m_frequencyPlot; }
    DemoWindow *demoWindow() const { return m_demoWindow; }
    TestWindow *testWindow() const { return m_testWindow; }
    bool isLogging() const { return m_continuous; }
    QString logFileName() const { return m_logFileName; }
    // What became of continuous logging across a disconnect; empty when nothing happened.
    QString logNotice() const;

    // The board went away: continuous logging pauses with its file closed, to resume into the
    // same file when the same board streams again.
    void suspendLogging();

    // Inductance in microhenries of a frequency count.
    static double inductance(double count, int responseCycles, double capacitance);
    // Response cycles of the VX_CONFIG response-time code.
    static int responseCyclesOf(int code);

    // Runs the modal login dialog; tests replace it so that nothing blocks. Empty restores exec().
    using LoginRunner = std::function<void(LoginDialog &)>;
    static void setLoginRunner(LoginRunner runner);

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
    void readSerialNumber();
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
    void setTimerInterval(int ticks);
    void setCapacitance(double cap);
    void setStreamingStarted();
    void setStreamingStopped();
    void sampled();
    void toggleStreaming();
    void showTestWindow(bool visible);
    void showDemoWindow(bool visible);
    double getAvgRpData() const;
    double getAvgLData() const;
    double getMinRpData() const;
    double getMinLData() const;
    double getMaxRpData() const;
    double getMaxLData() const;
    void setSampleDepth(int blockSize);
    void intervalSpinBoxChange(double ms);
    void frequencySpinBoxChange(double hz);
    void setPlotVisible(int index, bool enabled);
    void setPlotRange(int index, double min, double max);
    void toggleTimeout();
    void toggleStackedPlot();
    void clearAllPlotData();
    void logButtonPressed();
    void sourceModelItemChanged(QStandardItem *itemptr);
    void setSampleText(double num);
    void toggleStackedDisplay();
    void acceptUserLogin(QString &user, QString &password);
    void toggleDots();
    void adjustSlider(double ms);
    void logSelectFile();
    // The link lost samples (damaged packets): the log clock moves on as if they had been logged.
    void skipLostSamples(int count);

private:
    enum Statistic { Average, Point, Min, Max, StatisticCount };
    struct Column
    {
        QWidget *frame = nullptr;
        QStackedWidget *statistics = nullptr;
        QStackedWidget *charts = nullptr;
        QLabel *values[StatisticCount] = {};
    };

    QWidget *createRateRow();
    QWidget *createDepthRow();
    QWidget *createLoggingGroup();
    void createColumn(Column *column, const QList<RealTimePlot *> &charts);
    RealTimePlot *createChart(const QString &title, const QString &yTitle, double yMax, int precision,
                              const QString &unit);
    RealTimePlot *shownChart(const Column &column) const;
    void showStatistics(const Column &column, RealTimePlot *chart);
    bool secondColumnShown() const;
    void logBatch(const QVector<double> &proximity, const QVector<double> &inductance,
                  const QVector<double> &counts);
    void logSingleRow();
    void startContinuousLog();
    bool openContinuousLog();
    void resumeLogging();
    void showLogNotice(const QString &text);
    void reportLogFailure(const QString &text);
    bool startStopUsable() const;
    bool continuousLimitPasses();
    void statusMessage(const QString &text);
    int watchedValue(int index) const;
    void updateThreshold(int msb, int lsb, const QString &marker, bool high);
    void applyInterruptPinRule();
    QVector<QMetaObject::Connection> demoWindowConnections();
    void runLogin();
    void openTestWindow(bool manufacturer);
    QVector<QMetaObject::Connection> testWindowConnections();
    void startDotsTimer();

    QMainWindow *m_mainWindow;
    DemoWindow *m_demoWindow = nullptr;
    // Top-level without a parent, so this window deletes it.
    TestWindow *m_testWindow = nullptr;
    QStandardItemModel *m_model = nullptr;
    DeviceInfo *m_info = nullptr;
    QStandardItem *m_watched[6] = {};
    bool m_streaming = false;
    bool m_pinBlocksStreaming = false;   // the interrupt pin is not Data Ready
    int m_blockSize = 1;
    double m_defaultPeriod = 1.0;
    int m_responseCycles = 0;
    double m_capacitance = 0;
    double m_thresholdHigh = 0;
    double m_thresholdLow = 0;
    bool m_dots = false;

    QDoubleSpinBox *m_intervalBox = nullptr;
    QDoubleSpinBox *m_frequencyBox = nullptr;
    QPushButton *m_startStop = nullptr;
    QLabel *m_sampleCount = nullptr;
    QwtSlider *m_depthSlider = nullptr;
    RealTimePlot *m_proximityPlot = nullptr;
    RealTimePlot *m_inductancePlot = nullptr;
    RealTimePlot *m_frequencyPlot = nullptr;
    Column m_columns[2];
    QGridLayout *m_chartGrid = nullptr;

    QString m_logFileName;
    QLabel *m_fileLabel = nullptr;
    QComboBox *m_modeBox = nullptr;
    QPushButton *m_logButton = nullptr;
    DataLogger m_logger;
    bool m_continuous = false;
    QLabel *m_logNotice = nullptr;
    QDateTime m_interruptedAt;           // valid while logging waits for its board
    QString m_interruptedSerial;         // of the board logging waits for
    int m_interruptions = 0;
};
