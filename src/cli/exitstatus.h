#pragma once
// What the command-line tool's exit status tells a script.
namespace ExitStatus {
enum : int {
    Ok = 0,
    Declined = 1,     // nothing done: the user did not confirm
    Usage = 2,        // bad command, option or argument
    NoBoard = 3,      // no board found, or the one named is not there
    BoardFault = 4,   // the board refused, did not answer, or read back other values
    BadFile = 5,      // a file that cannot be read, written or used
    DataLost = 6,     // samples lost while streaming, or the board left mid-stream
    PortDenied = 7,   // the board's port may not be opened by this user
    PortInUse = 8,    // the board's port is held by another program
    Interrupted = 128, // plus the number of the signal that ended the run, as a shell reports it
};
} // namespace ExitStatus
