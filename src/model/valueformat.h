#pragma once
// Turns a register code into the text a configuration widget shows, using the
// "format" (and, for labels, "style") member of the widget's JSON object.
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

class ValueFormat
{
public:
    // The widget's "format" "type" text and its "arg" object.
    static QString type(const QJsonObject &widget);
    static QJsonObject arguments(const QJsonObject &widget);

    // A JSON number read as an integer: truncated, saturating at the int range; anything else is 0.
    static int integer(const QJsonValue &value);

    // True when a widget of kind ("label", "combobox", "spinbox") can show format type.
    static bool accepts(const QString &kind, const QString &type);

    // Text of code; *known is false (and the text empty) when the format type is unknown.
    static QString text(int code, const QJsonObject &widget, bool *known = nullptr);

    // Style sheet of code from a "map" style; *applies is false when the widget has no such style.
    static QString styleSheet(int code, const QJsonObject &widget, bool *applies);

private:
    static QString numeric(int code, const QJsonObject &arg);
    static QString linear(int code, const QJsonObject &arg);
    static QString power(int code, const QJsonObject &arg);
    static QString map(int code, const QJsonObject &arg);
    static QString withUnit(double x, const QJsonObject &arg, int v);
    static int shifted(int code, const QJsonObject &arg);
    static QString number(double x, const QJsonObject &arg);
    static QJsonValue mapValue(int code, const QJsonObject &arg);
};
