#pragma once
// The commands about the boards themselves: which are present, and who one of them is.
#include <QCoreApplication>
#include <QJsonObject>
#include <QStringList>

#include "cli/clisession.h"

class CliPrinter;

class BoardCommands
{
    Q_DECLARE_TR_FUNCTIONS(BoardCommands)

public:
    BoardCommands(CliSession &session, const CliPrinter &printer) : m_session(session), m_printer(printer) {}

    // Each returns the tool's exit status.
    int list(const QString &port, const QString &serial);
    int info();

private:
    static QJsonObject describe(const CliSession::Board &board);
    static QString line(const CliSession::Board &board);

    CliSession &m_session;
    const CliPrinter &m_printer;
};
