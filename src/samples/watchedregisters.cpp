/*
 * Turns edits in a register table into signals about the streaming view's settings. setModel looks
 * up the value cell of each watched key once and keeps the pointers; itemChanged then recognises a
 * cell by its address and recomputes the meaning from the current cell texts. The cells belong to
 * the model, so a new model needs another setModel call.
 */
#include "samples/watchedregisters.h"

#include "model/registermodel.h"
#include "samples/sampleconverter.h"

#include <QStandardItemModel>

namespace {
// In the order of WatchedRegisters::Watched.
const char *const Keys[] = {"VX_CONFIG", "COMPARATOR_THRESHOLD_HIGH_MSB", "COMPARATOR_THRESHOLD_HIGH_LSB",
                            "COMPARATOR_THRESHOLD_LOW_MSB", "COMPARATOR_THRESHOLD_LOW_LSB", "INT_PIN_CONFIG"};
} // namespace

void WatchedRegisters::setModel(QAbstractItemModel *model)
{
    // The old model must be let go before m_model is overwritten, or its changes would still
    // arrive here.
    if (m_model)
        disconnect(m_model, &QStandardItemModel::itemChanged, this, &WatchedRegisters::itemChanged);
    m_model = qobject_cast<QStandardItemModel *>(model);
    for (QStandardItem *&item : m_items)
        item = nullptr;
    if (!m_model)
        return;
    for (int i = 0; i < WatchedCount; ++i) {
        const int row = RegisterModel::rowOfKey(m_model, QLatin1String(Keys[i]));
        if (row >= 0)
            m_items[i] = m_model->item(row, RegisterModel::ValueColumn);
    }
    connect(m_model, &QStandardItemModel::itemChanged, this, &WatchedRegisters::itemChanged, Qt::UniqueConnection);
}

int WatchedRegisters::value(int index) const
{
    return m_items[index] ? RegisterModel::cellValue(m_items[index]->data(RegisterModel::DataRole).toString()) : 0;
}

double WatchedRegisters::threshold(int msb, int lsb) const
{
    // High byte 1 and low byte 0x2C give 256 + 44 = 300.
    return 256.0 * value(msb) + value(lsb);
}

void WatchedRegisters::itemChanged(QStandardItem *item)
{
    // Registers the model lacks are held as null, so a null item would match one of them below.
    if (!item)
        return;
    if (item == m_items[VxConfig])
        emit responseCyclesChanged(SampleConverter::responseCyclesOf(value(VxConfig) & 7));
    else if (item == m_items[HighMsb] || item == m_items[HighLsb])
        emit thresholdHighChanged(threshold(HighMsb, HighLsb));
    else if (item == m_items[LowMsb] || item == m_items[LowLsb])
        emit thresholdLowChanged(threshold(LowMsb, LowLsb));
    else if (item == m_items[IntPinConfig])
        applyInterruptPinRule();
}

void WatchedRegisters::applyInterruptPinRule()
{
    // Allowing is announced on each change that has this bit set, blocking only on the step from
    // allowed to blocked.
    if (value(IntPinConfig) & 0x04) {
        m_pinBlocksStreaming = false;
        emit streamingAllowed();
        return;
    }
    if (m_pinBlocksStreaming)
        return;
    m_pinBlocksStreaming = true;
    emit streamingBlocked();
}
