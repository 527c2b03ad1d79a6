#include "production/emitab.h"

#include "core/helpers.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const int MinRowHeight = 40;
const double HzPerKHz = 1000;
const double PerCent = 100;
} // namespace

EmiTab::EmiTab(QWidget *parent)
    : QWidget(parent)
{
    auto *group = new QGroupBox(tr("EMI Test"), this);
    auto *grid = new QGridLayout(group);
    grid->setRowMinimumHeight(0, MinRowHeight);

    m_startBox = new QDoubleSpinBox(group);
    m_startBox->setSuffix(tr("kHz"));
    m_startBox->setRange(0.1, 25000000);
    // The members hold the defaults and the boxes are filled from them before any signal is
    // connected: 5000 Hz shows as 5 kHz.
    m_startBox->setValue(m_start / HzPerKHz);

    auto *stepBox = new QDoubleSpinBox(group);
    stepBox->setSuffix(tr("%"));
    stepBox->setRange(1, 200);
    stepBox->setValue(m_step * PerCent);

    auto *next = new QPushButton(tr("Next"), group);
    next->setFocus();

    grid->addWidget(new QLabel(tr("Start: "), group), 0, 0);
    grid->addWidget(m_startBox, 0, 1);
    grid->addWidget(new QLabel(tr("Step: "), group), 0, 2);
    grid->addWidget(stepBox, 0, 3);
    grid->addWidget(next, 0, 4);

    // The outcome of the last row, so a failed write does not go unnoticed.
    m_status = new QLabel(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_status);

    connect(m_startBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &EmiTab::setStart);
    connect(stepBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &EmiTab::setStep);
    connect(next, &QPushButton::pressed, this, &EmiTab::saveData);
}

void EmiTab::setAvgRpData(double data)
{
    m_avgRp = data;
}

void EmiTab::setAvgLData(double data)
{
    m_avgL = data;
}

void EmiTab::saveData()
{
    if (!m_file.choose(this))
        return;
    // The row is written before the frequency advances, so it pairs the averages with the
    // frequency they were taken at. With the defaults, 5000 Hz is recorded and the box then moves
    // to 5.05 kHz.
    m_file.appendRow(row());
    m_status->setText(m_file.status());
    // The box keeps two decimals, so the next start is rounded to 10 Hz.
    m_startBox->setValue((m_step + 1) * m_start / HzPerKHz);
}

void EmiTab::setStart(double newStart)
{
    m_start = newStart * HzPerKHz;
}

void EmiTab::setStep(double newStep)
{
    m_step = newStep / PerCent;
}

QStringList EmiTab::row() const
{
    return {QString::number(m_start, 'f', 3), numberField(m_avgRp, 'f', 0), numberField(m_avgL, 'f', 3)};
}
