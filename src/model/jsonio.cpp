#include "model/jsonio.h"

#include "core/helpers.h"
#include "core/identity.h"
#include "model/registermodel.h"

#include <QDebug>
#include <QFile>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLocale>
#include <QSet>
#include <QStandardItemModel>
#include <QVector>

#include <algorithm>
#include <cmath>

using namespace RegisterModel;

namespace {

// A member of the wrong JSON type reads as absent, i.e. "".
QString stringMember(const QJsonObject &object, const char *name)
{
    return object.value(QLatin1String(name)).toString();
}

// Numbers are shown truncated; "+ 0.0" keeps -0.5 from printing as "-0".
QString integerText(const QJsonValue &value)
{
    return QString::number(std::trunc(value.toDouble()) + 0.0, 'f', 0);
}

// The presence of a string under "r" or "w" decides, not its content. R is added before W because
// restoreOf() compares with exactly "RW".
QString directionText(const QJsonObject &types)
{
    QString dir;
    if (types.value(QLatin1String("r")).isString())
        dir += QLatin1Char('R');
    if (types.value(QLatin1String("w")).isString())
        dir += QLatin1Char('W');
    return dir;
}

QJsonValue firstOf(const QJsonArray &array)
{
    // The Null value reads on as an empty array or "", so a missing range ends as an empty cell.
    return array.isEmpty() ? QJsonValue() : array.first();
}

QJsonValue lastOf(const QJsonArray &array)
{
    return array.isEmpty() ? QJsonValue() : array.last();
}

// The range is an array of arrays of strings. For [["0x00","0x0F"],["0x20","0x3F"]] the minimum is
// "0x00" and the maximum, taken by rangeMax() from the last inner array, is "0x3F"; the gap
// between them is not shown.
QString rangeMin(const QJsonArray &range)
{
    return firstOf(firstOf(range).toArray()).toString();
}

QString rangeMax(const QJsonArray &range)
{
    return lastOf(lastOf(range).toArray()).toString();
}

bool isExpectedFirmware(const QString &text)
{
    // Text that does not parse as hexadecimal reads as 0. The match is exact, whereas
    // CsvIo::validateHeader also takes lower versions.
    const qint64 firmware = text.toLongLong(nullptr, 16);
    return firmware == Identity::SupportedFirmware;
}

// An empty top-level object or array counts as no document at all.
bool isEmptyDocument(const QJsonDocument &document)
{
    // fromJson() returns a null document on a parse error, so this covers broken JSON as well.
    if (document.isNull())
        return true;
    return document.isObject() ? document.object().isEmpty() : document.array().isEmpty();
}

// The text of a JSON string token (quotes included); escapes are undone by the parser itself.
QString keyText(const QByteArray &token)
{
    if (!token.contains('\\'))
        return QString::fromUtf8(token.mid(1, token.size() - 2));
    return QJsonDocument::fromJson('[' + token + ']').array().at(0).toString();
}

struct Container
{
    bool isObject;
    bool expectsKey;
    QSet<QString> keys;
};

// The parser lets the last of two equal keys win, silently; in a register map that hides an
// entry or a member. Any bytes will do: text that is no JSON is the parser's to refuse.
// Returns the offset of the first repeated key and sets *key, or -1.
int duplicateKeyOffset(const QByteArray &text, QString *key)
{
    QVector<Container> open;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '{' || c == '[') {
            open.append({c == '{', c == '{', {}});
        } else if ((c == '}' || c == ']') && !open.isEmpty()) {
            open.removeLast();
        } else if (c == ',' && !open.isEmpty()) {
            open.last().expectsKey = open.last().isObject;
        } else if (c == '"') {
            int end = i + 1;
            while (end < text.size() && text.at(end) != '"')
                end += text.at(end) == '\\' ? 2 : 1;
            if (!open.isEmpty() && open.last().expectsKey) {
                *key = keyText(text.mid(i, end - i + 1));
                if (open.last().keys.contains(*key))
                    return i;
                open.last().keys.insert(*key);
                open.last().expectsKey = false;
            }
            i = end;
        }
    }
    return -1;
}

QString scalarText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("NULL");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // The shortest digits that read back as the same double, so 0.1 prints as 0.1.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::String:
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    default:
        return QStringLiteral("unknown");
    }
}

} // namespace

JsonIo::JsonIo(QObject *parent)
    : QObject(parent)
{
}

bool JsonIo::load(const QString &kind, const QString &fileName, QStandardItemModel *model)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_errorString = file.errorString();
        return false;
    }
    const QByteArray text = file.readAll();
    file.close();
    // Looked for before the parser sees the text: Qt 5.15's parser also leaks the value it drops.
    QString key;
    const int duplicate = duplicateKeyOffset(text, &key);
    if (duplicate >= 0) {
        m_errorString = tr("Error parsing JSON File: %1, %2")
                            .arg(fileName, tr("the key \"%1\" appears twice in one object (line %2)")
                                               .arg(key)
                                               .arg(text.left(duplicate).count('\n') + 1));
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (isEmptyDocument(document)) {
        m_errorString = tr("Error parsing JSON File: %1, %2").arg(fileName, parseError.errorString());
        return false;
    }
    const QJsonObject top = document.object();
    if (!checkDescriptor(kind, top.value(QLatin1String("DESCRIPTION")).toObject())) {
        m_errorString = tr("Invalid Descriptor");
        return false;
    }
    model->clear();
    setHeaders(model);
    readEntries(model, top);
    return true;
}

bool JsonIo::checkDescriptor(const QString &kind, const QJsonObject &descriptor) const
{
    QStringList fields;
    // The order matters: it is the order of the first five fields in CsvIo::writeHeader, and both
    // readers hand their fields to isOwnDescriptor().
    for (const char *name : {"COMPANYNAME", "PRODUCTNAME", "PRODUCTVERSION", "NAME", "DEVICE"})
        fields << stringMember(descriptor, name);
    return isOwnDescriptor(fields, kind) && isExpectedFirmware(stringMember(descriptor, "FIRMWARE"));
}

void JsonIo::setHeaders(QStandardItemModel *model) const
{
    model->setHorizontalHeaderLabels(headerTexts());
}

void JsonIo::readEntries(QStandardItemModel *model, const QJsonObject &top) const
{
    QStringList keys = top.keys();
    // Text order fixes the row order, so "R10" comes before "R2". When two entries share an
    // address, byteRows() keeps the upper row.
    std::sort(keys.begin(), keys.end());
    for (const QString &key : qAsConst(keys)) {
        const QJsonObject entry = top.value(key).toObject();
        // A numeric "level" is what marks a register map entry; members without one get no row.
        if (entry.value(QLatin1String("level")).isDouble())
            model->appendRow(entryRow(key, entry));
    }
}

QList<QStandardItem *> JsonIo::entryRow(const QString &key, const QJsonObject &entry) const
{
    const QJsonObject types = entry.value(QLatin1String("types")).toObject();
    const QJsonArray range = entry.value(QLatin1String("range")).toArray();
    const QString level = integerText(entry.value(QLatin1String("level")));
    // One text per Column value, in enum order; a text added or moved here shifts the cells after
    // it. The empty text after "default" is the Value cell. A level of 0.7 is truncated to "0" and
    // so gets the type "Byte".
    const QStringList texts = {
        stringMember(entry, "alias"),
        stringMember(entry, "code"),
        directionText(types),
        stringMember(entry, "default"),
        QString(),
        level,
        integerText(entry.value(QLatin1String("size"))),
        rangeMin(range),
        rangeMax(range),
        stringMember(entry, "writeMask"),
        stringMember(entry, "readMask"),
        stringMember(entry, "desc"),
        key,
        level == QLatin1String("0") ? QStringLiteral("Byte") : QString(),
        stringMember(types, "r"),
        stringMember(types, "w"),
    };
    QList<QStandardItem *> row;
    for (const QString &text : texts)
        row.append(new QStandardItem(text));
    // The key cell carries the complete entry, so members without a column of their own stay
    // reachable through the model.
    row.at(KeyColumn)->setData(QVariant(entry), DataRole);
    return row;
}

void JsonIo::printObject(const QJsonObject &object) const
{
    // The key is passed with its quotes, so even an empty member name is not mistaken for an array
    // element, which has an empty key.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        printValue(QLatin1Char('"') + it.key() + QLatin1Char('"'), it.value());
}

void JsonIo::printArray(const QJsonArray &array) const
{
    for (const QJsonValue &value : array)
        printValue(QString(), value);
}

// Array elements have no key; nested containers print their key on a line of its own.
void JsonIo::printValue(const QString &key, const QJsonValue &value) const
{
    if (value.isArray() || value.isObject()) {
        if (!key.isEmpty())
            qDebug().noquote() << key;
        if (value.isArray())
            printArray(value.toArray());
        else
            printObject(value.toObject());
        return;
    }
    // noquote() because scalarText() has already put quotes around strings.
    if (key.isEmpty())
        qDebug().noquote() << scalarText(value);
    else
        qDebug().noquote() << key << scalarText(value);
}
