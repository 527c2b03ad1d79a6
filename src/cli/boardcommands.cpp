#include "cli/boardcommands.h"

#include "cli/cliprinter.h"
#include "cli/exitstatus.h"
#include "core/deviceinfo.h"
#include "core/helpers.h"
#include "flash/updateflow.h"

#include <QJsonArray>

namespace {
QString deviceName(int type)
{
    const QString name = DeviceInfo::typeName(type);
    return name.isEmpty() ? QStringLiteral("?") : name;
}
} // namespace

QJsonObject BoardCommands::describe(const CliSession::Board &board)
{
    return {{QStringLiteral("port"), board.port},
            {QStringLiteral("device"), deviceName(board.deviceType)},
            {QStringLiteral("deviceType"), board.deviceType},
            {QStringLiteral("firmware"), hexText(board.firmware, 4)},
            {QStringLiteral("serial"), board.serial},
            {QStringLiteral("serialValid"), board.serialValid}};
}

QString BoardCommands::line(const CliSession::Board &board)
{
    return tr("%1  %2  firmware %3  serial %4%5")
        .arg(board.port, deviceName(board.deviceType), hexText(board.firmware, 4), board.serial,
             board.serialValid ? QString() : tr(" (invalid)"));
}

// With a port or serial number named, only that board is sought, and its absence is a failure;
// boards in their loader have neither, so they are counted only when nothing is named.
int BoardCommands::list(const QString &port, const QString &serial)
{
    const bool named = !port.isEmpty() || !serial.isEmpty();
    QStringList problems;
    const QList<CliSession::Board> boards = m_session.survey(port, serial, &problems);
    const int loaders = named ? 0 : UpdateFlow::numBSLDevices();
    QJsonArray found;
    QStringList lines;
    for (const CliSession::Board &board : boards) {
        found.append(describe(board));
        lines << line(board);
    }
    if (loaders > 0)
        lines << tr("%n board(s) waiting in the bootstrap loader", nullptr, loaders);
    if (boards.isEmpty() && loaders == 0 && problems.isEmpty())
        lines << tr("No board found.");
    if (named && boards.isEmpty() && !serial.isEmpty())
        problems << tr("No board with serial number %1 found.").arg(serial);
    for (const QString &problem : problems)
        CliPrinter::problem(problem);
    m_printer.print(QJsonObject{{QStringLiteral("boards"), found},
                                {QStringLiteral("inBootstrapLoader"), loaders},
                                {QStringLiteral("problems"), QJsonArray::fromStringList(problems)}},
                    lines);
    return named && boards.isEmpty() ? ExitStatus::NoBoard : ExitStatus::Ok;
}

int BoardCommands::info()
{
    m_printer.print(describe(m_session.identity()), {line(m_session.identity())});
    return ExitStatus::Ok;
}
