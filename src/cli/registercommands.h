#pragma once
// The register commands of the tool: read, write, save and load, through the same link,
// register model, value formats and settings file as the window program.
#include <QCoreApplication>
#include <QJsonObject>
#include <QStringList>

class CliPrinter;
class CliSession;
class ConfigField;

class RegisterCommands
{
    Q_DECLARE_TR_FUNCTIONS(RegisterCommands)

public:
    RegisterCommands(CliSession &session, const CliPrinter &printer) : m_session(session), m_printer(printer) {}

    // Each returns the tool's exit status.
    int read(const QStringList &names);
    int write(const QStringList &assignments);
    int save(const QString &fileName, bool force);
    int load(const QString &fileName);

private:
    struct Assignment
    {
        int row;
        int code;
    };

    // The row of the register a key, name or address names; -1 with error when none or several.
    int rowOf(const QString &name, QString *error) const;
    QList<int> byteRowsByAddress() const;
    QJsonObject describe(int row) const;
    bool parseAssignment(const QString &text, Assignment *assignment, QString *error) const;
    static bool parseCode(const ConfigField &field, const QString &text, int *code, QString *error);
    // Writes, reads back and compares; false with the session's error.
    bool apply(const Assignment &assignment);
    int failed() const;
    int refuse(int status, const QString &text) const;

    CliSession &m_session;
    const CliPrinter &m_printer;
};
