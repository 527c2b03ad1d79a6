#include "app/sectionstack.h"

#include <QMainWindow>
#include <QScrollArea>
#include <QStackedWidget>

SectionStack::SectionStack(QMainWindow *window, const QList<QWidget *> &sections)
    : m_window(window), m_central(new QWidget), m_stack(new QStackedWidget(m_central)),
      m_scrollArea(new QScrollArea(window))
{
    for (QWidget *section : sections)
        m_stack->addWidget(section);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setWidget(m_central);
    window->setCentralWidget(m_scrollArea);
}

QWidget *SectionStack::sections() const
{
    return m_stack;
}

int SectionStack::count() const
{
    return m_stack->count();
}

int SectionStack::current() const
{
    return m_stack->currentIndex();
}

void SectionStack::show(int index)
{
    m_stack->setCurrentIndex(index);
}

void SectionStack::setEnabled(bool enabled)
{
    m_scrollArea->setEnabled(enabled);
}

QSize SectionStack::fullSize() const
{
    return m_window->minimumSizeHint() - m_scrollArea->minimumSizeHint() + m_central->minimumSizeHint();
}
