#pragma once
// Every fixed delay and timeout the program waits on, in milliseconds.
// The program runs with the real profile. Tests run with a short one, which keeps the order of
// the delays the program relies on: in process with setCurrent(), and for the programs they
// start through VX_TEST_DELAYS=short in the environment, which only the test support sets. An
// unknown value is ignored, and no profile lengthens a real delay.
#include <QByteArray>

struct Delays
{
    // The update flow: from the request to the board leaving for its loader, to flashing it.
    int stopStreamingBeforeUpdateMs = 1500;
    int bootloaderBeforeUpdateMs = 2000;
    int hostedFlashMs = 12000;
    int manufacturerFlashMs = 7000;
    // After flashing: the serial number, calibration and the stored defaults.
    int stopStreamingBeforeSerialMs = 500;
    int writeSerialMs = 1000;
    int calibrateMs = 1500;
    int saveDefaultsMs = 1500;
    // Long enough for a loaded machine to find the restarted board and for a step's answer;
    // short enough that a board that is gone is reported while the user still looks.
    int updateStepTimeoutMs = 20000;

    // The loader: the board's own steps between the library's calls.
    int massEraseMs = 2000;
    int loaderCloseStepMs = 1000;
    int loaderRestartCheckMs = 150;
    int loaderReplyMs = 5000;        // it answers at once: a longer silence means its board has gone

    // The link.
    int replyTimeoutMs = 1500;
    int resendCheckMs = 250;
    int presenceCheckMs = 1000;
    int presenceJitterMs = 500;      // at most, after a check that found no board
    int leaveForLoaderMs = 500;
    int stopFallbackMs = 250;        // a stop waits for the next bytes; a silent board sends none

    // The windows.
    int noBoardRefreshMs = 2000;
    int loaderAfterStopMs = 500;
    int registerReadBackMs = 500;
    int loaderPollMs = 1776;
    int serialRefreshMs = 1000;
    int streamHandshakeMs = 1000;

    // The command line: how long it waits for the board at most. A board answers its validation
    // within a second; a loaded machine may take several. One that never answers is given up on
    // by the link itself, after its restarts (some 9 to 14 s).
    int cliValidateMs = 20000;
    // The link gives up on a request itself after its resends; this only ends a wait it never ends.
    int cliReplyMs = 30000;
    int cliStreamStartMs = 10000;    // streaming starts within a few replies
    int cliStreamStopMs = 10000;
    // Flashing, the board's return, calibration and the save take well under a minute.
    int cliFlowMs = 300000;

    static Delays real();
    static Delays shortened();
    // The profile a value of VX_TEST_DELAYS names; the real one for any other value.
    static Delays fromName(const QByteArray &name);

    static const Delays &current();
    static void setCurrent(const Delays &delays);
};
