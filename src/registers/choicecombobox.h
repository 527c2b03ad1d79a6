#pragma once
// A combo box of codes, one entry per choice with the code as its item data, that shows any code
// it is given: one that is not among its choices appears as an extra entry marked so, which
// cannot be picked. A blank box, or a choice the code is not, would show a value the board
// does not have.
#include <QComboBox>

class ChoiceComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ChoiceComboBox(QWidget *parent = nullptr);

    // Makes the entry of code current without the change signals. An unlisted code is shown
    // as text, or as its hex value when text is empty.
    void showCode(int code, const QString &text = QString());

private:
    void removeUnlisted();

    int m_unlisted = -1;
};
