#pragma once
// The flash command: checks the firmware file, then runs the window program's update flow on
// the board (flash, restore the serial number, calibrate, save defaults), with a progress bar
// on a terminal.
#include "flash/updateflow.h"

#include <QObject>

class CliPrinter;
class CliSession;

class FlashCommand : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString file;          // empty with builtin
        bool builtin = false;
        bool confirmed = false;
        bool newSerial = false;
        QString port;
        QString serial;
    };

    FlashCommand(CliSession &session, const CliPrinter &printer);
    // Returns the tool's exit status.
    int run(const Options &options);

private:
    int refuse(int status, const QString &text) const;
    bool confirm(const QString &what) const;
    // A board running firmware, an outdated one, or one already waiting in its loader.
    bool reachBoard(bool *outdated);
    void showProgress(int percent);

    CliSession &m_session;
    const CliPrinter &m_printer;
    Options m_options;
    // A child, so that what hosts the command can follow the run's steps.
    UpdateFlow m_flow;
    QString m_message;
    bool m_terminal = false;
};
