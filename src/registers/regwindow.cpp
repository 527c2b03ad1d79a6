#include "registers/regwindow.h"

#include "core/delays.h"
#include "core/helpers.h"
#include "core/userprompt.h"
#include "model/byterowproxy.h"
#include "registers/dialoghexspinbox.h"
#include "model/registermodel.h"

#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRegExp>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

using namespace RegisterModel;

RegWindow::RegWindow(QMainWindow *mainWindow, QWidget *parent)
    : QWidget(parent)
    , m_mainWindow(mainWindow)
    , m_proxy(new ByteRowProxy(this))
    , m_infoLabel(new QLabel)
    , m_view(new QTreeView)
    , m_filterEdit(new QLineEdit)
    , m_columnBox(new QComboBox)
{
    // Stays hidden until setInfoLabel supplies a text.
    m_infoLabel->hide();
    m_view->setModel(m_proxy);
    m_view->setRootIsDecorated(false);
    m_view->setAlternatingRowColors(true);
    m_view->setSortingEnabled(true);
    m_view->setStatusTip(tr("Double-click on a row to read/write"));

    auto *filterLabel = new QLabel(tr("F&ilter:"));
    filterLabel->setBuddy(m_filterEdit);
    auto *columnLabel = new QLabel(tr("C&olumn:"));
    columnLabel->setBuddy(m_columnBox);

    auto *box = new QGroupBox(tr("Registers"));
    auto *grid = new QGridLayout(box);
    grid->addWidget(m_infoLabel, 0, 0, 1, 4);
    grid->addWidget(requestButton(tr("Read All"), &RegWindow::readAll), 1, 0);
    grid->addWidget(requestButton(tr("Restore from Defaults"), &RegWindow::writeDefaults), 1, 2);
    grid->addWidget(requestButton(tr("Save Values as Defaults"), &RegWindow::saveSettings), 1, 3);
    grid->addWidget(m_view, 2, 0, 1, 4);
    grid->addWidget(filterLabel, 3, 0);
    grid->addWidget(m_filterEdit, 3, 1);
    grid->addWidget(columnLabel, 3, 2);
    grid->addWidget(m_columnBox, 3, 3);
    auto *layout = new QVBoxLayout(this);
    // The widgets made without a parent end up owned by this window, because the layouts reparent
    // what is added to them.
    layout->addWidget(box);

    connect(m_filterEdit, &QLineEdit::textChanged, this, &RegWindow::filterRegExpChanged);
    connect(m_columnBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RegWindow::filterColumnChanged);
    connect(m_view, &QTreeView::doubleClicked, this, &RegWindow::rowDoubleClicked);
    connect(m_view, &QTreeView::clicked, this, &RegWindow::rowEntered);

    // Gives the table a defined first order; the user can change it afterwards through the column
    // headers.
    m_view->sortByColumn(AddressColumn, Qt::AscendingOrder);
}

QPushButton *RegWindow::requestButton(const QString &text, void (RegWindow::*request)())
{
    auto *button = new QPushButton(text);
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // request is itself a signal, so releasing the button re-emits it without a slot in between.
    connect(button, &QPushButton::released, this, request);
    return button;
}

// Bit fields and multi-byte values (level 1) are left out by the proxy itself rather than
// hidden in the view, so they stay out whatever the user sorts or filters afterwards.
void RegWindow::setSourceModel(QAbstractItemModel *model)
{
    m_proxy->setSourceModel(model);
    auto *items = qobject_cast<QStandardItemModel *>(model);
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; items && column < model->columnCount(); ++column)
            items->item(row, column)->setEditable(false);
        if (!isByteRow(model, row))
            qDebug().nospace() << "HIDDEN ROW: " << row << ": "
                               << model->index(row, NameColumn).data().toString();
    }

    m_columnBox->clear();
    for (int column = 0; column < model->columnCount(); ++column) {
        const bool shown = column <= ValueColumn;
        m_view->setColumnHidden(column, !shown);
        if (shown) {
            m_columnBox->addItem(model->headerData(column, Qt::Horizontal).toString());
            m_view->resizeColumnToContents(column);
        }
    }
}

void RegWindow::setInfoLabel(const QString &text)
{
    m_infoLabel->setText(text);
    m_infoLabel->show();
}

// Pushes the value of every listed register to the device, then reads all back.
// A loaded file is written whole: the rows come from the model, not from what the filter shows.
void RegWindow::writeReadAll()
{
    const QAbstractItemModel *model = m_proxy->sourceModel();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (!isByteRow(model, row))
            continue;
        const QModelIndex index = model->index(row, ValueColumn);
        const int value = RegisterModel::cellValue(index.data().toString());
        switch (restoreOf(cellText(model, row, DirColumn))) {
        case Restore::Write:
            emit write(index, value);
            break;
        case Restore::WriteRead:
            emit writeRead(index, value);
            break;
        case Restore::Read:
            emit read(index);
            break;
        case Restore::Nothing:
            break;
        }
    }
    QTimer::singleShot(Delays::current().registerReadBackMs, this, &RegWindow::readAll);
}

void RegWindow::filterRegExpChanged()
{
    // Runs on each change of the text, which is a regular expression and not a plain substring:
    // "0x.0" matches both "0x10" and "0xA0". An empty pattern matches everything.
    m_proxy->setFilterRegExp(QRegExp(m_filterEdit->text(), Qt::CaseInsensitive, QRegExp::RegExp));
}

void RegWindow::filterColumnChanged()
{
    m_proxy->setFilterKeyColumn(m_columnBox->currentIndex());
}

void RegWindow::writeNewValFromSelected(int value)
{
    emit write(selectedValueIndex(), value);
}

void RegWindow::writeReadNewValFromSelected(int value)
{
    emit writeRead(selectedValueIndex(), value);
}

void RegWindow::readFromSelected(int)
{
    emit read(selectedValueIndex());
}

void RegWindow::rowDoubleClicked(const QModelIndex &index)
{
    m_selectedRow = index.row();
    const QString dir = cellText(m_proxy, m_selectedRow, DirColumn);
    if (dir == QLatin1String("R")) {
        readFromSelected(0);
        return;
    }
    DialogHexSpinBox dialog;
    if (dir == QLatin1String("W")) {
        connect(&dialog, &DialogHexSpinBox::newVal, this, &RegWindow::writeNewValFromSelected);
        connect(&dialog, &DialogHexSpinBox::oldVal, this, &RegWindow::writeNewValFromSelected);
    } else if (dir == QLatin1String("RW")) {
        connect(&dialog, &DialogHexSpinBox::newVal, this, &RegWindow::writeReadNewValFromSelected);
        connect(&dialog, &DialogHexSpinBox::oldVal, this, &RegWindow::readFromSelected);
        dialog.setUnchangedText(tr("Read"));
    } else {
        return;
    }
    prepareDialog(&dialog);
    UserPrompt::runDialog(dialog);
}

void RegWindow::rowEntered(const QModelIndex &index)
{
    if (m_mainWindow)
        m_mainWindow->statusBar()->showMessage(cellText(m_proxy, index.row(), ShortDescColumn), 5000);
}

void RegWindow::prepareDialog(DialogHexSpinBox *dialog) const
{
    const QString minimum = cellText(m_proxy, m_selectedRow, MinColumn);
    const QString maximum = cellText(m_proxy, m_selectedRow, MaxColumn);
    // Both limits must be given, or the dialog keeps its own range. "0x10" and "0x7F" set 16 to
    // 127. The qualified name is needed because plain cellValue would find the member function.
    if (!minimum.isEmpty() && !maximum.isEmpty())
        dialog->setRange(RegisterModel::cellValue(minimum), RegisterModel::cellValue(maximum));
    // An empty cell would parse as 0 and become a mask without bits, so a mask is passed on only
    // when the table has one.
    if (!cellText(m_proxy, m_selectedRow, WriteMaskColumn).isEmpty())
        dialog->setWriteMask(cellValue(m_selectedRow, WriteMaskColumn));
    if (!cellText(m_proxy, m_selectedRow, ReadMaskColumn).isEmpty())
        dialog->setReadMask(cellValue(m_selectedRow, ReadMaskColumn));
    dialog->setCurrentValue(cellValue(m_selectedRow, ValueColumn));
    dialog->setDescription(cellText(m_proxy, m_selectedRow, ShortDescColumn));
    dialog->setWindowTitle(cellText(m_proxy, m_selectedRow, NameColumn));
}

int RegWindow::cellValue(int row, int column) const
{
    return RegisterModel::cellValue(cellText(m_proxy, row, column));
}

QModelIndex RegWindow::selectedValueIndex() const
{
    // Sorting and filtering make proxy rows differ from source rows, and receivers of the requests
    // expect the source index.
    return m_proxy->mapToSource(m_proxy->index(m_selectedRow, ValueColumn));
}
