/*
 * Formats a register code as display text or a style sheet, following the JSON description of a
 * widget. text() picks a formatter by the "type" inside "format" and hands it the "arg" object.
 * The numeric, linear and power formatters work on the code after its optional right shift, while
 * map lookups use the code as it came. Missing members read as 0 or empty, and counts taken from
 * the document are clamped before use.
 */
#include "model/valueformat.h"
#include "core/helpers.h"
#include "model/registermodel.h"

#include <QCoreApplication>

#include <cfloat>
#include <climits>
#include <cmath>

namespace {

// Bounds on a document's counts: a huge width would not fit in memory, and a huge count of
// decimals makes Qt's number conversion abort.
constexpr int MaxDecimals = DBL_MAX_10_EXP + DBL_DIG; // what a double spin box takes
constexpr int MaxHexDigits = 16;                      // a 64-bit code has no more

int hexWidth(const QJsonValue &value)
{
    return qBound(0, ValueFormat::integer(value), MaxHexDigits);
}

// The patterns are the panel's own texts, so they translate in its context.
QString pattern(const char *text)
{
    return QCoreApplication::translate("GenWindow", text);
}

} // namespace

QString ValueFormat::type(const QJsonObject &widget)
{
    return widget.value(QLatin1String("format")).toObject().value(QLatin1String("type")).toString();
}

// Absent arguments give an empty object, in which every number reads as 0: a linear format without
// "scale" shows its offset for any code.
QJsonObject ValueFormat::arguments(const QJsonObject &widget)
{
    return widget.value(QLatin1String("format")).toObject().value(QLatin1String("arg")).toObject();
}

int ValueFormat::integer(const QJsonValue &value)
{
    // Clamped while still a double, because converting a double outside the int range is
    // undefined. 1e12 becomes INT_MAX, 2.9 becomes 2 and a non-number 0.
    return static_cast<int>(qBound(double(INT_MIN), value.toDouble(), double(INT_MAX)));
}

// Tells which format types a kind of widget can use. text() does not consult it, so the check is
// up to the caller.
bool ValueFormat::accepts(const QString &kind, const QString &type)
{
    if (kind == QLatin1String("label"))
        return type == QLatin1String("numeric") || type == QLatin1String("linear")
            || type == QLatin1String("power") || type == QLatin1String("map");
    if (kind == QLatin1String("combobox"))
        return type == QLatin1String("linear") || type == QLatin1String("power")
            || type == QLatin1String("map");
    if (kind == QLatin1String("spinbox"))
        return type == QLatin1String("numeric");
    return false;
}

// known may be null. It reports whether the type is recognised, not whether text was found: a map
// without the code's key gives an empty text with known set to true.
QString ValueFormat::text(int code, const QJsonObject &widget, bool *known)
{
    const QString formatType = type(widget);
    const QJsonObject arg = arguments(widget);
    if (known)
        *known = true;
    if (formatType == QLatin1String("numeric"))
        return numeric(code, arg);
    if (formatType == QLatin1String("linear"))
        return linear(code, arg);
    if (formatType == QLatin1String("power"))
        return power(code, arg);
    if (formatType == QLatin1String("map"))
        return map(code, arg);
    if (known)
        *known = false;
    return QString();
}

// applies must not be null. It is true for a "map" style even when the code has no entry, and the
// returned sheet is then empty.
QString ValueFormat::styleSheet(int code, const QJsonObject &widget, bool *applies)
{
    const QJsonObject style = widget.value(QLatin1String("style")).toObject();
    *applies = style.value(QLatin1String("type")).toString() == QLatin1String("map");
    if (!*applies)
        return QString();
    return mapValue(code, style.value(QLatin1String("arg")).toObject()).toString();
}

QString ValueFormat::numeric(int code, const QJsonObject &arg)
{
    const int v = shifted(code, arg);
    const QJsonValue width = arg.value(QLatin1String("width"));
    if (!width.isDouble())
        return pattern(QT_TRANSLATE_NOOP("GenWindow", "%1")).arg(number(v, arg));
    // The hexadecimal part shows the shifted code. With rightshift 4, width 2 and no "fig", code
    // 0x34 gives "3 (0x03)". The NOOP macro marks the literal for the translation tools, which
    // cannot see it through pattern().
    return pattern(QT_TRANSLATE_NOOP("GenWindow", "%1 (%2)"))
        .arg(number(v, arg), hexText(v, hexWidth(width)));
}

QString ValueFormat::linear(int code, const QJsonObject &arg)
{
    const int v = shifted(code, arg);
    // Offset 0.5 and scale 0.25 turn a shifted code of 6 into 2.0.
    const double x = arg.value(QLatin1String("offset")).toDouble()
        + arg.value(QLatin1String("scale")).toDouble() * v;
    return withUnit(x, arg, v);
}

QString ValueFormat::power(int code, const QJsonObject &arg)
{
    const int v = shifted(code, arg);
    // With "zero" set, code 0 means exactly 0 instead of the power at expOffset. The test follows
    // the shift, so code 3 with rightshift 2 counts as zero too.
    if (v == 0 && arg.value(QLatin1String("zero")).toBool())
        return withUnit(0.0, arg, v);
    // With base 2, expScale 1, expOffset 3, scale 1 and offset 0, a shifted code of 2 gives 2 to
    // the power 5, which is 32.
    const double exponent = double(v) * arg.value(QLatin1String("expScale")).toDouble()
        + arg.value(QLatin1String("expOffset")).toDouble();
    const double x = arg.value(QLatin1String("offset")).toDouble()
        + arg.value(QLatin1String("scale")).toDouble()
            * std::pow(arg.value(QLatin1String("base")).toDouble(), exponent);
    return withUnit(x, arg, v);
}

QString ValueFormat::map(int code, const QJsonObject &arg)
{
    const QJsonValue value = mapValue(code, arg);
    // A string entry is shown as it stands; only a numeric one gets decimals and the unit.
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return pattern(QT_TRANSLATE_NOOP("GenWindow", "%1 %2"))
            .arg(number(value.toDouble(), arg), arg.value(QLatin1String("unit")).toString());
    return QString();
}

QString ValueFormat::withUnit(double x, const QJsonObject &arg, int v)
{
    const QString unit = arg.value(QLatin1String("unit")).toString();
    const QJsonValue width = arg.value(QLatin1String("width"));
    if (!width.isDouble())
        return pattern(QT_TRANSLATE_NOOP("GenWindow", "%1 %2")).arg(number(x, arg), unit);
    // One arg() call fills all the places in a single pass, so a unit containing something like
    // "%1" is not expanded again.
    return pattern(QT_TRANSLATE_NOOP("GenWindow", "%1 %2 (%3)"))
        .arg(number(x, arg), unit, hexText(v, hexWidth(width)));
}

int ValueFormat::shifted(int code, const QJsonObject &arg)
{
    const QJsonValue shift = arg.value(QLatin1String("rightshift"));
    // The mask keeps the shift within 0 to 31, as shifting a 32-bit int by more or by a negative
    // count is undefined. A shift of 33 therefore acts as 1.
    return shift.isDouble() ? code >> (integer(shift) & 31) : code;
}

QString ValueFormat::number(double x, const QJsonObject &arg)
{
    // Without "fig" the number is rounded to no decimals.
    return QString::number(x, 'f', qBound(0, integer(arg.value(QLatin1String("fig"))), MaxDecimals));
}

// Map keys are looked up with the unshifted code.
QJsonValue ValueFormat::mapValue(int code, const QJsonObject &arg)
{
    // Keys must be spelled just as hexText() writes them: with keyWidth 2, code 5 finds "0x05" but
    // not "0x5".
    const QString key = hexText(code, hexWidth(arg.value(QLatin1String("keyWidth"))));
    return arg.value(QLatin1String("map")).toObject().value(key);
}
