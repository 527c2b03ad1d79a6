#pragma once
// The sampling rate row of the streaming view: a period box and a frequency box that follow
// each other, both held to periods of whole 10 us ticks, and the board's interval in ticks.
#include <QFrame>

class QDoubleSpinBox;

class RateRow : public QFrame
{
    Q_OBJECT
public:
    // The row ends with the start/stop button and the freeze button beside it.
    RateRow(QWidget *startStop, QWidget *freeze, QWidget *parent);

    double periodMs() const;
    // The board's period: the box's in whole ticks.
    double boardPeriodSeconds() const;
    void setEditable(bool editable);

public slots:
    void intervalChanged(double ms);
    void frequencyChanged(double hz);

signals:
    void timerInterval(int ticks);
    // After either box moved the period, with the period that was entered.
    void periodChanged(double ms);

private:
    QDoubleSpinBox *createIntervalBox(const QString &tip);
    QDoubleSpinBox *createFrequencyBox(const QString &tip);

    QDoubleSpinBox *m_intervalBox = nullptr;
    QDoubleSpinBox *m_frequencyBox = nullptr;
};
