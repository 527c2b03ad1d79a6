#pragma once
// The register table: lists the whole-byte registers and turns user actions into
// read and write requests. It never changes the model itself.
#include <QModelIndex>
#include <QString>
#include <QWidget>

class ByteRowProxy;
class DialogHexSpinBox;
class QAbstractItemModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QTreeView;

class RegWindow : public QWidget
{
    Q_OBJECT
public:
    // mainWindow shows row descriptions in its status bar; it may be null.
    explicit RegWindow(QMainWindow *mainWindow, QWidget *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model);
    void setInfoLabel(const QString &text);

signals:
    void readAll();
    void writeDefaults();
    void saveSettings();
    // Every request carries the model's (not the view's) index of the row's Value cell.
    void read(const QModelIndex &sourceIndex);
    void write(const QModelIndex &sourceIndex, int value);
    void writeRead(const QModelIndex &sourceIndex, int value);

public slots:
    void writeReadAll();
    void filterRegExpChanged();
    void filterColumnChanged();
    void writeNewValFromSelected(int value);
    void writeReadNewValFromSelected(int value);
    // Takes an int only to pair with the dialog's oldVal(int); the value is not used.
    void readFromSelected(int);
    void rowDoubleClicked(const QModelIndex &index);
    void rowEntered(const QModelIndex &index);

private:
    QPushButton *requestButton(const QString &text, void (RegWindow::*request)());
    int cellValue(int row, int column) const;
    QModelIndex selectedValueIndex() const;
    void prepareDialog(DialogHexSpinBox *dialog) const;

    QMainWindow *m_mainWindow;
    ByteRowProxy *m_proxy;
    QLabel *m_infoLabel;
    QTreeView *m_view;
    QLineEdit *m_filterEdit;
    QComboBox *m_columnBox;
    int m_selectedRow = 0;
};
