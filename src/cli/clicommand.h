#pragma once
// The commands of vx200-evm, one row each: what the help says of it, the options it takes beyond
// the common ones, the virtual board's options that tell in what it does, and what runs it.
#include <QList>
#include <QString>

class CliCommandLine;
class CliPrinter;
class CliSession;

struct CliCommand
{
    struct Option
    {
        const char *name;
        const char *help;       // translated in the CliCommandLine context
        const char *valueName;  // empty for a flag
        const char *defaultValue;
    };

    const char *name;
    const char *syntax;
    const char *summary;        // translated in the CliCommandLine context
    QList<Option> options;
    unsigned boardScope;        // a BoardOptions::Scope, or NoBoard
    // What is wrong with the arguments and options, checked before any board is sought; empty when nothing.
    QString (*problem)(const CliCommandLine &commandLine);
    // Runs the command on the session's board; returns the tool's exit status.
    int (*run)(const CliCommandLine &commandLine, CliSession &session, const CliPrinter &printer);

    // A command that works on files alone takes no board and none of the options that choose one.
    static constexpr unsigned NoBoard = ~0u;
    bool takesBoard() const { return boardScope != NoBoard; }

    static const QList<CliCommand> &all();
    // Null when there is none of that name.
    static const CliCommand *find(const QString &name);
    // The options every command takes, and those of every command that takes a board.
    static const QList<Option> &commonOptions();
    static const QList<Option> &boardChoiceOptions();
};
