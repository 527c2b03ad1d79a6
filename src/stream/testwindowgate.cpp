#include "stream/testwindowgate.h"

#include "core/userprompt.h"
#include "production/logindialog.h"
#include "production/testwindow.h"
#include "settings/accounts.h"
#include "stream/shownconnections.h"
#include "stream/streamwindow.h"

#include <QMainWindow>

TestWindowGate::TestWindowGate(StreamWindow *stream, QMainWindow *mainWindow)
    : m_stream(stream), m_mainWindow(mainWindow)
{
}

TestWindowGate::~TestWindowGate()
{
    delete m_testWindow;
}

void TestWindowGate::runLogin()
{
    LoginDialog dialog(m_stream);
    dialog.setUsername(Accounts::userName(Accounts::Demo));
    connect(&dialog, &LoginDialog::acceptLogin, this, &TestWindowGate::acceptLogin);
    UserPrompt::runDialog(dialog);
}

void TestWindowGate::acceptLogin(QString &user, QString &password)
{
    switch (Accounts::login(user, password)) {
    case Accounts::Production:
        openTestWindow(true);
        break;
    case Accounts::Engineering:
        openTestWindow(false);
        break;
    case Accounts::Demo:
        emit demoLogin();
        break;
    case Accounts::Pulse:
        emit pulseLogin();
        break;
    case Accounts::None:
        UserPrompt::warning(m_stream, tr("User Login"), tr("Login failed: the user name or the password is wrong."));
        break;
    }
}

void TestWindowGate::openTestWindow(bool manufacturer)
{
    // The login only opens while there is no test window; a direct call must not make a second.
    if (!m_testWindow) {
        m_testWindow = new TestWindow(m_mainWindow);
        m_testWindow->setDeviceInfo(m_info);
        // Only a shown test window talks to the streaming view, however it was closed or hidden.
        new ShownConnections(m_testWindow, [this] { return testWindowConnections(); });
    }
    if (manufacturer)
        m_testWindow->manufacturerMode();
    showTestWindow(true);
    if (manufacturer && m_mainWindow)
        m_mainWindow->hide();
}

QVector<QMetaObject::Connection> TestWindowGate::testWindowConnections()
{
    using S = StreamWindow;
    using T = TestWindow;
    using Text = QOverload<const QString &>;
    using Number = QOverload<double>;
    S *s = m_stream;
    T *t = m_testWindow;
    return {
        connect(s, Text::of(&S::avgRpData), t, Text::of(&T::setAvgRpData)),
        connect(s, Text::of(&S::avgLData), t, Text::of(&T::setAvgLData)),
        connect(s, Number::of(&S::avgLData), t, Number::of(&T::setAvgLData)),
        connect(s, Number::of(&S::avgRpData), t, Number::of(&T::setAvgRpData)),
        connect(s, &S::minLData, t, &T::setMinLData),
        connect(s, &S::minRpData, t, &T::setMinRpData),
        connect(s, &S::maxLData, t, &T::setMaxLData),
        connect(s, &S::maxRpData, t, &T::setMaxRpData),
        connect(s, &S::demoWindowVisible, t, &T::updateDemoWindowIcon),
        connect(t, &T::stopStreaming, s, &S::stopStreaming),
        connect(t, &T::startBootstraploader, s, &S::startBootstraploader),
        connect(t, &T::startChecking, s, &S::startChecking),
        connect(t, &T::stopChecking, s, &S::stopChecking),
        connect(t, &T::writeSerialNumber, s, &S::writeSerialNumber),
        connect(t, &T::writeNewSerialNumber, s, &S::writeNewSerialNumber),
        connect(t, &T::calibrateDevice, s, &S::calibrateDevice),
        connect(t, &T::saveCurrentToDefaults, s, &S::saveCurrentToDefaults),
        connect(t, &T::logFile, s, &S::testLogFile),
        connect(t, &T::showDemoWindow, s, &S::showDemoWindow),
    };
}

void TestWindowGate::showTestWindow(bool visible)
{
    if (!m_testWindow) {
        runLogin();
    } else if (visible && m_testWindow->isHidden()) {
        m_testWindow->show();
    } else if (!visible && !m_testWindow->isHidden()) {
        m_testWindow->hide();
    }
}

void TestWindowGate::streamingStarted()
{
    if (m_testWindow && m_testWindow->isVisible())
        m_testWindow->connected();
}

void TestWindowGate::streamingStopped()
{
    if (m_testWindow && m_testWindow->isVisible())
        m_testWindow->disconnected();
}
