#include "app/windowgeometry.h"

#include "core/helpers.h"
#include "settings/preferences.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>

namespace {
// The first window takes this share of the screen, up to the largest size worth having.
constexpr double FirstShare = 0.8;
const QSize LargestFirstSize(1600, 1100);
} // namespace

void WindowGeometry::restore(QMainWindow *window, const std::function<QSize()> &contents)
{
    if (window->restoreGeometry(Preferences::windowGeometry())) {
        window->restoreState(Preferences::windowState());
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The first show fits it to the screen.
    const QRect available = screen->availableGeometry();
    QRect frame(QPoint(), firstSize(available.size()).expandedTo(contents()));
    frame.moveCenter(available.center());
    window->resize(frame.size());
    window->move(frame.topLeft());
}

void WindowGeometry::save(const QMainWindow *window)
{
    Preferences::setWindow(window->saveGeometry(), window->saveState());
}

// A geometry left on a larger screen or at a smaller scale, or contents larger than the screen,
// would reach past its edges.
void WindowGeometry::fitIntoScreen(QMainWindow *window)
{
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QScreen *screen = QGuiApplication::screenAt(window->frameGeometry().center());
    const QRect available = (screen ? screen : window->screen())->availableGeometry();
    const QSize frame = frameExtent(window->frameGeometry(), window->size(),
                                    window->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    window->resize(window->size().boundedTo(available.size() - frame));
    window->move(fittedInto(QRect(window->frameGeometry().topLeft(), window->size() + frame), available).topLeft());
}

QSize WindowGeometry::firstSize(const QSize &available)
{
    return (QSizeF(available) * FirstShare).toSize().boundedTo(LargestFirstSize);
}
