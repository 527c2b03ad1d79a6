#pragma once
// Small text and byte helpers shared by every floor.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QDateTime;

// "0x" and uppercase hex digits, left-padded with "0" to at least width digits.
QString hexText(qint64 value, int width);

// A date and time in the given format with ASCII digits, whatever the user's locale: for text
// that goes to a file, the wire or a parser.
QString cTimeText(const QDateTime &time, const QString &format);

// The display text of a model cell; empty when the cell does not exist.
QString cellText(const QAbstractItemModel *model, int row, int column);

// Byte i of data as an unsigned value.
unsigned byteAt(const QByteArray &data, int i);

// Version texts such as "1.0.4.1" compare as the number their digits form (1041);
// text that is no number reads as 0.
double versionNumber(QString text);

// True when a file's descriptor fields (company, program, version, kind, device) name this
// program at this version or older, the given kind of file and our device.
bool isOwnDescriptor(const QStringList &fields, const QString &kind);
