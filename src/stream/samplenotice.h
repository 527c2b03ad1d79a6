#pragma once
// The line under the streaming controls that counts this stream's samples lost to damaged
// packets and left out as suspect; hidden while there are none.
#include <QLabel>

class SampleNotice : public QLabel
{
    Q_OBJECT
public:
    explicit SampleNotice(QWidget *parent);

    // A new stream counts afresh.
    void restart();
    void addLost(int count);
    void addSuspect(int count);

private:
    void refresh();

    qint64 m_lost = 0;
    qint64 m_suspect = 0;
};
