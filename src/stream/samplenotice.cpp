#include "stream/samplenotice.h"

SampleNotice::SampleNotice(QWidget *parent) : QLabel(parent)
{
    setWordWrap(true);
    setStyleSheet(QStringLiteral("color: darkred;"));
    hide();
}

void SampleNotice::restart()
{
    m_lost = m_suspect = 0;
    refresh();
}

void SampleNotice::addLost(int count)
{
    m_lost += count;
    refresh();
}

void SampleNotice::addSuspect(int count)
{
    m_suspect += count;
    refresh();
}

void SampleNotice::refresh()
{
    const bool any = m_lost > 0 || m_suspect > 0;
    setText(any ? tr("This stream: %1 samples lost, %2 suspect samples left out.").arg(m_lost).arg(m_suspect)
                : QString());
    setVisible(any);
}
