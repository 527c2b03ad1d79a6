// Flashing end to end against the virtual board's bootstrap loader: every failure of a run,
// the automatic update of an outdated board, and flashing a chosen file.
#include "app/appresources.h"
#include "app/userprompt.h"
#include "appsession.h"
#include "firmware/firmwareloader.h"
#include "firmware/firmwaretab.h"
#include "firmware/firmwaretext.h"
#include "firmware/firmwarewindow.h"
#include "firmware/updaterwindow.h"
#include "settings/settings.h"

#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestFirmwareUpdate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void runEndings_data();
    void runEndings();
    void wrongPasswordMassErasesAndSkipsTheErase();
    void outdatedBoardIsUpdatedThroughTheMainWindow();
    void updateThatCannotBePreparedSaysSo();
    void firmwareWindowFlashesAChosenFile();

private:
    QString imageCopy();
    void answerYes();

    QTemporaryDir m_dir;
    QList<UserPrompt::Box> m_boxes;
};

namespace {
struct Run
{
    QStringList messages;
    QList<int> percents;
    int finished = 0;
    bool result = false;
};

BoardConfig outdatedBoard()
{
    BoardConfig config;
    config.firmwareVersion = 0x0250;
    return config;
}

Run flash(FirmwareLoader &loader, const QString &path)
{
    Run run;
    QObject::connect(&loader, &FirmwareLoader::progressMessage, [&run](const QString &m) { run.messages << m; });
    QObject::connect(&loader, &FirmwareLoader::progressPercent, [&run](int p) { run.percents << p; });
    QObject::connect(&loader, &FirmwareLoader::progressFinished, [&run] { ++run.finished; });
    run.result = loader.programFirmware(path);
    return run;
}
} // namespace

void TestFirmwareUpdate::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    initAppResources();
}

void TestFirmwareUpdate::cleanup()
{
    UserPrompt::setBoxHandler({});
    UserPrompt::setFileHandler({});
    Settings::setValue(QStringLiteral("bootloader/password"), QVariant());
}

// Every box is kept; a question is answered Yes.
void TestFirmwareUpdate::answerYes()
{
    m_boxes.clear();
    UserPrompt::setBoxHandler([this](const UserPrompt::Box &box) {
        m_boxes << box;
        return box.kind == UserPrompt::Kind::Question ? QMessageBox::Yes : QMessageBox::Ok;
    });
}

QString TestFirmwareUpdate::imageCopy()
{
    const QString path = m_dir.filePath(QStringLiteral("image.txt"));
    QFile::remove(path);
    QFile::copy(QLatin1String(FirmwareText::FirmwareResource), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void TestFirmwareUpdate::runEndings_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("message");
    QTest::newRow("good run") << "" << true << 100 << "Done!";
    QTest::newRow("no loader") << "unplugged" << false << 0 << "USB device was unplugged! ";
    QTest::newRow("passwords refused") << "refusePassword" << false << 10 << "Password FAILED! ";
    QTest::newRow("RAM loader refuses") << "ramRefusePassword" << false << 50
                                        << "Password FAILED after sending RAM BSL! ";
    QTest::newRow("wrong RAM loader") << "wrongVersion" << false << 50 << "RAM BSL Version 00.06.05.33 Incorrect! ";
    QTest::newRow("erase fails") << "eraseFails" << false << 57 << "Erasing memory segments Failed  ";
    QTest::newRow("data corrupted") << "corruptData" << false << 75 << "Memory verification error ";
    QTest::newRow("reset vector differs") << "badResetVector" << false << 90 << "Interrupt reset verification error ";
}

void TestFirmwareUpdate::runEndings()
{
    QFETCH(QString, fault);
    QFETCH(bool, result);
    QFETCH(int, percent);
    QFETCH(QString, message);
    BoardConfig config;
    LoaderFaults *faults = &config.loader;
    const QMap<QString, bool *> knobs{{"unplugged", &faults->unplugged},
                                      {"refusePassword", &faults->refusePassword},
                                      {"ramRefusePassword", &faults->ramRefusePassword},
                                      {"wrongVersion", &faults->wrongVersion},
                                      {"eraseFails", &faults->eraseFails},
                                      {"corruptData", &faults->corruptData},
                                      {"badResetVector", &faults->badResetVector}};
    if (knobs.contains(fault))
        *knobs.value(fault) = true;
    VirtualBoard board(config);
    board.start();
    board.enterBootloader();
    FirmwareLoader loader;
    loader.setWait([](int) {});
    const Run run = flash(loader, imageCopy());
    QCOMPARE(run.result, result);
    QCOMPARE(run.finished, 1);
    QCOMPARE(run.percents.first(), -1);
    // Messages and percents come in pairs; a failed first start is retried once.
    const int at = run.messages.indexOf(message);
    QVERIFY2(at >= 0, qPrintable(run.messages.join(QLatin1Char('|'))));
    QCOMPARE(run.percents.at(at), percent);
    QCOMPARE(run.messages.contains(QStringLiteral("Unsuccessful in starting the BSL. Restarting.  ")),
             !result && percent <= 50);
    if (result) {
        QVERIFY(run.messages.contains(QStringLiteral("Memory successfully verified ")));
        QVERIFY(run.messages.contains(QStringLiteral("Resetting Device... Starting application ")));
        QCOMPARE(board.memory(0x4400, 4), QByteArray::fromHex("56580003"));
        // The board restarted into the new firmware and is a serial board again.
        QTRY_VERIFY(!board.devicePath().isEmpty());
    }
    if (fault == QLatin1String("eraseFails"))
        QVERIFY(run.messages.contains(QStringLiteral("Failed to erase reset vector ")));
}

void TestFirmwareUpdate::wrongPasswordMassErasesAndSkipsTheErase()
{
    VirtualBoard board;
    board.start();
    board.enterBootloader();
    Settings::setValue(QStringLiteral("bootloader/password"), QString(64, QLatin1Char('1')));
    FirmwareLoader loader;
    int waited = 0;
    loader.setWait([&waited](int ms) { waited += ms; });
    const Run run = flash(loader, imageCopy());
    QVERIFY(run.result);
    QCOMPARE(run.percents.mid(0, 4), QList<int>({-1, 5, 5, 10}));
    QCOMPARE(run.messages.at(2), QStringLiteral("Mass erase occured! "));
    QVERIFY(!run.percents.contains(55));
    QCOMPARE(waited, 5000);

    // A file too large for the text buffers is refused, not cut.
    board.enterBootloader();
    const QString huge = m_dir.filePath(QStringLiteral("huge.txt"));
    QFile file(huge);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(FirmwareLoader::FileBufferSize, 'A'));
    file.close();
    const Run refused = flash(loader, huge);
    QVERIFY(!refused.result);
    QCOMPARE(refused.finished, 1);
    QVERIFY(refused.messages.last().startsWith(QStringLiteral("Firmware file is too large")));
}

void TestFirmwareUpdate::outdatedBoardIsUpdatedThroughTheMainWindow()
{
    answerYes();
    AppSession session(outdatedBoard());
    session.window.updaterWindow()->tab()->loader()->setWait([](int) {});
    QSignalSpy finished(session.window.updaterWindow()->tab()->loader(), &FirmwareLoader::progressFinished);
    session.board.start();
    session.link.open();
    QTRY_VERIFY(session.window.updaterWindow()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes.last().title, QStringLiteral("Complete"), 30000);
    QCOMPARE(m_boxes.last().text, QStringLiteral("Update Complete!  Please reconnect device."));
    QCOMPARE(session.info.version(), 0x0300);
    // The outdated board was never asked for its serial, so it gets a new one.
    QVERIFY(session.info.serial() != QLatin1String("None"));
    QVERIFY(session.info.isSerialValid());
    QCOMPARE(session.info.serial().mid(16, 8), QStringLiteral("30333030"));
    QVERIFY(!session.window.updaterWindow()->isVisible());
    QVERIFY(session.link.isValidated());
    // The board came back on its own: the window shows it connected and streams, no restart needed.
    QTRY_COMPARE(session.window.windowTitle(), MainWindow::windowTitleText() + " : " + session.link.portName());
    QVERIFY(session.window.centralWidget()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(session.link.isStreaming(), 10000);
    QStringList titles;
    for (const UserPrompt::Box &box : m_boxes)
        titles << box.title;
    QCOMPARE(titles, QStringList({QString(), "Precaution", "Complete"}));
}

void TestFirmwareUpdate::updateThatCannotBePreparedSaysSo()
{
    answerYes();
    AppSession session(outdatedBoard());
    QSignalSpy loaderEntered(&session.board, &VirtualBoard::bootloaderEntered);
    // Not even root may create files in /proc: the built-in image has nowhere to go.
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/proc");
    session.board.start();
    session.link.open();
    QTRY_COMPARE(m_boxes.size(), 3);
    qputenv("TMPDIR", previous);
    QCOMPARE(m_boxes.last().title, QStringLiteral("Firmware Update"));
    QVERIFY2(m_boxes.last().text.contains(QLatin1String("/proc")), qPrintable(m_boxes.last().text));
    QVERIFY(session.window.updaterWindow()->isVisible());
    // Longer than an update takes to send the board into its loader.
    QTest::qWait(3000);
    QCOMPARE(loaderEntered.count(), 0);
    QVERIFY(!session.link.isValidated());
}

void TestFirmwareUpdate::firmwareWindowFlashesAChosenFile()
{
    UserPrompt::setBoxHandler([](const UserPrompt::Box &) { return QMessageBox::Ok; });
    const QString path = imageCopy();
    UserPrompt::setFileHandler([path](const UserPrompt::FileDialog &) { return path; });
    AppSession session;
    QVERIFY(session.connect());
    FirmwareTab *tab = session.window.firmwareWindow()->tab();
    tab->loader()->setWait([](int) {});
    QSignalSpy percent(tab->loader(), &FirmwareLoader::progressPercent);
    session.window.showFirmwareWindow();
    tab->fileNameDialog();
    QCOMPARE(tab->fileName(), path);
    tab->updateStart();
    QTRY_VERIFY_WITH_TIMEOUT(!percent.isEmpty() && percent.last().at(0).toInt() == 100, 20000);
    QCOMPARE(session.board.memory(0xFFFE, 2), QByteArray::fromHex("1044"));
    // The board comes back on its serial port and is validated again.
    QTRY_VERIFY_WITH_TIMEOUT(session.link.isValidated(), 5000);
}

QTEST_MAIN(TestFirmwareUpdate)
#include "tst_firmwareupdate.moc"
