#pragma once
// The "Samples" row of the streaming view: how many samples the charts show, on a slider whose
// scale follows the sampling period, and whether their x axes count samples or seconds.
#include <QFrame>

class QCheckBox;
class QLabel;
class QwtSlider;

class DepthRow : public QFrame
{
    Q_OBJECT
public:
    // Samples are counted in blocks of blockSize.
    DepthRow(int blockSize, QWidget *parent);

    void setDepth(double samples);
    // The depth last asked for, by the user or in code. A period whose scale ends below it shows
    // less; a slower one brings it back.
    double wantedDepth() const { return m_wanted; }
    bool showsSeconds() const;
    void setShowsSeconds(bool seconds);

public slots:
    // Slow periods allow deeper charts.
    void adjustScale(double ms);
    void setSampleText(double samples);

signals:
    void depthChanged(double samples);
    void showsSecondsChanged(bool seconds);

private:
    void setScale(int maximum);

    int m_blockSize;
    double m_wanted = 0;
    bool m_rescaling = false;
    QLabel *m_sampleCount = nullptr;
    QwtSlider *m_slider = nullptr;
    QCheckBox *m_seconds = nullptr;
};
