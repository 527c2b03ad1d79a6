#include "registers/hexspinbox.h"

#include <QRegExp>
#include <QRegExpValidator>

HexSpinBox::HexSpinBox(QWidget *parent)
    : QSpinBox(parent)
    // Lower-case "x" only: "0X1F" is not a value of this box. One digit is a whole value, as the
    // box shows 10 as 0xA itself.
    , m_validator(new QRegExpValidator(QRegExp(QStringLiteral("(0x)[0-9A-Fa-f]{1,6}")), this))
{
    setRange(0, 255);
    setPrefix(QStringLiteral("0x"));
    setMinimumWidth(sizeHint().width() + 18);
}

// A value above the range is refused as it is typed: taken, it would be written as some other
// value than the one shown. One below it may still grow into the range.
QValidator::State HexSpinBox::validate(QString &text, int &pos) const
{
    const QValidator::State form = m_validator->validate(text, pos);
    if (form != QValidator::Acceptable)
        return form;
    const int value = valueFromText(text);
    if (value > maximum())
        return QValidator::Invalid;
    return value < minimum() ? QValidator::Intermediate : form;
}

QString HexSpinBox::textFromValue(int value) const
{
    return QString::number(value, 16).toUpper();
}

int HexSpinBox::valueFromText(const QString &text) const
{
    // The text arrives with its prefix: "0x1F" loses two characters and "1F" gives 31.
    return text.mid(prefix().length()).toInt(nullptr, 16);
}
