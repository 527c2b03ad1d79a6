#include "model/configfield.h"
#include "core/helpers.h"
#include "model/registermodel.h"
#include "model/valueformat.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QStandardItemModel>

#include <algorithm>
#include <climits>
#include <cmath>

using namespace RegisterModel;

namespace {

// A longer list is no list to pick from, and filling it would stall the panel.
constexpr int ComboBoxLimit = 1024;
// How many choices an error names when the text is nothing like any of them.
constexpr int ListedChoices = 6;

bool isByteWriteWord(const QString &w)
{
    return w == QLatin1String("Write Byte") || w == QLatin1String("Write Bytes");
}

// Position of the lowest set bit of the mask's low byte, 8 when it has none.
int fieldShift(int mask)
{
    // A mask of 0x30 gives 4. The 8 for an empty mask is still a valid shift, and a field masked
    // to 0 stays 0 after it.
    int s = 0;
    while (s < 8 && !(mask & (1 << s)))
        ++s;
    return s;
}

// Text compared as the user may type it: case and blanks do not count.
QString folded(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s"))).toCaseFolded();
}

// A number with what follows it, e.g. "12.120 kOhms (0x15)" -> 12.120, "kOhms".
struct Quantity
{
    bool ok = false;
    double value = 0;
    QString number;
    QString unit;
};

Quantity quantity(const QString &text)
{
    // The unit is matched lazily so that a closing "(0x..)" is dropped and not taken as part of
    // it. Text that does not start with a number gives a Quantity with ok false.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+))\\s*(.*?)(?:\\s*\\(0x[0-9A-Fa-f]+\\))?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    Quantity q;
    if (!match.hasMatch())
        return q;
    q.number = match.captured(1);
    q.value = q.number.toDouble(&q.ok);
    q.unit = match.captured(2);
    return q;
}

// Digits after the decimal point ("12.50" shows two).
int shownDigits(const QString &number)
{
    const int point = number.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : number.size() - point - 1;
}

// Digits after the decimal point that change the value ("12.50" has one).
int fractionDigits(QString number)
{
    // Zeros are cut only when there is a point; otherwise "100" would lose digits that count.
    if (number.contains(QLatin1Char('.'))) {
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
    }
    return shownDigits(number);
}

// "kOhm" is "kOhms" too.
bool sameUnit(const QString &typed, const QString &shown)
{
    const QString a = folded(typed);
    const QString b = folded(shown);
    return a == b || a + QLatin1Char('s') == b || b + QLatin1Char('s') == a;
}

} // namespace

ConfigField::ConfigField(const QStandardItemModel *model, int row, const QString &kind) : m_model(model)
{
    const QStandardItem *item = model ? model->item(row, KeyColumn) : nullptr;
    const QVariant data = item ? item->data(DataRole) : QVariant();
    // An entry is valid only if the key cell carries a JSON object; a null model or a missing item
    // ends here too.
    m_valid = data.userType() == QMetaType::QJsonObject;
    if (!m_valid)
        return;
    m_entry = data.toJsonObject();
    // A requested kind the entry cannot show leaves m_kind empty instead of falling back to
    // another, while the field itself stays valid.
    m_kind = kind.isEmpty() ? pickKind() : accepts(kind) ? kind : QString();
    if (!m_kind.isEmpty())
        m_widget = m_entry.value(QLatin1String("widgets")).toObject().value(m_kind).toObject();
}

QString ConfigField::name() const
{
    return m_entry.value(QLatin1String("alias")).toString();
}

bool ConfigField::isWritable() const
{
    return m_entry.value(QLatin1String("types")).toObject().value(QLatin1String("w")).isString();
}

// "Write Bit" decides alone. "Read Bit" counts only when no byte word is present, so an entry that
// reads a bit but writes a byte is no bit field.
bool ConfigField::isBitField() const
{
    return accessWord("w") == QLatin1String("Write Bit")
        || (!isByteEntry() && accessWord("r") == QLatin1String("Read Bit"));
}

int ConfigField::code() const
{
    // Byte words are tested before bit words, and dependencyRows() keeps the same order, so the
    // rows it names are those this code is read from.
    if (isByteEntry())
        return assembled();
    return isBitEntry() ? bitField() : 0;
}

QList<int> ConfigField::dependencyRows() const
{
    if (isByteEntry())
        return byteRows();
    const int parent = isBitEntry() ? parentRow() : -1;
    return parent < 0 ? QList<int>() : QList<int>{parent};
}

QString ConfigField::text(int code) const
{
    return m_kind.isEmpty() ? QString() : ValueFormat::text(code, m_widget);
}

QList<int> ConfigField::choices() const
{
    QList<int> codes;
    if (m_kind != QLatin1String("combobox"))
        return codes;
    const QJsonArray ranges = m_widget.value(QLatin1String("range")).toArray();
    for (const QJsonValue &range : ranges) {
        const QJsonArray bounds = range.toArray();
        // A range with a single bound is both first and last, and so offers that one code.
        if (bounds.isEmpty())
            continue;
        const qint64 high = cellValue(bounds.last().toString());
        // The 64-bit counter can step past the largest int, so a range that ends there still
        // terminates. The limit applies to all ranges together, not to each.
        for (qint64 code = cellValue(bounds.first().toString()); code <= high && codes.size() < ComboBoxLimit;
             ++code)
            codes.append(int(code));
    }
    return codes;
}

// A spin box given a maximum below its minimum takes the minimum as its only value.
bool ConfigField::spinRange(int *low, int *high) const
{
    if (m_kind != QLatin1String("spinbox"))
        return false;
    *low = 0;
    *high = 255;
    // Only the first range counts, and only if it has exactly two bounds; otherwise the limits
    // stay 0 to 255.
    const QJsonArray first = m_widget.value(QLatin1String("range")).toArray().at(0).toArray();
    if (first.size() == 2) {
        *low = cellValue(first.at(0).toString());
        *high = qMax(*low, cellValue(first.at(1).toString()));
    }
    return true;
}

int ConfigField::decimals() const
{
    // A negative or absent digit count must not reach the comparison in parseSpin() as less than
    // zero decimals.
    return qMax(0, ValueFormat::integer(ValueFormat::arguments(m_widget).value(QLatin1String("fig"))));
}

bool ConfigField::parse(const QString &text, int *code, QString *error) const
{
    bool parsed = false;
    if (m_kind == QLatin1String("combobox"))
        parsed = parseChoice(text, code, error);
    else if (m_kind == QLatin1String("spinbox"))
        parsed = parseSpin(text, code, error);
    else
        parsed = parseRaw(text, code, error);
    // fits() runs only after a successful read, because a failed one may leave *code unset.
    return parsed && fits(*code, error);
}

bool ConfigField::fits(int code, QString *error) const
{
    const qint64 highest = highestCode();
    // A four-byte field reaches 4294967295, which an int holds as a negative code. For such a
    // field -1 is read as 4294967295 and fits; for a one-byte field it stays negative and is
    // refused.
    const qint64 value = highest > INT_MAX ? qint64(quint32(code)) : qint64(code);
    if (value < 0 || value > highest) {
        *error = tr("%1 does not fit %2: its codes are 0 to %3").arg(code).arg(name()).arg(highest);
        return false;
    }
    // Bits alone are not enough here: a code inside the mask may still be missing from the list.
    if (m_kind == QLatin1String("combobox") && !choices().contains(code)) {
        *error = tr("%1 is not a code %2 offers").arg(code).arg(name());
        return false;
    }
    int low = 0;
    int high = 0;
    if (spinRange(&low, &high) && (code < low || code > high)) {
        *error = tr("%1 is outside the limits of %2: %3 to %4").arg(code).arg(name()).arg(low).arg(high);
        return false;
    }
    return true;
}

QList<ConfigField::Write> ConfigField::writes(int code) const
{
    const QString w = accessWord("w");
    QList<Write> list;
    if (isByteWriteWord(w)) {
        int mask = cellValue(m_entry.value(QLatin1String("writeMask")).toString());
        const QList<int> rows = byteRows();
        for (int row : rows) {
            // Bits set in writeMask are written as 1 whatever the code says. With a mask of 0,
            // code 0x1234 puts 0x34 in the first row and 0x12 in the second.
            list.append({row, (code & 0xFF) | (mask & 0xFF)});
            code >>= 8;
            mask >>= 8;
        }
    } else if (w == QLatin1String("Write Bit")) {
        const int parent = parentRow();
        const int mask = fieldMask();
        // The code is shifted but not cut to the mask, so one that is too large would reach
        // neighbouring bits; fits() rules that out.
        const int field = static_cast<int>(static_cast<unsigned>(code) << fieldShift(mask));
        // Keeps the parent's other bits: with parent 0xC5, mask 0x30 and code 2, the field is 0x20
        // and the byte written is 0xE5. It uses the parent's current cell, so writing two fields
        // of one byte needs the model updated in between.
        if (parent >= 0)
            list.append({parent, field | (~mask & 0xFF & valueAt(parent))});
    }
    return list;
}

QString ConfigField::accessWord(const char *word) const
{
    // A missing word reads as an empty string, which matches none of the known words.
    return m_entry.value(QLatin1String("types")).toObject().value(QLatin1String(word)).toString();
}

bool ConfigField::isByteEntry() const
{
    const QString r = accessWord("r");
    return isByteWriteWord(accessWord("w")) || r == QLatin1String("Read Byte") || r == QLatin1String("Read Bytes")
        || r == QLatin1String("Read DRDY Bytes");
}

bool ConfigField::isBitEntry() const
{
    return accessWord("w") == QLatin1String("Write Bit") || accessWord("r") == QLatin1String("Read Bit");
}

QList<int> ConfigField::byteRows() const
{
    return RegisterModel::byteRows(m_model, cellValue(m_entry.value(QLatin1String("code")).toString()),
                                   ValueFormat::integer(m_entry.value(QLatin1String("size"))));
}

int ConfigField::parentRow() const
{
    return rowOfKey(m_model, m_entry.value(QLatin1String("parent")).toString());
}

int ConfigField::fieldMask() const
{
    return cellValue(m_entry.value(QLatin1String("byteMask")).toString());
}

// Most significant byte first; unsigned, so bytes beyond the fourth wrap away instead of overflowing.
int ConfigField::assembled() const
{
    const QList<int> rows = byteRows();
    const bool big = m_entry.value(QLatin1String("endianness")).toString() == QLatin1String("big");
    const int n = rows.size();
    quint32 value = 0;
    for (int k = 0; k < n; ++k)
        value = (value << 8) | static_cast<quint32>(valueAt(rows.at(big ? k : n - 1 - k)));
    return static_cast<int>(value);
}

int ConfigField::bitField() const
{
    const int parent = parentRow();
    if (parent < 0)
        return 0;
    const int mask = fieldMask() & 0xFF;
    // Reverses the shift in writes(): parent 0xE5 with mask 0x30 gives 2.
    return (valueAt(parent) & mask) >> fieldShift(mask);
}

// The largest code the field's bits hold: the mask's width for a bit field, "size" bytes otherwise.
qint64 ConfigField::highestCode() const
{
    if (isBitField()) {
        const int mask = fieldMask() & 0xFF;
        // Mask 0x30 shifted down by 4 gives 3. An empty mask gives 0.
        return mask >> fieldShift(mask);
    }
    if (!isByteEntry())
        return 0;
    // Capped at four bytes because a code is a 32-bit int; two bytes give 65535. The 64-bit shift
    // is needed for four, where 1 is moved up by 32.
    const int bytes = qBound(0, ValueFormat::integer(m_entry.value(QLatin1String("size"))), 4);
    return (qint64(1) << (8 * bytes)) - 1;
}

QString ConfigField::pickKind() const
{
    // The order is the preference, as the first accepted kind wins.
    for (const char *kind : {"combobox", "spinbox", "label"}) {
        if (accepts(QLatin1String(kind)))
            return QLatin1String(kind);
    }
    return QString();
}

bool ConfigField::accepts(const QString &kind) const
{
    const QJsonValue widget = m_entry.value(QLatin1String("widgets")).toObject().value(kind);
    // Having the widget is not enough; its format type must also suit the kind.
    return widget.isObject() && ValueFormat::accepts(kind, ValueFormat::type(widget.toObject()));
}

// The choice whose text the user typed, or whose number is within half a shown digit of the typed one.
bool ConfigField::parseChoice(const QString &text, int *code, QString *error) const
{
    const QList<int> codes = choices();
    const QString typed = folded(text);
    // Exact text goes first, so a choice without a number can be picked too. If two choices show
    // the same text, the earlier one wins.
    for (int choice : codes) {
        if (!typed.isEmpty() && folded(this->text(choice)) == typed) {
            *code = choice;
            return true;
        }
    }
    const QList<QPair<double, int>> near = byDistance(text);
    if (!near.isEmpty()) {
        const int digits = shownDigits(quantity(this->text(near.first().second)).number);
        // With "12.120" shown, the tolerance is 0.0005: 12.1203 is accepted and 12.121 is not. The
        // tiny factor keeps a value exactly half a digit away from failing through floating-point
        // rounding.
        if (near.first().first <= 0.5 * std::pow(10.0, -digits) * (1 + 1e-9)) {
            *code = near.first().second;
            return true;
        }
    }
    *error = choiceError(text, near);
    return false;
}

// (distance, code) of the choices whose text is a number in the typed unit, nearest first.
QList<QPair<double, int>> ConfigField::byDistance(const QString &text) const
{
    QList<QPair<double, int>> near;
    const Quantity typed = quantity(text);
    const QList<int> codes = typed.ok ? choices() : QList<int>();
    for (int choice : codes) {
        const Quantity shown = quantity(this->text(choice));
        // A typed number without a unit is compared with every numeric choice; units are compared
        // by name and never converted.
        if (shown.ok && (typed.unit.isEmpty() || sameUnit(typed.unit, shown.unit)))
            near.append({std::fabs(shown.value - typed.value), choice});
    }
    // A stable sort keeps list order among equal distances, so the earlier choice wins a tie.
    std::stable_sort(near.begin(), near.end(),
                     [](const QPair<double, int> &a, const QPair<double, int> &b) { return a.first < b.first; });
    return near;
}

// Names the two nearest choices, or the first few when none compares.
QString ConfigField::choiceError(const QString &text, const QList<QPair<double, int>> &near) const
{
    QStringList named;
    for (int i = 0; i < near.size() && i < 2; ++i)
        named << this->text(near.at(i).second);
    // Any comparable choice is named even if it lies far from the typed number.
    if (!named.isEmpty())
        return tr("\"%1\" is not a choice of %2; nearest: %3").arg(text, name(), named.join(QLatin1String(", ")));
    const QList<int> codes = choices();
    for (int i = 0; i < codes.size() && i < ListedChoices; ++i)
        named << this->text(codes.at(i));
    if (codes.size() > ListedChoices)
        named << QStringLiteral("…");
    return tr("\"%1\" is not a choice of %2; choices: %3").arg(text, name(), named.join(QLatin1String(", ")));
}

// A number as the spin box takes it: no more decimals than it shows, within its limits,
// then cut to a whole code as the panel does.
bool ConfigField::parseSpin(const QString &text, int *code, QString *error) const
{
    int low = 0;
    int high = 0;
    spinRange(&low, &high);
    const Quantity typed = quantity(text);
    // A closing "(0x..)" is not part of the unit, so "5 (0x05)" still counts as a plain number.
    if (!typed.ok || !typed.unit.isEmpty()) {
        *error = tr("\"%1\" is not a number; %2 takes %3 to %4").arg(text, name()).arg(low).arg(high);
        return false;
    }
    // Trailing zeros do not count, so "5.0" passes with no decimals allowed while "5.5" is
    // refused.
    if (fractionDigits(typed.number) > decimals()) {
        *error = tr("\"%1\" has more decimals than %2 takes (%3)").arg(text, name()).arg(decimals());
        return false;
    }
    // Limits are tested before the cut: with a maximum of 10, 10.5 is refused although it would
    // cut to 10.
    if (typed.value < low || typed.value > high) {
        *error = tr("%1 is outside the limits of %2: %3 to %4").arg(text, name()).arg(low).arg(high);
        return false;
    }
    *code = static_cast<int>(typed.value);
    return true;
}

// A code as it is: decimal, or hexadecimal after "0x".
bool ConfigField::parseRaw(const QString &text, int *code, QString *error) const
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        ok = readHexCode(trimmed, code);
    else
        *code = trimmed.toInt(&ok, 10);
    if (!ok)
        *error = tr("\"%1\" is not a code of %2").arg(text, name());
    return ok;
}

int ConfigField::valueAt(int row) const
{
    return cellValue(cellText(m_model, row, ValueColumn));
}
