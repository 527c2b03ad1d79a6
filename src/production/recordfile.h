#pragma once
// A bench-test record file: chosen by the user on first use, then kept; rows are appended.
// The outcome of the last row is kept as a status text, so a failed write is never hidden.
#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QWidget;

class RecordFile
{
    Q_DECLARE_TR_FUNCTIONS(RecordFile)
public:
    // Asks for a name only while none is chosen; false when the user chose none.
    bool choose(QWidget *parent);
    bool appendRow(const QStringList &fields);
    QString status() const { return m_status; }

private:
    QString m_fileName;
    QString m_status;
};
