#pragma once
// One board as the command-line tool uses it: the same link, register model and identity
// record as the window program, driven by waiting for what the link reports instead of by an
// event loop that runs until the last window closes.
#include "core/deviceinfo.h"
#include "link/serialinterface.h"
#include "model/registermodel.h"

#include <QList>
#include <QObject>
#include <QStandardItemModel>
#include <QString>
#include <functional>
#include <memory>

struct BoardConfig;
class VirtualBoard;

class CliSession : public QObject
{
    Q_OBJECT
public:
    // What a board told about itself while it was validated.
    struct Board
    {
        QString port;
        int deviceType = 0;
        int firmware = 0;
        QString serial;
        bool serialValid = false;
    };

    explicit CliSession(QObject *parent = nullptr);
    ~CliSession() override;

    // A virtual board inside the tool, found like a USB board.
    bool simulate(const BoardConfig &config);

    // Opens and validates the board on port, or the one whose serial number is serial, or the
    // first one found; false with status() and error() when there is none.
    bool connectBoard(const QString &port, const QString &serial);
    // Every board present, each validated and closed again; boards that do not validate are
    // left out, with why in problems. A port or serial number given narrows it as connectBoard does.
    QList<Board> survey(const QString &port, const QString &serial, QStringList *problems);
    Board identity() const;

    // Whether the board answers reads of the row.
    bool isReadable(int row) const;
    // Reads the rows from the board into the model and waits for every reply.
    bool readRows(const QList<int> &rows);
    // Every readable whole-byte register.
    bool readAll();
    // The defaults the board keeps for its power-on.
    bool readDefaults();
    QModelIndex valueIndex(int row) const { return m_model.index(row, RegisterModel::ValueColumn); }

    // Runs the event loop until done() holds or timeoutMs passed; false unless done. A wait that
    // the board's leaving must end checks isDisconnected() in done: a flashing board leaves on purpose.
    bool waitFor(const std::function<bool()> &done, int timeoutMs);
    bool isDisconnected() const { return m_disconnected; }
    // The last board opened runs firmware older than supported, and waits to be updated.
    bool isOutdated() const { return m_outcome == Outcome::Outdated; }

    // Records why the command fails; returns false.
    bool fail(int status, const QString &text);
    int status() const { return m_status; }
    QString error() const { return m_error; }

    SerialInterface &link() { return m_link; }
    QStandardItemModel &model() { return m_model; }
    DeviceInfo &info() { return m_info; }

private:
    enum class Outcome { Waiting, Validated, Missing, OpenFailed, Outdated, Newer, Rejected };
    static QStringList candidatePorts(const QString &port);
    bool open(const QString &port, Outcome *outcome);
    QString refusal(const QString &port, Outcome outcome) const;
    int refusalStatus(Outcome outcome, int status) const;
    bool answerProblem(const QString &what);

    std::unique_ptr<VirtualBoard> m_virtualBoard;
    DeviceInfo m_info;
    QStandardItemModel m_model;
    SerialInterface m_link;
    Outcome m_outcome = Outcome::Waiting;
    QString m_openError;
    LinkPort::OpenFailure m_openFailure = LinkPort::OpenFailure::None;
    QString m_rejection;
    QString m_unanswered;
    bool m_disconnected = false;
    int m_status = 0;
    QString m_error;
};
