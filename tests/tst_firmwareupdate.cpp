// Flashing end to end against the virtual board's bootstrap loader: every failure of a run,
// the automatic update of an outdated board, and flashing a chosen file.
#include "core/appresources.h"
#include "core/delays.h"
#include "promptrecorder.h"
#include "appsession.h"
#include "core/identity.h"
#include "eventcounter.h"
#include "flash/firmwareloader.h"
#include "firmware/firmwaretab.h"
#include "flash/firmwaretext.h"
#include "firmware/firmwarewindow.h"
#include "firmware/updaterwindow.h"
#include "loadwell/loadwell.h"
#include "settings/settings.h"
#include "stream/streamwindow.h"

#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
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
    void badFileIsRefusedBeforeTheBoardIsTouched_data();
    void badFileIsRefusedBeforeTheBoardIsTouched();
    void imageOrderAndRestart_data();
    void imageOrderAndRestart();
    void runsDoNotNest();
    void outdatedBoardIsUpdatedThroughTheMainWindow();
    void updateThatCannotBePreparedSaysSo();
    void firmwareWindowFlashesAChosenFile();
    void firmwareWindowFlashesABoardStartedOnItsOwn_data();
    void firmwareWindowFlashesABoardStartedOnItsOwn();
    void badFileKeepsARunningBoardOutOfItsLoader();
    void windowsStayPaintedDuringARun();

private:
    QString imageCopy();
    QString fileWith(const QByteArray &text);
    void answerYes();

    QTemporaryDir m_dir;
    PromptRecorder m_prompts;
};

namespace {
// What one call of flash() reported. A message and a percent with the same index belong together,
// and finished is a count so that a run that reports its end twice is noticed.
struct Run
{
    QStringList messages;
    QList<int> percents;
    int finished = 0;
    bool result = false;
};

// Older than the 0x0300 of the built-in image, which is what makes the main window offer the
// update.
BoardConfig outdatedBoard()
{
    BoardConfig config;
    config.firmwareVersion = 0x0250;
    return config;
}

QStringList buttonTexts(const QWidget &widget)
{
    QStringList texts;
    for (const QPushButton *button : widget.findChildren<QPushButton *>()) {
        // isVisible is also false for a button whose dialog is hidden, so a closed dialog yields
        // an empty list.
        if (button->isVisible())
            texts << button->text();
    }
    return texts;
}

// Runs programFirmware to its end and returns what it reported. The call blocks, so the record is
// complete when it returns, and one loader can be passed in again for a second run.
Run flash(FirmwareLoader &loader, const QString &path)
{
    Run run;
    // As the context object of the three connections it cuts them when it is destroyed. It is
    // declared after run and so goes first; a later signal of the loader cannot write into a
    // record that is gone.
    const QObject recording;   // the recording ends with the run
    QObject::connect(&loader, &FirmwareLoader::progressMessage, &recording,
                     [&run](const QString &m) { run.messages << m; });
    QObject::connect(&loader, &FirmwareLoader::progressPercent, &recording, [&run](int p) { run.percents << p; });
    QObject::connect(&loader, &FirmwareLoader::progressFinished, &recording, [&run] { ++run.finished; });
    run.result = loader.programFirmware(path);
    return run;
}
} // namespace

void TestFirmwareUpdate::initTestCase()
{
    // Comes before the settings are used, so that standard paths point to Qt's test locations and
    // not to the user's own.
    QStandardPaths::setTestModeEnabled(true);
    initAppResources();
}

void TestFirmwareUpdate::cleanup()
{
    m_prompts.reset();
    Settings::setValue(QStringLiteral("bootloader/password"), QVariant());
}

// Every box is kept; a question is answered Yes.
void TestFirmwareUpdate::answerYes()
{
    m_prompts.reset();
    m_prompts.questionAnswer = UserPrompt::Answer::Yes;
}

QString TestFirmwareUpdate::imageCopy()
{
    const QString path = m_dir.filePath(QStringLiteral("image.txt"));
    // QFile::copy does not overwrite an existing file, and several tests use this same name.
    QFile::remove(path);
    QFile::copy(QLatin1String(FirmwareText::FirmwareResource), path);
    // A file copied out of a Qt resource is read-only, so the owner's write permission is put
    // back.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

QString TestFirmwareUpdate::fileWith(const QByteArray &text)
{
    const QString path = m_dir.filePath(QStringLiteral("written.txt"));
    QFile file(path);
    // A short write counts as a failure too and gives a null path. On success the file is closed
    // when the function returns, before a caller passes the path on.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        return QString();
    return path;
}

void TestFirmwareUpdate::runEndings_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("message");
    // The rows with a fault follow the course of a run: the later the stage that fails, the higher
    // the percent reported with its message, from 0 without a device to 90 at the reset vector.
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
    // Maps the fault names of the data rows to the switches in config. The pointers lead into
    // config itself, so the chosen switch is set before the board is built from it.
    const QMap<QString, bool *> knobs{{"unplugged", &faults->unplugged},
                                      {"refusePassword", &faults->refusePassword},
                                      {"ramRefusePassword", &faults->ramRefusePassword},
                                      {"wrongVersion", &faults->wrongVersion},
                                      {"eraseFails", &faults->eraseFails},
                                      {"corruptData", &faults->corruptData},
                                      {"badResetVector", &faults->badResetVector}};
    // A row whose fault is not in the map runs with every switch as BoardConfig sets it.
    if (knobs.contains(fault))
        *knobs.value(fault) = true;
    VirtualBoard board(config);
    board.start();
    board.enterBootloader();
    FirmwareLoader loader;
    // Replaces the loader's waits with nothing, so that a run does not spend its seconds sleeping.
    loader.setWait([](int) {});
    const Run run = flash(loader, imageCopy());
    QCOMPARE(run.result, result);
    QCOMPARE(run.finished, 1);
    // A run opens with percent -1 and an empty message, before any stage is reported.
    QCOMPARE(run.percents.first(), -1);
    // Messages and percents come in pairs; a failed first start is retried once.
    const int at = run.messages.indexOf(message);
    QVERIFY2(at >= 0, qPrintable(run.messages.join(QLatin1Char('|'))));
    QCOMPARE(run.percents.at(at), percent);
    // The retry covers the stages up to 50 percent. A wrong RAM loader version at 50 brings this
    // message, a failed erase at 57 does not.
    QCOMPARE(run.messages.contains(QStringLiteral("Unsuccessful in starting the BSL. Restarting.  ")),
             !result && percent <= 50);
    if (result) {
        QVERIFY(run.messages.contains(QStringLiteral("Memory successfully verified ")));
        QVERIFY(run.messages.contains(QStringLiteral("Resetting Device... Starting application ")));
        QCOMPARE(board.memory(0x4400, 4), QByteArray::fromHex("56580003"));
        // The board restarted into the new firmware and is a serial board again.
        QTRY_VERIFY(!board.devicePath().isEmpty());
    }
    // The loader also reports its attempt on the reset vector, in addition to the message from the
    // table.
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
    QCOMPARE(waited, Delays::current().massEraseMs + 3 * Delays::current().loaderCloseStepMs);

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

void TestFirmwareUpdate::badFileIsRefusedBeforeTheBoardIsTouched_data()
{
    QTest::addColumn<QByteArray>("text");   // null: no file at all
    QTest::addColumn<QString>("message");
    QFile resource(QLatin1String(FirmwareText::FirmwareResource));
    QVERIFY(resource.open(QIODevice::ReadOnly));
    const QByteArray image = resource.readAll();

    QTest::newRow("no such file") << QByteArray() << "Unsuccessful opening file.  ";
    QTest::newRow("three lines of garbage") << QByteArray("FF FF\r\nnot firmware\r\nq\r\n")
                                            << "Firmware file does not start with an address line. ";
    QTest::newRow("CR line ends") << QByteArray(image).replace("\r\n", "\r")
                                  << "Firmware file line 1 is not a CV-TXT line. ";
    // The 17954 bytes of the main run take 1123 data lines. With their address line that makes
    // 1124, and four vector blocks of two lines each lead to 1132, so the last address line is
    // 1133.
    QTest::newRow("address beyond the flash") << QByteArray(image).replace("@fffe", "@1fffe")
                                              << "Firmware file line 1133 addresses memory outside the flash. ";
    QTest::newRow("odd address") << QByteArray(image).replace("@4400", "@4401")
                                 << "Firmware file line 1 has an odd address. ";
}

// A file that must not be flashed leaves the board as it was: its loader not even opened.
void TestFirmwareUpdate::badFileIsRefusedBeforeTheBoardIsTouched()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    VirtualBoard board;
    board.enterBootloader();
    // 0xBC00 bytes from 0x4400 reach up to 0xFFFF, the whole flash with its vectors.
    const QByteArray before = board.memory(0x4400, 0xBC00);
    FirmwareLoader loader;
    loader.setWait([](int) {});
    // isNull singles out the row without a file; an empty but existing file would be a different
    // case.
    const Run run = flash(loader, text.isNull() ? m_dir.filePath(QStringLiteral("none.txt")) : fileWith(text));
    QVERIFY(!run.result);
    QCOMPARE(run.finished, 1);
    // Just the opening report and the refusal. A message about a password or a restart would mean
    // that the loader had been contacted. The text is the one from imageProblem, with a space in
    // place of its final CR LF.
    QCOMPARE(run.messages, QStringList({QString(), message}));
    QCOMPARE(run.percents, QList<int>({-1, 0}));
    QVERIFY(board.memory(0x4400, 0xBC00) == before);
}

void TestFirmwareUpdate::imageOrderAndRestart_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("message");
    QFile resource(QLatin1String(FirmwareText::FirmwareResource));
    QVERIFY(resource.open(QIODevice::ReadOnly));
    const QByteArray image = resource.readAll();
    const int vectors = image.indexOf("@FFDE");
    // The end line is taken off the vector part and put back at the very end, since nothing after
    // it is read.
    const QByteArray vectorsFirst = image.mid(vectors, image.size() - vectors - 3) + image.left(vectors) + "q\r\n";

    // The whole image serves as the search text, so replace swaps the complete file.
    QTest::newRow("vector blocks first") << image << vectorsFirst << "Done!";
    // Sound as a text, but not an image this board starts: it stays in its loader.
    QTest::newRow("image the board does not start")
        << QByteArray("\r\n56 58 ") << QByteArray("\r\n00 00 ")
        << "The device is still in BSL mode: the new firmware did not start! ";
}

void TestFirmwareUpdate::imageOrderAndRestart()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, message);
    QFile resource(QLatin1String(FirmwareText::FirmwareResource));
    QVERIFY(resource.open(QIODevice::ReadOnly));
    VirtualBoard board;
    board.start();
    board.enterBootloader();
    FirmwareLoader loader;
    loader.setWait([](int) {});
    const Run run = flash(loader, fileWith(resource.readAll().replace(from, to)));
    QCOMPARE(run.finished, 1);
    QCOMPARE(run.messages.last(), message);
    QCOMPARE(run.result, message == QLatin1String("Done!"));
    // Holds for both rows: the flash contents are verified before it turns out whether the board
    // starts.
    QVERIFY(run.messages.contains(QStringLiteral("Memory successfully verified ")));
    // After a good run no device with the loader's product id is left; a board that did not start
    // is still there.
    QCOMPARE(BSL_NumOfUSBDevices(Settings::boardVendorId(), Settings::bootloaderProductId()) == 0, run.result);
}

// What timers that fall due during a run's waits may start: neither a tab's poll nor another loader runs.
void TestFirmwareUpdate::runsDoNotNest()
{
    answerYes();
    VirtualBoard board;
    board.start();
    board.enterBootloader();
    const QString path = imageCopy();
    DeviceInfo info;
    FirmwareTab polling;   // flashes any board that it finds in BSL mode
    polling.setDeviceInfo(&info);
    polling.manufacturerMode();
    polling.setFileName(path);
    QSignalSpy pollingRun(polling.loader(), &FirmwareLoader::progressPercent);
    FirmwareLoader loader;
    FirmwareLoader other;
    loader.setWait([](int) {});
    Run nested;
    QObject::connect(&loader, &FirmwareLoader::progressPercent, &loader, [&](int percent) {
        if (percent != 35)
            return;
        polling.checkBSLHID();
        nested = flash(other, path);
    });
    const Run run = flash(loader, path);
    QCOMPARE(run.messages.last(), QStringLiteral("Done!"));
    QVERIFY(run.result);
    QCOMPARE(pollingRun.count(), 0);
    QVERIFY(polling.isEnabled());
    QVERIFY(m_prompts.boxes.isEmpty());
    QVERIFY(!nested.result);
    QCOMPARE(nested.finished, 1);
    QCOMPARE(nested.messages, QStringList({QString(), QStringLiteral("Another firmware update is running. ")}));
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
    QTRY_COMPARE_WITH_TIMEOUT(m_prompts.boxes.last().title, QStringLiteral("Complete"), 30000);
    QCOMPARE(m_prompts.boxes.last().text, QStringLiteral("Update Complete!  Please reconnect device."));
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
    for (const UserPrompt::Box &box : m_prompts.boxes)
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
    QTRY_COMPARE(m_prompts.boxes.size(), 3);
    qputenv("TMPDIR", previous);
    QCOMPARE(m_prompts.boxes.last().title, QStringLiteral("Firmware Update"));
    QVERIFY2(m_prompts.boxes.last().text.contains(QLatin1String("/proc")), qPrintable(m_prompts.boxes.last().text));
    QVERIFY(session.window.updaterWindow()->isVisible());
    // Longer than an update takes to send the board into its loader.
    QTest::qWait(3000);
    QCOMPARE(loaderEntered.count(), 0);
    QVERIFY(!session.link.isValidated());
}

void TestFirmwareUpdate::firmwareWindowFlashesAChosenFile()
{
    const QString path = imageCopy();
    m_prompts.fileAnswer = path;
    AppSession session;
    QVERIFY(session.connect());
    QTRY_VERIFY(session.board.isStreaming());
    const QString serial = session.info.serial();
    QSignalSpy serialWrites(&session.window, &MainWindow::devWriteSerialNumber);
    QSignalSpy streamStarts(&session.link, &SerialInterface::streamingStarted);
    FirmwareTab *tab = session.window.firmwareWindow()->tab();
    tab->loader()->setWait([](int) {});
    QSignalSpy percent(tab->loader(), &FirmwareLoader::progressPercent);
    session.window.showFirmwareWindow();
    tab->fileNameDialog();
    QCOMPARE(tab->fileName(), path);
    tab->updateStart();
    QTRY_VERIFY_WITH_TIMEOUT(!percent.isEmpty() && percent.last().at(0).toInt() == 100, 20000);
    QCOMPARE(session.board.memory(0xFFFE, 2), QByteArray::fromHex("1044"));
    // The board comes back on its serial port and is validated again, gets its serial number back
    // and streams as it did before, for good.
    QTRY_VERIFY_WITH_TIMEOUT(session.link.isValidated(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(serialWrites.size(), 1, 5000);
    QCOMPARE(serialWrites.at(0).at(0).toString(), serial);
    // Started on its return, stopped for the serial number, and started again.
    QTRY_COMPARE_WITH_TIMEOUT(streamStarts.size(), 2, 5000);
    QVERIFY(session.board.isStreaming());
    QTRY_VERIFY(session.window.streamWindow()->isStreaming());
}


void TestFirmwareUpdate::firmwareWindowFlashesABoardStartedOnItsOwn_data()
{
    QTest::addColumn<bool>("blank");
    QTest::newRow("waiting in its loader") << true;
    QTest::newRow("sent into its loader with F11") << false;
}

// A virtual board of another process is flashed through the loader it announces, and is found
// again on its link, validated and running the new image (a blank board runs none before).
void TestFirmwareUpdate::firmwareWindowFlashesABoardStartedOnItsOwn()
{
    QFETCH(bool, blank);
    // The announcement stays among this test's programs.
    QTemporaryDir runtime;
    const QByteArray userRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QProcess sim;
    const auto restore = qScopeGuard([&] {
        sim.terminate();
        sim.waitForFinished(10000);
        qputenv("XDG_RUNTIME_DIR", userRuntime);
    });
    const QString port = runtime.filePath(QStringLiteral("board"));
    QStringList arguments{QStringLiteral("--link"), port};
    if (blank)
        arguments << QStringLiteral("--blank");
    sim.start(QStringLiteral(VX_SIM_BINARY), arguments);
    QVERIFY(sim.waitForReadyRead(10000));
    answerYes();
    const QString path = imageCopy();
    m_prompts.fileAnswer = path;

    AppSession session;
    session.link.setFixedPort(port);
    session.link.open();
    // With the loader's real waits: the other process takes its time to leave the loader.
    FirmwareTab *tab = session.window.firmwareWindow()->tab();
    if (!blank) {
        QTRY_VERIFY_WITH_TIMEOUT(session.link.isValidated(), 10000);
        QTest::keyClick(&session.window, Qt::Key_F11);
    }
    QTRY_VERIFY_WITH_TIMEOUT(tab->numBSLDevices() == 1 && !session.link.isValidated(), 10000);
    QSignalSpy finished(tab->findChild<UpdateFlow *>(), &UpdateFlow::finished);
    // A failure says which step it came at.
    QStringList steps;
    connect(tab->findChild<UpdateFlow *>(), &UpdateFlow::progressMessage, this,
            [&steps](const QString &message) { steps << message; });
    session.window.showFirmwareWindow();
    tab->fileNameDialog();
    tab->updateStart();
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 30000);
    QVERIFY2(finished.at(0).at(0).toBool(), qPrintable(steps.join(QLatin1String(" | "))));
    QTRY_VERIFY_WITH_TIMEOUT(session.link.isValidated(), 20000);
    QCOMPARE(tab->numBSLDevices(), 0);
    QCOMPARE(session.info.version(), Identity::SupportedFirmware);
}

// A running board is sent into its loader only for a file that can be flashed.
void TestFirmwareUpdate::badFileKeepsARunningBoardOutOfItsLoader()
{
    const QList<UserPrompt::Box> &boxes = m_prompts.boxes;
    AppSession session;
    QVERIFY(session.connect());
    FirmwareTab *tab = session.window.firmwareWindow()->tab();
    QSignalSpy bootloader(tab, &FirmwareTab::startBootstraploader);
    tab->setFileName(fileWith("three\nlines of\ngarbage\n"));
    tab->updateStart();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).title, QStringLiteral("File Error"));
    QCOMPARE(boxes.at(0).text, QStringLiteral("Firmware file does not start with an address line."));
    QTRY_VERIFY(tab->isEnabled());
    QVERIFY(session.link.isValidated());
    QCOMPARE(bootloader.count(), 0);
}

// With the real waits: the progress dialog is painted and timers run all through a run; the
// dialog offers no button that could not stop the run, and a Close button after a failed one.
void TestFirmwareUpdate::windowsStayPaintedDuringARun()
{
    AppSession session;
    QVERIFY(session.connect());
    FirmwareTab *tab = session.window.firmwareWindow()->tab();
    QProgressDialog *dialog = tab->progressDialog();
    session.window.showFirmwareWindow();
    tab->setFileName(imageCopy());
    session.board.enterBootloader();
    QTRY_VERIFY(tab->numBSLDevices() > 0);

    const EventCounter paints(dialog, QEvent::Paint);
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(50);
    QMap<int, QPair<int, int>> seen;   // percent: paints and ticks so far
    QStringList buttonsDuringRun;
    bool linkChecking = true;
    connect(tab->loader(), &FirmwareLoader::progressPercent, this, [&](int percent) {
        seen.insert(percent, {paints.count, ticks});
        buttonsDuringRun << buttonTexts(*dialog);
        linkChecking = linkChecking && session.link.isCheckTimerActive();
    });
    tab->updateStart();
    QVERIFY2(seen.contains(100), "the run succeeded");
    // Between the last report before the three one-second waits and the first one after them.
    QVERIFY(seen.value(55).first > seen.value(35).first);
    QVERIFY(seen.value(55).second > seen.value(35).second);
    QCOMPARE(buttonsDuringRun, QStringList());
    QVERIFY2(!linkChecking, "the link left the board alone while it was flashed");
    QTRY_VERIFY_WITH_TIMEOUT(session.link.isValidated(), 5000);

    disconnect(tab->loader(), nullptr, this, nullptr);
    session.board.enterBootloader();
    QTRY_VERIFY(tab->numBSLDevices() > 0);
    tab->setFileName(fileWith("not firmware"));
    tab->updateStart();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->labelText(), QStringLiteral("Firmware file does not start with an address line. "));
    QCOMPARE(buttonTexts(*dialog), QStringList(QStringLiteral("Close")));
    QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
}

// Needs a full QApplication, since the tests create windows and paint them.
QTEST_MAIN(TestFirmwareUpdate)
#include "tst_firmwareupdate.moc"
