#include "stream/streamwindow.h"

#include <QDebug>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int TicksPerMillisecond = 100;
constexpr int HandshakeTimeoutMs = 1000;
} // namespace

StreamWindow::StreamWindow(QWidget *parent)
    : QWidget(parent), m_intervalBox(new QDoubleSpinBox(this)), m_startStop(new QPushButton(this)),
      m_samplesLabel(new QLabel(this))
{
    auto *grid = new QGridLayout(this);
    auto *rateLabel = new QLabel(tr("uC Sampling Rate: "), this);
    rateLabel->setStatusTip(tr("Microcontroller Sampling Rate"));
    m_intervalBox->setRange(0.05, 10000);
    m_intervalBox->setDecimals(2);
    m_intervalBox->setSuffix(QStringLiteral(" ms"));
    m_intervalBox->setValue(1000);
    connect(m_intervalBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &StreamWindow::intervalSpinBoxChange);
    connect(m_startStop, &QPushButton::released, this, &StreamWindow::toggleStreaming);
    grid->addWidget(rateLabel, 0, 0);
    grid->addWidget(m_intervalBox, 0, 1);
    grid->addWidget(m_startStop, 0, 8);
    grid->addWidget(m_samplesLabel, 1, 0, 1, 9);
    grid->setRowStretch(2, 1);
    setStreamingStopped();
}

void StreamWindow::setSourceModel(QAbstractItemModel *model)
{
    m_model = model;
}

void StreamWindow::setDeviceInfo(DeviceInfo *info)
{
    m_info = info;
}

bool StreamWindow::isPlotVisible(int index) const
{
    return index >= 0 && index < 2 && m_plotVisible[index];
}

QPair<double, double> StreamWindow::plotRange(int index) const
{
    return index >= 0 && index < 2 ? m_plotRange[index] : QPair<double, double>();
}

void StreamWindow::setAllData(const QVector<double> &vectora, const QVector<double> &)
{
    m_samplesReceived += vectora.size();
    m_samplesLabel->setText(tr("%1 samples received").arg(m_samplesReceived));
}

void StreamWindow::setTimerInterval(int) {}

void StreamWindow::setCapacitance(double cap)
{
    m_capacitance = cap;
}

void StreamWindow::toggleStreaming()
{
    m_startStop->setEnabled(false);
    if (m_streaming) {
        emit stopStreaming();
    } else {
        m_intervalBox->setEnabled(false);
        intervalSpinBoxChange(m_intervalBox->value());
        qDebug() << "emit Start Streaming";
        emit startStreaming();
    }
    QTimer::singleShot(HandshakeTimeoutMs, this, &StreamWindow::toggleTimeout);
}

void StreamWindow::setStreamingStarted()
{
    qDebug() << "streaming started streamwindow";
    m_streaming = true;
    m_startStop->setText(tr("Stop"));
    m_startStop->setStatusTip(tr("Stop Streaming"));
    m_startStop->setEnabled(true);
}

void StreamWindow::setStreamingStopped()
{
    qDebug() << "streaming stopped streamwindow";
    m_streaming = false;
    m_intervalBox->setEnabled(true);
    m_startStop->setText(tr("Start"));
    m_startStop->setStatusTip(tr("Start Streaming"));
    m_startStop->setEnabled(true);
}

void StreamWindow::toggleTimeout()
{
    const QString text = m_startStop->text();
    if ((text == tr("Start") && !m_streaming) || (text == tr("Stop") && m_streaming))
        m_startStop->setEnabled(true);
}

void StreamWindow::showTestWindow(bool) {}

void StreamWindow::showDemoWindow(bool visible)
{
    emit demoWindowVisible(visible);
}

void StreamWindow::intervalSpinBoxChange(double ms)
{
    emit timerInterval(qRound(ms * TicksPerMillisecond));
}

void StreamWindow::setPlotVisible(int index, bool enabled)
{
    if (index >= 0 && index < 2)
        m_plotVisible[index] = enabled;
}

void StreamWindow::setPlotRange(int index, double min, double max)
{
    if (index >= 0 && index < 2)
        m_plotRange[index] = {min, max};
}
