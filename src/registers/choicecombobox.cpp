#include "registers/choicecombobox.h"

#include "core/helpers.h"

#include <QSignalBlocker>
#include <QStandardItemModel>

ChoiceComboBox::ChoiceComboBox(QWidget *parent) : QComboBox(parent) {}

void ChoiceComboBox::showCode(int code, const QString &text)
{
    const QSignalBlocker block(this);
    removeUnlisted();
    const int index = findData(code);
    if (index >= 0) {
        setCurrentIndex(index);
        return;
    }
    m_unlisted = count();
    addItem(tr("%1 (not in list)").arg(text.isEmpty() ? hexText(code, 2) : text), code);
    if (auto *items = qobject_cast<QStandardItemModel *>(model()))
        items->item(m_unlisted)->setEnabled(false);
    setCurrentIndex(m_unlisted);
}

void ChoiceComboBox::removeUnlisted()
{
    if (m_unlisted < 0)
        return;
    removeItem(m_unlisted);
    m_unlisted = -1;
}
