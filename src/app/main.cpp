#include "core/appresources.h"
#include "app/commandline.h"
#include "core/debuglog.h"
#include "app/dialogprompt.h"
#include "core/translations.h"
#include "app/startup.h"
#include "settings/accounts.h"
#include "boardoptions.h"
#include "virtualboard.h"

#include <QApplication>
#include <QTextStream>
#include <memory>

namespace {
// QCoreApplication::arguments() needs an application object, so the list is built by hand. The
// program name stays first, as the parser expects.
QStringList argumentList(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Help, version, option errors and the password command need no display.
int runOnTerminal(int argc, char *argv[], const CommandLine &commandLine, CommandLine::Action action)
{
    QCoreApplication app(argc, argv);
    nameApplication();
    Translations::install(app);
    switch (action) {
    case CommandLine::ShowHelp:
        // Made again now that the translation is in.
        QTextStream(stdout) << CommandLine(BoardOptions::add).helpText() << Qt::flush;
        return 0;
    case CommandLine::ShowVersion:
        QTextStream(stdout) << programAndVersion() << Qt::endl;
        return 0;
    case CommandLine::SetPassword:
        return Accounts::setPasswordFromTerminal(commandLine.passwordUser()) ? 0 : 1;
    default:
        QTextStream(stderr) << commandLine.errorText() << Qt::endl;
        return 2;
    }
}

// The five long-lived objects live until the event loop has ended.
int runWindow(int argc, char *argv[], const CommandLine &commandLine, const BoardConfig &boardConfig)
{
    DebugLog::setUp(commandLine.verbose());
    initAppResources();
    QApplication app(argc, argv);
    nameApplication();
    Translations::install(app);

    // Locals are destroyed in reverse order: the program's objects go first, then the virtual
    // board, then the application. The board therefore outlasts the link held by the program.
    std::unique_ptr<VirtualBoard> virtualBoard;
    if (commandLine.simulate()) {
        virtualBoard = std::make_unique<VirtualBoard>(boardConfig);
        // Started before the link opens, so that the virtual serial device already exists when the
        // link looks for a board.
        virtualBoard->start();
    }

    DialogPrompt::install();
    Startup program;
    assemble(app, program);
    // The port is fixed before open(), so the first attempt already uses it.
    if (!commandLine.port().isEmpty())
        program.link->setFixedPort(commandLine.port());
    program.link->open();
    return app.exec();
}
} // namespace

int main(int argc, char *argv[])
{
    CommandLine commandLine(BoardOptions::add);
    const CommandLine::Action action = commandLine.parse(argumentList(argc, argv));
    if (action != CommandLine::Run)
        return runOnTerminal(argc, argv, commandLine, action);
    BoardConfig boardConfig;
    QString optionError;
    // The parser has accepted the option names by now; this step can still refuse their values,
    // and does so before any window is made.
    if (!BoardOptions::read(commandLine.parser(), &boardConfig, &optionError)) {
        QTextStream(stderr) << optionError << Qt::endl;
        return 2;
    }
    return runWindow(argc, argv, commandLine, boardConfig);
}
