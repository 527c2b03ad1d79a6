#include "cli/clicommand.h"

#include "cli/analyzecommand.h"
#include "cli/boardcommands.h"
#include "cli/clicommandline.h"
#include "cli/cliprinter.h"
#include "cli/clisession.h"
#include "cli/flashcommand.h"
#include "cli/registercommands.h"
#include "cli/streamcommand.h"
#include "boardoptions.h"

#include <QCoreApplication>

namespace {

// ---------------------------------------------------------------- arguments

QString takesNone(const CliCommandLine &commandLine)
{
    if (commandLine.arguments().isEmpty())
        return QString();
    return QCoreApplication::translate("CliCommandLine", "%1 takes no arguments.").arg(commandLine.command());
}

QString takesOneFile(const CliCommandLine &commandLine)
{
    if (commandLine.arguments().size() == 1)
        return QString();
    return QCoreApplication::translate("CliCommandLine", "%1 takes one FILE.").arg(commandLine.command());
}

QString flashProblem(const CliCommandLine &commandLine)
{
    if (commandLine.arguments().size() <= 1)
        return QString();
    return QCoreApplication::translate("CliCommandLine", "flash takes one FILE at most.");
}

QString writeProblem(const CliCommandLine &commandLine)
{
    if (commandLine.arguments().isEmpty())
        return QCoreApplication::translate("CliCommandLine", "write takes one or more REG=VALUE.");
    for (const QString &assignment : commandLine.arguments()) {
        const int equals = assignment.indexOf(QLatin1Char('='));
        if (equals <= 0 || equals == assignment.size() - 1)
            return QCoreApplication::translate("CliCommandLine", "%1: write takes REG=VALUE.").arg(assignment);
    }
    return QString();
}

QString streamProblem(const CliCommandLine &commandLine)
{
    StreamCommand::Options options;
    QString error;
    return StreamCommand::readOptions(commandLine, &options, &error) ? takesNone(commandLine) : error;
}

QString analyzeProblem(const CliCommandLine &commandLine)
{
    AnalyzeCommand::Options options;
    QString error;
    return AnalyzeCommand::readOptions(commandLine, &options, &error) ? QString() : error;
}

// ---------------------------------------------------------------- runs

QString port(const CliCommandLine &commandLine)
{
    return commandLine.value(QStringLiteral("port"));
}

QString serial(const CliCommandLine &commandLine)
{
    return commandLine.value(QStringLiteral("serial"));
}

// Opens the board the options name; false after saying why.
bool reach(const CliCommandLine &commandLine, CliSession &session)
{
    if (session.connectBoard(port(commandLine), serial(commandLine)))
        return true;
    CliPrinter::problem(session.error());
    return false;
}

int runList(const CliCommandLine &commandLine, CliSession &session, const CliPrinter &printer)
{
    return BoardCommands(session, printer).list(port(commandLine), serial(commandLine));
}

int runInfo(const CliCommandLine &commandLine, CliSession &session, const CliPrinter &printer)
{
    return reach(commandLine, session) ? BoardCommands(session, printer).info() : session.status();
}

int runRead(const CliCommandLine &commandLine, CliSession &session, const CliPrinter &printer)
{
    return reach(commandLine, session) ? RegisterCommands(session, printer).read(commandLine.arguments())
                                       : session.status();
}

int runWrite(const CliCommandLine &commandLine, CliSession &session, const CliPrinter &printer)
{
    return reach(commandLine, session) ? RegisterCommands(session, printer).write(commandLine.arguments())
                                       : session.status();
}

int runSave(const CliCommandLine &commandLine, CliSession &session, const CliPrinter &printer)
{
    if (!reach(commandLine, session))
        return session.status();
    return RegisterCommands(session, printer)
        .save(commandLine.arguments().value(0), commandLine.isSet(QStringLiteral("force")));
}

int runLoad(const CliCommandLine &commandLine, CliSession &session, const CliPrinter &printer)
{
    return reach(commandLine, session) ? RegisterCommands(session, printer).load(commandLine.arguments().value(0))
                                       : session.status();
}

int runStream(const CliCommandLine &commandLine, CliSession &session, const CliPrinter &printer)
{
    if (!reach(commandLine, session))
        return session.status();
    StreamCommand::Options options;
    QString error;
    StreamCommand::readOptions(commandLine, &options, &error);
    return StreamCommand(session, printer).run(options);
}

// Flashing finds its board itself: it may wait in its loader.
int runFlash(const CliCommandLine &commandLine, CliSession &session, const CliPrinter &printer)
{
    FlashCommand::Options options;
    options.file = commandLine.arguments().value(0);
    options.builtin = commandLine.isSet(QStringLiteral("builtin"));
    options.confirmed = commandLine.isSet(QStringLiteral("yes"));
    options.newSerial = commandLine.isSet(QStringLiteral("new-serial"));
    options.port = port(commandLine);
    options.serial = serial(commandLine);
    return FlashCommand(session, printer).run(options);
}

// A recorded log needs no board.
int runAnalyze(const CliCommandLine &commandLine, CliSession &, const CliPrinter &printer)
{
    AnalyzeCommand::Options options;
    QString error;
    AnalyzeCommand::readOptions(commandLine, &options, &error);
    return AnalyzeCommand::run(options, printer);
}

} // namespace

const QList<CliCommand> &CliCommand::all()
{
    using namespace BoardOptions;
    static const QList<CliCommand> table{
        {"list", "", QT_TRANSLATE_NOOP("CliCommandLine", "List the boards present, and boards waiting in their bootstrap loader; with --port or --serial only that board (exit status 3 when it is not there)."),
         {}, Board, takesNone, runList},
        {"info", "", QT_TRANSLATE_NOOP("CliCommandLine", "Show the identity of one board."), {}, Board, takesNone, runInfo},
        {"read", "[REG...]", QT_TRANSLATE_NOOP("CliCommandLine", "Read registers by name or address (every whole-byte register when none is named)."),
         {}, Board, nullptr, runRead},
        {"write", "REG=VALUE...", QT_TRANSLATE_NOOP("CliCommandLine", "Write registers, by raw value (0x13) or in the configuration panel's units (Rp_MAX=12.12kOhm), and read them back."),
         {}, Board, writeProblem, runWrite},
        {"save", "FILE", QT_TRANSLATE_NOOP("CliCommandLine", "Read every register and save the register settings file."),
         {{"force", QT_TRANSLATE_NOOP("CliCommandLine", "Replace a file that exists."), "", ""}}, Board, takesOneFile, runSave},
        {"load", "FILE", QT_TRANSLATE_NOOP("CliCommandLine", "Load a register settings file into the board and read it back."),
         {}, Board, takesOneFile, runLoad},
        {"stream", "", QT_TRANSLATE_NOOP("CliCommandLine", "Stream samples into a CSV data log (or JSON lines) and count what was lost."),
         {{"seconds", QT_TRANSLATE_NOOP("CliCommandLine", "How long to stream (default 10)."), "N", "10"},
          {"interval", QT_TRANSLATE_NOOP("CliCommandLine", "Sampling period in milliseconds, at least 0.02 (default 1)."), "MS", "1"},
          {"out", QT_TRANSLATE_NOOP("CliCommandLine", "Append the rows to this file instead of writing them to the standard output (which - names too)."), "FILE", ""},
          {"format", QT_TRANSLATE_NOOP("CliCommandLine", "Rows as csv (the data log's format) or jsonl (default csv)."), "FORMAT", "csv"},
          {"capacitor", QT_TRANSLATE_NOOP("CliCommandLine", "Sensor capacitor in pF for the inductance (default: the window program's setting)."), "PF", ""},
          {"proximity-only", QT_TRANSLATE_NOOP("CliCommandLine", "Rows carry the proximity only, as the log does with the second chart hidden."), "", ""}},
         Streaming, streamProblem, runStream},
        {"flash", "[FILE]", QT_TRANSLATE_NOOP("CliCommandLine", "Flash firmware, then restore the serial number, calibrate and save defaults."),
         {{"builtin", QT_TRANSLATE_NOOP("CliCommandLine", "Flash the firmware image built into the program."), "", ""},
          {"yes", QT_TRANSLATE_NOOP("CliCommandLine", "Flash without asking."), "", ""},
          {"new-serial", QT_TRANSLATE_NOOP("CliCommandLine", "Write a new serial number instead of restoring the board's."), "", ""}},
         Flashing, flashProblem, runFlash},
        {"analyze", "LOG", QT_TRANSLATE_NOOP("CliCommandLine", "Print the noise figures of a data log: statistics and resolution, spectrum peaks, Allan deviation."),
         {{"segment", QT_TRANSLATE_NOOP("CliCommandLine", "Spectrum segment length, a power of two (default 1024)."), "N", "1024"},
          {"device", QT_TRANSLATE_NOOP("CliCommandLine", "Device kind whose data word sets the full scale (default VX200)."), "KIND", "VX200"}},
         CliCommand::NoBoard, analyzeProblem, runAnalyze},
    };
    return table;
}

const CliCommand *CliCommand::find(const QString &name)
{
    for (const CliCommand &command : all()) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

const QList<CliCommand::Option> &CliCommand::boardChoiceOptions()
{
    static const QList<Option> options{
        {"simulate", QT_TRANSLATE_NOOP("CliCommandLine", "Use a virtual board inside the tool (its options below)."), "", ""},
        {"port", QT_TRANSLATE_NOOP("CliCommandLine", "Use the board on this serial device."), "PATH", ""},
        {"serial", QT_TRANSLATE_NOOP("CliCommandLine", "Use the board with this serial number."), "S", ""},
    };
    return options;
}

const QList<CliCommand::Option> &CliCommand::commonOptions()
{
    static const QList<Option> options{
        {"json", QT_TRANSLATE_NOOP("CliCommandLine", "Print the result as JSON."), "", ""},
        {"verbose", QT_TRANSLATE_NOOP("CliCommandLine", "Print debug lines."), "", ""},
    };
    return options;
}
