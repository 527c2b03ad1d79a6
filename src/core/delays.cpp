#include "core/delays.h"

namespace {
Delays &active()
{
    static Delays delays = Delays::fromName(qgetenv("VX_TEST_DELAYS"));
    return delays;
}
} // namespace

Delays Delays::real()
{
    return Delays();
}

// About a tenth. A board found, flashed or answering in its own time gets more: a loaded machine
// may be slow to start a virtual board or to let one answer, and that must not count as a fault.
Delays Delays::shortened()
{
    Delays d;
    d.stopStreamingBeforeUpdateMs = 150;
    d.bootloaderBeforeUpdateMs = 200;
    d.hostedFlashMs = 2000;
    d.manufacturerFlashMs = 1500;
    d.stopStreamingBeforeSerialMs = 50;
    d.writeSerialMs = 100;
    d.calibrateMs = 150;
    d.saveDefaultsMs = 150;
    d.updateStepTimeoutMs = 6000;
    d.massEraseMs = 200;
    d.loaderCloseStepMs = 100;
    d.loaderReplyMs = 2000;
    d.replyTimeoutMs = 400;
    d.resendCheckMs = 50;
    d.presenceCheckMs = 100;
    d.presenceJitterMs = 50;
    d.leaveForLoaderMs = 50;
    d.stopFallbackMs = 100;
    d.noBoardRefreshMs = 200;
    d.loaderAfterStopMs = 50;
    d.registerReadBackMs = 50;
    d.loaderPollMs = 178;
    d.serialRefreshMs = 100;
    d.streamHandshakeMs = 300;
    d.cliValidateMs = 8000;
    d.cliReplyMs = 8000;
    d.cliStreamStartMs = 3000;
    d.cliStreamStopMs = 3000;
    d.cliFlowMs = 60000;
    return d;
}

Delays Delays::fromName(const QByteArray &name)
{
    return name == "short" ? shortened() : real();
}

const Delays &Delays::current()
{
    return active();
}

void Delays::setCurrent(const Delays &delays)
{
    active() = delays;
}
