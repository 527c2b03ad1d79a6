// The command line's session among several boards: each is validated on its own port, and a
// serial number picks one.
#include "cli/clisession.h"
#include "core/appresources.h"
#include "boardconfig.h"
#include "virtualboard.h"

#include <QtTest>

class TestCliSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initAppResources(); }
    void findsEveryBoardAndTheOneNamed();
    void silentBoardIsSaidInTheWindowsWords();
};

void TestCliSession::findsEveryBoardAndTheOneNamed()
{
    BoardConfig first;
    BoardConfig second;
    second.deviceType = 3;
    second.seed = 7;
    VirtualBoard one(first);
    VirtualBoard other(second);
    QVERIFY(one.start());
    QVERIFY(other.start());

    CliSession session;
    // Each board leaves the factory with a serial number of its own.
    QStringList problems;
    const QList<CliSession::Board> boards = session.survey(QString(), QString(), &problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QCOMPARE(boards.size(), 2);
    QCOMPARE(boards.at(0).deviceType + boards.at(1).deviceType, 4);
    QVERIFY(boards.at(0).serial != boards.at(1).serial);

    const CliSession::Board wanted = boards.at(0).deviceType == 3 ? boards.at(0) : boards.at(1);
    // A list narrowed by port or serial number holds that board alone.
    const QList<CliSession::Board> onPort = session.survey(other.devicePath(), QString(), &problems);
    QCOMPARE(onPort.size(), 1);
    QCOMPARE(onPort.at(0).port, other.devicePath());
    const QList<CliSession::Board> bySerial = session.survey(QString(), wanted.serial, &problems);
    QCOMPARE(bySerial.size(), 1);
    QCOMPARE(bySerial.at(0).serial, wanted.serial);
    QVERIFY(session.survey(QString(), QStringLiteral("00112233445566778899AABBCCDDEEFF"), &problems).isEmpty());
    QVERIFY(problems.isEmpty());
    QVERIFY2(session.connectBoard(QString(), wanted.serial), qPrintable(session.error()));
    QCOMPARE(session.identity().deviceType, 3);
    QCOMPARE(session.identity().serial, wanted.serial);
    QVERIFY(!session.connectBoard(QString(), QStringLiteral("00112233445566778899AABBCCDDEEFF")));
    QVERIFY(session.error().contains(QLatin1String("No board with serial number")));

    // Replugged, a board keeps its serial number, and that number finds it, not the other one.
    session.link().close();
    other.unplug();
    other.replug();
    QVERIFY2(session.connectBoard(QString(), wanted.serial), qPrintable(session.error()));
    QCOMPARE(session.identity().deviceType, 3);
    QCOMPARE(session.identity().port, other.devicePath());
}

// A board that never answers its validation ends the wait with the sentence the window shows,
// rather than a wait for the time limit.
void TestCliSession::silentBoardIsSaidInTheWindowsWords()
{
    BoardConfig config;
    config.mute = true;
    CliSession session;
    QVERIFY(session.simulate(config));
    QVERIFY(!session.connectBoard(QString(), QString()));
    QCOMPARE(session.status(), 4);
    QVERIFY2(session.error().endsWith(SerialInterface::unansweredText(
                 QStringLiteral("the firmware version, the serial number and the device type"))),
             qPrintable(session.error()));
}

QTEST_GUILESS_MAIN(TestCliSession)
#include "tst_clisession.moc"
