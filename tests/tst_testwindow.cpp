// The login behind F10 and the test window: the dialog, what each account unlocks, manufacturer
// mode, the disclaimer and BSL polling while shown, and the signals between the windows.
#include "chart/realtimeplot.h"
#include "core/appresources.h"
#include "core/helpers.h"
#include "promptrecorder.h"
#include "appsession.h"
#include "demo/demowindow.h"
#include "firmware/firmwaretab.h"
#include "logcapture.h"
#include "loginfixture.h"
#include "production/logindialog.h"
#include "production/testwindow.h"
#include "settings/accounts.h"
#include "stream/streamwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <qwt_plot_curve.h>
#include <qwt_symbol.h>

namespace {
// The ampersand belongs to the text: QAction::text() keeps the mnemonic marker, and the
// comparisons below are exact.
const QString DemoAction = QStringLiteral("Toggle &Demo Window");
const QString Disclaimer = QStringLiteral("Disclaimer: Test Window features are unsupported and subject to change.");

// Goes through the "text" property, so one helper serves labels, buttons and other widgets alike.
// The match is exact, the first hit wins, and null means none. Hidden widgets are found too, so a
// hit says nothing about visibility.
template <class W = QWidget>
W *withText(const QWidget *root, const QString &text)
{
    for (W *w : root->findChildren<W *>()) {
        if (w->property("text").toString() == text)
            return w;
    }
    return nullptr;
}

// Looks at what sits on the tool bars, not at the window's child actions: an action can exist
// without having been added to a bar.
bool toolBarHolds(const QMainWindow &window, const QString &actionText)
{
    for (const QToolBar *bar : window.findChildren<QToolBar *>()) {
        for (const QAction *action : bar->actions()) {
            if (action->text() == actionText)
                return true;
        }
    }
    return false;
}

// Repeating 500 ms timers of the pulse account.
int dotsTimers(const StreamWindow *stream)
{
    // Each condition below adds 0 or 1, so stopped and single-shot timers do not count.
    int count = 0;
    for (const QTimer *timer : stream->findChildren<QTimer *>())
        count += timer->isActive() && !timer->isSingleShot() && timer->interval() == 500;
    return count;
}

QSize symbolSize(const RealTimePlot *chart)
{
    // The cast holds because itemList() is asked for curves only. The chart must already have a
    // curve with a symbol, as neither is checked here.
    const auto *curve = static_cast<const QwtPlotCurve *>(chart->itemList(QwtPlotItem::Rtti_PlotCurve).first());
    return curve->symbol()->size();
}

// One of the firmware tab's request signals, with a text where the signal takes one.
bool emitRequest(FirmwareTab *tab, const QByteArray &signal, bool withText)
{
    // Signals can be invoked by name through the meta-object, which lets the data tables list them
    // as text. The result is false when no method fits the name and arguments, so callers verify
    // it to catch a misspelt row.
    if (withText)
        return QMetaObject::invokeMethod(tab, signal.constData(), Q_ARG(QString, QStringLiteral("0x0300")));
    return QMetaObject::invokeMethod(tab, signal.constData());
}

QStringList checkedBoxes(const QWidget *root)
{
    QStringList checked;
    for (const QCheckBox *box : root->findChildren<QCheckBox *>()) {
        if (box->isChecked())
            checked << box->text();
    }
    // Sorting makes the result independent of the order in which the boxes were created.
    checked.sort();
    return checked;
}
} // namespace

class TestTestWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void exitQuitsWithTheTestAndDemoWindowsOpen();
    void loginDialogOpensOnTheDemoUser();
    void failedLoginSaysSo();
    void setUsernameSelectsOrAdds();
    void accountEffects_data();
    void accountEffects();
    void manufacturerModeLeavesOnlyTheFirmwareTab();
    void disclaimerOnEachShowAndPollingOnlyWhileShown();
    void opensOnScreenWithTheBoardsSerial();
    void testWindowRequestsReachTheStreamWindowWhileShown_data();
    void testWindowRequestsReachTheStreamWindowWhileShown();
    void requestsReachTheLinkOnceWhateverClosedTheWindow_data();
    void requestsReachTheLinkOnceWhateverClosedTheWindow();
    void averagesAndStreamingStateReachTheTestWindow();
    void closedDemoWindowHearsNothingUntilReopened();
    void demoActionTogglesTheDemoWindow();
    void pulseDotsAlternateAndEachLoginAddsATimer();

private:
    // The next login dialogs are answered with this pair; abort presses "Abort" instead.
    void answerLogins(const QString &user, const QString &password, bool abort = false);
    void logIn(AppSession &session, Accounts::Account account);
    int disclaimers() const;

    LoginFixture m_accounts;
    QTemporaryDir m_dir;
    PromptRecorder m_prompts;
    QString m_user;
    QString m_password;
    bool m_abort = false;
    int m_logins = 0;
    // What the dialog showed when it opened.
    QString m_offeredUser;
    bool m_passwordFocused = false;
};

void TestTestWindow::initTestCase()
{
    initAppResources();
    QVERIFY(m_dir.isValid());
    // The test log lands in the working directory.
    QDir::setCurrent(m_dir.path());
    // When a check fails in initTestCase(), Qt Test runs none of the test functions, so no login
    // is tried without the test passwords.
    QVERIFY(LoginFixture::useTestPasswords());
}

void TestTestWindow::init()
{
    m_prompts.reset();
    m_logins = 0;
    m_offeredUser.clear();
    m_passwordFocused = false;
    answerLogins(QString(), QString(), true);
    m_prompts.dialogRunner = [this](QDialog &login) {
        auto &dialog = static_cast<LoginDialog &>(login);
        ++m_logins;
        auto *userBox = dialog.findChild<QComboBox *>();
        auto *passwordField = dialog.findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
        m_offeredUser = userBox->currentText();
        m_passwordFocused = dialog.focusWidget() == passwordField && passwordField->echoMode() == QLineEdit::Password;
        userBox->setEditText(m_user);
        dialog.setPassword(m_password);
        withText<QPushButton>(&dialog, m_abort ? QStringLiteral("Abort") : QStringLiteral("Login"))->click();
    };
}

void TestTestWindow::answerLogins(const QString &user, const QString &password, bool abort)
{
    m_user = user;
    m_password = password;
    m_abort = abort;
}

// Does not check that the login worked; callers look at the windows for that. Call it only while
// there is no test window, since F10 would otherwise toggle that window and leave the credentials
// unused.
void TestTestWindow::logIn(AppSession &session, Accounts::Account account)
{
    answerLogins(Accounts::userName(account), LoginFixture::password(account));
    QTest::keyClick(&session.window, Qt::Key_F10);
}

int TestTestWindow::disclaimers() const
{
    int count = 0;
    for (const UserPrompt::Box &box : m_prompts.boxes) {
        count += box.kind == UserPrompt::Kind::Information && box.title == QLatin1String("Test Window Info")
                 && box.text == Disclaimer;
    }
    return count;
}

// Exit quits, whatever tool windows are open.
void TestTestWindow::exitQuitsWithTheTestAndDemoWindowsOpen()
{
    AppSession session;
    logIn(session, Accounts::Engineering);
    QVERIFY(session.window.streamWindow()->testWindow()->isVisible());
    session.window.streamWindow()->showDemoWindow(true);
    QVERIFY(session.window.streamWindow()->demoWindow()->isVisible());
    // The trigger has to wait for the event loop: a quit requested before exec() runs has no
    // effect. The zero timer fires on the loop's first round.
    QTimer::singleShot(0, session.action(QStringLiteral("E&xit")), &QAction::trigger);
    QTimer stuck;   // ends the event loop if quitting does not
    stuck.setSingleShot(true);
    // The code 1 sets a time-out apart from a regular quit, which returns 0.
    connect(&stuck, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    stuck.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!session.window.streamWindow()->testWindow()->isVisible());
    QVERIFY(!session.window.streamWindow()->demoWindow()->isVisible());
}

void TestTestWindow::failedLoginSaysSo()
{
    AppSession session;
    answerLogins(Accounts::userName(Accounts::Engineering), QStringLiteral("not the password"));
    QTest::keyClick(&session.window, Qt::Key_F10);
    QCOMPARE(m_logins, 1);
    QCOMPARE(m_prompts.boxes.size(), 1);
    QCOMPARE(m_prompts.boxes.at(0).title, QStringLiteral("User Login"));
    QVERIFY2(m_prompts.boxes.at(0).text.startsWith(QStringLiteral("Login failed")), qPrintable(m_prompts.boxes.at(0).text));
    QVERIFY(!session.window.streamWindow()->testWindow());

    // Aborting is no failure.
    answerLogins(QString(), QString(), true);
    QTest::keyClick(&session.window, Qt::Key_F10);
    QCOMPARE(m_logins, 2);
    QCOMPARE(m_prompts.boxes.size(), 1);
}

void TestTestWindow::loginDialogOpensOnTheDemoUser()
{
    AppSession session;
    // The default answer from init() aborts this login; the runner has noted the offered user and
    // the focus by then.
    QTest::keyClick(&session.window, Qt::Key_F10);
    QCOMPARE(m_logins, 1);
    QCOMPARE(m_offeredUser, Accounts::userName(Accounts::Demo));
    QVERIFY(m_passwordFocused);

    // A second dialog, built directly and never run, is enough to check the fixed parts of the
    // layout.
    LoginDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("User Login"));
    QVERIFY(dialog.isModal());
    QVERIFY(dialog.findChild<QComboBox *>()->isEditable());
    // A label's buddy receives the focus when the label's shortcut is pressed, so each label must
    // point at its own field.
    QCOMPARE(withText<QLabel>(&dialog, QStringLiteral("Username"))->buddy(), dialog.findChild<QComboBox *>());
    QCOMPARE(withText<QLabel>(&dialog, QStringLiteral("Password"))->buddy(),
             dialog.findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly));
    QVERIFY(withText<QPushButton>(&dialog, QStringLiteral("Login")));
    QVERIFY(withText<QPushButton>(&dialog, QStringLiteral("Abort")));
}

void TestTestWindow::setUsernameSelectsOrAdds()
{
    LoginDialog dialog;
    auto *userBox = dialog.findChild<QComboBox *>();
    dialog.setUsernamesList({QStringLiteral("alpha"), QStringLiteral("guest"), QStringLiteral("omega")});
    // Capturing starts after the list is filled, so only what setUsername() logs is seen.
    LogCapture log;
    dialog.setUsername(QStringLiteral("guest"));
    QCOMPARE(userBox->count(), 3);
    // "guest" is already entry 1 of alpha, guest, omega, so it is selected, the count stays at 3
    // and nothing is logged.
    QCOMPARE(userBox->currentIndex(), 1);
    QVERIFY(!log.contains(QStringLiteral("Select username")));

    // The lookup is case-sensitive: "Guest" differs from "guest", becomes a fourth entry and is
    // logged once. The two spaces in the logged text count for the match.
    dialog.setUsername(QStringLiteral("Guest"));
    QCOMPARE(userBox->count(), 4);
    QCOMPARE(userBox->currentText(), QStringLiteral("Guest"));
    QCOMPARE(log.count(QStringLiteral("Select username  3")), 1);
    QCOMPARE(dialog.focusWidget(), dialog.findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly));
}

void TestTestWindow::accountEffects_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("abort");
    QTest::addColumn<bool>("testWindow");
    QTest::addColumn<bool>("manufacturer");
    QTest::addColumn<bool>("demoAction");
    QTest::addColumn<bool>("dots");

    const QString engineer = Accounts::userName(Accounts::Engineering);
    const QString engineerPassword = LoginFixture::password(Accounts::Engineering);
    // The flags after the password are abort, testWindow, manufacturer, demoAction and dots, in
    // this order. This row expects the test window in manufacturer mode, with neither the demo
    // action nor the dots timer.
    QTest::newRow("production") << Accounts::userName(Accounts::Production) << LoginFixture::password(Accounts::Production)
                                << false << true << true << false << false;
    QTest::newRow("engineering") << engineer << engineerPassword << false << true << false << false << false;
    QTest::newRow("demo") << Accounts::userName(Accounts::Demo) << LoginFixture::password(Accounts::Demo) << false << false
                          << false << true << false;
    QTest::newRow("pulse") << Accounts::userName(Accounts::Pulse) << LoginFixture::password(Accounts::Pulse) << false << false
                           << false << false << true;
    // The password is right, so only the case of the name can make this login fail.
    QTest::newRow("user name in another case") << engineer.toUpper() << engineerPassword << false << false << false
                                               << false << false;
    // Both halves are valid on their own; a password must belong to the user it is entered for.
    QTest::newRow("another account's password") << engineer << LoginFixture::password(Accounts::Demo) << false << false << false
                                                << false << false;
    // The credentials would unlock the test window, so this row shows that the button decides and
    // not the fields.
    QTest::newRow("abort") << engineer << engineerPassword << true << false << false << false << false;
}

void TestTestWindow::accountEffects()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, abort);
    QFETCH(bool, testWindow);
    QFETCH(bool, manufacturer);
    QFETCH(bool, demoAction);
    QFETCH(bool, dots);

    AppSession session;
    StreamWindow *stream = session.window.streamWindow();
    // The spy must be in place before F10, because the signal is emitted during the login.
    QSignalSpy demo(stream, &StreamWindow::addDemoWindowAction);
    answerLogins(user, password, abort);
    QTest::keyClick(&session.window, Qt::Key_F10);

    QCOMPARE(m_logins, 1);
    QCOMPARE(stream->testWindow() != nullptr, testWindow);
    // Manufacturer mode hides the main window; after every other outcome, failed logins included,
    // it stays visible.
    QCOMPARE(session.window.isVisible(), !manufacturer);
    QCOMPARE(demo.count(), int(demoAction));
    QCOMPARE(toolBarHolds(session.window, DemoAction), demoAction);
    QCOMPARE(dotsTimers(stream), int(dots));
    if (testWindow) {
        QVERIFY(stream->testWindow()->isVisible());
        // Production is left with one tab, engineering gets all three.
        QCOMPARE(stream->testWindow()->findChild<QTabWidget *>()->count(), manufacturer ? 1 : 3);
    }

    // Without a test window F10 asks again; with one it hides the window.
    QTest::keyClick(&session.window, Qt::Key_F10);
    // In the production row the main window is already hidden when it gets this key, and F10 must
    // still act.
    QCOMPARE(m_logins, testWindow ? 1 : 2);
    if (testWindow)
        QVERIFY(stream->testWindow()->isHidden());
}

void TestTestWindow::manufacturerModeLeavesOnlyTheFirmwareTab()
{
    AppSession session;
    logIn(session, Accounts::Production);
    TestWindow *window = session.window.streamWindow()->testWindow();
    QVERIFY(window && window->isVisible());
    QVERIFY(!session.window.isVisible());

    const auto *tabs = window->findChild<QTabWidget *>();
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Firmware"));
    QVERIFY(!toolBarHolds(*window, DemoAction));
    // isVisibleTo() asks whether the label itself is hidden, whatever the state of the window
    // around it. The trailing space is part of the text to match.
    QVERIFY(!withText<QLabel>(window, QStringLiteral("Average: "))->isVisibleTo(window));
    // The whole list is compared, so a box that is checked in addition fails the test as well as a
    // missing one. The expected names stand in sorted order, as checkedBoxes() returns them.
    QCOMPARE(checkedBoxes(window->firmwareTab()),
             (QStringList{QStringLiteral("Calibrate and Save"), QStringLiteral("Force Write New Serial"),
                          QStringLiteral("Log on Connect"), QStringLiteral("Only Update if Older Than 0x0300"),
                          QStringLiteral("Update on Connect"), QStringLiteral("Write Serial Number")}));
}

// Opened after the board connected, the window shows its serial; it stays on screen wherever it was left.
void TestTestWindow::opensOnScreenWithTheBoardsSerial()
{
    AppSession session;
    QVERIFY(session.connect());
    // Without a valid serial the label looked up below would read differently, so this tells a
    // connection problem from a display problem.
    QVERIFY(session.info.isSerialValid());
    logIn(session, Accounts::Engineering);
    TestWindow *window = session.window.streamWindow()->testWindow();
    QVERIFY(window && window->isVisible());
    QVERIFY(withText<QLabel>(window, "Valid Serial: " + session.info.serial()));

    const QRect free = window->screen()->availableGeometry();
    QVERIFY(free.contains(window->frameGeometry()));
    window->hide();
    // Puts the top left corner 100 pixels in from the bottom right one: on a free area of 1920 x
    // 1080 at the origin that is (1819, 979). A larger window then hangs over the edge, and show()
    // has to bring it back.
    window->move(free.bottomRight() - QPoint(100, 100));
    window->show();
    QVERIFY2(free.contains(window->frameGeometry()), "the window reopens partly off the screen");
}

void TestTestWindow::disclaimerOnEachShowAndPollingOnlyWhileShown()
{
    AppSession session;
    logIn(session, Accounts::Engineering);
    TestWindow *window = session.window.streamWindow()->testWindow();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Test Window (F10)"));
    QCOMPARE(m_prompts.boxes.size(), 1);
    QCOMPARE(disclaimers(), 1);
    QVERIFY(window->firmwareTab()->isCheckingBSLHID());

    for (int show = 2; show <= 3; ++show) {
        QTest::keyClick(&session.window, Qt::Key_F10);
        QVERIFY(window->isHidden());
        QVERIFY(!window->firmwareTab()->isCheckingBSLHID());
        QTest::keyClick(&session.window, Qt::Key_F10);
        QVERIFY(window->isVisible());
        QCOMPARE(disclaimers(), show);
        QVERIFY(window->firmwareTab()->isCheckingBSLHID());
    }
    QCOMPARE(m_logins, 1);
    QCOMPARE(m_prompts.boxes.size(), 3);
}

void TestTestWindow::testWindowRequestsReachTheStreamWindowWhileShown_data()
{
    QTest::addColumn<QByteArray>("tabSignal");
    QTest::addColumn<QByteArray>("streamSignal");
    QTest::addColumn<bool>("withText");
    const auto same = [](const char *name, bool text) {
        QTest::newRow(name) << QByteArray(name) << QByteArray(name) << text;
    };
    same("stopStreaming", false);
    same("startBootstraploader", false);
    same("startChecking", false);
    same("stopChecking", false);
    same("calibrateDevice", false);
    same("saveCurrentToDefaults", false);
    same("writeSerialNumber", true);
    same("writeNewSerialNumber", true);
    QTest::newRow("logFile") << QByteArray("logFile") << QByteArray("testLogFile") << true;
}

void TestTestWindow::testWindowRequestsReachTheStreamWindowWhileShown()
{
    QFETCH(QByteArray, tabSignal);
    QFETCH(QByteArray, streamSignal);
    QFETCH(bool, withText);
    AppSession session;
    logIn(session, Accounts::Engineering);
    StreamWindow *stream = session.window.streamWindow();
    FirmwareTab *tab = stream->testWindow()->firmwareTab();
    const QByteArray signature = streamSignal + (withText ? "(QString)" : "()");
    // Builds at run time the string that the SIGNAL() macro would produce, since the name comes
    // from the table: the code digit, then the signature, as in "2writeSerialNumber(QString)".
    QSignalSpy spy(stream, QByteArray(QByteArray::number(QSIGNAL_CODE) + signature).constData());
    // A spy on a signal that does not exist would count nothing, and the checks for silence would
    // prove nothing.
    QVERIFY(spy.isValid());
    // A failed QVERIFY inside a lambda leaves only the lambda: the failure is recorded, but the
    // test function goes on.
    const auto emitFromTab = [&] { QVERIFY(emitRequest(tab, tabSignal, withText)); };

    emitFromTab();
    QCOMPARE(spy.count(), 1);
    if (withText)
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("0x0300"));

    QTest::keyClick(&session.window, Qt::Key_F10);
    emitFromTab();
    // Hiding the window must cut the connection, so the count stays at 1.
    QCOMPARE(spy.count(), 1);

    QTest::keyClick(&session.window, Qt::Key_F10);
    emitFromTab();
    // A connection added twice on reopening would make this 3.
    QCOMPARE(spy.count(), 2);
}

void TestTestWindow::requestsReachTheLinkOnceWhateverClosedTheWindow_data()
{
    QTest::addColumn<QByteArray>("tabSignal");
    QTest::addColumn<QByteArray>("linkSignal");
    QTest::addColumn<bool>("withText");
    // The signatures are written out here because the main window's signals have other names than
    // the tab's.
    QTest::newRow("calibrate") << QByteArray("calibrateDevice") << QByteArray("devCalibrateDevice()") << false;
    QTest::newRow("save defaults") << QByteArray("saveCurrentToDefaults") << QByteArray("devSaveSettings()") << false;
    QTest::newRow("write serial") << QByteArray("writeSerialNumber") << QByteArray("devWriteSerialNumber(QString)")
                                  << true;
    QTest::newRow("stop streaming") << QByteArray("stopStreaming") << QByteArray("devStopStreaming()") << false;
}

// The title-bar button closes the window behind the streaming window's back; F10 then
// reopens it with one press, and it is wired once, not once more per reopening.
void TestTestWindow::requestsReachTheLinkOnceWhateverClosedTheWindow()
{
    QFETCH(QByteArray, tabSignal);
    QFETCH(QByteArray, linkSignal);
    QFETCH(bool, withText);
    AppSession session;
    logIn(session, Accounts::Engineering);
    TestWindow *window = session.window.streamWindow()->testWindow();
    QVERIFY(window && window->isVisible());
    FirmwareTab *tab = window->firmwareTab();
    // Spies on the main window, one step beyond the stream window watched in the previous test, so
    // the whole path of a request is covered.
    QSignalSpy spy(&session.window, QByteArray(QByteArray::number(QSIGNAL_CODE) + linkSignal).constData());
    QVERIFY(spy.isValid());
    const auto emitFromTab = [&] { QVERIFY(emitRequest(tab, tabSignal, withText)); };

    for (int reopened = 1; reopened <= 3; ++reopened) {
        QVERIFY(window->close());
        emitFromTab();
        // In pass 1 this expects 0: a connection that survived close() would already deliver the
        // request, and reopening could then double it.
        QCOMPARE(spy.count(), reopened - 1);
        QTest::keyClick(&session.window, Qt::Key_F10);
        QVERIFY(window->isVisible());
        emitFromTab();
        QCOMPARE(spy.count(), reopened);
    }
    // Last, the window is hidden with F10 and not closed. That way must disconnect it too, so the
    // count stays at the 3 reached in the loop.
    QTest::keyClick(&session.window, Qt::Key_F10);
    QVERIFY(window->isHidden());
    emitFromTab();
    QCOMPARE(spy.count(), 3);
    QCOMPARE(m_logins, 1);
}

void TestTestWindow::averagesAndStreamingStateReachTheTestWindow()
{
    AppSession session;
    logIn(session, Accounts::Engineering);
    StreamWindow *stream = session.window.streamWindow();
    TestWindow *window = stream->testWindow();
    // Before the first samples there is no number to show.
    int empty = 0;
    for (const QLabel *label : window->findChildren<QLabel *>())
        empty += label->text() == noValueText() && label->font().bold() && label->font().pointSize() == 12;
    QCOMPARE(empty, 2);

    emit stream->avgRpData(QStringLiteral("123.4"));
    emit stream->avgLData(QStringLiteral("5.678 uH"));
    QVERIFY(withText<QLabel>(window, QStringLiteral("123.4")));
    QVERIFY(withText<QLabel>(window, QStringLiteral("5.678 uH")));

    stream->setStreamingStarted();
    QVERIFY(withText<QLabel>(window->firmwareTab(), QStringLiteral("Invalid Serial: None")));
    stream->setStreamingStopped();
    QVERIFY(withText<QLabel>(window->firmwareTab(), QStringLiteral("No Serial")));

    // Hidden, the test window hears nothing.
    QTest::keyClick(&session.window, Qt::Key_F10);
    emit stream->avgRpData(QStringLiteral("9.9"));
    stream->setStreamingStarted();
    QVERIFY(!withText<QLabel>(window, QStringLiteral("9.9")));
    QVERIFY(withText<QLabel>(window->firmwareTab(), QStringLiteral("No Serial")));
}

void TestTestWindow::demoActionTogglesTheDemoWindow()
{
    AppSession session;
    logIn(session, Accounts::Engineering);
    StreamWindow *stream = session.window.streamWindow();
    QAction *action = nullptr;
    // Searches below the test window, so the action tested is the one offered there.
    for (QAction *a : stream->testWindow()->findChildren<QAction *>()) {
        if (a->text() == DemoAction)
            action = a;
    }
    QVERIFY(action && action->isCheckable());
    // The tip is neutral until the first press; from then on it names what the next press will do.
    QCOMPARE(action->statusTip(), QStringLiteral("Demo Window"));

    action->trigger();
    QVERIFY(stream->demoWindow() && stream->demoWindow()->isVisible());
    QVERIFY(action->isChecked());
    QCOMPARE(action->statusTip(), QStringLiteral("Close Demo Window"));

    action->trigger();
    // Closing only hides the demo window; it still exists and the pointer stays valid.
    QVERIFY(stream->demoWindow()->isHidden());
    QVERIFY(!action->isChecked());
    QCOMPARE(action->statusTip(), QStringLiteral("Open Demo Window"));
}

void TestTestWindow::closedDemoWindowHearsNothingUntilReopened()
{
    AppSession session;
    StreamWindow *stream = session.window.streamWindow();
    // Works without a login: the action exists from the start, although accountEffects() finds it
    // on the main window's tool bar only after the demo login.
    QAction *action = session.action(DemoAction);
    action->trigger();
    DemoWindow *demo = stream->demoWindow();
    QVERIFY(demo && demo->isVisible());

    for (int reopened = 1; reopened <= 3; ++reopened) {
        // close() goes past the action, so the window itself has to report back for the action to
        // lose its check mark.
        QVERIFY(demo->close());
        QVERIFY(!action->isChecked());
        // Values differ by pass and by state, 1001 while closed and 2001 while open in pass 1, so
        // a label left from an earlier step cannot pass for a new one.
        emit stream->avgRpData(1000.0 + reopened);
        QVERIFY(!withText<QLabel>(demo, QString::number(1000 + reopened)));
        action->trigger();
        QVERIFY(demo->isVisible());
        emit stream->avgRpData(2000.0 + reopened);
        QVERIFY(withText<QLabel>(demo, QString::number(2000 + reopened)));
    }
}

void TestTestWindow::pulseDotsAlternateAndEachLoginAddsATimer()
{
    AppSession session;
    StreamWindow *stream = session.window.streamWindow();
    const QList<RealTimePlot *> charts{stream->proximityPlot(), stream->inductancePlot(), stream->frequencyPlot()};
    logIn(session, Accounts::Pulse);
    QCOMPARE(dotsTimers(stream), 1);
    // The first tick draws 3 x 3, the second 3 x 6.
    QTRY_COMPARE_WITH_TIMEOUT(symbolSize(charts.at(0)), QSize(3, 6), 2000);
    // One tick must change all three charts, so the other two are compared at once, without
    // waiting.
    for (const RealTimePlot *chart : charts)
        QCOMPARE(symbolSize(chart), QSize(3, 6));
    // The third tick, about 1.5 s after the login, goes back to 3 x 3.
    QTRY_COMPARE_WITH_TIMEOUT(symbolSize(charts.at(2)), QSize(3, 3), 3000);

    // The pulse account opens no test window, so F10 asks for a login again. The first timer keeps
    // running, which makes two.
    logIn(session, Accounts::Pulse);
    QCOMPARE(m_logins, 2);
    QCOMPARE(dotsTimers(stream), 2);
}

QTEST_MAIN(TestTestWindow)
#include "tst_testwindow.moc"
