#pragma once
// The registers the streaming view follows in the register model, and what each change means
// for it: the response time, the comparator thresholds and the interrupt pin's function.
#include <QObject>

class QAbstractItemModel;
class QStandardItem;
class QStandardItemModel;

class WatchedRegisters : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Follows the model's changes; a register the model lacks is not watched (and reads 0).
    void setModel(QAbstractItemModel *model);
    // The interrupt pin is not Data Ready, so streaming may not start.
    bool blocksStreaming() const { return m_pinBlocksStreaming; }

public slots:
    void itemChanged(QStandardItem *item);

signals:
    void responseCyclesChanged(int cycles);
    void thresholdHighChanged(double value);
    void thresholdLowChanged(double value);
    // Every change that leaves the interrupt pin at Data Ready.
    void streamingAllowed();
    // The interrupt pin stopped being Data Ready.
    void streamingBlocked();

private:
    enum Watched { VxConfig, HighMsb, HighLsb, LowMsb, LowLsb, IntPinConfig, WatchedCount };

    int value(int index) const;
    double threshold(int msb, int lsb) const;
    void applyInterruptPinRule();

    QStandardItemModel *m_model = nullptr;
    QStandardItem *m_items[WatchedCount] = {};
    bool m_pinBlocksStreaming = false;
};
