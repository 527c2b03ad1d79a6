#pragma once
// The main window's central area: the register, configuration and streaming sections, one at a
// time, below the control strip. On a screen too small for them the area scrolls rather than
// reaching past the screen's edges.
#include <QList>

class QMainWindow;
class QScrollArea;
class QSize;
class QStackedWidget;
class QWidget;

class SectionStack
{
public:
    SectionStack(QMainWindow *window, const QList<QWidget *> &sections);

    // Holds the control strip and the stack of sections.
    QWidget *central() const { return m_central; }
    QWidget *sections() const;
    int count() const;
    int current() const;
    void show(int index);
    // Disabled while no board is connected.
    void setEnabled(bool enabled);
    // The size of the window that shows all of the contents, without scrolling.
    QSize fullSize() const;

private:
    QMainWindow *m_window;
    QWidget *m_central;
    QStackedWidget *m_stack;
    QScrollArea *m_scrollArea;
};
