#include "app/firmwarewindows.h"

#include "app/mainwindow.h"
#include "core/deviceinfo.h"
#include "core/userprompt.h"
#include "firmware/firmwaretab.h"
#include "firmware/firmwarewindow.h"
#include "firmware/updaterwindow.h"
#include "flash/firmwaretext.h"
#include "production/testwindow.h"
#include "stream/streamwindow.h"

#include <QDebug>
#include <QDir>
#include <QEvent>

FirmwareWindows::FirmwareWindows(MainWindow *window, StreamWindow *streamWindow)
    : m_window(window),
      m_streamWindow(streamWindow),
      m_firmwareWindow(new FirmwareWindow(window)),
      m_updaterWindow(new UpdaterWindow(window))
{
    m_updaterWindow->installEventFilter(this);
    relayRequests(m_firmwareWindow);
}

FirmwareWindows::~FirmwareWindows()
{
    delete m_firmwareWindow;
    delete m_updaterWindow;
}

void FirmwareWindows::setDeviceInfo(DeviceInfo *info)
{
    m_info = info;
    m_firmwareWindow->setDeviceInfo(info);
    m_updaterWindow->setDeviceInfo(info);
}

void FirmwareWindows::relayRequests(FirmwareHostWindow *w)
{
    MainWindow *m = m_window;
    connect(w, &FirmwareHostWindow::stopStreaming, m, &MainWindow::devStopStreaming);
    connect(w, &FirmwareHostWindow::resumeStreaming, this, &FirmwareWindows::resumeStreaming);
    connect(w, &FirmwareHostWindow::startBootstraploader, m, &MainWindow::devStartBootstraploader);
    // Queued: a serial reply can trigger a test-log record, whose failure box must not open
    // inside the link's receive handler.
    connect(w, &FirmwareHostWindow::logFile, m, &MainWindow::logFile, Qt::QueuedConnection);
    connect(w, &FirmwareHostWindow::startChecking, m, &MainWindow::devStartChecking);
    connect(w, &FirmwareHostWindow::stopChecking, m, &MainWindow::devStopChecking);
    connect(w, &FirmwareHostWindow::writeSerialNumber, m, &MainWindow::devWriteSerialNumber);
    connect(w, &FirmwareHostWindow::writeNewSerialNumber, m, &MainWindow::devWriteNewSerialNumber);
    connect(w, &FirmwareHostWindow::calibrateDevice, m, &MainWindow::devCalibrateDevice);
    connect(w, &FirmwareHostWindow::saveCurrentToDefaults, m, &MainWindow::devSaveSettings);
    connect(w, &FirmwareHostWindow::readAll, m, &MainWindow::devReadAll);
}

void FirmwareWindows::setUpdaterRelays(bool on)
{
    UpdaterWindow *u = m_updaterWindow;
    if (!on) {
        disconnect(u, nullptr, m_window, nullptr);
        disconnect(u, nullptr, this, nullptr);
        return;
    }
    relayRequests(u);
    // Queued: the defaults reply that finishes an update arrives inside the link's receive handler.
    connect(u, &UpdaterWindow::updaterFinished, m_window, &MainWindow::updaterFinished, Qt::QueuedConnection);
}

// A flash stops the stream that the board's return started, to write the serial number back;
// once that is done the board streams as it did before. After an automatic update the board is
// shown connected, and streams, once the updater window has gone.
void FirmwareWindows::resumeStreaming()
{
    if (m_updaterWindow->isVisible() || !m_info || !m_info->isValidated() || m_streamWindow->isStreaming())
        return;
    m_streamWindow->toggleStreaming();
}

bool FirmwareWindows::launchUpdater()
{
    if (!UserPrompt::question(m_window, MainWindow::tr("Firmware Update"),
                              MainWindow::tr("The current software does not support the outdated firmware on the "
                                             "connected EVM. Would you like to update the firmware?")))
        return false;
    UserPrompt::warning(
        m_window, MainWindow::tr("Precaution"),
        MainWindow::tr("Please do not touch or place a conductive target within 15mm of the EVM sensor coil."));
    setUpdaterRelays(true);
    m_updaterWindow->show();
    const bool prepared = m_updaterWindow->setUpdaterFile(QLatin1String(FirmwareText::FirmwareResource));
    qDebug() << "updater file result: " << prepared;
    if (!prepared) {
        setUpdaterRelays(false);
        UserPrompt::warning(m_window, MainWindow::tr("Firmware Update"),
                            MainWindow::tr("The built-in firmware image could not be copied to the folder %1, so "
                                           "the update was not started.")
                                .arg(QDir::toNativeSeparators(QDir::tempPath())));
        return false;
    }
    emit m_window->devStartLegacyBootstraploader();
    m_updaterWindow->updateStart();
    return true;
}

void FirmwareWindows::finishUpdate()
{
    m_updaterWindow->deleteUpdaterFile();
    setUpdaterRelays(false);
    m_updaterWindow->hide();
    UserPrompt::about(m_window, MainWindow::tr("Complete"), MainWindow::tr("Update Complete!  Please reconnect device."));
}

void FirmwareWindows::showFirmwareWindow()
{
    m_firmwareWindow->show();
}

bool FirmwareWindows::holdConnection(const QString &port)
{
    if (!m_updaterWindow->isVisible())
        return false;
    m_portAfterUpdate = port;
    return true;
}

void FirmwareWindows::boardLeft()
{
    m_portAfterUpdate.clear();
    // An update waiting on the board after flashing learns that it left.
    m_firmwareWindow->tab()->disconnected();
    m_updaterWindow->tab()->disconnected();
    for (FirmwareTab *tab : tabs())
        tab->boardLeft();
}

QList<FirmwareTab *> FirmwareWindows::tabs() const
{
    QList<FirmwareTab *> tabs = {m_firmwareWindow->tab(), m_updaterWindow->tab()};
    if (TestWindow *testWindow = m_streamWindow->testWindow())
        tabs << testWindow->firmwareTab();
    return tabs;
}

bool FirmwareWindows::updateRunning() const
{
    for (const FirmwareTab *tab : tabs()) {
        if (tab->isUpdating())
            return true;
    }
    return false;
}

void FirmwareWindows::closeWindows()
{
    m_firmwareWindow->close();
    m_updaterWindow->close();
}

// However the updater window goes (finished, or closed by the user), a board validated while it
// was shown is shown connected.
bool FirmwareWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_updaterWindow && event->type() == QEvent::Hide && !m_portAfterUpdate.isEmpty()) {
        const QString port = m_portAfterUpdate;
        m_portAfterUpdate.clear();
        if (m_info && m_info->isValidated())
            m_window->devConnected(port);
    }
    return QObject::eventFilter(watched, event);
}
