// The program waits its real delays; the tests' short profile never waits longer and keeps the
// order of the steps that follow one another.
#include "core/delays.h"
#include "link/pendingreplies.h"

#include <QtTest>

#include <array>
#include <cstring>
#include <type_traits>

namespace {
constexpr int Fields = sizeof(Delays) / sizeof(int);
static_assert(std::is_standard_layout<Delays>::value && sizeof(Delays) % sizeof(int) == 0,
              "every delay is a whole number of milliseconds");

std::array<int, Fields> fieldsOf(const Delays &delays)
{
    std::array<int, Fields> fields;
    std::memcpy(fields.data(), &delays, sizeof(Delays));
    return fields;
}
} // namespace

class TestDelays : public QObject
{
    Q_OBJECT
private slots:
    void theProgramWaitsItsRealDelays_data();
    void theProgramWaitsItsRealDelays();
    void theShortProfileIsShorterAndKeepsTheOrder();
    void onlyTheTestsNameSelectsTheShortProfile_data();
    void onlyTheTestsNameSelectsTheShortProfile();
};

void TestDelays::theProgramWaitsItsRealDelays_data()
{
    QTest::addColumn<int>("actual");
    QTest::addColumn<int>("expected");
    const Delays d = Delays::real();
    QTest::newRow("stop streaming before an update") << d.stopStreamingBeforeUpdateMs << 1500;
    QTest::newRow("loader before an update") << d.bootloaderBeforeUpdateMs << 2000;
    QTest::newRow("flashing, simple view") << d.hostedFlashMs << 12000;
    QTest::newRow("flashing, manufacturer mode") << d.manufacturerFlashMs << 7000;
    QTest::newRow("stop streaming before the serial") << d.stopStreamingBeforeSerialMs << 500;
    QTest::newRow("writing the serial") << d.writeSerialMs << 1000;
    QTest::newRow("calibrating") << d.calibrateMs << 1500;
    QTest::newRow("saving the defaults") << d.saveDefaultsMs << 1500;
    QTest::newRow("a step of the update") << d.updateStepTimeoutMs << 20000;
    QTest::newRow("after a mass erase") << d.massEraseMs << 2000;
    QTest::newRow("each wait for the loader to close") << d.loaderCloseStepMs << 1000;
    QTest::newRow("a reply") << d.replyTimeoutMs << 1500;
    QTest::newRow("the presence check") << d.presenceCheckMs << 1000;
    QTest::newRow("its spread") << d.presenceJitterMs << 500;
    QTest::newRow("leaving for the loader") << d.leaveForLoaderMs << 500;
    QTest::newRow("the loader's poll") << d.loaderPollMs << 1776;
    QTest::newRow("the stream's handshake") << d.streamHandshakeMs << 1000;
}

void TestDelays::theProgramWaitsItsRealDelays()
{
    QFETCH(int, actual);
    QFETCH(int, expected);
    QCOMPARE(actual, expected);
}

void TestDelays::theShortProfileIsShorterAndKeepsTheOrder()
{
    const std::array<int, Fields> real = fieldsOf(Delays::real());
    const std::array<int, Fields> shortened = fieldsOf(Delays::shortened());
    for (int i = 0; i < Fields; ++i)
        QVERIFY2(shortened[i] > 0 && shortened[i] <= real[i], qPrintable(QString::number(i)));
    QVERIFY(real != shortened);

    const Delays d = Delays::shortened();
    QVERIFY(d.stopStreamingBeforeUpdateMs < d.bootloaderBeforeUpdateMs);
    // The board has left for its loader, and the link has let it go, before it is flashed.
    QVERIFY(d.bootloaderBeforeUpdateMs + d.leaveForLoaderMs + 1000 <= d.manufacturerFlashMs);
    QVERIFY(d.manufacturerFlashMs <= d.hostedFlashMs);
    QVERIFY(d.stopStreamingBeforeSerialMs < d.writeSerialMs && d.writeSerialMs < d.calibrateMs);
    // A request is asked for again only after a check found it overdue.
    QVERIFY(d.resendCheckMs < d.replyTimeoutMs);
    // The command line waits for a board longer than the link takes to give up on it.
    QVERIFY((PendingReplies::MaxResends + 1) * d.replyTimeoutMs < d.cliReplyMs);
}

void TestDelays::onlyTheTestsNameSelectsTheShortProfile_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("shortened");
    QTest::newRow("short") << QByteArray("short") << true;
    QTest::newRow("unset") << QByteArray() << false;
    QTest::newRow("unknown") << QByteArray("fast") << false;
    QTest::newRow("another case") << QByteArray("Short") << false;
}

void TestDelays::onlyTheTestsNameSelectsTheShortProfile()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, shortened);
    QCOMPARE(fieldsOf(Delays::fromName(name)), fieldsOf(shortened ? Delays::shortened() : Delays::real()));
}

QTEST_GUILESS_MAIN(TestDelays)
#include "tst_delays.moc"
