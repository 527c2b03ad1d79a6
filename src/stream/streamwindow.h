#pragma once
// The streaming view: sampling rate, start/stop handshake with the board, and the
// settings the main window passes on for the charts.
#include <QModelIndex>
#include <QVector>
#include <QWidget>

class DeviceInfo;
class QAbstractItemModel;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

class StreamWindow : public QWidget
{
    Q_OBJECT
public:
    explicit StreamWindow(QWidget *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model);
    void setDeviceInfo(DeviceInfo *info);

    bool isStreaming() const { return m_streaming; }
    double capacitance() const { return m_capacitance; }
    bool isPlotVisible(int index) const;
    QPair<double, double> plotRange(int index) const;
    qint64 samplesReceived() const { return m_samplesReceived; }

signals:
    void startStreaming();
    void stopStreaming();
    void timerInterval(int ticks);
    void startBootstraploader();
    void testLogFile(const QString &name);
    void startChecking();
    void stopChecking();
    void writeSerialNumber(const QString &serial);
    void writeNewSerialNumber(const QString &firmware);
    void readSerialNumber();
    void calibrateDevice();
    void saveCurrentToDefaults();
    void addDemoWindowAction();
    void demoWindowVisible(bool visible);

public slots:
    void setAllData(const QVector<double> &vectora, const QVector<double> &vectorb);
    void setTimerInterval(int ticks);
    void setCapacitance(double cap);
    void setStreamingStarted();
    void setStreamingStopped();
    void toggleStreaming();
    void toggleTimeout();
    void showTestWindow(bool visible);
    void showDemoWindow(bool visible);
    void intervalSpinBoxChange(double ms);
    void setPlotVisible(int index, bool enabled);
    void setPlotRange(int index, double min, double max);

private:
    QDoubleSpinBox *m_intervalBox;
    QPushButton *m_startStop;
    QLabel *m_samplesLabel;
    QAbstractItemModel *m_model = nullptr;
    DeviceInfo *m_info = nullptr;
    bool m_streaming = false;
    double m_capacitance = 0;
    bool m_plotVisible[2] = {true, true};
    QPair<double, double> m_plotRange[2] = {{0, 32768}, {1, 50}};
    qint64 m_samplesReceived = 0;
};
