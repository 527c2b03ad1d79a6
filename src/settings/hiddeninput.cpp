#include "settings/hiddeninput.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <csignal>
#include <termios.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

#if defined(Q_OS_UNIX)
namespace {
const int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int SignalCount = sizeof EndingSignals / sizeof EndingSignals[0];

// Read by the signal handler, so written only while no handler of ours is installed.
termios g_saved;
struct sigaction g_previous[SignalCount];

// Only async-signal-safe calls: put the terminal back, then let the signal do what it would have.
void restoreAndRaise(int signal)
{
    tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
    const char newline = '\n';
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, &newline, 1);
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}
} // namespace

HiddenInput::HiddenInput()
{
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &g_saved) != 0 || !(g_saved.c_lflag & ECHO))
        return;
    struct sigaction handler = {};
    handler.sa_handler = restoreAndRaise;
    sigemptyset(&handler.sa_mask);
    for (int i = 0; i < SignalCount; ++i)
        sigaction(EndingSignals[i], &handler, &g_previous[i]);
    termios quiet = g_saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    m_active = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
}

HiddenInput::~HiddenInput()
{
    if (!m_active)
        return;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
    for (int i = 0; i < SignalCount; ++i)
        sigaction(EndingSignals[i], &g_previous[i], nullptr);
}

#elif defined(Q_OS_WIN)
namespace {
DWORD g_savedMode = 0;

BOOL WINAPI restoreOnBreak(DWORD)
{
    SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), g_savedMode);
    return FALSE;
}
} // namespace

HiddenInput::HiddenInput()
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (!GetConsoleMode(input, &g_savedMode) || !(g_savedMode & ENABLE_ECHO_INPUT))
        return;
    SetConsoleCtrlHandler(restoreOnBreak, TRUE);
    m_active = SetConsoleMode(input, g_savedMode & ~DWORD(ENABLE_ECHO_INPUT));
}

HiddenInput::~HiddenInput()
{
    if (!m_active)
        return;
    SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), g_savedMode);
    SetConsoleCtrlHandler(restoreOnBreak, FALSE);
}

#else
HiddenInput::HiddenInput() = default;
HiddenInput::~HiddenInput() = default;
#endif
