#pragma once
// Where and how large the main window is: as the user left it, or at first start a size the
// charts can use, and always within the free area of its screen.
#include <QSize>

#include <functional>

class QMainWindow;

class WindowGeometry
{
public:
    // The saved geometry and state; without them, centred at the first size, with room for contents.
    static void restore(QMainWindow *window, const std::function<QSize()> &contents);
    static void save(const QMainWindow *window);
    // Within the free area of its screen, title bar included; the contents scroll instead.
    static void fitIntoScreen(QMainWindow *window);
    // The size of the window at first start on a screen of this free area.
    static QSize firstSize(const QSize &available);
};
