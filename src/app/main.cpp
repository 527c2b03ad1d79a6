#include "core/appresources.h"
#include "core/identity.h"
#include "app/dialogprompt.h"
#include "app/startup.h"
#include "settings/accounts.h"
#include "boardoptions.h"
#include "virtualboard.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDebug>
#include <QTextStream>
#include <cstring>
#include <memory>

namespace {
const char SetPasswordOption[] = "--set-password";

void nameApplication()
{
    QCoreApplication::setOrganizationName(QObject::tr(Identity::Company));
    QCoreApplication::setApplicationName(QObject::tr(Identity::Program));
}

bool asksToSetPassword(int argc, char *argv[])
{
    const size_t length = std::strlen(SetPasswordOption);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], SetPasswordOption, length) == 0 && (argv[i][length] == '\0' || argv[i][length] == '='))
            return true;
    }
    return false;
}

// Runs without a display: an owner may set passwords over a plain terminal.
int setPassword(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    nameApplication();
    QCommandLineParser options;
    options.addOption({QStringLiteral("set-password"), QString(), QStringLiteral("USER")});
    options.process(app);
    return Accounts::setPasswordFromTerminal(options.value(QStringLiteral("set-password"))) ? 0 : 1;
}
} // namespace

int main(int argc, char *argv[])
{
    if (asksToSetPassword(argc, argv))
        return setPassword(argc, argv);
    installMessagePattern();
    initAppResources();

    // The five long-lived objects live until the event loop has ended.
    QApplication app(argc, argv);
    nameApplication();

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Evaluation program for the VX200 EVM board."));
    options.addHelpOption();
    options.addOption({QStringLiteral("simulate"), QStringLiteral("Run on a virtual board inside the program.")});
    options.addOption({QStringLiteral("port"),
                       QStringLiteral("Open this serial device without matching the board's USB identity."),
                       QStringLiteral("PATH")});
    options.addOption({QStringLiteral("set-password"),
                       QStringLiteral("Set the password of the test-window account USER in the settings file, read "
                                      "from the terminal without echo, and quit."),
                       QStringLiteral("USER")});
    BoardOptions::add(options);
    options.process(app);
    BoardConfig boardConfig;
    QString optionError;
    if (!BoardOptions::read(options, &boardConfig, &optionError)) {
        QTextStream(stderr) << optionError << Qt::endl;
        return 2;
    }
    std::unique_ptr<VirtualBoard> virtualBoard;
    if (options.isSet(QStringLiteral("simulate"))) {
        virtualBoard = std::make_unique<VirtualBoard>(boardConfig);
        virtualBoard->start();
    }

    DialogPrompt::install();
    Startup program;
    assemble(app, program);
    if (options.isSet(QStringLiteral("port")))
        program.link->setFixedPort(options.value(QStringLiteral("port")));
    program.link->open();
    return app.exec();
}
