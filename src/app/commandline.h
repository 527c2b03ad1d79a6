#pragma once
// The program's command line, read once before any application object exists, so that the
// help, the version and the password command run without a display.
#include <QCommandLineParser>
#include <QStringList>

class CommandLine
{
public:
    // What the arguments ask for; Refuse carries errorText().
    enum Action { Run, SetPassword, ShowHelp, ShowVersion, Refuse };

    // Options of other parts (the virtual board) join through addOptions. The option texts are
    // translated when the object is made.
    explicit CommandLine(void (*addOptions)(QCommandLineParser &) = nullptr);

    const QCommandLineParser &parser() const { return m_parser; }
    Action parse(const QStringList &arguments);

    QString errorText() const { return m_parser.errorText(); }
    // Needs an application object for the program's file name.
    QString helpText() const { return m_parser.helpText(); }

    bool verbose() const;
    bool simulate() const;
    QString port() const;
    QString passwordUser() const;

private:
    QCommandLineParser m_parser;
};
