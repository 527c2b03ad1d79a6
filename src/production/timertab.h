#pragma once
// Timed statistics records: minimum, maximum and average of both channels beside a
// user-defined value column that advances by a step after each row, on a timer or on demand.
#include "production/recordfile.h"

#include <QTimer>
#include <QWidget>

class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;

class TimerTab : public QWidget
{
    Q_OBJECT
public:
    explicit TimerTab(QWidget *parent = nullptr);

public slots:
    void setAvgRpData(double data);
    void setAvgLData(double data);
    void setMinRpData(double data);
    void setMinLData(double data);
    void setMaxRpData(double data);
    void setMaxLData(double data);
    void saveData();
    void setStart(double newStart);
    void setStep(double newStep);
    void setTimerInterval(int newInterval);
    void timerToggle();

private:
    QGroupBox *createTimerGroup();
    QGroupBox *createValueGroup();
    QStringList row() const;

    RecordFile m_file;
    int m_interval = 1000;
    double m_value = 0;
    double m_step = 1;
    double m_avgRp = 0;
    double m_avgL = 0;
    double m_minRp = 0;
    double m_minL = 0;
    double m_maxRp = 0;
    double m_maxL = 0;
    // Keeps recording while the hosting window is hidden.
    QTimer m_timer;
    QPushButton *m_startButton = nullptr;
    QDoubleSpinBox *m_valueBox = nullptr;
    QLabel *m_status = nullptr;
};
