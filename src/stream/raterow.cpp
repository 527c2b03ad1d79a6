#include "stream/raterow.h"

#include "samples/sampleconverter.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

namespace {
constexpr double DefaultPeriodMs = 1.0;
constexpr double LowestHz = 0.0027;
constexpr double HighestHz = 20000;

double quantised(double ms)
{
    // Ticks are hundredths of a millisecond: 0.05 ms, the period of 20000 Hz, is 5 ticks.
    return SampleConverter::ticksOf(ms) / 100.0;
}
} // namespace

RateRow::RateRow(QWidget *startStop, QWidget *freeze, QWidget *parent) : QFrame(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // Pairs of column and least width in pixels. Columns 5 to 7 stay empty and hold the buttons in
    // 8 and 9 away from the boxes.
    for (const auto &width : {qMakePair(1, 70), qMakePair(2, 30), qMakePair(5, 100), qMakePair(6, 100),
                              qMakePair(7, 30)})
        grid->setColumnMinimumWidth(width.first, width.second);

    auto *label = new QLabel(tr("uC Sampling Rate: "), this);
    label->setStatusTip(tr("Microcontroller Sampling Rate"));
    const QString tip = tr("Default Sampling Period: %1ms (%2Hz)")
                            .arg(DefaultPeriodMs, 0, 'f', 1)
                            .arg(SampleConverter::hertzOf(DefaultPeriodMs), 0, 'f', 1);
    m_intervalBox = createIntervalBox(tip);
    m_frequencyBox = createFrequencyBox(tip);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_intervalBox, 0, 1);
    grid->addWidget(m_frequencyBox, 0, 2);
    // Both buttons come from the caller; adding them to the grid makes them children of this row.
    grid->addWidget(startStop, 0, 8);
    grid->addWidget(freeze, 0, 9);
}

QDoubleSpinBox *RateRow::createIntervalBox(const QString &tip)
{
    auto *box = new QDoubleSpinBox(this);
    // Two decimals make the smallest step exactly one tick.
    box->setDecimals(2);
    box->setSingleStep(0.01);
    // The periods of the frequency range, quantised to ticks as a frequency entry is, so
    // that whichever box sets the period the other can show it.
    box->setRange(quantised(SampleConverter::periodOf(HighestHz)), quantised(SampleConverter::periodOf(LowestHz)));
    box->setSuffix(QStringLiteral("ms"));
    box->setValue(DefaultPeriodMs);
    box->setStatusTip(tip);
    // Connected after setValue(), because intervalChanged() writes to m_frequencyBox, which does
    // not exist yet at this point.
    connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &RateRow::intervalChanged);
    return box;
}

QDoubleSpinBox *RateRow::createFrequencyBox(const QString &tip)
{
    auto *box = new QDoubleSpinBox(this);
    // Set before the range, which the box rounds to its decimals: with the default two, 0.0027
    // would become 0.
    box->setDecimals(4);
    box->setSingleStep(1);
    box->setRange(LowestHz, HighestHz);
    box->setSuffix(QStringLiteral("Hz"));
    box->setValue(SampleConverter::hertzOf(DefaultPeriodMs));
    box->setStatusTip(tip);
    connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &RateRow::frequencyChanged);
    return box;
}

double RateRow::periodMs() const
{
    return m_intervalBox->value();
}

double RateRow::boardPeriodSeconds() const
{
    return quantised(periodMs()) / 1000;
}

void RateRow::setEditable(bool editable)
{
    m_intervalBox->setEnabled(editable);
    m_frequencyBox->setEnabled(editable);
}

void RateRow::intervalChanged(double ms)
{
    // For 2 ms this sends 200 ticks, and the frequency box below goes to 500 Hz.
    emit timerInterval(SampleConverter::ticksOf(ms));
    {
        // Unblocked, the new frequency would call frequencyChanged() and send the timer interval a
        // second time.
        const QSignalBlocker block(m_frequencyBox);
        m_frequencyBox->setValue(SampleConverter::hertzOf(ms));
    }
    emit periodChanged(ms);
}

void RateRow::frequencyChanged(double hz)
{
    const double ms = SampleConverter::periodOf(hz);
    const int ticks = SampleConverter::ticksOf(ms);
    // The period box still holds the old value here, so a slot has to use the ticks it is given
    // and not periodMs().
    emit timerInterval(ticks);
    {
        const QSignalBlocker blockInterval(m_intervalBox);
        // This box is corrected as well, to the rate the ticks really give: 3000 Hz makes 33
        // ticks, so 0.33 ms and 3030.303 Hz are shown. Without the block, that correction would
        // call this slot again.
        const QSignalBlocker blockFrequency(m_frequencyBox);
        m_intervalBox->setValue(ticks / 100.0);
        m_frequencyBox->setValue(SampleConverter::hertzOf(ticks / 100.0));
    }
    emit periodChanged(ms);
}
