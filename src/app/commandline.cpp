#include "app/commandline.h"

#include <QCoreApplication>

namespace {
const QString Verbose = QStringLiteral("verbose");
const QString Simulate = QStringLiteral("simulate");
const QString Port = QStringLiteral("port");
const QString SetPasswordName = QStringLiteral("set-password");
// These three must match the names under which addHelpOption() and addVersionOption() register
// their options, as parse() looks them up by name.
const QString Help = QStringLiteral("help");
const QString HelpAll = QStringLiteral("help-all");
const QString Version = QStringLiteral("version");

// The options QApplication takes for itself (-platform, -style, -session from a session manager,
// ...): accepted here, as Qt spells them, so that they reach it.
void addApplicationOptions(QCommandLineParser &parser)
{
    const QStringList valued{"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
                             "qwindowgeometry", "geometry", "qwindowtitle", "title", "qwindowicon", "icon",
                             "session", "display", "name", "style", "stylesheet", "visual", "ncols"};
    const QStringList flags{"reverse", "widgetcount", "nograb", "dograb", "cmap", "testability"};
    for (const QString &name : valued + flags) {
        // A non-empty value name is what makes the parser expect a value: "-style fusion" takes
        // the next argument, while "-reverse" stands alone.
        QCommandLineOption option(name, QString(), valued.contains(name) ? QStringLiteral("value") : QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    // Without this mode "-style" would be read as the bundled short options s, t, y, l and e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
}
} // namespace

CommandLine::CommandLine(void (*addOptions)(QCommandLineParser &))
{
    m_parser.setApplicationDescription(QCoreApplication::translate("CommandLine",
                                                                   "Evaluation program for the VX200 EVM board."));
    m_parser.addHelpOption();
    m_parser.addVersionOption();
    m_parser.addOption({Verbose, QCoreApplication::translate(
                                     "CommandLine", "Print debug lines (also enabled by QT_LOGGING_RULES).")});
    m_parser.addOption({Simulate, QCoreApplication::translate("CommandLine",
                                                              "Run on a virtual board inside the program.")});
    m_parser.addOption({Port,
                        QCoreApplication::translate(
                            "CommandLine", "Open this serial device without matching the board's USB identity."),
                        QStringLiteral("PATH")});
    m_parser.addOption({SetPasswordName,
                        QCoreApplication::translate("CommandLine",
                                                    "Set the password of the test-window account USER in the "
                                                    "settings file, read from the terminal without echo (at least 8 "
                                                    "characters), and quit."),
                        QStringLiteral("USER")});
    if (addOptions)
        addOptions(m_parser);
    addApplicationOptions(m_parser);
}

CommandLine::Action CommandLine::parse(const QStringList &arguments)
{
    // parse() rather than process(), which would print the error and end the program by itself.
    if (!m_parser.parse(arguments))
        return Refuse;
    // The order decides between combined options: help wins over the version, and both win over
    // setting a password, so "--help --set-password USER" only shows the help.
    if (m_parser.isSet(Help) || m_parser.isSet(HelpAll))
        return ShowHelp;
    if (m_parser.isSet(Version))
        return ShowVersion;
    return m_parser.isSet(SetPasswordName) ? SetPassword : Run;
}

bool CommandLine::verbose() const
{
    return m_parser.isSet(Verbose);
}

bool CommandLine::simulate() const
{
    return m_parser.isSet(Simulate);
}

QString CommandLine::port() const
{
    // Empty when the option was not given, which callers take as no fixed port.
    return m_parser.value(Port);
}

QString CommandLine::passwordUser() const
{
    return m_parser.value(SetPasswordName);
}
