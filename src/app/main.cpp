#include "app/appresources.h"
#include "app/deviceinfo.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "link/serialinterface.h"

#include <QApplication>
#include <QDebug>
#include <QIcon>
#include <QStandardItemModel>

int main(int argc, char *argv[])
{
    installMessagePattern();
    initAppResources();

    // The five long-lived objects live until the event loop has ended.
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QObject::tr("Corvale"));
    QApplication::setApplicationName(QObject::tr("VX200 EVM GUI"));

    DeviceInfo info;
    QStandardItemModel model;

    qDebug() << "rendering Main Window";
    MainWindow window;

    qDebug() << "set Source Model";
    window.setSourceModel(&model);
    window.setDeviceInfo(&info);

    qDebug() << "setting Serial Port";
    SerialInterface link;
    link.setSourceModel(&model);
    link.setDeviceInfo(&info);

    connectStartupSignals(app, window, link);
    window.setWindowIcon(QIcon(QStringLiteral(":/res/images/app.png")));
    window.show();
    link.open();
    return app.exec();
}
