#include "app/appresources.h"
#include "app/deviceinfo.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "link/serialinterface.h"
#include "boardoptions.h"
#include "virtualboard.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDebug>
#include <QIcon>
#include <QStandardItemModel>
#include <QTextStream>
#include <memory>

int main(int argc, char *argv[])
{
    installMessagePattern();
    initAppResources();

    // The five long-lived objects live until the event loop has ended.
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QObject::tr("Corvale"));
    QApplication::setApplicationName(QObject::tr("VX200 EVM GUI"));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Evaluation program for the VX200 EVM board."));
    options.addHelpOption();
    options.addOption({QStringLiteral("simulate"), QStringLiteral("Run on a virtual board inside the program.")});
    options.addOption({QStringLiteral("port"),
                       QStringLiteral("Open this serial device without matching the board's USB identity."),
                       QStringLiteral("PATH")});
    BoardOptions::add(options);
    options.process(app);
    BoardConfig boardConfig;
    QString optionError;
    if (!BoardOptions::read(options, &boardConfig, &optionError)) {
        QTextStream(stderr) << optionError << Qt::endl;
        return 2;
    }
    std::unique_ptr<VirtualBoard> virtualBoard;
    if (options.isSet(QStringLiteral("simulate"))) {
        virtualBoard = std::make_unique<VirtualBoard>(boardConfig);
        virtualBoard->start();
    }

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
    if (options.isSet(QStringLiteral("port")))
        link.setFixedPort(options.value(QStringLiteral("port")));

    connectStartupSignals(app, window, link);
    window.setWindowIcon(QIcon(QStringLiteral(":/res/images/app.png")));
    window.show();
    link.open();
    return app.exec();
}
