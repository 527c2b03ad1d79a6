#include "app/startup.h"

#include "app/linkrelay.h"

#include <QApplication>
#include <QDebug>
#include <QIcon>

namespace {

// Each report of the link's signal reaches the window's slot through the relay, as an event
// or as samples.
using Handing = void (LinkRelay::*)(const std::function<void()> &);

// Wraps one report in a closure and hands it to the relay. The closure holds its own copies of the
// arguments, so it stays valid after the link's emit has returned, but it holds the window by
// reference. All the signal's arguments are passed on, so the slot must accept exactly that many;
// unlike a plain connect, it cannot drop trailing ones. For allData, both vectors are copied into
// the closure and devSetAllData is called with the two.
template <typename Signal, typename Slot>
void forward(SerialInterface &link, Signal signal, LinkRelay *relay, Handing how, MainWindow &window, Slot slot)
{
    // The relay is the context object, so Qt drops the connection when the relay is destroyed.
    QObject::connect(&link, signal, relay, [relay, how, &window, slot](auto... args) {
        (relay->*how)([&window, slot, args...] { (window.*slot)(args...); });
    });
}

// The connections between the main window and the link, in this order.
void connectStartupSignals(QApplication &app, MainWindow &window, SerialInterface &link)
{
    auto *relay = new LinkRelay(&window);
    const Handing event = &LinkRelay::post;
    const Handing samples = &LinkRelay::pass;
    QObject::connect(&app, &QApplication::lastWindowClosed, &link, &SerialInterface::close);
    forward(link, &SerialInterface::opened, relay, event, window, &MainWindow::devConnected);
    forward(link, &SerialInterface::closed, relay, event, window, &MainWindow::devDisconnected);
    forward(link, &SerialInterface::allData, relay, samples, window, &MainWindow::devSetAllData);
    forward(link, &SerialInterface::streamingStarted, relay, event, window, &MainWindow::devSetStreamingStarted);
    forward(link, &SerialInterface::streamingStopped, relay, event, window, &MainWindow::devSetStreamingStopped);
    forward(link, &SerialInterface::VXCLK, relay, event, window, &MainWindow::devSetVXCLK);
    forward(link, &SerialInterface::LED, relay, event, window, &MainWindow::devSetLED);
    // Direct: the views must never hold items of a register map the link has just replaced.
    QObject::connect(&link, &SerialInterface::updateModel, &window, &MainWindow::devUpdateSourceModel);
    forward(link, &SerialInterface::launchUpdaterWindow, relay, event, window, &MainWindow::launchUpdaterWindow);
    forward(link, &SerialInterface::showNewFirmwareMessage, relay, event, window,
            &MainWindow::showNewFirmwareMessage);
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
    forward(link, &SerialInterface::unanswered, relay, event, window, &MainWindow::devUnanswered);
    forward(link, &SerialInterface::openFailed, relay, event, window, &MainWindow::devOpenFailed);
    forward(link, &SerialInterface::samplesLost, relay, samples, window, &MainWindow::devSamplesLost);
    forward(link, &SerialInterface::samplesSuspect, relay, samples, window, &MainWindow::devSamplesSuspect);
}

} // namespace

// Needs a live QApplication, because Qt does not allow a widget to be made before one exists. The
// order matters: model and information first, then connections, then show, so the user cannot
// trigger a request before it has a receiver.
void assemble(QApplication &app, Startup &program)
{
    qDebug() << "rendering Main Window";
    program.window = std::make_unique<MainWindow>();

    qDebug() << "set Source Model";
    program.window->setSourceModel(&program.model);
    program.window->setDeviceInfo(&program.info);

    qDebug() << "setting Serial Port";
    program.link = std::make_unique<SerialInterface>();
    // The same two addresses the window was given, so a value the link stores in the model is the
    // one the window's side reads.
    program.link->setSourceModel(&program.model);
    program.link->setDeviceInfo(&program.info);

    connectStartupSignals(app, *program.window, *program.link);
    program.window->setWindowIcon(QIcon(QStringLiteral(":/res/images/app.png")));
    // show returns at once; the window is painted and answers input when the event loop runs.
    program.window->show();
}
