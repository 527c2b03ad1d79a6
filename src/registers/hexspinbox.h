#pragma once
// A byte spin box that shows and takes its value in hexadecimal ("0x1F").
#include <QSpinBox>

class QRegExpValidator;

class HexSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit HexSpinBox(QWidget *parent = nullptr);

protected:
    QValidator::State validate(QString &text, int &pos) const override;
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;

private:
    QRegExpValidator *m_validator;
};
