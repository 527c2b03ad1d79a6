#include "cli/boardcommands.h"
#include "cli/clicommandline.h"
#include "cli/cliprinter.h"
#include "cli/clisession.h"
#include "cli/exitstatus.h"
#include "cli/flashcommand.h"
#include "cli/registercommands.h"
#include "cli/streamcommand.h"
#include "cli/terminalprompt.h"
#include "core/appresources.h"
#include "core/debuglog.h"
#include "core/identity.h"
#include "core/translations.h"
#include "boardoptions.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

int flash(const CliCommandLine &commandLine, CliSession &session, const CliPrinter &printer)
{
    FlashCommand::Options options;
    options.file = commandLine.arguments().value(0);
    options.builtin = commandLine.isSet(QStringLiteral("builtin"));
    options.confirmed = commandLine.isSet(QStringLiteral("yes"));
    options.newSerial = commandLine.isSet(QStringLiteral("new-serial"));
    options.port = commandLine.value(QStringLiteral("port"));
    options.serial = commandLine.value(QStringLiteral("serial"));
    return FlashCommand(session, printer).run(options);
}

int runOnBoard(const CliCommandLine &commandLine, CliSession &session)
{
    const QString command = commandLine.command();
    const QStringList arguments = commandLine.arguments();
    const CliPrinter printer(commandLine.isSet(QStringLiteral("json")));
    if (command == QLatin1String("list"))
        return BoardCommands(session, printer).list(commandLine.value(QStringLiteral("port")),
                                                    commandLine.value(QStringLiteral("serial")));
    if (command == QLatin1String("flash"))
        return flash(commandLine, session, printer);
    if (!session.connectBoard(commandLine.value(QStringLiteral("port")), commandLine.value(QStringLiteral("serial")))) {
        CliPrinter::problem(session.error());
        return session.status();
    }
    if (command == QLatin1String("info"))
        return BoardCommands(session, printer).info();
    RegisterCommands registers(session, printer);
    if (command == QLatin1String("read"))
        return registers.read(arguments);
    if (command == QLatin1String("write"))
        return registers.write(arguments);
    if (command == QLatin1String("save"))
        return registers.save(arguments.value(0), commandLine.isSet(QStringLiteral("force")));
    if (command == QLatin1String("load"))
        return registers.load(arguments.value(0));
    StreamCommand::Options options;
    QString error;
    StreamCommand::readOptions(commandLine, &options, &error);
    return StreamCommand(session, printer).run(options);
}

// Arguments and options checked before any board is touched.
QString argumentProblem(const CliCommandLine &commandLine)
{
    const QString command = commandLine.command();
    const int count = commandLine.arguments().size();
    const bool takesFile = command == QLatin1String("save") || command == QLatin1String("load");
    if (takesFile && count != 1)
        return QCoreApplication::translate("CliCommandLine", "%1 takes one FILE.").arg(command);
    if (command == QLatin1String("flash") && count > 1)
        return QCoreApplication::translate("CliCommandLine", "flash takes one FILE at most.");
    if (command == QLatin1String("write")) {
        if (count == 0)
            return QCoreApplication::translate("CliCommandLine", "write takes one or more REG=VALUE.");
        for (const QString &assignment : commandLine.arguments()) {
            const int equals = assignment.indexOf(QLatin1Char('='));
            if (equals <= 0 || equals == assignment.size() - 1)
                return QCoreApplication::translate("CliCommandLine", "%1: write takes REG=VALUE.").arg(assignment);
        }
    }
    QString error;
    StreamCommand::Options options;
    if (command == QLatin1String("stream") && !StreamCommand::readOptions(commandLine, &options, &error))
        return error;
    const bool takesNone = command == QLatin1String("list") || command == QLatin1String("info")
                           || command == QLatin1String("stream");
    if (takesNone && count > 0)
        return QCoreApplication::translate("CliCommandLine", "%1 takes no arguments.").arg(command);
    return QString();
}

int run(const CliCommandLine &commandLine)
{
    const QString problem = argumentProblem(commandLine);
    if (!problem.isEmpty()) {
        CliPrinter::problem(problem);
        return ExitStatus::Usage;
    }
    BoardConfig boardConfig;
    QString optionError;
    if (!BoardOptions::read(commandLine.parser(), &boardConfig, &optionError)) {
        CliPrinter::problem(optionError);
        return ExitStatus::Usage;
    }
    CliSession session;
    if (commandLine.isSet(QStringLiteral("simulate")) && !session.simulate(boardConfig)) {
        CliPrinter::problem(session.error());
        return session.status();
    }
    return runOnBoard(commandLine, session);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    nameApplication();
    Translations::install(app);
    CliCommandLine commandLine;
    const CliCommandLine::Action action = commandLine.parse(QCoreApplication::arguments());
    DebugLog::setUp(action == CliCommandLine::Run && commandLine.isSet(QStringLiteral("verbose")));
    switch (action) {
    case CliCommandLine::ShowHelp:
        QTextStream(stdout) << commandLine.helpText() << Qt::flush;
        return ExitStatus::Ok;
    case CliCommandLine::ShowVersion:
        QTextStream(stdout) << CliCommandLine::versionText() << Qt::endl;
        return ExitStatus::Ok;
    case CliCommandLine::Refuse:
        CliPrinter::problem(commandLine.errorText());
        return ExitStatus::Usage;
    case CliCommandLine::Run:
        break;
    }
    initAppResources();
    TerminalPrompt::install();
    return run(commandLine);
}
