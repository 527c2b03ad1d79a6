/*
 * Replaces the decimal conversions of QSpinBox with base 16; textFromValue returns bare digits
 * because the spin box puts the prefix in front itself.
 */
#include "registers/hexspinbox.h"

#include <QRegExp>
#include <QRegExpValidator>

HexSpinBox::HexSpinBox(QWidget *parent)
    : QSpinBox(parent)
    // Lower-case "x" only: "0X1F" is not a value of this box.
    , m_validator(new QRegExpValidator(QRegExp(QStringLiteral("(0x)[0-9A-Fa-f]{2,6}")), this))
{
    setRange(0, 255);
    setPrefix(QStringLiteral("0x"));
    setMinimumWidth(sizeHint().width() + 18);
}

QValidator::State HexSpinBox::validate(QString &text, int &pos) const
{
    return m_validator->validate(text, pos);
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
