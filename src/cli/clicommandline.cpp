#include "cli/clicommandline.h"

#include "core/identity.h"
#include "boardoptions.h"

#include <QCoreApplication>

namespace {

struct Command
{
    const char *name;
    const char *syntax;
    const char *summary;
    QStringList options;
};

// The commands and the options of each beyond the common ones.
const QList<Command> &commands()
{
    static const QList<Command> list{
        {"list", "", QT_TRANSLATE_NOOP("CliCommandLine", "List the boards present, and boards waiting in their bootstrap loader; with --port or --serial only that board (exit status 3 when it is not there)."), {}},
        {"info", "", QT_TRANSLATE_NOOP("CliCommandLine", "Show the identity of one board."), {}},
        {"read", "[REG...]", QT_TRANSLATE_NOOP("CliCommandLine", "Read registers by name or address (every whole-byte register when none is named)."), {}},
        {"write", "REG=VALUE...", QT_TRANSLATE_NOOP("CliCommandLine", "Write registers, by raw value (0x13) or in the configuration panel's units (Rp_MAX=12.12kOhm), and read them back."), {}},
        {"save", "FILE", QT_TRANSLATE_NOOP("CliCommandLine", "Read every register and save the register settings file."), {"force"}},
        {"load", "FILE", QT_TRANSLATE_NOOP("CliCommandLine", "Load a register settings file into the board and read it back."), {}},
        {"stream", "", QT_TRANSLATE_NOOP("CliCommandLine", "Stream samples into a CSV data log (or JSON lines) and count what was lost."),
         {"seconds", "interval", "out", "format", "capacitor", "proximity-only"}},
        {"flash", "[FILE]", QT_TRANSLATE_NOOP("CliCommandLine", "Flash firmware, then restore the serial number, calibrate and save defaults."),
         {"builtin", "yes", "new-serial"}},
    };
    return list;
}

const Command *find(const QString &name)
{
    for (const Command &command : commands()) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

QCommandLineOption option(const QString &name)
{
    struct Spec
    {
        const char *name;
        const char *help;
        const char *valueName;
        const char *defaultValue;
    };
    static const Spec specs[] = {
        {"seconds", QT_TRANSLATE_NOOP("CliCommandLine", "How long to stream (default 10)."), "N", "10"},
        {"interval", QT_TRANSLATE_NOOP("CliCommandLine", "Sampling period in milliseconds, at least 0.02 (default 1)."), "MS", "1"},
        {"out", QT_TRANSLATE_NOOP("CliCommandLine", "Append the rows to this file instead of writing them to the standard output (which - names too)."), "FILE", ""},
        {"format", QT_TRANSLATE_NOOP("CliCommandLine", "Rows as csv (the data log's format) or jsonl (default csv)."), "FORMAT", "csv"},
        {"capacitor", QT_TRANSLATE_NOOP("CliCommandLine", "Sensor capacitor in pF for the inductance (default: the window program's setting)."), "PF", ""},
        {"proximity-only", QT_TRANSLATE_NOOP("CliCommandLine", "Rows carry the proximity only, as the log does with the second chart hidden."), "", ""},
        {"force", QT_TRANSLATE_NOOP("CliCommandLine", "Replace a file that exists."), "", ""},
        {"builtin", QT_TRANSLATE_NOOP("CliCommandLine", "Flash the firmware image built into the program."), "", ""},
        {"yes", QT_TRANSLATE_NOOP("CliCommandLine", "Flash without asking."), "", ""},
        {"new-serial", QT_TRANSLATE_NOOP("CliCommandLine", "Write a new serial number instead of restoring the board's."), "", ""},
        {"simulate", QT_TRANSLATE_NOOP("CliCommandLine", "Use a virtual board inside the tool (its options below)."), "", ""},
        {"port", QT_TRANSLATE_NOOP("CliCommandLine", "Use the board on this serial device."), "PATH", ""},
        {"serial", QT_TRANSLATE_NOOP("CliCommandLine", "Use the board with this serial number."), "S", ""},
        {"json", QT_TRANSLATE_NOOP("CliCommandLine", "Print the result as JSON."), "", ""},
        {"verbose", QT_TRANSLATE_NOOP("CliCommandLine", "Print debug lines."), "", ""},
    };
    for (const Spec &spec : specs) {
        if (name == QLatin1String(spec.name)) {
            QCommandLineOption result(name, QCoreApplication::translate("CliCommandLine", spec.help), QLatin1String(spec.valueName));
            if (*spec.defaultValue)
                result.setDefaultValue(QLatin1String(spec.defaultValue));
            return result;
        }
    }
    return QCommandLineOption(name);
}

const QStringList CommonOptions{"simulate", "port", "serial", "json", "verbose"};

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
        if (!m_command.isEmpty() && !find(m_command)) {
            m_error = unknown(m_command);
            return Refuse;
        }
        setUp(m_command);
        return ShowHelp;
    }
    if (m_command.isEmpty())
        return m_parser->isSet(QStringLiteral("version")) ? ShowVersion : ShowHelp;
    if (!find(m_command)) {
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
    if (m_parser->isSet(QStringLiteral("simulate")))
        return true;
    for (const QString &name : m_parser->optionNames()) {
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
    QStringList names = CommonOptions;
    const Command *spec = find(command);
    if (spec) {
        m_parser->setApplicationDescription(tr(spec->summary));
        m_parser->addPositionalArgument(command, QString(), QString::fromLatin1("%1 %2").arg(command, QLatin1String(spec->syntax)));
        names << spec->options;
    } else {
        m_parser->addOption({QStringLiteral("version"), tr("Show the version.")});
        for (const Command &each : commands())
            names << each.options;
    }
    for (const QString &name : names)
        m_parser->addOption(option(name));
    m_ownOptions = names + QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("version")};
    BoardOptions::add(*m_parser);
}

QStringList CliCommandLine::arguments() const
{
    return m_parser->positionalArguments().mid(1);
}

QString CliCommandLine::helpText() const
{
    return m_command.isEmpty() ? toolHelp() : m_parser->helpText();
}

QString CliCommandLine::toolHelp() const
{
    QString text = tr("Usage: vx200-evm COMMAND [options] [arguments]\n\n"
                      "Talks to the VX200 EVM board from scripts, test benches and production lines.\n\n"
                      "Commands:\n");
    for (const Command &command : commands())
        text += QStringLiteral("  %1 %2\n      %3\n")
                    .arg(QLatin1String(command.name), QLatin1String(command.syntax), tr(command.summary));
    text += tr("\nEvery command takes --simulate (a virtual board), --port PATH, --serial S, --json and "
               "--verbose.\nRun \"vx200-evm COMMAND --help\" for a command's options.\n\n"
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
