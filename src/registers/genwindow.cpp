#include "registers/genwindow.h"
#include "core/helpers.h"
#include "registers/choicecombobox.h"
#include "registers/genitem.h"
#include "model/configfield.h"
#include "model/registermodel.h"
#include "model/valueformat.h"

#include <QComboBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalMapper>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace RegisterModel;

namespace {

void showCode(QLabel *label, int code, const QJsonObject &widget)
{
    label->setText(ValueFormat::text(code, widget));
    bool applies = false;
    const QString style = ValueFormat::styleSheet(code, widget, &applies);
    // A label whose widget has no map style keeps its default look.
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
    // The mapper delivers the GenItem mapped to a control, not the control itself, so one slot
    // serves both kinds of editable control.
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
    // Hidden until setInfoLabel() supplies a text, so it takes up no space before that.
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
    // Lets the panel fill the whole area; its alignment then packs the boxes into the corner.
    area->setWidgetResizable(true);
    area->setWidget(m_panel);
    return area;
}

void GenWindow::addButton(QGridLayout *grid, const QString &text, int column, void (GenWindow::*signal)())
{
    auto *button = new QPushButton(text);
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    grid->addWidget(button, 1, column);
    // Connects the button directly to a signal of this class, so a click is only announced and the
    // receiver does the work.
    connect(button, &QPushButton::released, this, signal);
}

void GenWindow::setSourceModel(QAbstractItemModel *model)
{
    // Without this, the former model would go on triggering refreshes of a panel built for another
    // one, and binding the same model again would double its connections.
    if (m_model)
        m_model->disconnect(this);
    clearPanel();
    // Null or another type of model gives null here, and the panel stays empty.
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
    // Each box owns its control, and the control owns its GenItem, so this deletes them all. The
    // dependency table points to those items and has to be emptied in the same step, or a later
    // model change would reach deleted ones.
    qDeleteAll(m_groupBoxes);
    m_groupBoxes.clear();
    m_dependencies.clear();
    // The next panel starts filling at the top left again.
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
    const QJsonObject entry = ConfigField(m_model, row).entry();
    const QJsonObject widgets = entry.value(QLatin1String("widgets")).toObject();
    // One row may describe several widgets, and each supported kind becomes a control of its own.
    for (auto it = widgets.constBegin(); it != widgets.constEnd(); ++it) {
        const Builder builder = builderOf(it.key());
        if (!builder)
            continue;
        const ConfigField field(m_model, row, it.key());
        // A field with an empty kind gets no control, though it is still logged.
        if (!field.kind().isEmpty())
            (this->*builder)(row, field);
        qDebug().nospace() << qUtf8Printable(it.key()) << " detected: " << field.name();
    }
}

GenWindow::Builder GenWindow::builderOf(const QString &kind)
{
    // A new kind needs a builder here and a branch in refresh(), and, if the user can edit it, one
    // in userCode() too.
    if (kind == QLatin1String("label"))
        return &GenWindow::buildLabel;
    if (kind == QLatin1String("combobox"))
        return &GenWindow::buildComboBox;
    if (kind == QLatin1String("spinbox"))
        return &GenWindow::buildSpinBox;
    return nullptr;
}

void GenWindow::buildLabel(int row, const ConfigField &field)
{
    // Labels are not connected to the mapper, as they have nothing to edit.
    refresh(addControl(new QLabel(m_panel), row, field));
}

void GenWindow::buildComboBox(int row, const ConfigField &field)
{
    auto *combo = new ChoiceComboBox(m_panel);
    const QList<int> codes = field.choices();
    for (int code : codes)
        combo->addItem(field.text(code), code);
    combo->setEnabled(field.isWritable());
    GenItem *item = addControl(combo, row, field);
    refresh(item);
    connect(combo, QOverload<int>::of(&QComboBox::activated), m_mapper,
            QOverload<>::of(&QSignalMapper::map));
    m_mapper->setMapping(combo, item);
}

void GenWindow::buildSpinBox(int row, const ConfigField &field)
{
    auto *spin = new QDoubleSpinBox(m_panel);
    // The decimals are set first, because the box rounds its range and its value to them.
    spin->setDecimals(field.decimals());
    int low = 0;
    int high = 0;
    field.spinRange(&low, &high);
    spin->setRange(low, high);
    spin->setToolTip(tr("Press Enter to Set Value"));
    spin->setEnabled(field.isWritable());
    GenItem *item = addControl(spin, row, field);
    refresh(item);
    // editingFinished comes with Enter or the loss of focus, not from setValue(). Using
    // valueChanged instead would request writes while the user is still typing and after each
    // refresh.
    connect(spin, &QDoubleSpinBox::editingFinished, m_mapper, QOverload<>::of(&QSignalMapper::map));
    m_mapper->setMapping(spin, item);
}

GenItem *GenWindow::addControl(QWidget *control, int row, const ConfigField &field)
{
    const QJsonObject entry = field.entry();
    auto *box = new QGroupBox(groupTitle(entry), m_panel);
    box->setStatusTip(entry.value(QLatin1String("desc")).toString());
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // As a child of the control, the item is deleted along with it, and parentWidget() leads from
    // the item back to the control.
    auto *item = new GenItem(row, field.kind(), control);
    // The control is filed under the address text of each row it depends on, so a change in any of
    // them refreshes it. sourceModelItemChanged() looks items up by the same column, and the two
    // must agree.
    const QList<int> rows = field.dependencyRows();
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
    // An entry without a parent, or with one that is not found, is titled by its alias alone. With
    // a parent row named "CONFIG" and the alias "Gain" the title is "CONFIG: Gain".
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
    // If rowsPerColumn were 4, the fourth box would wrap the row to 0 and the fifth would open
    // column 1.
    m_nextRow = (m_nextRow + 1) % rowsPerColumn;
    if (m_nextRow == 0)
        ++m_nextColumn;
}

void GenWindow::sourceModelItemChanged(QStandardItem *itemptr)
{
    if (!itemptr || !m_model)
        return;
    // Only the row of the changed item counts, not its column. One address can have several
    // controls, and an address without any gives an empty list.
    const QList<GenItem *> items = m_dependencies.values(cellText(m_model, itemptr->row(), AddressColumn));
    for (GenItem *item : items)
        refresh(item);
}

// Shows the entry's current code; never emits the controls' user-change signals.
void GenWindow::refresh(GenItem *item)
{
    const ConfigField field(m_model, item->row(), item->kind());
    if (field.kind().isEmpty())
        return;
    const int code = field.code();
    QWidget *control = item->parentWidget();
    if (auto *label = qobject_cast<QLabel *>(control)) {
        showCode(label, code, field.widget());
    } else if (auto *combo = qobject_cast<ChoiceComboBox *>(control)) {
        // A code outside the choices shows as such, not as the entry shown before.
        combo->showCode(code, field.text(code));
    } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(control)) {
        spin->setValue(field.text(code).toDouble());
    }
}

// Bytes are written, then read back; a bit field's parent byte is read back by the link itself.
void GenWindow::processWidget(QWidget *item)
{
    auto *genItem = qobject_cast<GenItem *>(item);
    int code = 0;
    // userCode() comes last because it needs a valid item; it fills in code only when it returns
    // true.
    if (!genItem || !m_model || !userCode(genItem, &code))
        return;
    const ConfigField field(m_model, genItem->row(), genItem->kind());
    // One code may result in several writes, each with its own row and value.
    const QList<ConfigField::Write> writes = field.writes(code);
    if (field.isBitField()) {
        for (const ConfigField::Write &w : writes)
            emit writeRead(valueIndex(w.row), w.value);
        return;
    }
    // All writes are requested before the first read, so that a value spread over several rows is
    // not read back half changed.
    for (const ConfigField::Write &w : writes)
        emit write(valueIndex(w.row), w.value);
    for (const ConfigField::Write &w : writes)
        emit read(valueIndex(w.row));
}

// The code the user picked or entered.
bool GenWindow::userCode(GenItem *item, int *code)
{
    if (auto *combo = qobject_cast<QComboBox *>(item->parentWidget())) {
        *code = combo->currentData(Qt::UserRole).toInt();
        return true;
    }
    auto *spin = qobject_cast<QDoubleSpinBox *>(item->parentWidget());
    // Any other control, such as a label, has no user code, and processWidget() then sends
    // nothing.
    if (!spin)
        return false;
    *code = static_cast<int>(spin->value());
    return true;
}

QModelIndex GenWindow::valueIndex(int row) const
{
    // Needs a model to be set, which processWidget() checks before it calls this.
    return m_model->index(row, ValueColumn);
}
