// Takes the README's screenshots: the program on a virtual board, one picture per section.
// Run headless: QT_QPA_PLATFORM=offscreen build/tools/vx-screenshots docs/images
#include "core/appresources.h"
#include "app/startup.h"
#include "core/userprompt.h"
#include "demo/demowindow.h"
#include "production/testwindow.h"
#include "stream/streamwindow.h"
#include "virtualboard.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

namespace {
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void shoot(QWidget &widget, const QDir &out, const char *name)
{
    wait(200);
    widget.grab().save(out.filePath(QLatin1String(name)));
}
} // namespace

int main(int argc, char *argv[])
{
    initAppResources();
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));

    VirtualBoard board;
    board.start();
    Startup program;
    assemble(app, program);
    program.link->open();
    wait(2500);
    program.link->setVXCLK(2);   // the clock output on shows the inductance chart too
    MainWindow &window = *program.window;
    wait(4000);

    window.setStreamView();
    shoot(window, out, "streaming.png");
    StreamWindow *stream = window.streamWindow();
    stream->showDemoWindow(true);
    wait(1500);
    shoot(*stream->demoWindow(), out, "demo.png");
    stream->showDemoWindow(false);

    // The test window's disclaimer is answered here; the window itself needs no login.
    UserPrompt::setBoxHandler([](const UserPrompt::Box &) { return UserPrompt::Answer::Ok; });
    TestWindow testWindow(&window);
    testWindow.setDeviceInfo(&program.info);
    testWindow.resize(640, 480);
    testWindow.show();
    shoot(testWindow, out, "testwindow.png");
    testWindow.hide();

    emit window.devStopStreaming();
    wait(500);
    window.setRegView();
    shoot(window, out, "registers.png");
    window.setGenView();
    shoot(window, out, "configuration.png");
    program.link->close();
    return 0;
}
