#include "stream/depthrow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QScopedValueRollback>
#include <QLabel>
#include <qwt_slider.h>

namespace {
// Depths here are per unit of block size: setScale() multiplies both ends of the scale by it.
constexpr int MinimumDepth = 550;
constexpr int DepthStep = 50;
constexpr int PageSteps = 20;
} // namespace

DepthRow::DepthRow(int blockSize, QWidget *parent) : QFrame(parent), m_blockSize(blockSize)
{
    setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(tr("Samples: "), this);
    label->setStatusTip(tr("Number of Samples to Plot"));
    m_sampleCount = new QLabel(QStringLiteral("0"), this);
    m_slider = new QwtSlider(Qt::Horizontal, this);
    m_slider->setScalePosition(QwtSlider::NoScale);
    m_slider->setTrough(true);
    m_slider->setGroove(false);
    m_slider->setSpacing(0);
    // A handle a person can grab, sized from the font like the row's texts.
    const int handle = fontMetrics().height();
    m_slider->setHandleSize(QSize(handle, handle * 3 / 2));
    setScale(20000);
    m_slider->setWrapping(false);
    m_slider->setStatusTip(tr("Default Samples: %1").arg(5000 * m_blockSize));
    connect(m_slider, &QwtSlider::valueChanged, this, [this](double samples) {
        if (!m_rescaling)
            m_wanted = samples;
    });
    connect(m_slider, &QwtSlider::valueChanged, this, &DepthRow::setSampleText);
    connect(m_slider, &QwtSlider::valueChanged, this, &DepthRow::depthChanged);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_sampleCount, 0, 1);
    grid->addWidget(m_slider, 0, 2, 1, 7);
    m_seconds = new QCheckBox(tr("Time in Seconds"), this);
    m_seconds->setObjectName(QStringLiteral("secondsBox"));
    m_seconds->setStatusTip(tr("Show the charts' time in seconds of the sampling period instead of in samples"));
    connect(m_seconds, &QCheckBox::toggled, this, &DepthRow::showsSecondsChanged);
    grid->addWidget(m_seconds, 0, 9);
}

bool DepthRow::showsSeconds() const
{
    return m_seconds->isChecked();
}

void DepthRow::setShowsSeconds(bool seconds)
{
    m_seconds->setChecked(seconds);
}

void DepthRow::setDepth(double samples)
{
    m_slider->setValue(samples);
    m_wanted = samples;
}

void DepthRow::adjustScale(double ms)
{
    // A period of exactly 1 ms already gets the deep scale, 0.5 ms the short one.
    setScale(ms >= 1 ? 60000 : 10000);
}

// Steps of 50 samples from 550 on: dragging and the keys land on round depths.
void DepthRow::setScale(int maximum)
{
    const QScopedValueRollback<bool> rescaling(m_rescaling, true);
    m_slider->setScale(MinimumDepth * m_blockSize, maximum * m_blockSize);
    m_slider->setTotalSteps((maximum - MinimumDepth) / DepthStep);
    m_slider->setSingleSteps(1);
    m_slider->setPageSteps(PageSteps);
    if (m_wanted > 0 && m_slider->value() != m_wanted)
        m_slider->setValue(m_wanted);
}

void DepthRow::setSampleText(double samples)
{
    // Six significant digits show whole counts up to 999999 in plain form.
    m_sampleCount->setText(QString::number(samples, 'g', 6));
}
