/*
 * Asks for a new value beside a read-only display of the current one and reports the outcome by
 * signal: newVal() if the two differ, oldVal() if they are equal. The masks and the range should
 * be set before setCurrentValue(), which uses the masks to fill both boxes. Each change of the new
 * value runs through valueChanged(), which adds the write mask bits and chooses the button text.
 * accept() merely hides the dialog, so callers rely on the signals, not on a dialog result.
 */
#include "registers/dialoghexspinbox.h"

#include "registers/hexspinbox.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

DialogHexSpinBox::DialogHexSpinBox(QWidget *parent)
    : QDialog(parent)
    , m_description(new QLabel(tr("Write New Value")))
    , m_currentBox(new HexSpinBox)
    , m_newBox(new HexSpinBox)
    , m_changedText(tr("Write"))
    , m_unchangedText(tr("Write"))
{
    makeCurrentBoxReadOnly();
    m_button = new QPushButton(m_unchangedText);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    buttons->addButton(m_button, QDialogButtonBox::AcceptRole);

    auto *currentLabel = new QLabel(tr("&Current Value:"));
    currentLabel->setBuddy(m_currentBox);
    auto *newLabel = new QLabel(tr("&New Value:"));
    newLabel->setBuddy(m_newBox);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_description, 0, 0, 1, 2);
    grid->addWidget(currentLabel, 1, 0);
    grid->addWidget(m_currentBox, 1, 1);
    grid->addWidget(newLabel, 2, 0);
    grid->addWidget(m_newBox, 2, 1);
    grid->addWidget(buttons, 3, 0, 1, 2);
    // Ties the dialog to its layout's preferred size: it follows a longer description, and the
    // user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    setWindowTitle(tr("Write"));
    setWindowFlags(windowFlags()
                   & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMaximizeButtonHint
                       | Qt::WindowFullscreenButtonHint));

    connect(buttons, &QDialogButtonBox::accepted, this, &DialogHexSpinBox::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DialogHexSpinBox::reject);
    connect(m_newBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &DialogHexSpinBox::valueChanged);
}

// The current value is information only; it should read like plain text.
void DialogHexSpinBox::makeCurrentBoxReadOnly()
{
    m_currentBox->setReadOnly(true);
    m_currentBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    QPalette palette = m_currentBox->palette();
    // Base is the background of the entry field; giving it the window colour makes the field blend
    // in.
    palette.setBrush(QPalette::Base, QBrush(palette.color(QPalette::Window), Qt::SolidPattern));
    m_currentBox->setPalette(palette);
}

void DialogHexSpinBox::setCurrentValue(int value)
{
    // The current box is filled first, since a change of the new box calls valueChanged(), which
    // compares the two. With a read mask of 0x0F and a write mask of 0x80, a value of 0x35 shows
    // as 0x05 and is offered as 0xB5. The default masks, -1 and 0, leave the value as it is.
    m_currentBox->setValue(value & m_readMask);
    m_newBox->setValue(value | m_writeMask);
    focusNewValue();
}

void DialogHexSpinBox::setRange(int minimum, int maximum)
{
    // A value outside the new limits is clipped by the box, which then also triggers
    // valueChanged().
    m_newBox->setRange(minimum, maximum);
}

void DialogHexSpinBox::setWriteMask(int mask)
{
    m_writeMask = mask;
}

void DialogHexSpinBox::setReadMask(int mask)
{
    m_readMask = mask;
}

void DialogHexSpinBox::setDescription(const QString &text)
{
    m_description->setText(text);
}

void DialogHexSpinBox::setChangedText(const QString &text)
{
    m_changedText = text;
}

void DialogHexSpinBox::setUnchangedText(const QString &text)
{
    m_unchangedText = text;
}

// Bits of the write mask are always written, so the new value can never clear them.
void DialogHexSpinBox::valueChanged(int value)
{
    const int masked = value | m_writeMask;
    // Setting the box can emit valueChanged again and re-enter this slot. It ends there, because
    // adding the same bits a second time changes nothing and an unchanged value emits no signal.
    // With a mask of 0x80, entering 0x01 gives 0x81.
    m_newBox->setValue(masked);
    m_button->setText(masked == m_currentBox->value() ? m_unchangedText : m_changedText);
    focusNewValue();
}

void DialogHexSpinBox::accept()
{
    const int current = m_currentBox->value();
    // Exactly one of the two signals is sent. The comparison uses the displayed current value,
    // which is already reduced by the read mask. The write mask is applied once more on sending,
    // as the box may have clipped the value to its range.
    if (m_newBox->value() == current)
        emit oldVal(current);
    else
        emit newVal(m_newBox->value() | m_writeMask);
    hide();
}

// Enter in the new-value box writes, as the button does.
void DialogHexSpinBox::focusNewValue()
{
    m_button->setDefault(true);
    m_newBox->setFocus();
}
