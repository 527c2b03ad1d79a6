#include "cli/flashcommand.h"

#include "cli/clisession.h"
#include "cli/cliprinter.h"
#include "cli/exitstatus.h"
#include "core/delays.h"
#include "flash/firmwareloader.h"
#include "flash/firmwaretext.h"
#include "link/portlister.h"

#include <QJsonObject>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace {
constexpr int BarWidth = 30;
} // namespace

FlashCommand::FlashCommand(CliSession &session, const CliPrinter &printer)
    : m_session(session), m_printer(printer), m_flow(this)
{
    m_flow.setDeviceInfo(&m_session.info());
    m_flow.driveLink(&m_session.link());
}

int FlashCommand::refuse(int status, const QString &text) const
{
    CliPrinter::problem(text);
    return status;
}

bool FlashCommand::confirm(const QString &what) const
{
    if (m_options.confirmed)
        return true;
    // A script without --yes has nobody to answer, so it is refused at once instead of waiting for
    // input.
    if (!isatty(STDIN_FILENO))
        return false;
    // The question goes to the standard error, which keeps the standard output for the result. An
    // empty line, the end of the input or anything but y or yes counts as no.
    QTextStream(stderr) << tr("Flash %1 into the board? Its firmware is erased first. [y/N] ").arg(what) << Qt::flush;
    const QString answer = QTextStream(stdin).readLine().trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

bool FlashCommand::reachBoard(bool *outdated)
{
    *outdated = false;
    // A board in its loader tells neither its port nor its serial number: it is taken only when
    // no board is named, or when the port named has gone (as a board's port goes while it is in its loader).
    const bool portGone = m_options.port.isEmpty() || !PortLister::isPresent(m_options.port);
    if (UpdateFlow::numBSLDevices() > 0 && portGone && m_options.serial.isEmpty())
        return true;
    if (m_session.connectBoard(m_options.port, m_options.serial))
        return true;
    *outdated = m_session.isOutdated();
    return *outdated;
}

void FlashCommand::showProgress(int percent)
{
    // Without a terminal the bar would fill a redirected log with carriage returns, so nothing is
    // drawn.
    if (!m_terminal)
        return;
    // Integer division rounds down: 50 percent fills 50 * 30 / 100 = 15 places and 99 percent
    // fills 29, so the bar is full only at 100. Values outside 0 to 100 are clamped, as a negative
    // count of dots or marks would make no sense.
    const int done = qBound(0, percent, 100) * BarWidth / 100;
    // The carriage return draws over the previous bar. The message is cut or padded to 40
    // characters, so a short one wipes out a longer one before it.
    QTextStream(stderr) << "\r[" << QString(done, QLatin1Char('#')) << QString(BarWidth - done, QLatin1Char('.'))
                        << "] " << QString::number(qBound(0, percent, 100)).rightJustified(3) << "% "
                        << m_message.left(40).leftJustified(40) << Qt::flush;
}

int FlashCommand::run(const Options &options)
{
    m_options = options;
    m_terminal = isatty(STDERR_FILENO);
    if (options.builtin == !options.file.isEmpty())
        return refuse(ExitStatus::Usage, tr("flash takes a FILE or --builtin."));
    // The file is checked before any board is touched.
    const QString problem = options.builtin ? QString() : FirmwareLoader::fileProblem(options.file).trimmed();
    if (!problem.isEmpty())
        return refuse(ExitStatus::BadFile, tr("%1: %2").arg(options.file, problem));
    if (!m_flow.setFirmware(options.builtin ? QLatin1String(FirmwareText::FirmwareResource) : options.file))
        return refuse(ExitStatus::BadFile, tr("The built-in firmware image could not be copied to a temporary file."));
    const QString what = options.builtin ? tr("the built-in firmware") : options.file;
    if (!confirm(what))
        return refuse(ExitStatus::Declined, tr("Nothing flashed: give --yes to flash without being asked."));
    bool outdated = false;
    if (!reachBoard(&outdated))
        return refuse(m_session.status(), m_session.error());
    // After flashing the board comes back as a new device: it is found again on the port named
    // (also when it was taken in its loader), otherwise by its identity.
    m_session.link().setFixedPort(options.port);

    UpdateFlow::Options flowOptions;
    flowOptions.file = m_flow.options().file;
    flowOptions.writeSerial = true;
    flowOptions.forceNewSerial = options.newSerial;
    flowOptions.calibrateAndSave = true;
    flowOptions.onlyIfOlder = false;
    flowOptions.hosted = outdated;
    m_flow.setOptions(flowOptions);

    bool done = false;
    bool ok = false;
    connect(&m_flow, &UpdateFlow::progressPercent, this, &FlashCommand::showProgress);
    connect(&m_flow, &UpdateFlow::progressMessage, this, [this](const QString &message) { m_message = message; });
    connect(&m_flow, &UpdateFlow::status, this, [this](const QString &message) { m_message = message; });
    connect(&m_flow, &UpdateFlow::finished, this, [&](bool passed, const QString &message) {
        done = true;
        ok = passed;
        m_message = message;
    });
    if (outdated)
        m_session.link().legacyStartBootstraploader();
    m_flow.start();
    m_session.waitFor([&done] { return done; }, Delays::current().cliFlowMs);
    if (m_terminal)
        QTextStream(stderr) << '\n';
    m_flow.deleteFirmwareCopy();
    if (!done)
        return refuse(ExitStatus::BoardFault, tr("The update did not finish: %1").arg(m_message));
    if (!ok)
        return refuse(ExitStatus::BoardFault, tr("The update failed: %1").arg(m_message));
    const CliSession::Board board = m_session.identity();
    m_printer.print(QJsonObject{{QStringLiteral("flashed"), what},
                                {QStringLiteral("port"), board.port},
                                {QStringLiteral("serial"), board.serial},
                                {QStringLiteral("message"), m_message}},
                    {tr("Flashed %1; serial %2; %3").arg(what, board.serial, m_message)});
    return ExitStatus::Ok;
}
