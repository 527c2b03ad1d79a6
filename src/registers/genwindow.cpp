#include "registers/genwindow.h"
#include "core/helpers.h"
#include "registers/genitem.h"
#include "model/registermodel.h"
#include "model/valueformat.h"

#include <QComboBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalMapper>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace RegisterModel;

namespace {

// A longer list is no list to pick from, and filling it would stall the panel.
constexpr int ComboBoxLimit = 1024;

QString accessWord(const QJsonObject &entry, const char *word)
{
    return entry.value(QLatin1String("types")).toObject().value(QLatin1String(word)).toString();
}

bool isByteWriteWord(const QString &w)
{
    return w == QLatin1String("Write Byte") || w == QLatin1String("Write Bytes");
}

bool isByteEntry(const QJsonObject &entry)
{
    const QString r = accessWord(entry, "r");
    return isByteWriteWord(accessWord(entry, "w")) || r == QLatin1String("Read Byte")
        || r == QLatin1String("Read Bytes") || r == QLatin1String("Read DRDY Bytes");
}

bool isBitEntry(const QJsonObject &entry)
{
    return accessWord(entry, "w") == QLatin1String("Write Bit")
        || accessWord(entry, "r") == QLatin1String("Read Bit");
}

bool isWritable(const QJsonObject &entry)
{
    return entry.value(QLatin1String("types")).toObject().value(QLatin1String("w")).isString();
}

int byteMask(const QJsonObject &entry)
{
    return cellValue(entry.value(QLatin1String("byteMask")).toString());
}

// Position of the lowest set bit of the mask's low byte, 8 when it has none.
int fieldShift(int mask)
{
    int s = 0;
    while (s < 8 && !(mask & (1 << s)))
        ++s;
    return s;
}

void showCode(QLabel *label, int code, const QJsonObject &widget)
{
    label->setText(ValueFormat::text(code, widget));
    bool applies = false;
    const QString style = ValueFormat::styleSheet(code, widget, &applies);
    if (applies)
        label->setStyleSheet(style);
}

} // namespace

GenWindow::GenWindow(QWidget *parent)
    : QWidget(parent),
      m_infoLabel(new QLabel),
      m_panel(new QFrame),
      m_panelGrid(new QGridLayout(m_panel)),
      m_mapper(new QSignalMapper(this))
{
    m_panelGrid->setContentsMargins(0, 0, 0, 0);
    // The boxes keep the size their texts need, packed into the top left corner however large the page.
    m_panelGrid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    connect(m_mapper, &QSignalMapper::mappedWidget, this, &GenWindow::processWidget);

    auto *group = new QGroupBox(tr("Configuration"));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->addWidget(createHeader());
    groupLayout->addWidget(createPanelArea());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
}

// Controls left alive while the base class tears down could report a last edit to a half-destroyed panel.
GenWindow::~GenWindow()
{
    clearPanel();
}

QWidget *GenWindow::createHeader()
{
    auto *frame = new QFrame;
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    m_infoLabel->hide();
    grid->addWidget(m_infoLabel, 0, 0, 1, 4);
    addButton(grid, tr("Read All"), 0, &GenWindow::readAll);
    addButton(grid, tr("Restore from Defaults"), 2, &GenWindow::writeDefaults);
    addButton(grid, tr("Save Values as Defaults"), 3, &GenWindow::saveSettings);
    return frame;
}

QWidget *GenWindow::createPanelArea()
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setContentsMargins(0, 0, 0, 0);
    area->setWidgetResizable(true);
    area->setWidget(m_panel);
    return area;
}

void GenWindow::addButton(QGridLayout *grid, const QString &text, int column, void (GenWindow::*signal)())
{
    auto *button = new QPushButton(text);
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    grid->addWidget(button, 1, column);
    connect(button, &QPushButton::released, this, signal);
}

void GenWindow::setSourceModel(QAbstractItemModel *model)
{
    if (m_model)
        m_model->disconnect(this);
    clearPanel();
    m_model = qobject_cast<QStandardItemModel *>(model);
    if (!m_model)
        return;
    for (int row = 0; row < m_model->rowCount(); ++row)
        buildRow(row);
    connect(m_model, &QStandardItemModel::itemChanged, this, &GenWindow::sourceModelItemChanged);
    // A reload invalidates every row number the controls hold; the rebind that follows rebuilds them.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &GenWindow::clearPanel);
}

void GenWindow::clearPanel()
{
    qDeleteAll(m_groupBoxes);
    m_groupBoxes.clear();
    m_dependencies.clear();
    m_nextRow = 0;
    m_nextColumn = 0;
}

void GenWindow::setInfoLabel(const QString &label)
{
    m_infoLabel->setText(label);
    m_infoLabel->show();
}

void GenWindow::buildRow(int row)
{
    const QJsonObject entry = entryAt(row);
    const QJsonObject widgets = entry.value(QLatin1String("widgets")).toObject();
    for (auto it = widgets.constBegin(); it != widgets.constEnd(); ++it) {
        const Builder builder = builderOf(it.key());
        if (!builder)
            continue;
        const QJsonObject widget = it.value().toObject();
        if (ValueFormat::accepts(it.key(), ValueFormat::type(widget)))
            (this->*builder)(row, entry, widget);
        qDebug().nospace() << qUtf8Printable(it.key()) << " detected: "
                           << entry.value(QLatin1String("alias")).toString();
    }
}

GenWindow::Builder GenWindow::builderOf(const QString &kind)
{
    if (kind == QLatin1String("label"))
        return &GenWindow::buildLabel;
    if (kind == QLatin1String("combobox"))
        return &GenWindow::buildComboBox;
    if (kind == QLatin1String("spinbox"))
        return &GenWindow::buildSpinBox;
    return nullptr;
}

void GenWindow::buildLabel(int row, const QJsonObject &entry, const QJsonObject &)
{
    refresh(addControl(new QLabel(m_panel), row, QStringLiteral("label"), entry));
}

void GenWindow::buildComboBox(int row, const QJsonObject &entry, const QJsonObject &widget)
{
    auto *combo = new QComboBox(m_panel);
    const QJsonArray ranges = widget.value(QLatin1String("range")).toArray();
    for (const QJsonValue &range : ranges) {
        const QJsonArray bounds = range.toArray();
        if (bounds.isEmpty())
            continue;
        const qint64 high = cellValue(bounds.last().toString());
        for (qint64 code = cellValue(bounds.first().toString()); code <= high && combo->count() < ComboBoxLimit;
             ++code)
            combo->addItem(ValueFormat::text(int(code), widget), int(code));
    }
    combo->setEnabled(isWritable(entry));
    GenItem *item = addControl(combo, row, QStringLiteral("combobox"), entry);
    refresh(item);
    connect(combo, QOverload<int>::of(&QComboBox::activated), m_mapper,
            QOverload<>::of(&QSignalMapper::map));
    m_mapper->setMapping(combo, item);
}

void GenWindow::buildSpinBox(int row, const QJsonObject &entry, const QJsonObject &widget)
{
    auto *spin = new QDoubleSpinBox(m_panel);
    spin->setDecimals(ValueFormat::integer(ValueFormat::arguments(widget).value(QLatin1String("fig"))));
    spin->setRange(0, 255);
    const QJsonArray first = widget.value(QLatin1String("range")).toArray().at(0).toArray();
    if (first.size() == 2)
        spin->setRange(cellValue(first.at(0).toString()), cellValue(first.at(1).toString()));
    spin->setToolTip(tr("Press Enter to Set Value"));
    spin->setEnabled(isWritable(entry));
    GenItem *item = addControl(spin, row, QStringLiteral("spinbox"), entry);
    refresh(item);
    connect(spin, &QDoubleSpinBox::editingFinished, m_mapper, QOverload<>::of(&QSignalMapper::map));
    m_mapper->setMapping(spin, item);
}

GenItem *GenWindow::addControl(QWidget *control, int row, const QString &kind, const QJsonObject &entry)
{
    auto *box = new QGroupBox(groupTitle(entry), m_panel);
    box->setStatusTip(entry.value(QLatin1String("desc")).toString());
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *item = new GenItem(row, kind, control);
    const QList<int> rows = dependencyRows(entry);
    for (int dependency : rows)
        m_dependencies.insert(cellText(m_model, dependency, AddressColumn), item);
    auto *grid = new QGridLayout(box);
    grid->addWidget(control);
    placeGroupBox(box);
    return item;
}

QString GenWindow::groupTitle(const QJsonObject &entry) const
{
    const QString alias = entry.value(QLatin1String("alias")).toString();
    const QJsonValue parent = entry.value(QLatin1String("parent"));
    const int parentRow = parent.isString() ? rowOfKey(m_model, parent.toString()) : -1;
    if (parentRow < 0)
        return alias;
    return cellText(m_model, parentRow, NameColumn) + QStringLiteral(": ") + alias;
}

// Fills the panel column by column, rowsPerColumn group boxes each.
void GenWindow::placeGroupBox(QGroupBox *box)
{
    m_groupBoxes.append(box);
    m_panelGrid->addWidget(box, m_nextRow, m_nextColumn);
    m_nextRow = (m_nextRow + 1) % rowsPerColumn;
    if (m_nextRow == 0)
        ++m_nextColumn;
}

void GenWindow::sourceModelItemChanged(QStandardItem *itemptr)
{
    if (!itemptr || !m_model)
        return;
    const QList<GenItem *> items = m_dependencies.values(cellText(m_model, itemptr->row(), AddressColumn));
    for (GenItem *item : items)
        refresh(item);
}

// Shows the entry's current code; never emits the controls' user-change signals.
void GenWindow::refresh(GenItem *item)
{
    const QJsonObject entry = entryAt(item->row());
    const QJsonObject widget =
        entry.value(QLatin1String("widgets")).toObject().value(item->kind()).toObject();
    if (!ValueFormat::accepts(item->kind(), ValueFormat::type(widget)))
        return;
    const int code = registerValue(entry);
    QWidget *control = item->parentWidget();
    if (auto *label = qobject_cast<QLabel *>(control)) {
        showCode(label, code, widget);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        const int index = combo->findText(ValueFormat::text(code, widget));
        if (index >= 0)
            combo->setCurrentIndex(index);
    } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(control)) {
        spin->setValue(ValueFormat::text(code, widget).toDouble());
    }
}

void GenWindow::processWidget(QWidget *item)
{
    auto *genItem = qobject_cast<GenItem *>(item);
    int code = 0;
    if (!genItem || !m_model || !userCode(genItem, &code))
        return;
    const QJsonObject entry = entryAt(genItem->row());
    const QString w = accessWord(entry, "w");
    if (isByteWriteWord(w))
        writeBytes(entry, code);
    else if (w == QLatin1String("Write Bit"))
        writeBit(entry, code);
}

// The code the user picked or entered.
bool GenWindow::userCode(GenItem *item, int *code)
{
    if (auto *combo = qobject_cast<QComboBox *>(item->parentWidget())) {
        *code = combo->currentData(Qt::UserRole).toInt();
        return true;
    }
    auto *spin = qobject_cast<QDoubleSpinBox *>(item->parentWidget());
    if (!spin)
        return false;
    *code = static_cast<int>(spin->value());
    return true;
}

// Least significant byte to the lowest address, whatever the entry's endianness.
void GenWindow::writeBytes(const QJsonObject &entry, int code)
{
    const QList<int> rows = byteRowsOf(entry);
    int mask = cellValue(entry.value(QLatin1String("writeMask")).toString());
    for (int row : rows) {
        emit write(valueIndex(row), (code & 0xFF) | (mask & 0xFF));
        code >>= 8;
        mask >>= 8;
    }
    for (int row : rows)
        emit read(valueIndex(row));
}

// Read-modify-write of the parent byte; the link reads it back itself.
void GenWindow::writeBit(const QJsonObject &entry, int code)
{
    const int parentRow = rowOfKey(m_model, entry.value(QLatin1String("parent")).toString());
    if (parentRow < 0)
        return;
    const int mask = byteMask(entry);
    const int field = static_cast<int>(static_cast<unsigned>(code) << fieldShift(mask));
    emit writeRead(valueIndex(parentRow), field | (~mask & 0xFF & valueAt(parentRow)));
}

int GenWindow::registerValue(const QJsonObject &entry) const
{
    if (isByteEntry(entry))
        return assembled(entry);
    return isBitEntry(entry) ? bitField(entry) : 0;
}

// Most significant byte first; unsigned, so bytes beyond the fourth wrap away instead of overflowing.
int GenWindow::assembled(const QJsonObject &entry) const
{
    const QList<int> rows = byteRowsOf(entry);
    const bool big = entry.value(QLatin1String("endianness")).toString() == QLatin1String("big");
    const int n = rows.size();
    quint32 value = 0;
    for (int k = 0; k < n; ++k)
        value = (value << 8) | static_cast<quint32>(valueAt(rows.at(big ? k : n - 1 - k)));
    return static_cast<int>(value);
}

int GenWindow::bitField(const QJsonObject &entry) const
{
    const int parentRow = rowOfKey(m_model, entry.value(QLatin1String("parent")).toString());
    if (parentRow < 0)
        return 0;
    const int mask = byteMask(entry) & 0xFF;
    return (valueAt(parentRow) & mask) >> fieldShift(mask);
}

QList<int> GenWindow::dependencyRows(const QJsonObject &entry) const
{
    if (isByteEntry(entry))
        return byteRowsOf(entry);
    const int parentRow =
        isBitEntry(entry) ? rowOfKey(m_model, entry.value(QLatin1String("parent")).toString()) : -1;
    return parentRow < 0 ? QList<int>() : QList<int>{parentRow};
}

QList<int> GenWindow::byteRowsOf(const QJsonObject &entry) const
{
    return byteRows(m_model, cellValue(entry.value(QLatin1String("code")).toString()),
                    ValueFormat::integer(entry.value(QLatin1String("size"))));
}

QJsonObject GenWindow::entryAt(int row) const
{
    const QStandardItem *item = m_model->item(row, KeyColumn);
    return item ? item->data(DataRole).toJsonObject() : QJsonObject();
}

int GenWindow::valueAt(int row) const
{
    return cellValue(cellText(m_model, row, ValueColumn));
}

QModelIndex GenWindow::valueIndex(int row) const
{
    return m_model->index(row, ValueColumn);
}
