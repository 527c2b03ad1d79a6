#pragma once
// Reading back a continuous data log: its rows and their time stamps.
#include <QList>
#include <QString>
#include <QStringList>

namespace LogFile {
// Every row's fields, without the empty field after the trailing ",".
QList<QStringList> rows(const QString &fileName);
// Microseconds from one "dd:MM:yy:hh:mm:ss:zzz.fff" stamp to a later one, across midnight too.
qint64 micros(const QString &from, const QString &to);
} // namespace LogFile
