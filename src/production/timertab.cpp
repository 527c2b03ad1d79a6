#include "production/timertab.h"

#include "core/helpers.h"

#include <QDateTime>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const int MinRowHeight = 40;
const int MaxInterval = 60000;
const double ValueLimit = 8000;
// Case matters in this format: MM is the month, mm the minutes.
const QString TimeFormat = QStringLiteral("dd.MM.yy.hh.mm.ss");

QDoubleSpinBox *valueColumnBox(double value, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    // The range comes before the value, because a new box accepts only 0 to 99.99 and would clip
    // anything beyond.
    box->setRange(-ValueLimit, ValueLimit);
    box->setValue(value);
    return box;
}

QString fixed3(double value)
{
    return numberField(value, 'f', 3);
}
} // namespace

TimerTab::TimerTab(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(createTimerGroup());
    layout->addWidget(createValueGroup());
    // The outcome of the last row, so a failed write does not go unnoticed.
    m_status = new QLabel(this);
    layout->addWidget(m_status);

    // Connected once here; the timer stays idle until timerToggle() starts it.
    connect(&m_timer, &QTimer::timeout, this, &TimerTab::saveData);
}

QGroupBox *TimerTab::createTimerGroup()
{
    auto *group = new QGroupBox(tr("Timer Setup"), this);
    auto *grid = new QGridLayout(group);
    grid->setRowMinimumHeight(0, MinRowHeight);

    auto *intervalBox = new QSpinBox(group);
    // An interval of 0 is allowed and makes the timer fire each time the event loop has nothing
    // else to do.
    intervalBox->setRange(0, MaxInterval);
    intervalBox->setValue(m_interval);
    m_startButton = new QPushButton(tr("Start"), group);
    m_startButton->setFocus();

    grid->addWidget(new QLabel(tr("Interval (ms): "), group), 0, 0);
    grid->addWidget(intervalBox, 0, 1);
    grid->addWidget(m_startButton, 0, 2);

    connect(intervalBox, qOverload<int>(&QSpinBox::valueChanged), this, &TimerTab::setTimerInterval);
    connect(m_startButton, &QPushButton::released, this, &TimerTab::timerToggle);
    return group;
}

QGroupBox *TimerTab::createValueGroup()
{
    auto *group = new QGroupBox(tr("Value Column"), this);
    auto *grid = new QGridLayout(group);

    // Kept as a member because saveData() writes to it; the step box only reports changes and can
    // stay local.
    m_valueBox = valueColumnBox(m_value, group);
    auto *stepBox = valueColumnBox(m_step, group);
    auto *single = new QPushButton(tr("Single"), group);

    grid->addWidget(new QLabel(tr("Start: "), group), 1, 0);
    grid->addWidget(m_valueBox, 1, 1);
    grid->addWidget(new QLabel(tr("Step: "), group), 1, 2);
    grid->addWidget(stepBox, 1, 3);
    grid->addWidget(single, 1, 4);

    connect(m_valueBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TimerTab::setStart);
    connect(stepBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TimerTab::setStep);
    connect(single, &QPushButton::pressed, this, &TimerTab::saveData);
    return group;
}

void TimerTab::setAvgRpData(double data)
{
    m_avgRp = data;
}

void TimerTab::setAvgLData(double data)
{
    m_avgL = data;
}

void TimerTab::setMinRpData(double data)
{
    m_minRp = data;
}

void TimerTab::setMinLData(double data)
{
    m_minL = data;
}

void TimerTab::setMaxRpData(double data)
{
    m_maxRp = data;
}

void TimerTab::setMaxLData(double data)
{
    m_maxL = data;
}

void TimerTab::saveData()
{
    // Without a file nothing is recorded and the value column does not advance.
    if (!m_file.choose(this))
        return;
    // The row is taken before the value advances. Starting at 0 with a step of 1, the first row
    // holds 0.000 and the box then shows 1.
    m_file.appendRow(row());
    m_status->setText(m_file.status());
    // The box clips to its range, so the column stops at its limits.
    m_valueBox->setValue(m_value + m_step);
}

void TimerTab::setStart(double newStart)
{
    // Runs for typed values as well as for the steps made by saveData(). At 7999.5 with a step of
    // 1 the box delivers 8000, and m_value stays there from then on.
    m_value = newStart;
}

void TimerTab::setStep(double newStep)
{
    m_step = newStep;
}

void TimerTab::setTimerInterval(int newInterval)
{
    m_interval = newInterval;
    // A running timer restarts with the new interval, so the change takes effect at once.
    m_timer.setInterval(newInterval);
}

void TimerTab::timerToggle()
{
    m_startButton->setEnabled(false);
    // The timer itself holds the running state, and the button text names what the next click
    // does. The first row follows one interval after the start, not at once.
    if (!m_timer.isActive()) {
        m_timer.start(m_interval);
        m_startButton->setText(tr("Stop"));
    } else {
        m_timer.stop();
        m_startButton->setText(tr("Start"));
    }
    m_startButton->setEnabled(true);
}

QStringList TimerTab::row() const
{
    return {fixed3(m_value),
            cTimeText(QDateTime::currentDateTime(), TimeFormat),
            fixed3(m_minRp),
            fixed3(m_maxRp),
            numberField(m_avgRp, 'f', 0),
            fixed3(m_minL),
            fixed3(m_maxL),
            fixed3(m_avgL)};
}
