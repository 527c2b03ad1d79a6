#pragma once
// The numbers a view shows, as rows under a header, each number in C notation: written as CSV
// (the file replaced whole), copied as tab-separated text, or shown in a table widget in the
// user's notation.
#include <QCoreApplication>
#include <QStringList>
#include <QVector>

class QTableWidget;
class QWidget;

class DataTable
{
    Q_DECLARE_TR_FUNCTIONS(DataTable)
public:
    explicit DataTable(const QStringList &header = QStringList()) : m_header(header) {}

    void addRow(const QStringList &cells) { m_rows << cells; }
    const QStringList &header() const { return m_header; }
    const QVector<QStringList> &rows() const { return m_rows; }
    // Tab-separated lines, the header first, for the clipboard.
    QString text() const;
    void copy() const;
    void showIn(QTableWidget *widget) const;
    // Asks for a CSV file and writes the rows there, saying so when it cannot.
    void saveAs(QWidget *parent, const QString &caption) const;

private:
    QStringList m_header;
    QVector<QStringList> m_rows;
};
