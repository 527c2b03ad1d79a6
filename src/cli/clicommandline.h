#pragma once
// The command line of vx200-evm: a command, its arguments and its options. Options may stand
// before or after the command; each command takes the common options, its own, and those of the
// virtual board that tell in what it does.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <memory>

class CliCommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CliCommandLine)

public:
    enum Action { Run, ShowHelp, ShowVersion, Refuse };

    Action parse(const QStringList &arguments);
    // Empty when none was given.
    QString command() const { return m_command; }
    // The arguments after the command.
    QStringList arguments() const;
    bool isSet(const QString &option) const { return m_parser->isSet(option); }
    QString value(const QString &option) const { return m_parser->value(option); }
    const QCommandLineParser &parser() const { return *m_parser; }
    QString errorText() const { return m_error; }
    // The tool's help without a command, the command's with one. Needs the application object.
    QString helpText() const;
    static QString versionText();

private:
    void setUp(const QString &command);
    QString toolHelp() const;
    QString unknown(const QString &command) const;
    bool boardOptionsFit();

    std::unique_ptr<QCommandLineParser> m_parser;
    QString m_command;
    QStringList m_ownOptions;      // the options that are not the virtual board's
    QString m_error;
};
