#pragma once
// The link's bookkeeping on the register model: which requests a register access makes
// (with the write-protect wrap while the chip is active), and what a reply changes in the model.
#include "link/pendingreplies.h"

#include <QModelIndex>
#include <QObject>
#include <functional>

class QAbstractItemModel;
class QStandardItem;
class QStandardItemModel;

class LinkRegisters : public QObject
{
    Q_OBJECT
public:
    // Sends a request packet; the link sends nothing before the board is validated.
    using Send = std::function<void(uint8_t command, const QByteArray &data)>;

    explicit LinkRegisters(Send send, QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model);
    QStandardItemModel *model() const { return m_model; }
    bool hasModel() const { return m_model != nullptr; }
    // Loads the built-in register map of device type 1, 2 or 3 into the model; false with error
    // when it can't. The model is to be set again once the rest of the link knows the new type.
    bool loadMap(int type, QString *error);

    void read(const QModelIndex &index);
    // One write packet as it stands; write() wraps it in standby while the chip is active.
    void writeByte(const QModelIndex &index, int value);
    void write(const QModelIndex &index, int value);
    void writeRead(const QModelIndex &index, int value);
    void readAll();
    void writeDefaults();
    void readDefaults();
    void saveSettings();

    void applyRegister(const QByteArray &data);
    void applyDefaults(const QByteArray &data);
    // What names the requests for the user.
    QString describe(const QList<PendingReplies::Request> &requests) const;

signals:
    void updated(const QModelIndex &index);
    // The board's stored defaults reached the model.
    void defaultsUpdated();

public slots:
    void itemChanged(QStandardItem *item);

private slots:
    void forgetPowerItem();

private:
    QString describe(const PendingReplies::Request &request) const;
    int addressOf(int row) const;
    int rowOfAddress(int address) const;
    void storeByte(int row, int column, int value);

    Send m_send;
    QStandardItemModel *m_model = nullptr;
    QStandardItem *m_powerItem = nullptr;
    bool m_writeProtect = false;
};
