#include "registers/genitem.h"

GenItem::GenItem(int row, const QString &kind, QWidget *control)
    : QWidget(control), m_row(row), m_kind(kind)
{
    // Shown, it would cover the control's corner and swallow its mouse clicks.
    hide();
}
