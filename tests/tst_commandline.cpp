// The command line: what the arguments ask for, the console answers that need no display, and
// debug lines that stay quiet unless asked for.
#include "app/commandline.h"
#include "core/debuglog.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QtTest>

// Lets the enum travel through the test data columns and QFETCH.
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {
// The caller's environment without anything that offers a display. The logging rules go as well,
// since a developer's own setting could switch debug lines on.
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    return environment;
}
} // namespace

// The parsing and logging switches are tested inside this process. The other tests start the real
// program, as only that shows what happens before a window exists.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void actions_data();
    void actions();
    void consoleAnswersNeedNoDisplay_data();
    void consoleAnswersNeedNoDisplay();
    void debugLinesOnlyWhenAsked();
    void askedForDebugLinesKeepTheirPattern_data();
    void askedForDebugLinesKeepTheirPattern();
};

// Each row gives the arguments after the program name and what the parser must report for them.
void TestCommandLine::actions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<bool>("verbose");
    QTest::addColumn<QString>("port");

    QTest::newRow("nothing") << QStringList{} << CommandLine::Run << false << QString();
    QTest::newRow("verbose simulation") << QStringList{"--simulate", "--verbose"} << CommandLine::Run << true
                                        << QString();
    QTest::newRow("port") << QStringList{"--port", "/dev/pts/2"} << CommandLine::Run << false
                          << QStringLiteral("/dev/pts/2");
    QTest::newRow("help") << QStringList{"--help"} << CommandLine::ShowHelp << false << QString();
    // Help is chosen wherever it stands, even after an option that would start the program.
    QTest::newRow("help wins over running") << QStringList{"--simulate", "-h"} << CommandLine::ShowHelp << false
                                            << QString();
    QTest::newRow("help with Qt options") << QStringList{"--help-all"} << CommandLine::ShowHelp << false << QString();
    QTest::newRow("version") << QStringList{"--version"} << CommandLine::ShowVersion << false << QString();
    QTest::newRow("set password") << QStringList{"--set-password=bench"} << CommandLine::SetPassword << false
                                  << QString();
    // Qt's options come in three forms: with a separate value, with "=" and with none. The port
    // behind them is found only if "offscreen" and "abc" are passed over as values and not taken
    // for arguments.
    QTest::newRow("Qt's own options") << QStringList{"-platform", "offscreen", "-style=Fusion", "-reverse", "-session",
                                                     "abc", "--port", "/dev/pts/3"}
                                      << CommandLine::Run << false << QStringLiteral("/dev/pts/3");
    QTest::newRow("unknown option") << QStringList{"--bogus"} << CommandLine::Refuse << false << QString();
    // The option is known but its value is missing, which is refused and leaves the port empty.
    QTest::newRow("port without a path") << QStringList{"--port"} << CommandLine::Refuse << false << QString();
}

void TestCommandLine::actions()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(bool, verbose);
    QFETCH(QString, port);
    CommandLine commandLine;
    // The program name stands first, as in QCoreApplication::arguments().
    QCOMPARE(commandLine.parse(QStringList{QStringLiteral("vx200-evm-gui")} + arguments), action);
    QCOMPARE(commandLine.verbose(), verbose);
    QCOMPARE(commandLine.port(), port);
    // An error text exists exactly when the arguments are refused, so a caller can rely on either.
    QCOMPARE(commandLine.errorText().isEmpty(), action != CommandLine::Refuse);
}

void TestCommandLine::consoleAnswersNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::newRow("help") << QStringList{"--help"} << 0 << QStringLiteral("--verbose");
    QTest::newRow("version") << QStringList{"--version"} << 0 << QStringLiteral("VX200 EVM GUI 1.0.4.1\n");
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QStringLiteral("bogus");
    // Every text contains the empty string, so this row checks the exit status alone.
    QTest::newRow("bad board option") << QStringList{"--simulate", "--type", "xyz"} << 2 << QString();
}

void TestCommandLine::consoleAnswersNeedNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QProcess program;
    program.setProcessEnvironment(withoutDisplay());
    program.start(QStringLiteral(VX_APP_BINARY), arguments);
    QVERIFY(program.waitForFinished(60000));
    // The streams are joined, since answers and errors may use different ones.
    const QString text = QString::fromLocal8Bit(program.readAllStandardOutput() + program.readAllStandardError());
    // A program that set up its windows before answering would abort here for want of a display,
    // and that counts as a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == exitCode, qPrintable(text));
    QVERIFY2(text.contains(output), qPrintable(text));
}

// The logging rules belong to the whole process, so the quiet state is checked first and debug
// lines stay on afterwards.
void TestCommandLine::debugLinesOnlyWhenAsked()
{
    DebugLog::setUp(false);
    QVERIFY(!QLoggingCategory::defaultCategory()->isDebugEnabled());
    QVERIFY(QLoggingCategory::defaultCategory()->isWarningEnabled());
    DebugLog::setUp(true);
    QVERIFY(QLoggingCategory::defaultCategory()->isDebugEnabled());
}

// Two ways to ask for the same lines: the program's own option, and Qt's environment variable
// without that option.
void TestCommandLine::askedForDebugLinesKeepTheirPattern_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("rules");
    QTest::newRow("--verbose") << QStringList{"--simulate", "--verbose"} << QString();
    QTest::newRow("QT_LOGGING_RULES") << QStringList{"--simulate"} << QStringLiteral("default.debug=true");
}

void TestCommandLine::askedForDebugLinesKeepTheirPattern()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, rules);
    QProcessEnvironment environment = withoutDisplay();
    // Here the main window is really built, so Qt needs a platform, and this one draws to memory.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // With no rules the variable stays unset, so --verbose alone has to bring the lines out.
    if (!rules.isEmpty())
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VX_APP_BINARY), arguments);
    QVERIFY(program.waitForStarted());
    // Asks for source file, line number and function before the message, so a line printed without
    // the pattern does not match.
    const QRegularExpression line(QStringLiteral("startup\\.cpp:\\d+ .*assemble.*: rendering Main Window"));
    QByteArray log;
    // The comma expression first adds what has arrived since the last try, then searches the whole
    // text. A line that comes in two pieces is therefore still found.
    QTRY_VERIFY_WITH_TIMEOUT((log += program.readAllStandardError(), line.match(QString::fromLocal8Bit(log)).hasMatch()),
                             60000);
    // The program would go on running with its window open, so it is killed and then waited for.
    program.kill();
    program.waitForFinished();
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
