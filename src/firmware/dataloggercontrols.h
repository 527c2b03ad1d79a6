#pragma once
// The "Data Logger" group of the firmware tab and the name of its test log: the date and time
// the tab was made, so that one tab writes all of its records to one file. Its texts are the tab's.
#include <QString>

class FirmwareTab;
class QCheckBox;
class QGroupBox;
class QSpinBox;

class DataLoggerControls
{
public:
    explicit DataLoggerControls(FirmwareTab *tab);

    QGroupBox *group() const { return m_group; }
    QString logStamp() const { return m_logStamp; }
    bool logOnConnect() const;
    void checkLogOnConnect();
    // After each record the start value grows by the step.
    void advance();

private:
    QString m_logStamp;
    QGroupBox *m_group;
    QSpinBox *m_startSpin;
    QSpinBox *m_stepSpin;
    QCheckBox *m_logOnConnect;
};
