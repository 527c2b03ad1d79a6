#include "app/startup.h"

#include <QApplication>
#include <QDebug>
#include <QIcon>

namespace {

// The connections between the main window and the link, in this order. What the link reports
// reaches the windows once its receive handler has returned: a box opened from inside the
// handler would stall the port.
void connectStartupSignals(QApplication &app, MainWindow &window, SerialInterface &link)
{
    QObject::connect(&app, &QApplication::lastWindowClosed, &link, &SerialInterface::close);
    QObject::connect(&link, &SerialInterface::opened, &window, &MainWindow::devConnected, Qt::QueuedConnection);
    QObject::connect(&link, &SerialInterface::closed, &window, &MainWindow::devDisconnected, Qt::QueuedConnection);
    QObject::connect(&link, &SerialInterface::allData, &window, &MainWindow::devSetAllData, Qt::QueuedConnection);
    QObject::connect(&link, &SerialInterface::streamingStarted,
                     &window, &MainWindow::devSetStreamingStarted, Qt::QueuedConnection);
    QObject::connect(&link, &SerialInterface::streamingStopped,
                     &window, &MainWindow::devSetStreamingStopped, Qt::QueuedConnection);
    QObject::connect(&link, &SerialInterface::VXCLK, &window, &MainWindow::devSetVXCLK, Qt::QueuedConnection);
    QObject::connect(&link, &SerialInterface::LED, &window, &MainWindow::devSetLED, Qt::QueuedConnection);
    // Direct: the views must never hold items of a register map the link has just replaced.
    QObject::connect(&link, &SerialInterface::updateModel, &window, &MainWindow::devUpdateSourceModel);
    QObject::connect(&link, &SerialInterface::launchUpdaterWindow,
                     &window, &MainWindow::launchUpdaterWindow, Qt::QueuedConnection);
    QObject::connect(&link, &SerialInterface::showNewFirmwareMessage,
                     &window, &MainWindow::showNewFirmwareMessage, Qt::QueuedConnection);
    QObject::connect(&window, &MainWindow::devInfo, &link, &SerialInterface::infoMessage);
    QObject::connect(&window, &MainWindow::devStartChecking, &link, &SerialInterface::startChecking);
    QObject::connect(&window, &MainWindow::devStopChecking, &link, &SerialInterface::stopChecking);
    QObject::connect(&window, &MainWindow::devWriteSerialNumber, &link, &SerialInterface::writeSerialNumber);
    QObject::connect(&window, &MainWindow::devWriteNewSerialNumber, &link, &SerialInterface::writeNewSerialNumber);
    QObject::connect(&window, &MainWindow::devReadSerialNumber, &link, &SerialInterface::readSerialNumber);
    QObject::connect(&window, &MainWindow::devReadAll, &link, &SerialInterface::readAll);
    QObject::connect(&window, &MainWindow::devReadDefaults, &link, &SerialInterface::readDefaults);
    QObject::connect(&window, &MainWindow::devWriteDefaults, &link, &SerialInterface::writeDefaults);
    QObject::connect(&window, &MainWindow::devRead, &link, &SerialInterface::read);
    QObject::connect(&window, &MainWindow::devWrite, &link, &SerialInterface::write);
    QObject::connect(&window, &MainWindow::devWriteRead, &link, &SerialInterface::writeRead);
    QObject::connect(&window, &MainWindow::devSaveSettings, &link, &SerialInterface::saveSettings);
    QObject::connect(&window, &MainWindow::devCalibrateDevice, &link, &SerialInterface::calibrateDevice);
    QObject::connect(&window, &MainWindow::devTimerInterval, &link, &SerialInterface::setTimerInterval);
    QObject::connect(&window, &MainWindow::devVXCLK, &link, &SerialInterface::setVXCLK);
    QObject::connect(&window, &MainWindow::devLED, &link, &SerialInterface::setLED);
    QObject::connect(&window, &MainWindow::devStartStreaming, &link, &SerialInterface::startStreaming);
    QObject::connect(&window, &MainWindow::devStopStreaming, &link, &SerialInterface::stopStreaming);
    QObject::connect(&window, &MainWindow::devStartBootstraploader, &link, &SerialInterface::startBootstraploader);
    QObject::connect(&window, &MainWindow::devStartLegacyBootstraploader, &link,
                     &SerialInterface::legacyStartBootstraploader);
    QObject::connect(&link, &SerialInterface::unanswered, &window, &MainWindow::devUnanswered, Qt::QueuedConnection);
    QObject::connect(&link, &SerialInterface::samplesLost, &window, &MainWindow::devSamplesLost, Qt::QueuedConnection);
}

} // namespace

void assemble(QApplication &app, Startup &program)
{
    qDebug() << "rendering Main Window";
    program.window = std::make_unique<MainWindow>();

    qDebug() << "set Source Model";
    program.window->setSourceModel(&program.model);
    program.window->setDeviceInfo(&program.info);

    qDebug() << "setting Serial Port";
    program.link = std::make_unique<SerialInterface>();
    program.link->setSourceModel(&program.model);
    program.link->setDeviceInfo(&program.info);

    connectStartupSignals(app, *program.window, *program.link);
    program.window->setWindowIcon(QIcon(QStringLiteral(":/res/images/app.png")));
    program.window->show();
}
