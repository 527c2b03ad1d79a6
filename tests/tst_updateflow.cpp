// The update flow with no window, on the virtual board, as the command line drives it: a bad
// file refused, whole runs that restore the serial, calibrate and save, and a board unplugged
// in the middle of flashing.
#include "boardsession.h"
#include "core/appresources.h"
#include "core/delays.h"
#include "flash/firmwareloader.h"
#include "flash/firmwaretext.h"
#include "flash/updateflow.h"
#include "settingsfolder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A flow wired to a link on a virtual board, with the loader's fixed waits left out.
struct FlowSession
{
    // Member order matters here: session is declared before flow, so the info and link handed to
    // the flow as plain pointers exist first and are destroyed last.
    explicit FlowSession(const BoardConfig &config = BoardConfig()) : session(config)
    {
        flow.setDeviceInfo(&session.info);
        flow.driveLink(&session.link);
        flow.loader()->setWait([](int) {});
    }

    // Replaces the whole option set, including a file that setFirmware() put there. Callers that
    // want that file must read options().file first and pass it back in.
    void setOptions(const QString &file, bool onlyIfOlder = false)
    {
        UpdateFlow::Options options;
        options.file = file;
        options.writeSerial = true;
        options.calibrateAndSave = true;
        options.onlyIfOlder = onlyIfOlder;
        flow.setOptions(options);
    }

    // Returns false if no loader device is counted within 5 s. The count is a static query, so it
    // does not depend on this session's flow.
    bool enterLoader()
    {
        session.link.startBootstraploader();
        return QTest::qWaitFor([] { return UpdateFlow::numBSLDevices() > 0; }, 5000);
    }

    BoardSession session;
    UpdateFlow flow;
    // The spies come after flow because they attach to it, and they count from construction on, so
    // a signal sent synchronously inside start() is caught too.
    QSignalSpy finished{&flow, &UpdateFlow::finished};
    QSignalSpy failed{&flow, &UpdateFlow::failed};
};
} // namespace

class TestUpdateFlow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void badFileIsRefusedBeforeTheBoardEntersItsLoader_data();
    void badFileIsRefusedBeforeTheBoardEntersItsLoader();
    void wholeRunRestoresTheSerialCalibratesAndSaves_data();
    void wholeRunRestoresTheSerialCalibratesAndSaves();
    void boardUnpluggedWhileFlashingFailsTheFlow();

private:
    QTemporaryDir m_dir;
};

void TestUpdateFlow::initTestCase()
{
    SettingsFolder::isolate();
    initAppResources();
    // QSignalSpy can record an argument of a custom type only once that type is registered, and
    // each FlowSession spies on failed(Failure), so this has to come before the first session.
    qRegisterMetaType<UpdateFlow::Failure>();
}

void TestUpdateFlow::badFileIsRefusedBeforeTheBoardEntersItsLoader_data()
{
    QTest::addColumn<QByteArray>("text");   // null: no file named
    QTest::addColumn<QString>("reason");
    // A null QByteArray, unlike an empty one, makes the test skip writing bad.txt and leave path
    // empty.
    QTest::newRow("no file") << QByteArray() << "No file specified.";
    QTest::newRow("garbage") << QByteArray("three\nlines of\ngarbage\n")
                             << "Firmware file does not start with an address line.";
}

void TestUpdateFlow::badFileIsRefusedBeforeTheBoardEntersItsLoader()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    QString path;
    if (!text.isNull()) {
        path = m_dir.filePath(QStringLiteral("bad.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    FlowSession f;
    QVERIFY(f.session.connect());
    f.setOptions(path);
    QSignalSpy entered(&f.session.board, &VirtualBoard::bootloaderEntered);
    QVERIFY(f.flow.start());
    QCOMPARE(f.failed.count(), 1);
    QCOMPARE(f.failed.at(0).at(0).value<UpdateFlow::Failure>(), UpdateFlow::Failure::File);
    QCOMPARE(f.finished.count(), 1);
    QCOMPARE(f.finished.at(0), QVariantList({false, reason}));
    // Longer than the flow takes to send a running board into its loader.
    QVERIFY(!entered.wait(Delays::current().bootloaderBeforeUpdateMs + 1000));
    QVERIFY(f.session.link.isValidated());
    QCOMPARE(f.finished.count(), 1);
}

void TestUpdateFlow::wholeRunRestoresTheSerialCalibratesAndSaves_data()
{
    QTest::addColumn<bool>("inLoader");
    QTest::addColumn<bool>("calibrationFails");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::newRow("running board") << false << false << true << "Settings Saved";
    QTest::newRow("board in its loader, calibration fails, saved all the same")
        << true << true << false << "Calibration FAILED";
}

void TestUpdateFlow::wholeRunRestoresTheSerialCalibratesAndSaves()
{
    QFETCH(bool, inLoader);
    QFETCH(bool, calibrationFails);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    BoardConfig config;
    config.failCalibration = calibrationFails;
    FlowSession f(config);
    QVERIFY(f.session.connect());
    // Read before flashing, because the run is later checked against this value.
    const QString serial = f.session.info.serial();
    QVERIFY(f.session.info.isSerialValid());

    // The built-in image goes through a copy of the flow's own.
    QVERIFY(f.flow.setFirmware(QLatin1String(FirmwareText::FirmwareResource)));
    const QString copy = f.flow.options().file;
    f.setOptions(copy, true);
    // With onlyIfOlder set, a board at the same version gives false from start() but still one
    // finished(true). The spy is cleared afterwards so that index 0 below belongs to the real run.
    QVERIFY2(!f.flow.start(), "the board already runs 0x0300");
    QCOMPARE(f.finished.count(), 1);
    QCOMPARE(f.finished.at(0).at(0).toBool(), true);
    f.finished.clear();

    f.setOptions(copy);
    QStringList stages;
    // The inner lambda holds stages by reference, so all five connections append to one list in
    // the order the signals arrive.
    const auto record = [&stages](const char *stage) { return [&stages, stage] { stages << stage; }; };
    connect(&f.flow, &UpdateFlow::flashed, this, record("flashed"));
    connect(&f.flow, &UpdateFlow::writingSerial, this, record("writingSerial"));
    connect(&f.flow, &UpdateFlow::serialWritten, this, record("serialWritten"));
    connect(&f.flow, &UpdateFlow::calibrating, this, record("calibrating"));
    connect(&f.flow, &UpdateFlow::saved, this, record("saved"));
    // A host that updates on every connect asks again when the flashed board comes back.
    connect(&f.flow, &UpdateFlow::writingSerial, this, [&f, copy] {
        // This start() is made from inside a running flow. It must be refused without a finished
        // of its own, or the first entry checked below would not be the result of the real run.
        f.setOptions(copy, true);
        QVERIFY(!f.flow.start());
    });
    QSignalSpy calibrated(&f.flow, &UpdateFlow::calibrated);
    QSignalSpy restored(&f.flow, &UpdateFlow::writeSerialNumber);
    if (inLoader)
        QVERIFY(f.enterLoader());
    QVERIFY(f.flow.start());
    // Unlike the refused run, this one ends after start() has returned: the board has to come back
    // from flashing before the serial, calibration and save steps can happen.
    QVERIFY(f.finished.wait(40000));
    QCOMPARE(f.finished.at(0), QVariantList({ok, message}));
    // Both rows expect the same list, so a failed calibration must not stop the serial from being
    // written or the settings from being saved.
    QCOMPARE(stages, QStringList({"flashed", "writingSerial", "calibrating", "serialWritten", "saved"}));
    QCOMPARE(calibrated.count(), 1);
    QCOMPARE(calibrated.at(0).at(0).toBool(), !calibrationFails);
    QCOMPARE(restored.count(), 1);
    QCOMPARE(restored.at(0).at(0).toString(), serial);
    // A failed calibration shows up as finished(false) with its message, not as a failed signal.
    QCOMPARE(f.failed.count(), 0);
    // Looks at the board's own memory, independently of what the flow reports.
    QCOMPARE(f.session.board.memory(0xFFFE, 2), QByteArray::fromHex("1044"));
    QCOMPARE(f.session.info.serial(), serial);
    QVERIFY(f.session.info.isSerialValid());

    f.flow.deleteFirmwareCopy();
    QVERIFY(!QFile::exists(copy));
    QCOMPARE(f.finished.count(), 1);
}

void TestUpdateFlow::boardUnpluggedWhileFlashingFailsTheFlow()
{
    FlowSession f;
    QVERIFY(f.session.connect());
    QVERIFY(f.flow.setFirmware(QLatin1String(FirmwareText::FirmwareResource)));
    f.setOptions(f.flow.options().file);
    QVERIFY(f.enterLoader());
    // Runs from the loader's progress signal, so the board vanishes in the middle of start(). The
    // comparison is exact, so the test relies on 60 being one of the values reported.
    connect(f.flow.loader(), &FirmwareLoader::progressPercent, this, [&f](int percent) {
        if (percent == 60)
            f.session.board.unplug();
    });
    QSignalSpy flashed(&f.flow, &UpdateFlow::flashed);
    QVERIFY(f.flow.start());
    // No wait is needed: the board is already in its loader, and the loss ends the run before
    // start() returns.
    QCOMPARE(f.finished.count(), 1);
    QCOMPARE(f.finished.at(0), QVariantList({false, QStringLiteral("USB device was unplugged!")}));
    QCOMPARE(f.failed.count(), 1);
    QCOMPARE(f.failed.at(0).at(0).value<UpdateFlow::Failure>(), UpdateFlow::Failure::Flashing);
    QCOMPARE(flashed.count(), 0);
}

QTEST_GUILESS_MAIN(TestUpdateFlow)
#include "tst_updateflow.moc"
