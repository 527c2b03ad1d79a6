#pragma once
// Record of one generated configuration control, kept as an invisible child of that control.
#include <QString>
#include <QWidget>

class GenItem : public QWidget
{
    Q_OBJECT
public:
    GenItem(int row, const QString &kind, QWidget *control);

    int row() const { return m_row; }
    QString kind() const { return m_kind; }

private:
    int m_row;
    QString m_kind;
};
