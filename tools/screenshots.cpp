// Takes the README's screenshots: the program on a virtual board, one picture per section.
// Run headless: QT_QPA_PLATFORM=offscreen build/tools/vx-screenshots docs/images
#include "app/appresources.h"
#include "app/deviceinfo.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "link/serialinterface.h"
#include "virtualboard.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QStandardItemModel>
#include <QTimer>

namespace {
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

int main(int argc, char *argv[])
{
    initAppResources();
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));

    VirtualBoard board;
    board.start();
    DeviceInfo info;
    QStandardItemModel model;
    MainWindow window;
    window.setSourceModel(&model);
    window.setDeviceInfo(&info);
    SerialInterface link;
    link.setSourceModel(&model);
    link.setDeviceInfo(&info);
    connectStartupSignals(app, window, link);
    window.show();
    link.open();
    wait(2500);
    link.setVXCLK(2);   // the clock output on shows the inductance chart too
    wait(4000);

    window.setStreamView();
    wait(200);
    window.grab().save(out.filePath(QStringLiteral("streaming.png")));
    emit window.devStopStreaming();
    wait(500);
    window.setRegView();
    wait(200);
    window.grab().save(out.filePath(QStringLiteral("registers.png")));
    window.setGenView();
    wait(200);
    window.grab().save(out.filePath(QStringLiteral("configuration.png")));
    link.close();
    return 0;
}
