#pragma once
// Reading back a continuous data log: its rows and their time stamps.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace LogFile {
// Every row's fields, without the empty field after the trailing ",".
QList<QStringList> rows(const QString &fileName);
// Microseconds from one "dd:MM:yy:hh:mm:ss:zzz.fff" stamp to a later one, across midnight too.
qint64 micros(const QString &from, const QString &to);

// The samples of one batch; without inductance and counts its rows are narrow.
struct Batch
{
    QVector<double> proximity;
    QVector<double> inductance;
    QVector<double> counts;
};
// Writes the batches through the program's logger, as continuous logging does, with its clock
// started now; false when the file cannot be opened.
bool write(const QString &fileName, const QVector<Batch> &batches, double periodMs);
} // namespace LogFile
