// Start-up: the plain main window and its wiring to the link, against a scripted board.
#include "core/appresources.h"
#include "core/deviceinfo.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "link/linkpacket.h"
#include "link/serialinterface.h"
#include "scriptedboard.h"
#include "settingsfolder.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

// Runs the main window alone and then the assembled program against a scripted board, judging both
// by the window title, the enabled state and the bytes the board receives. The connected tests
// build a Session, let the board validate the link, and then wait for the signals and requests
// that follow. They need the running application object, because assembling the program and the
// last-window notice both go through it.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startsDisconnectedOnTheStreamingSection();
    void connectingRequestsRegistersDefaultsLedAndClock();
    void closingTheLastWindowClosesTheLink();

private:
    static QAction *action(const MainWindow &window, const QString &text);
};

namespace {
// The long-lived objects of the program, wired as start-up wires them, on a scripted board.
struct Session
{
    // Members are initialised in declaration order, so the board and the program exist before the
    // references are bound. The comma expression for window runs assemble() first, because
    // program.window and program.link are dereferenced only after it. Destruction runs the other
    // way, so the board outlives the program.
    ScriptedBoard board;
    Startup program;
    DeviceInfo &info;
    QStandardItemModel &model;
    MainWindow &window;
    SerialInterface &link;

    Session()
        : info(program.info), model(program.model), window((assemble(*qApp, program), *program.window)),
          link(*program.link)
    {
        link.setFixedPort(board.path());
    }
};
} // namespace

void TestStartup::initTestCase()
{
    initAppResources();
    SettingsFolder::isolate();
}

// Matches the whole text, mnemonic ampersand included, so "Streaming" would not find "S&treaming".
// Returns null when no action has that text.
QAction *TestStartup::action(const MainWindow &window, const QString &text)
{
    for (QAction *a : window.findChildren<QAction *>()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

void TestStartup::startsDisconnectedOnTheStreamingSection()
{
    MainWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("VX200 EVM GUI 1.0.4.1 : Disconnected"));
    QVERIFY(!window.centralWidget()->isEnabled());
    QVERIFY(action(window, QStringLiteral("S&treaming"))->isChecked());
    QVERIFY(!action(window, QStringLiteral("&Register Settings"))->isChecked());
    QVERIFY(action(window, QStringLiteral("Connection &Information"))->isEnabled());
    // The first start takes its size from the screen, grown to what the contents need; the first
    // show fits it to the screen.
    const QSize first = MainWindow::firstSize(QGuiApplication::primaryScreen()->availableGeometry().size());
    QCOMPARE(window.size().expandedTo(first), window.size());
}

void TestStartup::connectingRequestsRegistersDefaultsLedAndClock()
{
    Session session;
    auto &board = session.board;
    auto &window = session.window;
    auto &link = session.link;
    link.stopChecking();

    QVERIFY(board.validate(link));
    QTRY_COMPARE(window.windowTitle(), QStringLiteral("VX200 EVM GUI 1.0.4.1 : ") + link.portName());
    QVERIFY(window.centralWidget()->isEnabled());
    // Drained after the title has changed, so the requests sent on connecting are gathered in one
    // byte string. Each packet is then looked for anywhere in it, which leaves their order open.
    const QByteArray sent = board.drain(200);
    QVERIFY(sent.contains(ScriptedBoard::packet(LinkPacket::ReadRegister, QByteArray::fromHex("0001"))));
    QVERIFY(sent.contains(ScriptedBoard::packet(LinkPacket::ReadRegister, QByteArray::fromHex("2501"))));
    QVERIFY(sent.contains(ScriptedBoard::packet(LinkPacket::ReadDefaults, {})));
    QVERIFY(sent.contains(ScriptedBoard::packet(LinkPacket::Led, {})));
    QVERIFY(sent.contains(ScriptedBoard::packet(LinkPacket::ClockOutput, {})));
    // Bit fields and multi-byte views are never read on their own.
    QCOMPARE(sent.count(ScriptedBoard::packet(LinkPacket::ReadRegister, QByteArray::fromHex("0401"))), 1);
}

void TestStartup::closingTheLastWindowClosesTheLink()
{
    Session session;
    auto &board = session.board;
    auto &window = session.window;
    auto &link = session.link;
    QVERIFY(board.validate(link));

    QSignalSpy closed(&link, &SerialInterface::closed);
    // The last-window notice comes only from a running event loop.
    QTimer::singleShot(0, &window, &QWidget::close);
    // A fallback: if the last-window notice does not end the loop, this does after five seconds,
    // and the checks below fail instead of the test hanging.
    QTimer::singleShot(5000, qApp, &QCoreApplication::quit);
    qApp->exec();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!link.isCheckTimerActive());
    QCOMPARE(window.windowTitle(), QStringLiteral("VX200 EVM GUI 1.0.4.1 : Disconnected"));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
