#include "link/linkregisters.h"

#include "core/devicekind.h"
#include "core/helpers.h"
#include "link/linkpacket.h"
#include "model/jsonio.h"
#include "model/registermodel.h"

#include <QDebug>
#include <QStandardItemModel>

using namespace LinkPacket;
using RegisterModel::cellValue;

namespace {
constexpr int DefaultRegisters = 9;    // registers 0x01 to 0x09 hold power-on defaults
const char *const RegisterMapKind = "Register Object File";
} // namespace

LinkRegisters::LinkRegisters(Send send, QObject *parent) : QObject(parent), m_send(std::move(send))
{
}

void LinkRegisters::setSourceModel(QAbstractItemModel *model)
{
    m_model = qobject_cast<QStandardItemModel *>(model);
    // Reset first, so that a null model or one without a POWER_CONFIG row leaves no old item
    // behind and writes go out unwrapped.
    m_powerItem = nullptr;
    m_writeProtect = false;
    if (!m_model)
        return;
    // Items die when the model is cleared for another register map.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &LinkRegisters::forgetPowerItem,
            Qt::UniqueConnection);
    const int row = RegisterModel::rowOfKey(m_model, QStringLiteral("POWER_CONFIG"));
    if (row < 0)
        return;
    m_powerItem = m_model->item(row, RegisterModel::ValueColumn);
    // The same model is set again after a map load; the unique connection keeps one change from
    // being handled twice.
    connect(m_model, &QStandardItemModel::itemChanged, this, &LinkRegisters::itemChanged, Qt::UniqueConnection);
    // Takes the starting state from the cell, since no change signal announces it; a null item is
    // ignored.
    itemChanged(m_powerItem);
    qDebug() << "power_config found";
}

bool LinkRegisters::loadMap(int type, QString *error)
{
    const QString path = DeviceKind::of(type).registerMapPath();
    JsonIo reader;
    if (!reader.load(QLatin1String(RegisterMapKind), path, m_model)) {
        *error = tr("Cannot initialize resource %1 :\n%2.").arg(path, reader.errorString());
        return false;
    }
    return true;
}

void LinkRegisters::forgetPowerItem()
{
    m_powerItem = nullptr;
}

void LinkRegisters::itemChanged(QStandardItem *item)
{
    // The flag follows the cell, not the requests: a reply that stores 1 there turns the wrap on,
    // and 0 turns it off.
    if (item && item == m_powerItem)
        m_writeProtect = cellValue(item->data(RegisterModel::DataRole).toString()) > 0;
}

int LinkRegisters::addressOf(int row) const
{
    return cellValue(cellText(m_model, row, RegisterModel::AddressColumn));
}

int LinkRegisters::rowOfAddress(int address) const
{
    const QList<int> rows = RegisterModel::byteRows(m_model, address, 1);
    return rows.isEmpty() ? -1 : rows.first();
}

void LinkRegisters::storeByte(int row, int column, int value)
{
    QStandardItem *item = m_model->item(row, column);
    if (!item) {
        item = new QStandardItem;
        m_model->setItem(row, column, item);
    }
    const QString text = hexText(value, 2);
    item->setData(text, RegisterModel::DataRole);
    item->setData(text, Qt::DisplayRole);
}

void LinkRegisters::read(const QModelIndex &index)
{
    if (!hasModel() || !index.isValid() || index.row() >= m_model->rowCount())
        return;
    // Rows of another read type send nothing, so writeRead can pass a row that can only be
    // written.
    if (cellText(m_model, index.row(), RegisterModel::ReadTypeColumn) != QLatin1String("Read Byte"))
        return;
    m_send(ReadRegister, QByteArray(1, static_cast<char>(addressOf(index.row()))) + '\x01');
}

void LinkRegisters::writeByte(const QModelIndex &index, int value)
{
    if (!hasModel() || !index.isValid() || index.row() >= m_model->rowCount())
        return;
    if (cellText(m_model, index.row(), RegisterModel::WriteTypeColumn) != QLatin1String("Write Byte"))
        return;
    QByteArray data(1, static_cast<char>(addressOf(index.row())));
    data.append(static_cast<char>(value & 0xFF));
    m_send(WriteRegister, data);
}

void LinkRegisters::write(const QModelIndex &index, int value)
{
    // The power register itself goes out bare, since the wrap's last write would replace its value
    // with 1.
    if (!m_writeProtect || !m_powerItem || index.row() == m_powerItem->row()) {
        writeByte(index, value);
        return;
    }
    const QModelIndex power = m_powerItem->index();
    qDebug() << "WP-->";
    // The order matters: to write 0x20, the requests carry 0 to the power register, 0x20 to the
    // target and 1 to the power register.
    writeByte(power, 0);
    writeByte(index, value);
    writeByte(power, 1);
    qDebug() << "<--WP";
}

void LinkRegisters::writeRead(const QModelIndex &index, int value)
{
    write(index, value);
    // The write left the model alone; the reply to this read brings the board's value into it.
    read(index);
}

void LinkRegisters::readAll()
{
    if (!hasModel())
        return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (RegisterModel::isByteRow(m_model, row))
            read(m_model->index(row, RegisterModel::ValueColumn));
    }
}

void LinkRegisters::writeDefaults()
{
    if (!hasModel())
        return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QString def = cellText(m_model, row, RegisterModel::DefaultColumn);
        if (RegisterModel::isByteRow(m_model, row) && !def.isEmpty())
            writeRead(m_model->index(row, RegisterModel::ValueColumn), cellValue(def));
    }
    // Covers the byte rows without a default too, which the loop passed over.
    readAll();
}

void LinkRegisters::readDefaults()
{
    if (hasModel())
        m_send(ReadDefaults, QByteArray());
}

void LinkRegisters::saveSettings()
{
    if (!hasModel())
        return;
    QByteArray data;
    for (int address = 1; address <= DefaultRegisters; ++address) {
        const int row = rowOfAddress(address);
        // A register without a row sends 0 instead of being skipped, so that each byte keeps its
        // place: register 3 is at index 2, where applyDefaults also looks for it.
        data.append(static_cast<char>(row < 0 ? 0 : cellValue(cellText(m_model, row, RegisterModel::ValueColumn))));
    }
    m_send(SaveDefaults, data);
}

void LinkRegisters::applyRegister(const QByteArray &data)
{
    qDebug() << "updating";
    if (!hasModel())
        return;
    const int row = rowOfAddress(byteAt(data, 0));
    if (row < 0)
        return;
    storeByte(row, RegisterModel::ValueColumn, byteAt(data, 1));
    // Emitted even when the stored byte is the same as before.
    emit updated(m_model->index(row, RegisterModel::ValueColumn));
}

void LinkRegisters::applyDefaults(const QByteArray &data)
{
    if (!hasModel())
        return;
    for (int address = 1; address <= DefaultRegisters; ++address) {
        const int row = rowOfAddress(address);
        if (row >= 0)
            storeByte(row, RegisterModel::DefaultColumn, byteAt(data, address - 1));
    }
    emit defaultsUpdated();
}

QString LinkRegisters::describe(const QList<PendingReplies::Request> &requests) const
{
    QStringList names;
    for (const PendingReplies::Request &request : requests)
        names << describe(request) + (request.refused ? tr(" (it reported an error)") : QString());
    return names.join(QStringLiteral(", "));
}

QString LinkRegisters::describe(const PendingReplies::Request &request) const
{
    switch (request.command) {
    case DeviceType:
        return tr("the device type");
    case ReadSerial:
        return tr("the serial number");
    case ReadDefaults:
        return tr("the stored defaults");
    case ClockOutput:
        return tr("the clock output setting");
    case Led:
        return tr("the LED setting");
    // Other requests are named by their first data byte, taken as a register address as in read
    // and write requests. Without a model or a matching row, the address alone is shown.
    default: {
        const int address = byteAt(request.data, 0);
        const int row = hasModel() ? rowOfAddress(address) : -1;
        const QString hex = hexText(address, 2);
        return row < 0 ? tr("register %1").arg(hex) : tr("register %1 (%2)").arg(cellText(m_model, row, 0), hex);
    }
    }
}
