#include "chart/datatable.h"

#include "core/userprompt.h"
#include "model/csvio.h"
#include "settings/preferences.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>

namespace {

// A number in C notation reads in the user's, to as many decimals; any other text as it is.
QString localised(const QString &text)
{
    bool isNumber = false;
    const double value = QLocale::c().toDouble(text, &isNumber);
    if (!isNumber)
        return text;
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return QLocale().toString(value, 'g', 6);
    const int point = text.indexOf(QLatin1Char('.'));
    return QLocale().toString(value, 'f', point < 0 ? 0 : text.size() - point - 1);
}

} // namespace

QString DataTable::text() const
{
    QStringList lines{m_header.join(QLatin1Char('\t'))};
    for (const QStringList &row : m_rows)
        lines << row.join(QLatin1Char('\t'));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void DataTable::copy() const
{
    QApplication::clipboard()->setText(text());
}

void DataTable::showIn(QTableWidget *widget) const
{
    widget->clear();
    widget->setColumnCount(m_header.size());
    widget->setRowCount(m_rows.size());
    widget->setHorizontalHeaderLabels(m_header);
    for (int row = 0; row < m_rows.size(); ++row) {
        for (int column = 0; column < m_rows.at(row).size(); ++column)
            widget->setItem(row, column, new QTableWidgetItem(localised(m_rows.at(row).at(column))));
    }
    widget->resizeColumnsToContents();
}

void DataTable::saveAs(QWidget *parent, const QString &caption) const
{
    const QString folder = QStringLiteral("plot data");
    const QString fileName = UserPrompt::saveFileName(
        parent, caption, Preferences::folder(folder, QDir::currentPath()),
        tr("Comma Separated File (*.csv);;All files(*.*)"),
        tr("Comma Separated File (*.csv)"), true, QStringLiteral("csv"));
    if (fileName.isEmpty())
        return;
    Preferences::rememberFolderOf(folder, fileName);
    QStringList texts = m_header;
    for (const QStringList &row : m_rows)
        texts << row;
    CsvIo writer;
    if (!writer.writeTable(fileName, texts, m_header.size()))
        UserPrompt::warning(parent, tr("Application"),
                            tr("Cannot write file %1:\n%2.")
                                .arg(QDir::toNativeSeparators(fileName), writer.errorString()));
}
