#pragma once
// Small text and byte helpers shared by every floor.
#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QDateTime;
class QFileDevice;

// "0x" and uppercase hex digits, left-padded with "0" to at least width digits.
QString hexText(qint64 value, int width);
// Reads "0x" (or "0X") followed by hex digits as a code; false, and code 0, when the text is
// not of that form.
bool readHexCode(const QString &text, int *code);

// A date and time in the given format with ASCII digits, whatever the user's locale: for text
// that goes to a file, the wire or a parser.
QString cTimeText(const QDateTime &time, const QString &format);

// A number as a file's field, in the C locale's format 'f', 'g' or 'e'; an empty field for NaN,
// the value of a statistic of no samples.
QString numberField(double value, char format, int precision);

// Why a write to the file failed, given errno as it stood right after that write. A write that
// lands in part (a full disk, a file-size limit) is no error to Qt, or one it knows no cause of
// ("Unknown error"); the system's cause is then errno's.
QString writeFailure(const QFileDevice &file, int error);

// What a window shows in place of a number nothing was measured for: a dash.
QString noValueText();

// What a window's frame adds to its size: the frame geometry less the size, or, before the window
// manager has told (before the first show), a title bar of the given height.
QSize frameExtent(const QRect &frameGeometry, const QSize &size, int titleBarHeight);

// A window's frame cut down to the free area of its screen and moved inside it, so no edge
// of the window, title bar included, lies off the screen.
QRect fittedInto(QRect frame, const QRect &available);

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
