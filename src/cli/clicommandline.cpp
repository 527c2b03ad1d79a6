#include "cli/clicommandline.h"

#include "cli/clicommand.h"
#include "core/identity.h"
#include "boardoptions.h"

#include <QCoreApplication>

namespace {

QCommandLineOption option(const CliCommand::Option &spec)
{
    QCommandLineOption result(QLatin1String(spec.name), QCoreApplication::translate("CliCommandLine", spec.help),
                              QLatin1String(spec.valueName));
    if (*spec.defaultValue)
        result.setDefaultValue(QLatin1String(spec.defaultValue));
    return result;
}

} // namespace

// Read first with every option of every command to find the command, then again with only
// the options that command takes, so one it does not take is refused.
CliCommandLine::Action CliCommandLine::parse(const QStringList &arguments)
{
    setUp(QString());
    if (!m_parser->parse(arguments)) {
        m_error = m_parser->errorText();
        return Refuse;
    }
    const QStringList positional = m_parser->positionalArguments();
    m_command = positional.value(0);
    if (m_command == QLatin1String("help")) {
        m_command = positional.value(1);
        if (!m_command.isEmpty() && !CliCommand::find(m_command)) {
            m_error = unknown(m_command);
            return Refuse;
        }
        setUp(m_command);
        return ShowHelp;
    }
    if (m_command.isEmpty())
        return m_parser->isSet(QStringLiteral("version")) ? ShowVersion : ShowHelp;
    if (!CliCommand::find(m_command)) {
        m_error = unknown(m_command);
        return Refuse;
    }
    setUp(m_command);
    if (!m_parser->parse(arguments)) {
        m_error = tr("%1 (%2)").arg(m_parser->errorText(), m_command);
        return Refuse;
    }
    if (m_parser->isSet(QStringLiteral("help")))
        return ShowHelp;
    return boardOptionsFit() ? Run : Refuse;
}

// The virtual board's options say nothing without one.
bool CliCommandLine::boardOptionsFit()
{
    const QStringList found = m_parser->optionNames();
    if (found.contains(QStringLiteral("simulate")))
        return true;
    for (const QString &name : found) {
        if (!m_ownOptions.contains(name)) {
            m_error = tr("--%1 describes the virtual board: add --simulate.").arg(name);
            return false;
        }
    }
    return true;
}

QString CliCommandLine::unknown(const QString &command) const
{
    return tr("Unknown command \"%1\"; run \"vx200-evm --help\" for the commands.").arg(command);
}

// Made anew, since a parser keeps its options for good.
void CliCommandLine::setUp(const QString &command)
{
    m_parser = std::make_unique<QCommandLineParser>();
    m_parser->setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    m_parser->addOption({{QStringLiteral("h"), QStringLiteral("help")}, tr("Show this help.")});
    const CliCommand *spec = CliCommand::find(command);
    const bool takesBoard = !spec || spec->takesBoard();
    QList<CliCommand::Option> options = takesBoard ? CliCommand::boardChoiceOptions() : QList<CliCommand::Option>();
    options << CliCommand::commonOptions();
    if (spec) {
        m_parser->setApplicationDescription(tr(spec->summary));
        m_parser->addPositionalArgument(command, QString(), QString::fromLatin1("%1 %2").arg(command, QLatin1String(spec->syntax)).trimmed());
        options << spec->options;
    } else {
        m_parser->addOption({QStringLiteral("version"), tr("Show the version.")});
        for (const CliCommand &each : CliCommand::all())
            options << each.options;
    }
    m_ownOptions = QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("version")};
    for (const CliCommand::Option &each : options) {
        m_parser->addOption(option(each));
        m_ownOptions << QLatin1String(each.name);
    }
    if (takesBoard)
        BoardOptions::add(*m_parser, spec ? spec->boardScope : unsigned(BoardOptions::Everything));
}

QStringList CliCommandLine::arguments() const
{
    // Position 0 is the command itself: "read A B" gives A and B, and a command alone gives an
    // empty list.
    return m_parser->positionalArguments().mid(1);
}

QString CliCommandLine::helpText() const
{
    // Without a command the parser holds the options of every command mixed together, so the
    // tool's own text is shown instead of the parser's.
    return m_command.isEmpty() ? toolHelp() : m_parser->helpText();
}

QString CliCommandLine::toolHelp() const
{
    QString text = tr("Usage: vx200-evm COMMAND [options] [arguments]\n\n"
                      "Talks to the VX200 EVM board from scripts, test benches and production lines.\n\n"
                      "Commands:\n");
    for (const CliCommand &command : CliCommand::all())
        text += QStringLiteral("  %1\n      %2\n")
                    .arg(QStringLiteral("%1 %2").arg(QLatin1String(command.name), QLatin1String(command.syntax)).trimmed(),
                         tr(command.summary));
    text += tr("\nEvery command takes --json and --verbose; those that talk to a board (all but analyze) also "
               "take --simulate (a virtual board), --port PATH and --serial S.\nRun \"vx200-evm COMMAND --help\" for a command's options.\n\n"
               "Exit statuses: 0 done; 1 not confirmed, nothing done; 2 usage error; 3 no board; "
               "4 the board refused, did not answer or read back other values; 5 a file that cannot be "
               "read, written or used; 6 samples lost or the board left while streaming; 7 permission denied "
               "on the board's port; 8 the board's port is in use by another program; 129, 130 or 143 a stream "
               "ended by a closed terminal, Ctrl-C or a kill; 141 a stream whose output's reader has gone.\n");
    return text;
}

QString CliCommandLine::versionText()
{
    return QStringLiteral("vx200-evm %1").arg(QLatin1String(Identity::Version));
}
