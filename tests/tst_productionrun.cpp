// A production run end to end: F10, the production login, and a new board that waits in its
// bootstrap loader is flashed, serialised, calibrated, saved and logged without a click.
#include "core/appresources.h"
#include "promptrecorder.h"
#include "appsession.h"
#include "flash/firmwareloader.h"
#include "firmware/firmwaretab.h"
#include "flash/firmwaretext.h"
#include "loginfixture.h"
#include "promptrecorder.h"
#include "production/logindialog.h"
#include "production/testwindow.h"
#include "stream/streamwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

class TestProductionRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void blankBoardIsFlashedSerialisedCalibratedSavedAndLogged();

private:
    LoginFixture m_logins;
    QTemporaryDir m_dir;
    QString m_previousDir;
};

namespace {
bool labelShows(const QWidget *root, const QString &text)
{
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->text() == text)
            return true;
    }
    return false;
}

// The identity lines of the test log, one per record.
QStringList identityLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    for (const QString &line : QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("-----,")))
            lines << line;
    }
    return lines;
}
} // namespace

void TestProductionRun::initTestCase()
{
    initAppResources();
    QVERIFY(m_dir.isValid());
    m_previousDir = QDir::currentPath();
    // The test log lands in the working directory.
    QDir::setCurrent(m_dir.path());
    QVERIFY(LoginFixture::useTestPasswords());
}

void TestProductionRun::cleanup()
{
    QDir::setCurrent(m_previousDir);
}

void TestProductionRun::blankBoardIsFlashedSerialisedCalibratedSavedAndLogged()
{
    PromptRecorder prompts;
    const QString image = m_dir.filePath(QStringLiteral("firmware.txt"));
    QVERIFY(QFile::copy(QLatin1String(FirmwareText::FirmwareResource), image));
    prompts.fileAnswer = image;
    prompts.dialogRunner = [](QDialog &login) {
        auto &dialog = static_cast<LoginDialog &>(login);
        dialog.findChild<QComboBox *>()->setEditText(Accounts::userName(Accounts::Production));
        dialog.setPassword(LoginFixture::password(Accounts::Production));
        dialog.slotAcceptLogin();
    };

    BoardConfig config;
    config.blankFlash = true;
    AppSession session(config);
    QVERIFY2(!session.board.start(), "a blank board has no serial port");
    session.link.open();
    session.window.show();

    QTest::keyClick(&session.window, Qt::Key_F10);
    TestWindow *testWindow = session.window.streamWindow()->testWindow();
    QVERIFY(testWindow && testWindow->isVisible());
    QVERIFY(!session.window.isVisible());
    FirmwareTab *tab = testWindow->firmwareTab();
    tab->loader()->setWait([](int) {});
    tab->fileNameDialog();
    QCOMPARE(tab->fileName(), image);

    // The poll finds the board in its loader and flashes it; the board restarts into the new image.
    QTRY_VERIFY_WITH_TIMEOUT(session.link.isValidated(), 30000);
    QCOMPARE(session.board.memory(0xFFFE, 2), QByteArray::fromHex("1044"));
    QCOMPARE(session.info.version(), 0x0300);

    QTRY_VERIFY_WITH_TIMEOUT(labelShows(tab, QStringLiteral("Calibration Passed")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(labelShows(tab, QStringLiteral("Valid Serial: ") + session.info.serial()), 10000);
    QVERIFY(session.info.isSerialValid());
    // A new serial carries the firmware version.
    QCOMPARE(session.info.serial().mid(16, 8), QStringLiteral("30333030"));

    // Every refresh of the serial label adds a record: the first shows the board in its loader,
    // the last (written with the label above) the finished board.
    const QStringList records = identityLines(m_dir.filePath(QStringLiteral("logfile_%1.csv").arg(tab->logStamp())));
    QVERIFY(records.size() >= 2);
    QCOMPARE(records.first(), QStringLiteral("-----,0x0000,None,0,"));
    QCOMPARE(records.last(), QStringLiteral("-----,0x0300,%1,1,VX200").arg(session.info.serial()));
    QVERIFY(tab->isEnabled());
    QVERIFY(tab->isCheckingBSLHID());

    QStringList titles;
    for (const UserPrompt::Box &box : qAsConst(prompts.boxes))
        titles << box.title;
    QCOMPARE(titles, QStringList{QStringLiteral("Test Window Info")});
}

QTEST_MAIN(TestProductionRun)
#include "tst_productionrun.moc"
