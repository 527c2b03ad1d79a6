#pragma once
// The "Samples" row of the streaming view: how many samples the charts show, on a slider whose
// scale follows the sampling period.
#include <QFrame>

class QLabel;
class QwtSlider;

class DepthRow : public QFrame
{
    Q_OBJECT
public:
    // Samples are counted in blocks of blockSize.
    DepthRow(int blockSize, QWidget *parent);

    void setDepth(double samples);

public slots:
    // Slow periods allow deeper charts.
    void adjustScale(double ms);
    void setSampleText(double samples);

signals:
    void depthChanged(double samples);

private:
    void setScale(int maximum);

    int m_blockSize;
    QLabel *m_sampleCount = nullptr;
    QwtSlider *m_slider = nullptr;
};
