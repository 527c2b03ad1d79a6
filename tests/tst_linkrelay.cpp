// What the link reports reaches the windows in the order reported: events once the link's
// handler has returned, samples at once unless an event still waits before them.
#include "app/linkrelay.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QtTest>

class TestLinkRelay : public QObject
{
    Q_OBJECT
private slots:
    void keepsTheOrderReported();
    void behindABoxArrivesWhileItIsOpen();

private:
    std::function<void()> note(const QString &what)
    {
        return [this, what] { m_seen << what; };
    }
    QStringList m_seen;
};

void TestLinkRelay::keepsTheOrderReported()
{
    m_seen.clear();
    LinkRelay relay;
    relay.pass(note(QStringLiteral("samples 1")));
    QCOMPARE(m_seen, QStringList{QStringLiteral("samples 1")});
    relay.post(note(QStringLiteral("started")));
    relay.pass(note(QStringLiteral("samples 2")));
    relay.post(note(QStringLiteral("stopped")));
    // Nothing behind an event arrives before the handler has returned.
    QCOMPARE(m_seen.size(), 1);
    QTRY_COMPARE(m_seen, (QStringList{QStringLiteral("samples 1"), QStringLiteral("started"),
                                      QStringLiteral("samples 2"), QStringLiteral("stopped")}));
    relay.pass(note(QStringLiteral("samples 3")));
    QCOMPARE(m_seen.last(), QStringLiteral("samples 3"));
}

void TestLinkRelay::behindABoxArrivesWhileItIsOpen()
{
    m_seen.clear();
    LinkRelay relay;
    bool behindSeenInBox = false;
    relay.post([&] {
        m_seen << QStringLiteral("box opens");
        // The box's own event loop, left once what waited behind it has arrived.
        behindSeenInBox = QTest::qWaitFor([this] { return m_seen.contains(QStringLiteral("samples")); }, 5000);
        m_seen << QStringLiteral("box closes");
    });
    relay.pass(note(QStringLiteral("samples")));
    QTRY_COMPARE(m_seen.size(), 3);
    QVERIFY(behindSeenInBox);
    QCOMPARE(m_seen, (QStringList{QStringLiteral("box opens"), QStringLiteral("samples"), QStringLiteral("box closes")}));
}

QTEST_GUILESS_MAIN(TestLinkRelay)
#include "tst_linkrelay.moc"
