// The vx200-evm command line without a board: each command's help names the options it takes
// and no other command's, and the parser holds it to them.
#include "cli/clicommandline.h"

#include <QRegularExpression>
#include <QtTest>

namespace {
struct Row
{
    const char *command;
    QStringList options;   // beyond those every command takes
    bool takesBoard = true;
};

const QList<Row> &rows()
{
    static const QList<Row> table{
        {"list", {}},
        {"info", {}},
        {"read", {}},
        {"write", {}},
        {"save", {"force"}},
        {"load", {}},
        {"stream", {"seconds", "interval", "out", "format", "capacitor", "proximity-only", "stream-fault", "noise",
                    "sine-hz", "sine-amplitude", "drift"}},
        {"flash", {"builtin", "yes", "new-serial", "fail-calibration", "bsl-unplugged", "bsl-refuse-password",
                   "bsl-ram-refuse-password", "bsl-wrong-version", "bsl-erase-fails", "bsl-corrupt-data",
                   "bsl-bad-reset-vector"}},
        {"analyze", {"segment", "device"}, false},
    };
    return table;
}

// Those of a command that works on files alone.
const QStringList NoBoardCommand{"help", "json", "verbose"};
// The common ones, and the virtual board's that tell for any board.
const QStringList EveryCommand{"help", "simulate", "port", "serial", "json", "verbose", "type", "firmware",
                               "blank", "crc-errors", "status-errors", "drop", "garbage", "answer-fault",
                               "board-serial", "seed"};

bool lists(const QString &help, const QString &option)
{
    return help.contains(QRegularExpression(QStringLiteral("(^|\\s)--%1(\\s|$)").arg(option)));
}

QStringList arguments(const QStringList &rest)
{
    return QStringList{QStringLiteral("vx200-evm")} + rest;
}
} // namespace

Q_DECLARE_METATYPE(CliCommandLine::Action)

class TestCliCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void commandHelpListsItsOwnOptions_data();
    void commandHelpListsItsOwnOptions();
    void toolHelpListsEveryCommand();
    void optionsAreHeldToTheirCommand_data();
    void optionsAreHeldToTheirCommand();
};

void TestCliCommandLine::commandHelpListsItsOwnOptions_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("own");
    QTest::addColumn<bool>("takesBoard");
    for (const Row &row : rows())
        QTest::newRow(row.command) << QString::fromLatin1(row.command) << row.options << row.takesBoard;
}

void TestCliCommandLine::commandHelpListsItsOwnOptions()
{
    QFETCH(QString, command);
    QFETCH(QStringList, own);
    QFETCH(bool, takesBoard);
    CliCommandLine commandLine;
    QCOMPARE(commandLine.parse(arguments({command, QStringLiteral("--help")})), CliCommandLine::ShowHelp);
    const QString help = commandLine.helpText();
    const QStringList common = takesBoard ? EveryCommand : NoBoardCommand;
    for (const QString &option : common + own)
        QVERIFY2(lists(help, option), qPrintable(option));
    for (const QString &option : EveryCommand) {
        if (!common.contains(option))
            QVERIFY2(!lists(help, option), qPrintable(option));
    }
    for (const Row &other : rows()) {
        for (const QString &option : other.options) {
            if (!own.contains(option))
                QVERIFY2(!lists(help, option), qPrintable(option));
        }
    }
}

void TestCliCommandLine::toolHelpListsEveryCommand()
{
    CliCommandLine commandLine;
    QCOMPARE(commandLine.parse(arguments({QStringLiteral("--help")})), CliCommandLine::ShowHelp);
    const QString help = commandLine.helpText();
    for (const Row &row : rows())
        QVERIFY2(help.contains(QRegularExpression(QStringLiteral("\n  %1[ \n]").arg(QLatin1String(row.command)))),
                 row.command);
    QVERIFY(help.contains(QLatin1String("Exit statuses")));
}

void TestCliCommandLine::optionsAreHeldToTheirCommand_data()
{
    QTest::addColumn<QStringList>("rest");
    QTest::addColumn<CliCommandLine::Action>("action");
    QTest::addColumn<QString>("says");
    const QString simulate = QStringLiteral("--simulate");
    QTest::newRow("streaming fault, streaming") << QStringList{"stream", simulate, "--stream-fault", "silent"}
                                                << CliCommandLine::Run << QString();
    QTest::newRow("streaming fault, reading") << QStringList{"read", simulate, "--stream-fault", "silent"}
                                              << CliCommandLine::Refuse << "stream-fault";
    QTest::newRow("a board for a log") << QStringList{"analyze", "log.csv", simulate} << CliCommandLine::Refuse
                                       << "simulate";
    QTest::newRow("loader fault, flashing") << QStringList{"flash", simulate, "--bsl-erase-fails", "--fail-calibration"}
                                            << CliCommandLine::Run << QString();
    QTest::newRow("loader fault, info") << QStringList{"info", simulate, "--bsl-erase-fails"}
                                        << CliCommandLine::Refuse << "bsl-erase-fails";
    QTest::newRow("another command's own") << QStringList{"stream", "--force"} << CliCommandLine::Refuse << "force";
    QTest::newRow("board option, no board") << QStringList{"save", "--answer-fault", "silent", "x.csv"}
                                            << CliCommandLine::Refuse << "--simulate";
    QTest::newRow("board option after the arguments") << QStringList{"write", "Rp_MAX=1", simulate, "--type", "3"}
                                                      << CliCommandLine::Run << QString();
}

void TestCliCommandLine::optionsAreHeldToTheirCommand()
{
    QFETCH(QStringList, rest);
    QFETCH(CliCommandLine::Action, action);
    QFETCH(QString, says);
    CliCommandLine commandLine;
    QCOMPARE(commandLine.parse(arguments(rest)), action);
    QVERIFY2(commandLine.errorText().contains(says), qPrintable(commandLine.errorText()));
}

QTEST_GUILESS_MAIN(TestCliCommandLine)
#include "tst_clicommandline.moc"
