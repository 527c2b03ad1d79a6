#include "cli/clisession.h"

#include "cli/exitstatus.h"
#include "core/delays.h"
#include "core/helpers.h"
#include "core/identity.h"
#include "flash/updateflow.h"
#include "virtualboard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTimer>

using namespace RegisterModel;

CliSession::CliSession(QObject *parent) : QObject(parent)
{
    m_link.setSourceModel(&m_model);
    m_link.setDeviceInfo(&m_info);
    connect(&m_link, &SerialInterface::opened, this, [this] {
        m_outcome = Outcome::Validated;
        m_disconnected = false;
    });
    connect(&m_link, &SerialInterface::rejected, this, [this](const QString &why) {
        m_rejection = why;
        m_outcome = Outcome::Rejected;
    });
    connect(&m_link, &SerialInterface::launchUpdaterWindow, this, [this] { m_outcome = Outcome::Outdated; });
    connect(&m_link, &SerialInterface::showNewFirmwareMessage, this, [this] { m_outcome = Outcome::Newer; });
    connect(&m_link, &SerialInterface::openFailed, this, [this](const QString &, const QString &error) {
        m_openError = error;
        m_openFailure = m_link.openFailure();
        m_outcome = Outcome::OpenFailed;
    });
    connect(&m_link, &SerialInterface::closed, this, [this] { m_disconnected = true; });
    connect(&m_link, &SerialInterface::unanswered, this, [this](const QString &what) { m_unanswered = what; });
    // Rows in address order, as the window program keeps them, so a settings file lists them so.
    connect(&m_link, &SerialInterface::updateModel, this, [this] { m_model.sort(AddressColumn, Qt::AscendingOrder); });
}

CliSession::~CliSession()
{
    // Closed while every member still exists: the closed signal writes a field of this object, and
    // the virtual board may be at the other end.
    m_link.close();
}

bool CliSession::simulate(const BoardConfig &config)
{
    m_virtualBoard = std::make_unique<VirtualBoard>(config);
    // A blank board starts in its loader, with no serial device.
    if (m_virtualBoard->start() || config.blankFlash)
        return true;
    return fail(ExitStatus::NoBoard, tr("The virtual board could not start: no pseudo-terminal."));
}

bool CliSession::waitFor(const std::function<bool()> &done, int timeoutMs)
{
    // Wakes the loop now and then, so the time limit holds while nothing else happens.
    QTimer wake;
    wake.start(50);
    QElapsedTimer clock;
    clock.start();
    // done() is tested before the clock, so a condition that already holds succeeds even with a
    // time limit of 0, and a reply handled in the last round still counts. The handlers that
    // change what done() looks at run inside processEvents().
    while (!done()) {
        if (clock.hasExpired(timeoutMs))
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool CliSession::open(const QString &port, Outcome *outcome)
{
    m_outcome = Outcome::Waiting;
    m_disconnected = false;
    m_unanswered.clear();
    m_link.setFixedPort(port);
    m_link.startChecking();
    if (m_link.open())
        waitFor([this] { return m_outcome != Outcome::Waiting || !m_unanswered.isEmpty(); },
                Delays::current().cliValidateMs);
    else if (m_link.openFailure() == LinkPort::OpenFailure::Missing)
        m_outcome = Outcome::Missing;
    *outcome = m_outcome;
    return m_outcome == Outcome::Validated;
}

QString CliSession::refusal(const QString &port, Outcome outcome) const
{
    const QString version = hexText(m_link.firmwareVersion(), 4);
    switch (outcome) {
    case Outcome::Missing:
        return tr("No board on %1: the port is not there.").arg(port);
    case Outcome::OpenFailed:
        return tr("Cannot open %1: %2").arg(port, m_openError);
    case Outcome::Outdated:
        return tr("The board on %1 runs firmware %2, older than the supported %3: update it with "
                  "\"vx200-evm flash --builtin\".")
            .arg(port, version, hexText(::Identity::SupportedFirmware, 4));
    case Outcome::Newer:
        return tr("The board on %1 runs firmware %2, newer than the supported %3.")
            .arg(port, version, hexText(::Identity::SupportedFirmware, 4));
    case Outcome::Rejected:
        return tr("The board on %1 was refused: %2.").arg(port, m_rejection);
    default:
        if (!m_unanswered.isEmpty())
            return tr("The board on %1 did not complete its identification.").arg(port) + QLatin1Char(' ')
                + SerialInterface::unansweredText(m_unanswered);
        return tr("The board on %1 did not complete its identification (firmware version, serial number and "
                  "device type).")
            .arg(port);
    }
}

// The port named, whatever its USB identity, or else every port with a board's.
QStringList CliSession::candidatePorts(const QString &port)
{
    if (!port.isEmpty())
        return {port};
    QStringList ports;
    for (const PortEntry &entry : SerialInterface::boardPorts())
        ports << entry.systemLocation;
    return ports;
}

bool CliSession::connectBoard(const QString &port, const QString &serial)
{
    const QStringList ports = candidatePorts(port);
    if (ports.isEmpty()) {
        const int loaders = UpdateFlow::numBSLDevices();
        return fail(ExitStatus::NoBoard,
                    loaders > 0 ? tr("No board found; %n board(s) wait in the bootstrap loader: flash with "
                                     "\"vx200-evm flash\".", nullptr, loaders)
                                : tr("No board found: plug in the board, or run with --simulate."));
    }
    QString problem;
    bool opened = false;
    int status = ExitStatus::NoBoard;
    for (const QString &candidate : ports) {
        Outcome outcome;
        if (open(candidate, &outcome)) {
            if (serial.isEmpty() || m_info.serial().compare(serial, Qt::CaseInsensitive) == 0)
                return true;
            opened = true;
            m_link.close();
            continue;
        }
        opened = opened || (outcome != Outcome::OpenFailed && outcome != Outcome::Missing);
        problem = refusal(candidate, outcome);
        status = refusalStatus(outcome, status);
        // An outdated board stays open for the update flow, unless another board is asked for:
        // its serial number cannot be read.
        if (outcome == Outcome::Outdated && serial.isEmpty())
            return fail(ExitStatus::BoardFault, problem);
        m_link.close();
    }
    if (!serial.isEmpty())
        return fail(ExitStatus::NoBoard, tr("No board with serial number %1 found.").arg(serial)
                                             + (problem.isEmpty() ? QString() : QLatin1Char(' ') + problem));
    return fail(opened ? ExitStatus::BoardFault : status, problem);
}

// A port that would not open for a reason the user can mend has a status of its own.
int CliSession::refusalStatus(Outcome outcome, int status) const
{
    if (outcome != Outcome::OpenFailed)
        return status;
    switch (m_openFailure) {
    case LinkPort::OpenFailure::Denied:
        return ExitStatus::PortDenied;
    case LinkPort::OpenFailure::InUse:
        return ExitStatus::PortInUse;
    default:
        return status;
    }
}

QList<CliSession::Board> CliSession::survey(const QString &port, const QString &serial, QStringList *problems)
{
    QList<Board> found;
    for (const QString &candidate : candidatePorts(port)) {
        Outcome outcome;
        if (!open(candidate, &outcome))
            *problems << refusal(candidate, outcome);
        else if (serial.isEmpty() || m_info.serial().compare(serial, Qt::CaseInsensitive) == 0)
            found << identity();
        m_link.close();
    }
    return found;
}

CliSession::Board CliSession::identity() const
{
    return {m_link.portName(), m_info.deviceType(), m_info.version(), m_info.serial(), m_info.isSerialValid()};
}

bool CliSession::isReadable(int row) const
{
    return cellText(&m_model, row, ReadTypeColumn) == QLatin1String("Read Byte");
}

bool CliSession::readRows(const QList<int> &rows)
{
    QSet<int> waiting;
    for (int row : rows) {
        if (isReadable(row))
            waiting.insert(row);
    }
    const QMetaObject::Connection replies =
        connect(&m_link, &SerialInterface::updated, this, [&waiting](const QModelIndex &index) {
            waiting.remove(index.row());
        });
    m_unanswered.clear();
    for (int row : rows)
        m_link.read(valueIndex(row));   // the link sends nothing for a row it cannot read
    const bool answered = waitFor([&] { return waiting.isEmpty() || !m_unanswered.isEmpty() || m_disconnected; },
                                  Delays::current().cliReplyMs);
    disconnect(replies);
    return (answered && m_unanswered.isEmpty() && !m_disconnected) || answerProblem(tr("the registers"));
}

// Why a request came to nothing; false.
bool CliSession::answerProblem(const QString &what)
{
    if (m_disconnected)
        return fail(ExitStatus::NoBoard, tr("The board was disconnected."));
    return fail(ExitStatus::BoardFault, SerialInterface::unansweredText(m_unanswered.isEmpty() ? what : m_unanswered));
}

bool CliSession::readDefaults()
{
    bool read = false;
    const QMetaObject::Connection reply =
        connect(&m_link, &SerialInterface::defaultsUpdated, this, [&read] { read = true; });
    m_unanswered.clear();
    m_link.readDefaults();
    waitFor([&] { return read || !m_unanswered.isEmpty() || m_disconnected; }, Delays::current().cliReplyMs);
    disconnect(reply);
    return read || answerProblem(tr("the stored defaults"));
}

bool CliSession::readAll()
{
    QList<int> rows;
    for (int row = 0; row < m_model.rowCount(); ++row) {
        if (isByteRow(&m_model, row) && isReadable(row))
            rows << row;
    }
    return readRows(rows);
}

// Returns false so that a caller can fail and return in one statement. A later success does not
// clear the status or the text, so both are meaningful only after a call that returned false.
bool CliSession::fail(int status, const QString &text)
{
    m_status = status;
    m_error = text;
    return false;
}
