#include "cli/clicommand.h"
#include "cli/clicommandline.h"
#include "cli/cliprinter.h"
#include "cli/clisession.h"
#include "cli/exitstatus.h"
#include "cli/terminalprompt.h"
#include "core/appresources.h"
#include "core/debuglog.h"
#include "core/identity.h"
#include "core/translations.h"
#include "boardoptions.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

int run(const CliCommandLine &commandLine)
{
    const CliCommand &command = *CliCommand::find(commandLine.command());
    const QString problem = command.problem ? command.problem(commandLine) : QString();
    if (!problem.isEmpty()) {
        CliPrinter::problem(problem);
        return ExitStatus::Usage;
    }
    BoardConfig boardConfig;
    QString optionError;
    if (command.takesBoard() && !BoardOptions::read(commandLine.parser(), &boardConfig, &optionError, command.boardScope)) {
        CliPrinter::problem(optionError);
        return ExitStatus::Usage;
    }
    CliSession session;
    if (command.takesBoard() && commandLine.isSet(QStringLiteral("simulate")) && !session.simulate(boardConfig)) {
        CliPrinter::problem(session.error());
        return session.status();
    }
    const CliPrinter printer(commandLine.isSet(QStringLiteral("json")));
    return command.run(commandLine, session, printer);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    nameApplication();
    // Translations go in before the command line object, so that help and error texts can already
    // be translated.
    Translations::install(app);
    CliCommandLine commandLine;
    const CliCommandLine::Action action = commandLine.parse(QCoreApplication::arguments());
    // Parsing comes first because --verbose decides the log; for help, version or a refused line
    // setUp() gets false.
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
