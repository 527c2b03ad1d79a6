// A board unplugged, or unplugged and plugged in again, at each step of a flashing run: in the
// updater window of the program and in vx200-evm flash as the user runs it. A run either ends
// within a bounded time saying what did not finish, or does the interrupted steps again.
#include "appsession.h"
#include "cli/cliprinter.h"
#include "cli/clisession.h"
#include "cli/exitstatus.h"
#include "cli/flashcommand.h"
#include "core/appresources.h"
#include "core/delays.h"
#include "promptrecorder.h"
#include "errorcapture.h"
#include "firmware/firmwaretab.h"
#include "firmware/updaterwindow.h"
#include "flash/firmwareloader.h"
#include "flash/updateflow.h"
#include "settingsfolder.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

class TestFlashUnplug : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void unplugDuringARunEndsItOrRepeatsTheStep_data();
    void unplugDuringARunEndsItOrRepeatsTheStep();

private:
    void answerYes();

    PromptRecorder m_prompts;
};

namespace {
BoardConfig outdatedBoard()
{
    BoardConfig config;
    config.firmwareVersion = 0x0250;
    return config;
}

// Far below the command's own limit of minutes: a board that is gone is given up on within a
// step's timeout.
constexpr int RunBoundMs = 60000;
} // namespace

void TestFlashUnplug::initTestCase()
{
    SettingsFolder::isolate();
    initAppResources();
    qRegisterMetaType<UpdateFlow::Failure>();
}

// Every box is kept; a question is answered Yes.
void TestFlashUnplug::answerYes()
{
    m_prompts.reset();
    m_prompts.questionAnswer = UserPrompt::Answer::Yes;
}

void TestFlashUnplug::unplugDuringARunEndsItOrRepeatsTheStep_data()
{
    QTest::addColumn<bool>("window");   // the updater window of an outdated board, or vx200-evm flash --builtin
    QTest::addColumn<QString>("step");  // a percent of the flashing, or a stage after it
    QTest::addColumn<bool>("replug");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("messages");   // any one of them: the link notices a board gone within a second
    const QString unplugged = QStringLiteral("USB device was unplugged!");
    const QString gone = QStringLiteral("%1 did not finish: the board was unplugged. Plug it in and run the update again.");
    const struct
    {
        const char *step;
        QStringList names;   // of the step the board may be noticed gone in; none while flashing
    } steps[] = {{"55", {}}, {"60", {}}, {"80", {}},
                 {"writingSerial", {"Writing the serial number", "Calibrating"}},
                 {"serialWritten", {"Calibrating"}},
                 {"calibrated", {"Saving the defaults"}}};
    for (bool window : {false, true}) {
        for (const auto &step : steps) {
            const bool flashing = step.names.isEmpty();
            QStringList given;
            for (const QString &name : step.names)
                given << gone.arg(name);
            const QByteArray name = QByteArray(window ? "window, " : "command line, ") + step.step;
            QTest::newRow(name + ", unplugged") << window << step.step << false << false
                                                << (flashing ? QStringList(unplugged) : given);
            QTest::newRow(name + ", plugged in again")
                << window << step.step << true << !flashing
                << QStringList(flashing ? unplugged : QStringLiteral("Settings Saved"));
        }
    }
}

void TestFlashUnplug::unplugDuringARunEndsItOrRepeatsTheStep()
{
    QFETCH(bool, window);
    QFETCH(QString, step);
    QFETCH(bool, replug);
    QFETCH(bool, ok);
    QFETCH(QStringList, messages);
    answerYes();
    // Short, so an unplugged board is given up in a test's time; long enough for a loaded machine.
    const Delays before = Delays::current();
    const auto restore = qScopeGuard([before] { Delays::setCurrent(before); });
    const auto giveUpAfter = [](int ms) {
        Delays delays = Delays::current();
        delays.updateStepTimeoutMs = ms;
        Delays::setCurrent(delays);
    };
    giveUpAfter(8000);
    std::unique_ptr<AppSession> app;
    // The command line's board, found like a USB board, and the command with its session.
    std::unique_ptr<VirtualBoard> cliBoard;
    std::unique_ptr<CliSession> session;
    const CliPrinter printer(false);
    std::unique_ptr<FlashCommand> command;
    UpdateFlow *flow;
    VirtualBoard *board;
    SerialInterface *link;
    if (window) {
        app = std::make_unique<AppSession>(outdatedBoard());
        flow = app->window.updaterWindow()->tab()->findChild<UpdateFlow *>();
        board = &app->board;
        link = &app->link;
    } else {
        cliBoard = std::make_unique<VirtualBoard>();
        QVERIFY(cliBoard->start());
        session = std::make_unique<CliSession>();
        command = std::make_unique<FlashCommand>(*session, printer);
        flow = command->findChild<UpdateFlow *>();
        board = cliBoard.get();
        link = &session->link();
    }
    QVERIFY(flow);
    flow->loader()->setWait([](int) {});
    QObject scope;   // the test's connections end with it
    bool pulled = false;
    const auto pull = [&] {
        if (pulled)
            return;
        pulled = true;
        board->unplug();
        // A board that stays away is given up on sooner than one that must come back first.
        if (!replug) {
            giveUpAfter(3000);
            return;
        }
        // The loader is gone at once; a running board once the link noticed.
        if (step.at(0).isDigit())
            board->replug();
        else
            QObject::connect(link, &SerialInterface::closed, &scope, [board, &scope] {
                board->replug();
                scope.disconnect(&scope, nullptr, nullptr, nullptr);
            });
    };
    bool isPercent = false;
    const int percent = step.toInt(&isPercent);
    if (isPercent) {
        connect(flow->loader(), &FirmwareLoader::progressPercent, &scope, [&, percent](int p) {
            if (p == percent)
                pull();
        });
    } else if (step == QLatin1String("writingSerial")) {
        connect(flow, &UpdateFlow::writingSerial, &scope, pull);
    } else if (step == QLatin1String("serialWritten")) {
        connect(flow, &UpdateFlow::serialWritten, &scope, pull);
    } else {
        connect(flow, &UpdateFlow::calibrated, &scope, pull);
    }
    QSignalSpy finished(flow, &UpdateFlow::finished);
    QSignalSpy failed(flow, &UpdateFlow::failed);
    QElapsedTimer clock;
    clock.start();
    int status = -1;
    QByteArray said;
    if (window) {
        app->board.start();
        app->link.open();
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() > 0, RunBoundMs);
    } else {
        FlashCommand::Options options;
        options.builtin = true;
        options.confirmed = true;
        ErrorCapture errors;
        status = command->run(options);
        said = errors.text();
    }
    const qint64 took = clock.elapsed();
    QCOMPARE(finished.count(), 1);
    const QString message = finished.at(0).at(1).toString();
    QVERIFY2(pulled, qPrintable(message));
    QVERIFY2(finished.at(0).at(0).toBool() == ok, qPrintable(message));
    QVERIFY2(messages.contains(message), qPrintable(message));
    QVERIFY2(took < RunBoundMs, qPrintable(QString::number(took)));
    if (!ok && !isPercent)
        QCOMPARE(failed.last().at(0).value<UpdateFlow::Failure>(), UpdateFlow::Failure::Unfinished);
    if (!window) {
        // As the user reads it: the exit status, and one line saying what did not finish.
        QCOMPARE(status, ok ? int(ExitStatus::Ok) : int(ExitStatus::BoardFault));
        QCOMPARE(QString::fromLocal8Bit(said),
                 ok ? QString() : QStringLiteral("vx200-evm: The update failed: %1\n").arg(message));
    } else if (!ok && !isPercent) {
        QCOMPARE(m_prompts.boxes.last().text, message);
    } else if (ok) {
        QTRY_COMPARE_WITH_TIMEOUT(m_prompts.boxes.last().title, QStringLiteral("Complete"), 10000);
    }
    if (replug && !isPercent)
        QTRY_VERIFY(link->isValidated());
}

QTEST_MAIN(TestFlashUnplug)
#include "tst_flashunplug.moc"
