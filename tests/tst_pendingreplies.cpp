// Which requests wait for a reply, and when one is asked for again or given up.
#include "core/delays.h"
#include "link/linkpacket.h"
#include "link/pendingreplies.h"

#include <QtTest>

using namespace LinkPacket;

// Drives the bookkeeping with times passed in as plain numbers, so no test has to wait for a real
// timeout.
class TestPendingReplies : public QObject
{
    Q_OBJECT
private slots:
    void trackedRequests_data();
    void trackedRequests();
    void overdueRequestsAreResentThenGivenUp();
    void aReplyMatchesItsRequestOnly();
};

void TestPendingReplies::trackedRequests_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("tracked");
    QTest::newRow("register read") << int(ReadRegister) << QByteArray("\x0B\x01", 2) << true;
    QTest::newRow("defaults") << int(ReadDefaults) << QByteArray() << true;
    QTest::newRow("serial number") << int(ReadSerial) << QByteArray() << true;
    QTest::newRow("device type") << int(DeviceType) << QByteArray() << true;
    QTest::newRow("LED query") << int(Led) << QByteArray() << true;
    QTest::newRow("clock query") << int(ClockOutput) << QByteArray() << true;
    // Writes change the board: sending one twice is not harmless.
    QTest::newRow("register write") << int(WriteRegister) << QByteArray("\x0B\x01", 2) << false;
    QTest::newRow("save defaults") << int(SaveDefaults) << QByteArray(9, '\0') << false;
    QTest::newRow("calibrate") << int(Calibrate) << QByteArray() << false;
    QTest::newRow("sample") << int(ReadSample) << QByteArray() << false;
    QTest::newRow("start streaming") << int(StartStreaming) << QByteArray("\x01\x10\x27\x00\x30", 5) << false;
}

void TestPendingReplies::trackedRequests()
{
    QFETCH(int, command);
    QFETCH(QByteArray, data);
    QFETCH(bool, tracked);
    PendingReplies pending;
    // Whether a request is tracked shows in isEmpty() alone, since nothing else was sent.
    pending.sent(static_cast<uint8_t>(command), data, 0);
    QCOMPARE(!pending.isEmpty(), tracked);
}

void TestPendingReplies::overdueRequestsAreResentThenGivenUp()
{
    const int timeout = Delays::current().replyTimeoutMs;
    PendingReplies pending;
    pending.sent(ReadDefaults, {}, 0);
    pending.sent(Led, {}, timeout / 2);
    QList<PendingReplies::Request> gaveUp;
    QCOMPARE(pending.due(timeout - 1, &gaveUp).size(), 0);
    qint64 now = timeout;
    QList<PendingReplies::Request> resend = pending.due(now, &gaveUp);
    QCOMPARE(resend.size(), 1);
    QCOMPARE(int(resend.at(0).command), int(ReadDefaults));
    pending.answered(Led, QByteArray(1, '\x01'));
    pending.refused(ReadDefaults, QByteArray(9, '\0'));
    for (int i = 1; i < PendingReplies::MaxResends; ++i) {
        now += timeout;
        QCOMPARE(pending.due(now, &gaveUp).size(), 1);
    }
    QVERIFY(gaveUp.isEmpty());
    now += timeout;
    QVERIFY(pending.due(now, &gaveUp).isEmpty());
    QCOMPARE(gaveUp.size(), 1);
    QCOMPARE(int(gaveUp.at(0).command), int(ReadDefaults));
    QVERIFY(gaveUp.at(0).refused);
    QVERIFY(pending.isEmpty());
}

void TestPendingReplies::aReplyMatchesItsRequestOnly()
{
    PendingReplies pending;
    pending.sent(ReadRegister, QByteArray("\x0B\x01", 2), 0);
    pending.sent(ReadRegister, QByteArray("\x0C\x01", 2), 0);
    pending.answered(ReadRegister, QByteArray("\x0B\x55", 2));
    QList<PendingReplies::Request> gaveUp;
    const QList<PendingReplies::Request> resend = pending.due(Delays::current().replyTimeoutMs, &gaveUp);
    QCOMPARE(resend.size(), 1);
    QCOMPARE(resend.at(0).data, QByteArray("\x0C\x01", 2));
}

QTEST_MAIN(TestPendingReplies)
#include "tst_pendingreplies.moc"
