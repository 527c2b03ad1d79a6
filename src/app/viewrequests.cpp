#include "app/viewrequests.h"

#include "app/mainwindow.h"
#include "registers/genwindow.h"
#include "registers/regwindow.h"
#include "stream/streamwindow.h"

void ViewRequests::relay(MainWindow *window, RegWindow *regWindow, GenWindow *genWindow, StreamWindow *streamWindow)
{
    relayRegisterView(window, regWindow);
    relayRegisterView(window, genWindow);
    relayStreamView(window, streamWindow);
}

template <class View>
void ViewRequests::relayRegisterView(MainWindow *window, View *view)
{
    QObject::connect(view, &View::readAll, window, &MainWindow::devReadAll);
    QObject::connect(view, &View::writeDefaults, window, &MainWindow::devWriteDefaults);
    QObject::connect(view, &View::read, window, &MainWindow::devRead);
    QObject::connect(view, &View::write, window, &MainWindow::devWrite);
    QObject::connect(view, &View::writeRead, window, &MainWindow::devWriteRead);
    QObject::connect(view, &View::saveSettings, window, &MainWindow::saveSettings);
}

void ViewRequests::relayStreamView(MainWindow *window, StreamWindow *view)
{
    MainWindow *w = window;
    StreamWindow *s = view;
    QObject::connect(s, &StreamWindow::timerInterval, w, &MainWindow::devTimerInterval);
    QObject::connect(s, &StreamWindow::startStreaming, w, &MainWindow::devStartStreaming);
    QObject::connect(s, &StreamWindow::stopStreaming, w, &MainWindow::devStopStreaming);
    QObject::connect(s, &StreamWindow::startBootstraploader, w, &MainWindow::devStartBootstraploader);
    // Queued: a serial reply can trigger a test-log record, whose failure box must not open
    // inside the link's receive handler.
    QObject::connect(s, &StreamWindow::testLogFile, w, &MainWindow::logFile, Qt::QueuedConnection);
    QObject::connect(s, &StreamWindow::startChecking, w, &MainWindow::devStartChecking);
    QObject::connect(s, &StreamWindow::stopChecking, w, &MainWindow::devStopChecking);
    QObject::connect(s, &StreamWindow::writeSerialNumber, w, &MainWindow::devWriteSerialNumber);
    QObject::connect(s, &StreamWindow::writeNewSerialNumber, w, &MainWindow::devWriteNewSerialNumber);
    QObject::connect(s, &StreamWindow::calibrateDevice, w, &MainWindow::devCalibrateDevice);
    QObject::connect(s, &StreamWindow::saveCurrentToDefaults, w, &MainWindow::devSaveSettings);
    QObject::connect(s, &StreamWindow::addDemoWindowAction, w, &MainWindow::addDemoWindowAction);
    QObject::connect(s, &StreamWindow::demoWindowVisible, w, &MainWindow::updateDemoWindowIcon);
}
