// Boxes that a board's reply brings up, while the board keeps sending: the link goes on reading
// while the box is open and after it has closed.
#include "core/appresources.h"
#include "core/helpers.h"
#include "core/deviceinfo.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "link/crc8.h"
#include "link/linkpacket.h"
#include "link/serialinterface.h"
#include "model/registermodel.h"
#include "promptrecorder.h"
#include "scriptedboard.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>
#include <functional>
#include <memory>

using namespace LinkPacket;

class TestReceivePath : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void boxOnAVersionReply_data();
    void boxOnAVersionReply();
    void boxOnARegisterReply();

private:
    // What the board sends while a box is open: more than the port buffers on its own.
    QByteArray registerReplies() const;
    QModelIndex valueIndex(int address) const;

    std::unique_ptr<ScriptedBoard> m_board;
    std::unique_ptr<Startup> m_program;
    MainWindow *m_window = nullptr;
    SerialInterface *m_link = nullptr;
    QByteArray m_sendWhileOpen;
    // What shows that the link took those bytes while the box was open.
    std::function<bool()> m_takenWhileOpen;
    bool m_wasTakenWhileOpen = false;
    QStringList m_titles;
    PromptRecorder m_prompts;
};

void TestReceivePath::initTestCase()
{
    initAppResources();
}

void TestReceivePath::init()
{
    m_board = std::make_unique<ScriptedBoard>();
    m_program = std::make_unique<Startup>();
    assemble(*qApp, *m_program);
    m_window = m_program->window.get();
    m_link = m_program->link.get();
    m_link->stopChecking();
    m_link->setFixedPort(m_board->path());
    m_titles.clear();
    m_wasTakenWhileOpen = false;
    // A modal box runs its own event loop while the user reads it; meanwhile the board sends on.
    // Inside the link's handler the port would report nothing new until the box closed.
    m_prompts.whileOpen = [this](const UserPrompt::Box &box) {
        m_titles << (box.title.isEmpty() ? box.text : box.title);
        m_board->send(m_sendWhileOpen);
        if (m_titles.size() == 1)
            m_wasTakenWhileOpen = QTest::qWaitFor(m_takenWhileOpen, 3000);
    };
}

void TestReceivePath::cleanup()
{
    m_prompts.reset();
    m_program.reset();
    m_board.reset();
}

QByteArray TestReceivePath::registerReplies() const
{
    QByteArray bytes;
    for (int address = 1; address <= 8; ++address)
        bytes += ScriptedBoard::packet(ReadRegister, QByteArray(1, char(address)) + char(0x40 + address));
    return bytes;
}

QModelIndex TestReceivePath::valueIndex(int address) const
{
    const QList<int> rows = RegisterModel::byteRows(&m_program->model, address, 1);
    return rows.isEmpty() ? QModelIndex() : m_program->model.index(rows.first(), RegisterModel::ValueColumn);
}

void TestReceivePath::boxOnAVersionReply_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QString>("title");
    QTest::newRow("outdated: update question") << QByteArray("0250") << QStringLiteral("Firmware Update");
    QTest::newRow("newer: warning") << QByteArray("0301") << QStringLiteral("Newer Firmware Detected");
}

void TestReceivePath::boxOnAVersionReply()
{
    QFETCH(QByteArray, version);
    QFETCH(QString, title);
    const QByteArray serial = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray serialReply = ScriptedBoard::packet(ReadSerial, serial + '\0' + char(Crc8::of(serial)));
    m_sendWhileOpen = serialReply + serialReply;
    QSignalSpy serialChanged(&m_program->info, &DeviceInfo::serialChanged);
    m_takenWhileOpen = [&serialChanged] { return serialChanged.count() > 0; };
    QVERIFY(m_link->open());
    QVERIFY(m_board->expect("09\n"));
    m_board->send(ScriptedBoard::textReply("09 VER: " + version));
    QTRY_VERIFY(!m_titles.isEmpty());
    QCOMPARE(m_titles.first(), title);
    QVERIFY(m_wasTakenWhileOpen);
    // And the link still answers what comes after the box.
    QVERIFY(m_board->expect(ScriptedBoard::packet(DeviceType, {})));
}

void TestReceivePath::boxOnARegisterReply()
{
    QVERIFY(m_board->validate(*m_link));
    m_sendWhileOpen = registerReplies();
    m_takenWhileOpen = [this] { return valueIndex(8).data().toString() == hexText(0x48, 2); };
    // Data Ready lets streaming start; any other pin function warns.
    m_board->sendPacket(ReadRegister, QByteArray("\x0A\x04", 2));
    m_board->sendPacket(ReadRegister, QByteArray("\x0A\x02", 2));
    QTRY_COMPARE(m_titles, QStringList{QStringLiteral("Streaming Disabled")});
    QVERIFY(m_wasTakenWhileOpen);
    for (int address = 1; address <= 8; ++address)
        QTRY_COMPARE(valueIndex(address).data().toString(), hexText(0x40 + address, 2));
    m_board->sendPacket(ReadRegister, QByteArray("\x09\x77", 2));
    QTRY_COMPARE(valueIndex(9).data().toString(), QStringLiteral("0x77"));
}

QTEST_MAIN(TestReceivePath)
#include "tst_receivepath.moc"
