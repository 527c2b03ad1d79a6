/*
 * Declares a panel widget that asks for reads and writes through signals: some name a single cell
 * by its source index, others concern the whole device and carry nothing. The private half
 * consists of builders that take a row number with a ConfigField, and of the bookkeeping for grid
 * position, group boxes and keyed controls.
 */
#pragma once
// Configuration panel generated from the register model: one small group box per
// widget of every entry, refreshed from the model and turned into byte writes.
#include <QJsonObject>
#include <QList>
#include <QModelIndex>
#include <QMultiMap>
#include <QPointer>
#include <QString>
#include <QWidget>

class ConfigField;
class GenItem;
class QAbstractItemModel;
class QGridLayout;
class QGroupBox;
class QLabel;
class QSignalMapper;
class QStandardItem;
class QStandardItemModel;

class GenWindow : public QWidget
{
    Q_OBJECT
public:
    explicit GenWindow(QWidget *parent = nullptr);
    ~GenWindow() override;

    // Rebuilds the panel from scratch for model (a QStandardItemModel; anything else leaves it empty).
    void setSourceModel(QAbstractItemModel *model);

signals:
    void read(const QModelIndex &sourceIndex);
    void write(const QModelIndex &sourceIndex, int value);
    void writeRead(const QModelIndex &sourceIndex, int value);
    void readAll();
    void writeDefaults();
    void saveSettings();

public slots:
    void setInfoLabel(const QString &label);
    void sourceModelItemChanged(QStandardItem *itemptr);
    void processWidget(QWidget *item);

private:
    using Builder = void (GenWindow::*)(int, const ConfigField &);

    QWidget *createHeader();
    QWidget *createPanelArea();
    // The last parameter accepts parameterless members such as &GenWindow::readAll; write(index,
    // value) does not fit its type.
    void addButton(QGridLayout *grid, const QString &text, int column, void (GenWindow::*signal)());
    void clearPanel();

    void buildRow(int row);
    static Builder builderOf(const QString &kind);
    void buildLabel(int row, const ConfigField &field);
    void buildComboBox(int row, const ConfigField &field);
    void buildSpinBox(int row, const ConfigField &field);
    GenItem *addControl(QWidget *control, int row, const ConfigField &field);
    QString groupTitle(const QJsonObject &entry) const;
    void placeGroupBox(QGroupBox *box);

    void refresh(GenItem *item);

    bool userCode(GenItem *item, int *code);
    QModelIndex valueIndex(int row) const;

    static constexpr int rowsPerColumn = 8;

    // Becomes null by itself when the model is destroyed, so it needs a test before use.
    QPointer<QStandardItemModel> m_model;
    QLabel *m_infoLabel;
    QWidget *m_panel;
    QGridLayout *m_panelGrid;
    QSignalMapper *m_mapper;
    QList<QGroupBox *> m_groupBoxes;
    int m_nextRow = 0;
    int m_nextColumn = 0;
    // Several controls can be stored under one key.
    QMultiMap<QString, GenItem *> m_dependencies;
};
