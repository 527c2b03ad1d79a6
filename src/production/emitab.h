#pragma once
// Interference sweep: each "Next" records the live averages at the current disturbance
// frequency, then raises the frequency by the step percentage.
#include "production/recordfile.h"

#include <QWidget>

class QDoubleSpinBox;
class QLabel;

class EmiTab : public QWidget
{
    Q_OBJECT
public:
    explicit EmiTab(QWidget *parent = nullptr);

public slots:
    void setAvgRpData(double data);
    void setAvgLData(double data);
    void saveData();
    void setStart(double newStart);
    void setStep(double newStep);

private:
    QStringList row() const;

    RecordFile m_file;
    double m_start = 5000;
    double m_step = 0.01;
    double m_avgRp = 0;
    double m_avgL = 0;
    QDoubleSpinBox *m_startBox = nullptr;
    QLabel *m_status = nullptr;
};
