// A board unplugged, or unplugged and plugged in again, at each step of a flashing run: in the
// updater window of the program and in the flow as the command line drives it. A run either ends
// within a bounded time saying what did not finish, or does the interrupted steps again.
#include "appsession.h"
#include "boardsession.h"
#include "core/appresources.h"
#include "core/userprompt.h"
#include "firmware/firmwaretab.h"
#include "firmware/updaterwindow.h"
#include "flash/firmwareloader.h"
#include "flash/firmwaretext.h"
#include "flash/updateflow.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

class TestFlashUnplug : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void unplugDuringARunEndsItOrRepeatsTheStep_data();
    void unplugDuringARunEndsItOrRepeatsTheStep();

private:
    void answerYes();

    QList<UserPrompt::Box> m_boxes;
};

namespace {
BoardConfig outdatedBoard()
{
    BoardConfig config;
    config.firmwareVersion = 0x0250;
    return config;
}
} // namespace

void TestFlashUnplug::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    initAppResources();
    qRegisterMetaType<UpdateFlow::Failure>();
}

void TestFlashUnplug::cleanup()
{
    UserPrompt::setBoxHandler({});
}

// Every box is kept; a question is answered Yes.
void TestFlashUnplug::answerYes()
{
    m_boxes.clear();
    UserPrompt::setBoxHandler([this](const UserPrompt::Box &box) {
        m_boxes << box;
        return box.kind == UserPrompt::Kind::Question ? UserPrompt::Answer::Yes : UserPrompt::Answer::Ok;
    });
}

void TestFlashUnplug::unplugDuringARunEndsItOrRepeatsTheStep_data()
{
    QTest::addColumn<bool>("window");   // the updater window of an outdated board, or the flow as the command line drives it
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
            // The window's flashing goes through the same loader: one step of it is enough there.
            if (window && flashing && qstrcmp(step.step, "55") != 0)
                continue;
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
    UpdateFlow::setStepTimeout(8000);
    const auto restore = qScopeGuard([] { UpdateFlow::setStepTimeout(20000); });
    std::unique_ptr<AppSession> app;
    std::unique_ptr<BoardSession> cli;
    UpdateFlow *flow;
    VirtualBoard *board;
    SerialInterface *link;
    if (window) {
        app = std::make_unique<AppSession>(outdatedBoard());
        flow = app->window.updaterWindow()->tab()->findChild<UpdateFlow *>();
        board = &app->board;
        link = &app->link;
    } else {
        cli = std::make_unique<BoardSession>();
        flow = new UpdateFlow(&cli->link);
        flow->setDeviceInfo(&cli->info);
        flow->driveLink(&cli->link);
        QVERIFY(flow->setFirmware(QLatin1String(FirmwareText::FirmwareResource)));
        UpdateFlow::Options options;
        options.file = flow->options().file;
        options.writeSerial = true;
        options.calibrateAndSave = true;
        options.onlyIfOlder = false;
        flow->setOptions(options);
        board = &cli->board;
        link = &cli->link;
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
        if (!replug)
            return;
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
    if (window) {
        app->board.start();
        app->link.open();
    } else {
        QVERIFY(cli->connect());
        QVERIFY(flow->start());
    }
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() > 0, 60000);
    QVERIFY(pulled);
    QCOMPARE(finished.at(0).at(0).toBool(), ok);
    const QString message = finished.at(0).at(1).toString();
    QVERIFY2(messages.contains(message), qPrintable(message));
    if (!ok && !isPercent) {
        QCOMPARE(failed.last().at(0).value<UpdateFlow::Failure>(), UpdateFlow::Failure::Unfinished);
        if (window)
            QCOMPARE(m_boxes.last().text, message);
    }
    if (window && ok)
        QTRY_COMPARE_WITH_TIMEOUT(m_boxes.last().title, QStringLiteral("Complete"), 10000);
    if (replug && !isPercent)
        QTRY_VERIFY(link->isValidated());
}

QTEST_MAIN(TestFlashUnplug)
#include "tst_flashunplug.moc"
