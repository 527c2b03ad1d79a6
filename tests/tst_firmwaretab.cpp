// The firmware tab without a board in BSL mode: its views, BSL poll, update timers, file
// preparation, progress display and the serial, calibration and save sequence after a
// flashing; the firmware and updater windows around it.
#include "core/appresources.h"
#include "core/delays.h"
#include "core/deviceinfo.h"
#include "app/mainwindow.h"
#include "promptrecorder.h"
#include "flash/firmwareloader.h"
#include "firmware/firmwaretab.h"
#include "firmware/firmwarewindow.h"
#include "firmware/updaterwindow.h"
#include "virtualbootloader.h"
#include "settingsfolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMetaMethod>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {
// Thirty-two hex digits, used both as the board's serial in the label texts and as the argument
// sent through the relayed signals.
const QString Serial = QStringLiteral("0102030405060708090A0B0C0D0E0F10");
// Check box captions double as lookup keys for box() and widget(), so this text has to match the
// tab's caption exactly.
const QString OnlyIfOlder = QStringLiteral("Only Update if Older Than 0x0300");
// Giving the tab a file name takes an update past the "No file specified." check, so the update
// tests can reach the later steps.
const QString BuiltInImage = QStringLiteral(":/res/firmware/VX200 Firmware 0x300.txt");
const QString DeviceNotInBsl = QStringLiteral(
    "Device not in BSL Mode.  Please wait for the system to detect the BSL device before manually updating again.");

// The ways a tab can be set up for a data row; Constructed stands for a tab on which no view
// method was called.
enum class View { Constructed, Simple, Updater, Manufacturer };

// The widgets the views show or hide, by text; "Open..." and "Update" first, as only the updater view hides them.
QStringList viewWidgets()
{
    // The order matters: the simple view's row takes mid(2), which drops the first two entries and
    // leaves the other nine as the hidden ones.
    return {QStringLiteral("Open..."),
            QStringLiteral("Update"),
            QStringLiteral("Update on Connect"),
            OnlyIfOlder,
            QStringLiteral("Write Serial Number"),
            QStringLiteral("Force Write New Serial"),
            QStringLiteral("Calibrate and Save"),
            QStringLiteral("No Serial"),
            QStringLiteral("Calibration Passed"),
            QStringLiteral("Data Logger"),
            QStringLiteral("Log on Connect")};
}

void applyView(FirmwareTab &tab, View view)
{
    // Constructed does nothing on purpose, so that row checks what the constructor alone leaves
    // behind.
    switch (view) {
    case View::Constructed:
        break;
    case View::Simple:
        tab.setSimpleView();
        break;
    case View::Updater:
        tab.setUpdaterView();
        break;
    case View::Manufacturer:
        tab.manufacturerMode();
        break;
    }
}

// A child widget by its text (labels, buttons, check boxes) or title (group boxes); null if none.
template <class W = QWidget>
W *widget(const QWidget &root, const QString &text)
{
    // The search goes through all descendants and compares the texts they have at this moment. A
    // label that changes from "No Serial" to a serial is no longer found under the old text, which
    // is how the tests observe state changes.
    for (W *w : root.findChildren<W *>()) {
        // A widget without one of these properties yields an invalid QVariant, which converts to
        // an empty string. An empty search text would therefore match nearly anything, so callers
        // must pass a real text.
        if (w->property("text").toString() == text || w->property("title").toString() == text)
            return w;
    }
    return nullptr;
}

QCheckBox *box(const QWidget &root, const QString &text)
{
    return widget<QCheckBox>(root, text);
}

QTimer *pollTimer(const FirmwareTab &tab)
{
    // Only direct children are searched, which leaves out timers owned by nested objects. Taking
    // the first is unambiguous because bslPollStartsAndStops() checks that the tab has exactly
    // one.
    const auto timers = tab.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    return timers.isEmpty() ? nullptr : timers.first();
}

QSpinBox *spinWithMaximum(const FirmwareTab &tab, int maximum)
{
    // The spin boxes are told apart by their upper limit: 8000 belongs to the log start number and
    // 800 to its step.
    for (QSpinBox *spin : tab.findChildren<QSpinBox *>()) {
        if (spin->maximum() == maximum)
            return spin;
    }
    return nullptr;
}

QColor textColour(const QLabel *label)
{
    // WindowText is the palette role a QLabel draws its text with, so this is the colour set for
    // the label and not its background.
    return label->palette().color(QPalette::WindowText);
}

// A virtual board that sits in its bootstrap loader while the guard lives.
struct BoardInBsl
{
    // Attaching and detaching follow the guard's lifetime, so a failed check that returns early
    // from a test still detaches the board and later tests do not find it.
    std::shared_ptr<VirtualBootloader> loader = std::make_shared<VirtualBootloader>(LoaderFaults());
    BoardInBsl() { loader->attach(); }
    ~BoardInBsl() { loader->detach(); }
};

// A tab with its identity record, as every host wires it.
struct TabFixture
{
    // The record is declared before the tab, so it is built first and destroyed last; the pointer
    // handed over in the constructor stays valid for the tab's whole life.
    DeviceInfo info;
    FirmwareTab tab;
    TabFixture() { tab.setDeviceInfo(&info); }
};
} // namespace

// QTest::addColumn and QFETCH carry values in QVariant-like storage and need the enum registered
// as a metatype. The macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(View)

// Records which signals of an object fire, and when, relative to the last restart.
class SignalRecorder : public QObject
{
    Q_OBJECT
public:
    explicit SignalRecorder(QObject *source)
    {
        // Starting at methodOffset() leaves out signals inherited from QWidget and QObject, so
        // only those declared by the source's own class are recorded. Title changes or destruction
        // do not disturb the exact lists the tests compare.
        const QMetaObject *meta = source->metaObject();
        // The connection is made through meta methods because the signals are found at run time.
        // record() takes no arguments, so it can be connected to a signal of any signature, but it
        // must remain a slot for indexOfSlot() to find it.
        const QMetaMethod record = metaObject()->method(metaObject()->indexOfSlot("record()"));
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                connect(source, meta->method(i), this, record);
        }
        // Construction counts as the first restart, so a test that creates the recorder just
        // before its trigger needs no restart().
        m_clock.start();
    }

    void restart()
    {
        // Events and clock are reset together, so the times in the list always refer to the latest
        // restart. The connections stay in place.
        m_events.clear();
        m_clock.restart();
    }
    qint64 elapsed() const { return m_clock.elapsed(); }
    QStringList names() const
    {
        // Names come in order of emission with repeats kept. Comparing the whole list therefore
        // proves the order and also that no other signal of the class fired.
        QStringList list;
        for (const auto &event : m_events)
            list << event.first;
        return list;
    }
    // Milliseconds from the restart to the first emission of name; -1 when it never fired.
    qint64 at(const QString &name) const
    {
        // An emission within the same millisecond as the restart yields 0, which is why waiting
        // tests ask for a result of at least 0 and not for a positive one.
        for (const auto &event : m_events) {
            if (event.first == name)
                return event.second;
        }
        return -1;
    }

public slots:
    // The name is looked up through sender(), which is only set while the slot runs because of a
    // signal. Calling record() directly would dereference a null sender.
    void record() { m_events.append({QString::fromLatin1(senderSignalName()), m_clock.elapsed()}); }

private:
    QByteArray senderSignalName() const { return sender()->metaObject()->method(senderSignalIndex()).name(); }

    // Runs from construction or the last restart(); record() stamps each event with its reading.
    QElapsedTimer m_clock;
    // Signal name and milliseconds since the last restart, in order of emission.
    QList<QPair<QString, qint64>> m_events;
};

class TestFirmwareTab : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void startsIdle();
    void viewsShowTheirWidgets_data();
    void viewsShowTheirWidgets();
    void setUpdaterFile_data();
    void setUpdaterFile();
    void deleteUpdaterFileRemovesOnlyTheCopy();
    void openDialogSetsTheFileName();
    void serialLabelFollowsTheDeviceInfo_data();
    void serialLabelFollowsTheDeviceInfo();
    void logOnConnectStepsTheStartNumber();
    void bslPollStartsAndStops();
    void versionGatesTheUpdate_data();
    void versionGatesTheUpdate();
    void updateStartTimers_data();
    void updateStartTimers();
    void updateFirmwareGivesUpWithoutFileOrBoard_data();
    void updateFirmwareGivesUpWithoutFileOrBoard();
    void progressDialogFollowsTheLoader();
    void boardFoundInBslIsFlashedAtOnce();
    void pressDuringARunStartsNoOther();
    void serialWrittenAfterFlashing_data();
    void serialWrittenAfterFlashing();
    void calibrationAndSavingAfterFlashing_data();
    void calibrationAndSavingAfterFlashing();
    void windowsRelayTheTab_data();
    void windowsRelayTheTab();
    void mainWindowRelaysTheFirmwareWindow();
    void windowsPollWhileShown();
    void mainWindowRunsTheAutomaticUpdate();
    void exitQuitsWithTheFirmwareWindowsOpen();
    void closingDuringAnUpdateAsksFirst();
    void failedUpdaterRunIsRetriedOnlyWhenAsked();
    void statusBarSaysWhatTheBoardIsDoing();

private:
    static void verifyAround(qint64 actual, int nominal);

    PromptRecorder m_prompts;
};

void TestFirmwareTab::initTestCase()
{
    // This runs once, before any tab or window exists; later tests read files under ":/res".
    initAppResources();
    SettingsFolder::isolate();
}

void TestFirmwareTab::init()
{
    m_prompts.reset();
}

// Single-shot delays of 2 s and more are coarse timers, which may fire up to 5 % early.
void TestFirmwareTab::verifyAround(qint64 actual, int nominal)
{
    // The lower bound leaves one percent more than the timers' tolerance, the upper one allows a
    // second for a busy event loop. A nominal 1500 accepts 1410 to 2500 ms, and 12000 accepts
    // 11280 to 13000. A signal that never fired arrives as -1 and fails. QVERIFY2 returns only
    // from this helper, so the calling test carries on after a failure.
    QVERIFY2(actual >= nominal * 94 / 100 && actual <= nominal + 1000,
             qPrintable(QStringLiteral("%1 ms, expected about %2 ms").arg(actual).arg(nominal)));
}

void TestFirmwareTab::startsIdle()
{
    TabFixture f;
    // These boxes start unchecked, so a newly built tab neither updates, writes, calibrates nor
    // logs by itself. Only the version gate checked after the loop is on.
    for (const QString &text : {QStringLiteral("Update on Connect"), QStringLiteral("Write Serial Number"),
                                QStringLiteral("Force Write New Serial"), QStringLiteral("Calibrate and Save"),
                                QStringLiteral("Log on Connect")})
        QVERIFY2(!box(f.tab, text)->isChecked(), qPrintable(text));
    QVERIFY(box(f.tab, OnlyIfOlder)->isChecked());

    QCOMPARE(widget(f.tab, QStringLiteral("Open..."))->statusTip(), QStringLiteral("Open CV-TXT firmware file..."));
    QCOMPARE(widget(f.tab, QStringLiteral("Update"))->statusTip(), QStringLiteral("Flash EVM microcontroller"));
    // The trailing space is part of the text, since the lookup compares whole strings.
    QVERIFY(widget(f.tab, QStringLiteral("Source: ")));
    QCOMPARE(textColour(widget<QLabel>(f.tab, QStringLiteral("No Serial"))), QColor(Qt::blue));

    QSpinBox *start = spinWithMaximum(f.tab, 8000);
    QSpinBox *step = spinWithMaximum(f.tab, 800);
    // Both pointers are checked before use, because spinWithMaximum() returns null when no spin
    // box has that limit.
    QVERIFY(start && step);
    QCOMPARE(start->minimum(), 0);
    QCOMPARE(start->value(), 0);
    QCOMPARE(step->minimum(), 0);
    QCOMPARE(step->value(), 1);

    QProgressDialog *progress = f.tab.progressDialog();
    QCOMPARE(progress->parent(), &f.tab);
    QCOMPARE(progress->labelText(), QStringLiteral("Operation in Progress."));
    // The text describes what a failure would mean: a button in the dialog that offers to cancel
    // without being able to.
    QVERIFY2(progress->findChildren<QPushButton *>().isEmpty(), "a Cancel button that cannot stop a run");
    QCOMPARE(progress->minimum(), 0);
    QCOMPARE(progress->maximum(), 100);
    // A modal progress dialog lets every event through, user input too, on each new value.
    QCOMPARE(progress->windowModality(), Qt::NonModal);
    QVERIFY(!progress->isVisible());

    // The stamp must be exactly twelve digits and already exists before anything was logged.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{12}$")).match(f.tab.logStamp()).hasMatch());
    QVERIFY(f.tab.fileName().isEmpty());
    QVERIFY(!f.tab.isCheckingBSLHID());
    QVERIFY(f.tab.isEnabled());
}

void TestFirmwareTab::viewsShowTheirWidgets_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("source");

    const QStringList all = viewWidgets();
    // Skips "Open..." and "Update", so the simple view is expected to hide the other nine widgets.
    const QStringList simple = all.mid(2);
    const QString source = QStringLiteral("Source: ");

    QTest::newRow("constructed") << View::Constructed << QStringList() << QStringList{OnlyIfOlder} << source;
    // The empty checked list covers the version gate too. It is on after construction, but the
    // simple view clears it, so there an update starts whatever the board's version.
    QTest::newRow("simple") << View::Simple << simple << QStringList() << source;
    QTest::newRow("updater") << View::Updater << all << QStringList()
                             << QStringLiteral("Please wait for this dialog to close...");
    // Nothing is hidden and all six check boxes are on, which makes the tab handle a board from
    // update to logging without further clicks.
    QTest::newRow("manufacturer") << View::Manufacturer << QStringList()
                                  << QStringList{QStringLiteral("Update on Connect"), OnlyIfOlder,
                                                 QStringLiteral("Write Serial Number"),
                                                 QStringLiteral("Force Write New Serial"),
                                                 QStringLiteral("Calibrate and Save"), QStringLiteral("Log on Connect")}
                                  << source;
}

void TestFirmwareTab::viewsShowTheirWidgets()
{
    QFETCH(View, view);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, checked);
    QFETCH(QString, source);

    TabFixture f;
    f.tab.calibratePass(true); // gives the calibration label a text to find it by
    // Applied after the calibration text is set, so the view acts on a label that already has its
    // text.
    applyView(f.tab, view);

    for (const QString &text : viewWidgets()) {
        QWidget *w = widget(f.tab, text);
        QVERIFY2(w, qPrintable(text));
        // The tab is never shown here, so isVisible() would be false for all of them.
        // isVisibleTo() tells whether the widget would appear if the tab were shown.
        QVERIFY2(w->isVisibleTo(&f.tab) != hidden.contains(text), qPrintable(text));
        // Labels, buttons and group boxes give a null cast and are checked for visibility only.
        if (auto *check = qobject_cast<QCheckBox *>(w))
            QVERIFY2(check->isChecked() == checked.contains(text), qPrintable(text));
    }
    QVERIFY(widget(f.tab, source));
}

void TestFirmwareTab::setUpdaterFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("copied");
    QTest::addColumn<QByteArray>("tempFolder");   // empty: the system's

    // Any resource will do as a source, since the test compares bytes and does not flash them.
    const QString resource = QStringLiteral(":/res/configs/default_VX200.js");
    QTest::newRow("empty") << QString() << false << false << QByteArray();
    QTest::newRow("missing resource") << QStringLiteral(":/res/firmware/none.txt") << false << false << QByteArray();
    QTest::newRow("resource") << resource << true << true << QByteArray();
    // A path outside the resources is taken as it stands, without a copy and without a check that
    // it exists, so this made-up path still succeeds.
    QTest::newRow("plain path") << QStringLiteral("/somewhere/firmware.txt") << true << false << QByteArray();
    // The two failing folders differ: this one does not exist, while /proc exists but lets nobody
    // create files in it.
    QTest::newRow("resource, no temp folder") << resource << false << false << QByteArray("/no/such/folder");
    QTest::newRow("resource, temp folder refuses files") << resource << false << false << QByteArray("/proc");
}

void TestFirmwareTab::setUpdaterFile()
{
    QFETCH(QString, name);
    QFETCH(bool, result);
    QFETCH(bool, copied);
    QFETCH(QByteArray, tempFolder);

    QTemporaryDir workDir;
    const QString previousDir = QDir::currentPath();
    // The working folder is an empty one of the test's own, so a copy that strayed into it would
    // be seen below.
    QDir::setCurrent(workDir.path());
    const QByteArray previousTemp = qgetenv("TMPDIR");
    // On Unix QDir::tempPath() reads TMPDIR, which lets a row make writing the copy fail.
    if (!tempFolder.isEmpty())
        qputenv("TMPDIR", tempFolder);
    TabFixture f;
    const bool prepared = f.tab.setUpdaterFile(name);
    // Folder and environment belong to the whole process, so both are put back before the first
    // check; a failing check returns at once and would leave them changed for later tests. A
    // TMPDIR that was unset comes back empty, for which Qt uses its default temp folder as well.
    qputenv("TMPDIR", previousTemp);
    QDir::setCurrent(previousDir);

    QCOMPARE(prepared, result);
    // No copy may appear in the root folder or in the working folder, in the failing rows either.
    QCOMPARE(QDir(QStringLiteral("/")).entryList({QStringLiteral("Firmware-*")}), QStringList());
    QVERIFY(QDir(workDir.path()).entryList(QDir::Files).isEmpty());
    // A successful preparation checks all four boxes and so arms the whole sequence. After a
    // failure the tab keeps its initial state, in which the version gate alone is on, hence the
    // special case for OnlyIfOlder in the loop.
    const QStringList armed{QStringLiteral("Write Serial Number"), OnlyIfOlder, QStringLiteral("Calibrate and Save"),
                            QStringLiteral("Update on Connect")};
    for (const QString &text : armed)
        QVERIFY2(box(f.tab, text)->isChecked() == (result || text == OnlyIfOlder), qPrintable(text));
    if (!result) {
        QVERIFY(f.tab.fileName().isEmpty());
        return;
    }
    // The chosen name is also shown in the tab. It is not empty here, so the lookup cannot match
    // by accident.
    QVERIFY(widget(f.tab, f.tab.fileName()));
    if (!copied) {
        QCOMPARE(f.tab.fileName(), name);
        return;
    }
    const QFileInfo copy(f.tab.fileName());
    // TMPDIR is already restored, but rows that get this far never changed it, so tempPath() names
    // the folder the copy was written to.
    QCOMPARE(copy.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    // The copy gets the .txt ending whatever the source is called: default_VX200.js becomes
    // "Firmware-", a varying part and ".txt".
    QVERIFY(QRegularExpression(QStringLiteral("^Firmware-.+\\.txt$")).match(copy.fileName()).hasMatch());
    QFile original(name);
    QFile written(copy.absoluteFilePath());
    QVERIFY(original.open(QIODevice::ReadOnly) && written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), original.readAll());
}

void TestFirmwareTab::deleteUpdaterFileRemovesOnlyTheCopy()
{
    QTemporaryDir dir;
    // The user's file has a name close to those of the tab's own copies, yet deleteUpdaterFile()
    // must leave it alone.
    const QString userFile = dir.filePath(QStringLiteral("Firmware.txt"));
    QFile user(userFile);
    QVERIFY(user.open(QIODevice::WriteOnly));
    user.close();

    // Held by pointer so the tab can be destroyed in the middle of the test and its last copy
    // looked for afterwards.
    auto f = std::make_unique<TabFixture>();
    QVERIFY(f->tab.setUpdaterFile(QStringLiteral(":/res/configs/default_VX200.js")));
    const QString first = f->tab.fileName();
    QVERIFY(f->tab.setUpdaterFile(QStringLiteral(":/res/configs/default_VX240.js")));
    const QString second = f->tab.fileName();
    QVERIFY(first != second);
    QVERIFY2(!QFile::exists(first), "a second preparation replaces the first copy");
    f->tab.deleteUpdaterFile();
    QVERIFY(!QFile::exists(second));

    // The tab's own copy is gone by now and the current name is the user's file, so deleting has
    // nothing of the tab's to remove.
    QVERIFY(f->tab.setUpdaterFile(userFile));
    f->tab.deleteUpdaterFile();
    QVERIFY2(QFile::exists(userFile), "a file the tab did not write stays");

    QVERIFY(f->tab.setUpdaterFile(QStringLiteral(":/res/configs/default_VX250.js")));
    const QString third = f->tab.fileName();
    // No deleteUpdaterFile() comes before this, so the removal has to happen in the tab's
    // destruction.
    f.reset();
    QVERIFY2(!QFile::exists(third), "the tab removes its copy when it goes");
}

void TestFirmwareTab::openDialogSetsTheFileName()
{
    TabFixture f;
    auto *open = widget<QPushButton>(f.tab, QStringLiteral("Open..."));
    m_prompts.fileAnswer = QStringLiteral("/data/board.txt");
    open->click();
    QCOMPARE(m_prompts.fileDialogs.size(), 1);
    QVERIFY(!m_prompts.fileDialogs.at(0).save);
    QVERIFY(m_prompts.fileDialogs.at(0).caption.isEmpty() && m_prompts.fileDialogs.at(0).directory.isEmpty()
            && m_prompts.fileDialogs.at(0).filter.isEmpty());
    QCOMPARE(f.tab.fileName(), m_prompts.fileAnswer);
    QVERIFY(widget<QLabel>(f.tab, m_prompts.fileAnswer));

    m_prompts.fileAnswer.clear();
    open->click();
    QCOMPARE(f.tab.fileName(), QStringLiteral("/data/board.txt"));
}

void TestFirmwareTab::serialLabelFollowsTheDeviceInfo_data()
{
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("label");

    QTest::newRow("valid") << true << QStringLiteral("Valid Serial: ") + Serial;
    QTest::newRow("invalid") << false << QStringLiteral("Invalid Serial: ") + Serial;
}

void TestFirmwareTab::serialLabelFollowsTheDeviceInfo()
{
    QFETCH(bool, valid);
    QFETCH(QString, label);

    TabFixture f;
    f.info.setSerial(Serial, valid);
    QVERIFY(widget(f.tab, label));

    // Only the label changes on a disconnect; the record keeps the serial. That is why connected()
    // below can show the same label again without a new setSerial().
    f.tab.disconnected();
    QVERIFY(widget(f.tab, QStringLiteral("No Serial")));

    // Leaves a failed result on display, to show that the next connect clears it.
    f.tab.calibratePass(false);
    f.tab.connected();
    QVERIFY(widget(f.tab, label));
    QVERIFY(!widget(f.tab, QStringLiteral("Calibration FAILED")));
    QVERIFY2(f.tab.isEnabled(), "no update without \"Update on Connect\"");
}

void TestFirmwareTab::logOnConnectStepsTheStartNumber()
{
    TabFixture f;
    QSignalSpy logs(&f.tab, &FirmwareTab::logFile);
    // With "Log on Connect" off a new serial does not log, so the start number stays at 0.
    f.info.setSerial(Serial, true);
    QCOMPARE(logs.size(), 0);

    box(f.tab, QStringLiteral("Log on Connect"))->setChecked(true);
    // A serial change and a connect log once each, which takes the start number from 0 to 2 with
    // the default step of 1.
    f.info.setSerial(Serial, false);
    f.tab.connected();
    QCOMPARE(logs.size(), 2);
    // Both logs carry the stamp the tab still reports, so it does not change from one log to the
    // next.
    for (const QList<QVariant> &args : logs)
        QCOMPARE(args.at(0).toString(), f.tab.logStamp());
    QCOMPARE(spinWithMaximum(f.tab, 8000)->value(), 2);

    // The step is read at each log: 2 plus the new step of 5 gives 7.
    spinWithMaximum(f.tab, 800)->setValue(5);
    f.tab.logData();
    QCOMPARE(spinWithMaximum(f.tab, 8000)->value(), 7);
}

void TestFirmwareTab::bslPollStartsAndStops()
{
    TabFixture f;
    f.tab.toggleCheckBSLHID(false);
    QVERIFY(!f.tab.isCheckingBSLHID());

    auto *onConnect = box(f.tab, QStringLiteral("Update on Connect"));
    onConnect->click();
    QVERIFY(f.tab.isCheckingBSLHID());
    QCOMPARE(pollTimer(f.tab)->interval(), Delays::current().loaderPollMs);
    onConnect->click();
    QVERIFY2(f.tab.isCheckingBSLHID(), "unchecking leaves the poll running");

    f.tab.stopCheckBSLHID();
    QVERIFY(!f.tab.isCheckingBSLHID());
    f.tab.startCheckBSLHID();
    QTRY_VERIFY_WITH_TIMEOUT(widget(f.tab, QStringLiteral("No devices in BSL found.")), 3000);
    QCOMPARE(f.tab.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

void TestFirmwareTab::versionGatesTheUpdate_data()
{
    QTest::addColumn<bool>("onlyIfOlder");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("onConnectAfter");

    // The comparison is strict: 0x0300 is not older than 0x0300 and stays untouched, while 0x02FF,
    // one below, is updated.
    QTest::newRow("0x0300 is current") << true << 0x0300 << false << true;
    QTest::newRow("0x02FF is outdated") << true << 0x02FF << true << true;
    // With the gate off no version would hold back a further update, and here the start also
    // clears "Update on Connect". With the gate on the box stays checked.
    QTest::newRow("any version when unchecked") << false << 0x0300 << true << false;
}

void TestFirmwareTab::versionGatesTheUpdate()
{
    QFETCH(bool, onlyIfOlder);
    QFETCH(int, version);
    QFETCH(bool, started);
    QFETCH(bool, onConnectAfter);

    TabFixture f;
    f.tab.setFileName(BuiltInImage);
    f.info.setVersion(version);
    box(f.tab, OnlyIfOlder)->setChecked(onlyIfOlder);
    box(f.tab, QStringLiteral("Update on Connect"))->setChecked(true);
    // The poll is started explicitly so that it runs in all rows; only then does its state
    // afterwards tell whether updateStart() stopped it.
    f.tab.startCheckBSLHID();
    f.tab.updateStart();

    // A started update shows in three ways at once: the tab is disabled, the poll stops and the
    // label announces the start. A refused one changes none of them.
    QCOMPARE(f.tab.isEnabled(), !started);
    QCOMPARE(f.tab.isCheckingBSLHID(), !started);
    QCOMPARE(widget(f.tab, QStringLiteral("Starting Update...")) != nullptr, started);
    QCOMPARE(box(f.tab, QStringLiteral("Update on Connect"))->isChecked(), onConnectAfter);
}

void TestFirmwareTab::updateStartTimers_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<int>("flashAfter");

    QTest::newRow("simple view, Update button") << View::Simple << Delays::current().hostedFlashMs;
    QTest::newRow("manufacturer mode, outdated board") << View::Manufacturer << Delays::current().manufacturerFlashMs;
}

void TestFirmwareTab::updateStartTimers()
{
    QFETCH(View, view);
    QFETCH(int, flashAfter);

    TabFixture f;
    f.tab.setFileName(BuiltInImage);
    f.info.setVersion(0x02FF);
    applyView(f.tab, view);
    SignalRecorder recorder(&f.tab);
    qint64 boxAt = -1;
    PromptRecorder prompts;
    prompts.whileOpen = [&](const UserPrompt::Box &) { boxAt = recorder.elapsed(); };
    if (view == View::Simple)
        widget<QPushButton>(f.tab, QStringLiteral("Update"))->click();
    else
        f.tab.updateStart();
    QVERIFY(!f.tab.isEnabled());

    QTRY_VERIFY_WITH_TIMEOUT(boxAt >= 0, flashAfter + 2000);
    QCOMPARE(recorder.names(),
             (QStringList{QStringLiteral("stopStreaming"), QStringLiteral("startBootstraploader"),
                          QStringLiteral("startChecking")}));
    verifyAround(recorder.at(QStringLiteral("stopStreaming")), Delays::current().stopStreamingBeforeUpdateMs);
    verifyAround(recorder.at(QStringLiteral("startBootstraploader")), Delays::current().bootloaderBeforeUpdateMs);
    verifyAround(boxAt, flashAfter);
    QCOMPARE(prompts.boxes.size(), 1);
    QCOMPARE(prompts.boxes.at(0).title, QStringLiteral("Device Error"));
    QCOMPARE(prompts.boxes.at(0).text, DeviceNotInBsl);
    QVERIFY(f.tab.isEnabled());
    QVERIFY(f.tab.isCheckingBSLHID());
    QVERIFY2(!f.tab.progressDialog()->isVisible(), "the progress dialog waits for a run");
}

void TestFirmwareTab::updateFirmwareGivesUpWithoutFileOrBoard_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString file = QStringLiteral("/data/board.txt");
    // There is no board in this row either, yet only the file error is expected, so the file is
    // checked before the board.
    QTest::newRow("no file") << View::Simple << QString() << QStringLiteral("File Error")
                             << QStringLiteral("No file specified.");
    QTest::newRow("no board in BSL") << View::Simple << file << QStringLiteral("Device Error") << DeviceNotInBsl;
    QTest::newRow("no board in BSL, manufacturer")
        << View::Manufacturer << file << QStringLiteral("Device Error") << DeviceNotInBsl;
    // An empty title stands for no box at all; the updater view gives up without asking for
    // attention.
    QTest::newRow("no board in BSL, updater view quietly") << View::Updater << file << QString() << QString();
}

void TestFirmwareTab::updateFirmwareGivesUpWithoutFileOrBoard()
{
    QFETCH(View, view);
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(QString, text);

    TabFixture f;
    applyView(f.tab, view);
    f.tab.setFileName(file);
    f.tab.setEnabled(false);
    QSignalSpy checking(&f.tab, &FirmwareTab::startChecking);
    f.tab.updateFirmware();

    QCOMPARE(m_prompts.boxes.size(), title.isEmpty() ? 0 : 1);
    if (!title.isEmpty()) {
        QCOMPARE(m_prompts.boxes.at(0).title, title);
        QCOMPARE(m_prompts.boxes.at(0).text, text);
    }
    // Back once the run has unwound.
    QTRY_VERIFY(f.tab.isEnabled());
    QCOMPARE(checking.size(), 1);
    QVERIFY(f.tab.isCheckingBSLHID());
}

void TestFirmwareTab::progressDialogFollowsTheLoader()
{
    TabFixture f;
    FirmwareLoader *loader = f.tab.loader();
    QProgressDialog *progress = f.tab.progressDialog();
    f.tab.setEnabled(false);

    emit loader->progressMessage(QString());
    emit loader->progressPercent(-1);
    QVERIFY(progress->isVisible());
    QVERIFY2(progress->isEnabled(), "shown enabled although the tab is disabled");
    QCOMPARE(progress->value(), 0);

    emit loader->progressMessage(QStringLiteral("Password Sent Successfully "));
    emit loader->progressPercent(10);
    QCOMPARE(progress->labelText(), QStringLiteral("Password Sent Successfully "));
    QVERIFY(widget<QLabel>(f.tab, QStringLiteral("Password Sent Successfully ")));
    QCOMPARE(progress->value(), 10);

    emit loader->progressMessage(QStringLiteral("Done!"));
    emit loader->progressPercent(100);
    QVERIFY2(!progress->isVisible(), "the dialog closes at 100");
    QVERIFY(widget<QLabel>(f.tab, QStringLiteral("Done!")));

    QSignalSpy checking(&f.tab, &FirmwareTab::startChecking);
    emit loader->progressFinished();
    // Back once the run has unwound.
    QTRY_VERIFY(f.tab.isEnabled());
    QCOMPARE(checking.size(), 1);
    QVERIFY(f.tab.isCheckingBSLHID());
}

// The run holds back the user's input; a press on "Update" made meanwhile arrives after the run.
void TestFirmwareTab::pressDuringARunStartsNoOther()
{
    TabFixture f;
    f.tab.setSimpleView();
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("image.txt"));
    QVERIFY(QFile::copy(BuiltInImage, image));
    f.tab.setFileName(image);
    f.tab.loader()->setWait([](int) {});
    BoardInBsl board;
    auto *update = widget<QPushButton>(f.tab, QStringLiteral("Update"));
    QSignalSpy runs(f.tab.loader(), &FirmwareLoader::progressFinished);
    const QPoint centre = update->rect().center();
    connect(f.tab.loader(), &FirmwareLoader::progressFinished, update, [update, centre] {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(update, new QMouseEvent(type, centre, Qt::LeftButton, Qt::LeftButton,
                                                                Qt::NoModifier));
    });

    f.tab.updateStart();
    QCOMPARE(runs.size(), 1);
    QTRY_VERIFY(f.tab.isEnabled());
    QTest::qWait(0);
    QCOMPARE(runs.size(), 1);
    QVERIFY2(f.tab.isEnabled(), "no second update started");
    QVERIFY(widget(f.tab, QStringLiteral("Done!")));
    // A press made after the run starts the next update.
    QTest::mouseClick(update, Qt::LeftButton);
    QVERIFY(!f.tab.isEnabled());
}

void TestFirmwareTab::boardFoundInBslIsFlashedAtOnce()
{
    TabFixture f;
    f.info.setVersion(0x0300);
    f.info.setSerial(Serial, true);
    f.tab.manufacturerMode();
    SignalRecorder recorder(&f.tab);
    BoardInBsl board;

    auto *onConnect = box(f.tab, QStringLiteral("Update on Connect"));
    onConnect->setChecked(false);
    f.tab.checkBSLHID();
    QVERIFY(widget(f.tab, QStringLiteral("1 device(s) in BSL found.")));
    QVERIFY(recorder.names().isEmpty());

    // No file chosen: said once however often the poll finds the board, and nothing is logged.
    onConnect->setChecked(true);
    f.tab.startCheckBSLHID();
    for (int poll = 0; poll < 3; ++poll)
        f.tab.checkBSLHID();
    QCOMPARE(m_prompts.boxes.size(), 1);
    QCOMPARE(m_prompts.boxes.at(0).title, QStringLiteral("File Error"));
    QCOMPARE(m_prompts.boxes.at(0).text, QStringLiteral("No file specified."));
    QVERIFY(recorder.names().isEmpty());
    QCOMPARE(spinWithMaximum(f.tab, 8000)->value(), 0);
    QVERIFY(f.tab.isEnabled());
    QVERIFY(f.tab.isCheckingBSLHID());

    // A file chosen: the board is flashed at once, its serial marked missing and the run logged.
    m_prompts.boxes.clear();
    f.tab.loader()->setWait([](int) {});
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("image.txt"));
    QVERIFY(QFile::copy(BuiltInImage, image));
    f.tab.setFileName(image);
    f.tab.checkBSLHID();
    QVERIFY(widget(f.tab, QStringLiteral("No Serial")));
    QCOMPARE(f.info.serial(), QStringLiteral("None"));
    QVERIFY(!f.info.isSerialValid());
    QCOMPARE(recorder.names().first(), QStringLiteral("logFile"));
    QCOMPARE(spinWithMaximum(f.tab, 8000)->value(), 1);
}

void TestFirmwareTab::serialWrittenAfterFlashing_data()
{
    QTest::addColumn<bool>("writeChecked");
    QTest::addColumn<bool>("serialValid");
    QTest::addColumn<bool>("forceNew");
    QTest::addColumn<QString>("written");

    const QString restored = QStringLiteral("writeSerialNumber");
    const QString fresh = QStringLiteral("writeNewSerialNumber");
    // A valid serial is put back even when "Write Serial Number" is off, unless a new one is
    // forced. An invalid one is replaced only on request, and without a request nothing is
    // written, shown by the empty name in the last row.
    QTest::newRow("valid serial restored unasked") << false << true << false << restored;
    QTest::newRow("valid serial restored") << true << true << false << restored;
    QTest::newRow("invalid serial replaced") << true << false << false << fresh;
    QTest::newRow("forced new serial") << true << true << true << fresh;
    QTest::newRow("invalid serial, not asked") << false << false << false << QString();
}

void TestFirmwareTab::serialWrittenAfterFlashing()
{
    QFETCH(bool, writeChecked);
    QFETCH(bool, serialValid);
    QFETCH(bool, forceNew);
    QFETCH(QString, written);

    TabFixture f;
    f.info.setVersion(0x0300);
    f.info.setSerial(Serial, serialValid);
    box(f.tab, QStringLiteral("Write Serial Number"))->setChecked(writeChecked);
    box(f.tab, QStringLiteral("Force Write New Serial"))->setChecked(forceNew);
    emit f.tab.loader()->progressFinished();
    f.info.setSerial(QStringLiteral("None"), false); // the flashed board is away until it restarts

    const Delays &delays = Delays::current();
    SignalRecorder recorder(&f.tab);
    QSignalSpy restored(&f.tab, &FirmwareTab::writeSerialNumber);
    QSignalSpy fresh(&f.tab, &FirmwareTab::writeNewSerialNumber);
    f.info.setValidated(true);
    QCOMPARE(widget(f.tab, QStringLiteral("Writing Serial...")) != nullptr, !written.isEmpty());
    if (written.isEmpty()) {
        QTest::qWait(delays.writeSerialMs + 300);
        QVERIFY(recorder.names().isEmpty());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(recorder.at(written) >= 0, 2000);
    // The stream stopped for the write may run again once it is done.
    QCOMPARE(recorder.names(),
             (QStringList{QStringLiteral("stopStreaming"), written, QStringLiteral("resumeStreaming")}));
    verifyAround(recorder.at(QStringLiteral("stopStreaming")), delays.stopStreamingBeforeSerialMs);
    verifyAround(recorder.at(written), delays.writeSerialMs);
    if (restored.size() == 1)
        QCOMPARE(restored.at(0).at(0).toString(), Serial);
    else
        QCOMPARE(fresh.at(0).at(0).toString(), QStringLiteral("0x0300"));

    recorder.restart();
    f.info.setValidated(true);
    QTest::qWait(3 * delays.writeSerialMs);
    QVERIFY2(recorder.names().isEmpty(), "written once per flashing");
}

void TestFirmwareTab::calibrationAndSavingAfterFlashing_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<bool>("passed");

    QTest::newRow("updater view, passed") << View::Updater << true;
    // A failed calibration changes the label and its colour but does not stop the settings from
    // being saved.
    QTest::newRow("manufacturer mode, failed, saved anyway") << View::Manufacturer << false;
}

void TestFirmwareTab::calibrationAndSavingAfterFlashing()
{
    QFETCH(View, view);
    QFETCH(bool, passed);
    const QString result = passed ? QStringLiteral("Calibration Passed") : QStringLiteral("Calibration FAILED");

    TabFixture f;
    applyView(f.tab, view);
    box(f.tab, QStringLiteral("Write Serial Number"))->setChecked(true);
    box(f.tab, QStringLiteral("Calibrate and Save"))->setChecked(true);
    box(f.tab, QStringLiteral("Log on Connect"))->setChecked(false);
    f.info.setSerial(Serial, true);
    SignalRecorder recorder(&f.tab);

    f.info.setCalibrated(true);
    QVERIFY2(recorder.names().isEmpty(), "no saving outside the sequence");

    emit f.tab.loader()->progressFinished();
    recorder.restart();
    f.info.setValidated(true);
    auto *calibration = widget<QLabel>(f.tab, QStringLiteral("Calibrating..."));
    QVERIFY(calibration);
    QCOMPARE(textColour(calibration), QColor(Qt::black));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.at(QStringLiteral("calibrateDevice")) >= 0, 2500);
    verifyAround(recorder.at(QStringLiteral("calibrateDevice")), Delays::current().calibrateMs);

    recorder.restart();
    f.info.setCalibrated(passed);
    QCOMPARE(calibration->text(), result);
    QCOMPARE(textColour(calibration), passed ? QColor(Qt::darkGreen) : QColor(Qt::red));
    QVERIFY(widget(f.tab, QStringLiteral("Saving...")));
    QCOMPARE(recorder.names(), QStringList{QStringLiteral("readAll")});
    QTRY_VERIFY_WITH_TIMEOUT(recorder.at(QStringLiteral("saveCurrentToDefaults")) >= 0, 2500);
    verifyAround(recorder.at(QStringLiteral("saveCurrentToDefaults")), Delays::current().saveDefaultsMs);

    recorder.restart();
    f.info.setSettingsSaved();
    QVERIFY(widget(f.tab, QStringLiteral("Settings Saved")));
    QCOMPARE(recorder.names(), view == View::Updater
                                   ? (QStringList{QStringLiteral("resumeStreaming"), QStringLiteral("updaterFinished")})
                                   : QStringList{QStringLiteral("resumeStreaming")});
    QTRY_VERIFY_WITH_TIMEOUT(widget(f.tab, QStringLiteral("Valid Serial: ") + Serial), 2000);
    QVERIFY(recorder.elapsed() >= Delays::current().serialRefreshMs * 95 / 100);

    recorder.restart();
    f.info.setCalibrated(passed);
    QTest::qWait(100);
    QVERIFY2(recorder.names().isEmpty(), "saved once per flashing");
}

void TestFirmwareTab::windowsRelayTheTab_data()
{
    QTest::addColumn<bool>("updater");
    QTest::addColumn<QByteArray>("tabSignal");
    QTest::addColumn<QByteArray>("windowSignal");

    const auto row = [](bool updater, const char *tabSignal, const char *windowSignal) {
        QTest::addRow("%s %s", updater ? "updater" : "firmware", windowSignal)
            << updater << QByteArray(tabSignal) << QByteArray(windowSignal);
    };
    // Both windows pass on every request of the tab, under its own name.
    for (bool updater : {false, true}) {
        for (const char *request : {"stopStreaming()", "resumeStreaming()", "startBootstraploader()", "logFile(QString)",
                                    "startChecking()", "stopChecking()", "writeSerialNumber(QString)",
                                    "writeNewSerialNumber(QString)", "calibrateDevice()",
                                    "saveCurrentToDefaults()", "readAll()", "updaterFinished()"})
            row(updater, request, request);
    }
}

void TestFirmwareTab::windowsRelayTheTab()
{
    QFETCH(bool, updater);
    QFETCH(QByteArray, tabSignal);
    QFETCH(QByteArray, windowSignal);

    QMainWindow main;
    // Declared after its parent, so it is destroyed first and the parent no longer has it as a
    // child to delete.
    std::unique_ptr<FirmwareHostWindow> window;
    if (updater)
        window = std::make_unique<UpdaterWindow>(&main);
    else
        window = std::make_unique<FirmwareWindow>(&main);
    // The leading "2" is the code the SIGNAL() macro puts before a signature; it is added by hand
    // because the signature comes from the row.
    QSignalSpy relayed(window.get(), QByteArray("2" + windowSignal).constData());
    QVERIFY(relayed.isValid());

    FirmwareTab *tab = window->tab();
    // indexOfSignal() needs the normalised signature, without spaces or parameter names, as the
    // rows give it.
    const QMetaMethod method = tab->metaObject()->method(tab->metaObject()->indexOfSignal(tabSignal));
    // The argument passed has to match the signal's parameters, so signals with and without a
    // QString are invoked separately.
    if (method.parameterCount() == 0)
        QVERIFY(method.invoke(tab, Qt::DirectConnection));
    else
        QVERIFY(method.invoke(tab, Qt::DirectConnection, Q_ARG(QString, Serial)));
    QCOMPARE(relayed.size(), 1);
    if (method.parameterCount() == 1)
        QCOMPARE(relayed.at(0).at(0).toString(), Serial);
}

// After Tools > Flash Firmware the board gets its serial back and streams again.
void TestFirmwareTab::mainWindowRelaysTheFirmwareWindow()
{
    DeviceInfo info;
    MainWindow window;
    window.setDeviceInfo(&info);
    FirmwareTab *tab = window.firmwareWindow()->tab();
    QSignalSpy serial(&window, &MainWindow::devWriteSerialNumber);
    QSignalSpy newSerial(&window, &MainWindow::devWriteNewSerialNumber);
    QSignalSpy checking(&window, &MainWindow::devStartChecking);
    QSignalSpy calibrate(&window, &MainWindow::devCalibrateDevice);
    QSignalSpy readAll(&window, &MainWindow::devReadAll);
    QSignalSpy save(&window, &MainWindow::devSaveSettings);
    emit tab->writeSerialNumber(Serial);
    emit tab->writeNewSerialNumber(QStringLiteral("0x0300"));
    emit tab->startChecking();
    emit tab->calibrateDevice();
    emit tab->readAll();
    emit tab->saveCurrentToDefaults();
    for (const QSignalSpy *spy : {&serial, &newSerial, &checking, &calibrate, &readAll, &save})
        QCOMPARE(spy->size(), 1);
    QCOMPARE(serial.at(0).at(0).toString(), Serial);
}

void TestFirmwareTab::windowsPollWhileShown()
{
    const QString warning = QStringLiteral("WARNING:  After flashing non-official firmware, this GUI will no "
                                           "longer function!  Please see the User Guide for details.");
    QMainWindow main;
    DeviceInfo info;
    FirmwareWindow firmware(&main);
    UpdaterWindow updater(&main);
    for (FirmwareHostWindow *window : {static_cast<FirmwareHostWindow *>(&firmware),
                                       static_cast<FirmwareHostWindow *>(&updater)}) {
        window->setDeviceInfo(&info);
        QCOMPARE(window->windowTitle(), QStringLiteral("Firmware Update"));
        QCOMPARE(window->size(), QSize(360, 180));
        QCOMPARE(window->contextMenuPolicy(), Qt::NoContextMenu);
        QVERIFY(window->isWindow());
        QVERIFY(window->centralWidget()->isAncestorOf(window->tab()));
    }
    QVERIFY(widget(*firmware.tab(), QStringLiteral("Update"))->isVisibleTo(firmware.tab()));
    QVERIFY(!widget(*updater.tab(), QStringLiteral("Update"))->isVisibleTo(updater.tab()));

    for (int shown = 1; shown <= 2; ++shown) {
        firmware.show();
        QVERIFY(QTest::qWaitForWindowExposed(&firmware));
        QVERIFY(firmware.statusBar()->isVisible());
        QCOMPARE(m_prompts.boxes.size(), shown);
        QCOMPARE(m_prompts.boxes.last().title, QStringLiteral("WARNING"));
        QCOMPARE(m_prompts.boxes.last().text, warning);
        QVERIFY(firmware.tab()->isCheckingBSLHID());
        firmware.hide();
        QVERIFY(!firmware.tab()->isCheckingBSLHID());
    }

    updater.show();
    QVERIFY(QTest::qWaitForWindowExposed(&updater));
    QCOMPARE(m_prompts.boxes.size(), 2);
    QVERIFY(updater.tab()->isCheckingBSLHID());
    info.setSerial(Serial, true);
    updater.disconnected();
    QVERIFY(widget(*updater.tab(), QStringLiteral("No Serial")));
    updater.connected();
    QVERIFY(widget(*updater.tab(), QStringLiteral("Valid Serial: ") + Serial));
    QVERIFY(updater.setUpdaterFile(QStringLiteral(":/res/configs/default_VX200.js")));
    const QString copy = updater.tab()->fileName();
    QVERIFY(QFile::exists(copy));
    updater.deleteUpdaterFile();
    QVERIFY(!QFile::exists(copy));
    updater.hide();
    QVERIFY(!updater.tab()->isCheckingBSLHID());
}

void TestFirmwareTab::mainWindowRunsTheAutomaticUpdate()
{
    m_prompts.questionAnswer = UserPrompt::Answer::Yes;
    DeviceInfo info;
    MainWindow window;
    window.setDeviceInfo(&info);
    UpdaterWindow *updater = window.updaterWindow();
    QSignalSpy legacy(&window, &MainWindow::devStartLegacyBootstraploader);
    QSignalSpy calibrate(&window, &MainWindow::devCalibrateDevice);

    window.launchUpdaterWindow();
    QCOMPARE(m_prompts.boxes.size(), 2);
    QCOMPARE(m_prompts.boxes.at(1).title, QStringLiteral("Precaution"));
    QCOMPARE(m_prompts.boxes.at(1).text,
             QStringLiteral("Please do not touch or place a conductive target within 15mm of the EVM sensor coil."));
    QVERIFY(updater->isVisible());
    const QString copy = updater->tab()->fileName();
    QFile image(QStringLiteral(":/res/firmware/VX200 Firmware 0x300.txt"));
    QFile written(copy);
    QVERIFY(image.open(QIODevice::ReadOnly) && written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), image.readAll());
    written.close();
    QCOMPARE(legacy.size(), 1);
    QVERIFY2(!updater->tab()->isEnabled(), "the update has started");
    emit updater->calibrateDevice();
    QCOMPARE(calibrate.size(), 1);

    emit updater->updaterFinished();
    // Queued: the defaults reply that finishes an update arrives inside the link's handler.
    QTRY_VERIFY(!QFile::exists(copy));
    QVERIFY(!updater->isVisible());
    QCOMPARE(m_prompts.boxes.size(), 3);
    QCOMPARE(m_prompts.boxes.at(2).kind, UserPrompt::Kind::About);
    QCOMPARE(m_prompts.boxes.at(2).title, QStringLiteral("Complete"));
    QCOMPARE(m_prompts.boxes.at(2).text, QStringLiteral("Update Complete!  Please reconnect device."));
    emit updater->calibrateDevice();
    QCOMPARE(calibrate.size(), 1);
}

void TestFirmwareTab::exitQuitsWithTheFirmwareWindowsOpen()
{
    DeviceInfo info;
    MainWindow window;
    window.setDeviceInfo(&info);
    window.show();
    window.showFirmwareWindow();
    window.updaterWindow()->show();
    QAction *exit = nullptr;
    for (QAction *action : window.findChildren<QAction *>()) {
        // The action's text includes the mnemonic marker, so the ampersand is part of the
        // comparison.
        if (action->text() == QLatin1String("E&xit"))
            exit = action;
    }
    QVERIFY(exit);
    // Triggered from within the event loop, since a quit requested before exec() has started would
    // have no effect on it.
    QTimer::singleShot(0, exit, &QAction::trigger);
    QTimer stuck;   // ends the event loop if quitting does not
    stuck.setSingleShot(true);
    // Exit code 1 makes the comparison below fail after 10 s, where the test would otherwise hang.
    connect(&stuck, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    stuck.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    // Quitting has to close the other two windows too, although both were open when the action was
    // triggered.
    QVERIFY(!window.firmwareWindow()->isVisible());
    QVERIFY(!window.updaterWindow()->isVisible());
}

// Between the start of an update and its end, and inside the flashing run itself.
void TestFirmwareTab::closingDuringAnUpdateAsksFirst()
{
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("image.txt"));
    QVERIFY(QFile::copy(BuiltInImage, image));
    DeviceInfo info;
    MainWindow window;
    window.setDeviceInfo(&info);
    window.show();
    FirmwareTab *tab = window.firmwareWindow()->tab();
    tab->setFileName(image);

    QVERIFY(window.close());
    QVERIFY2(m_prompts.boxes.isEmpty(), "nothing to ask while no update runs");
    window.show();

    tab->updateStart();   // the board is being sent into its loader
    // File > Exit (Ctrl+Q) as well as closing the window.
    QAction *exit = nullptr;
    for (QAction *action : window.findChildren<QAction *>()) {
        if (action->text() == QLatin1String("E&xit"))
            exit = action;
    }
    QVERIFY(exit);
    exit->trigger();
    QCOMPARE(m_prompts.boxes.size(), 1);
    QVERIFY(window.isVisible());
    m_prompts.boxes.clear();
    QVERIFY(!window.close());
    QCOMPARE(m_prompts.boxes.size(), 1);
    QCOMPARE(m_prompts.boxes.at(0).kind, UserPrompt::Kind::Question);
    QCOMPARE(m_prompts.boxes.at(0).text, QStringLiteral("Firmware Update"));
    QVERIFY(window.isVisible());

    BoardInBsl board;
    bool closedDuringRun = true;
    tab->loader()->setWait([&](int) {
        if (FirmwareLoader::isRunning() && m_prompts.boxes.size() == 1)
            closedDuringRun = window.close();
    });
    tab->updateFirmware();
    QCOMPARE(m_prompts.boxes.size(), 2);
    QVERIFY(!closedDuringRun);
    QVERIFY(window.isVisible());

    m_prompts.questionAnswer = UserPrompt::Answer::Yes;
    QVERIFY(window.close());
}

// A board whose flashing fails is not flashed again on every poll: the user is asked.
void TestFirmwareTab::failedUpdaterRunIsRetriedOnlyWhenAsked()
{
    // Yes to the first offer of a retry, No to the next.
    m_prompts.queuedAnswers = {UserPrompt::Answer::Yes};
    QMainWindow main;
    DeviceInfo info;
    UpdaterWindow updater(&main);
    updater.setDeviceInfo(&info);
    FirmwareTab *tab = updater.tab();
    QVERIFY(tab->setUpdaterFile(BuiltInImage));
    tab->loader()->setWait([](int) {});
    QSignalSpy runs(tab->loader(), &FirmwareLoader::progressFinished);
    LoaderFaults faults;
    faults.corruptData = true;
    const auto loader = std::make_shared<VirtualBootloader>(faults);
    loader->attach();

    tab->checkBSLHID();
    QCOMPARE(runs.size(), 1);
    QTRY_COMPARE(m_prompts.boxes.size(), 2);
    QCOMPARE(runs.size(), 2);
    for (const UserPrompt::Box &b : qAsConst(m_prompts.boxes)) {
        QCOMPARE(b.kind, UserPrompt::Kind::Question);
        QCOMPARE(b.text, QStringLiteral("The firmware update failed: Memory verification error"));
    }
    // Declined: the board stays in its loader, and the poll leaves it alone.
    tab->checkBSLHID();
    QTest::qWait(0);
    QCOMPARE(runs.size(), 2);
    QCOMPARE(m_prompts.boxes.size(), 2);
    QVERIFY(tab->isEnabled());
    loader->detach();
}

void TestFirmwareTab::statusBarSaysWhatTheBoardIsDoing()
{
    const QString noBoard = QStringLiteral("No board found: plug in the board, or start the program with --simulate.");
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("image.txt"));
    QVERIFY(QFile::copy(BuiltInImage, image));
    DeviceInfo info;
    MainWindow window;
    window.setDeviceInfo(&info);
    QStatusBar *bar = window.statusBar();
    QCOMPARE(bar->currentMessage(), noBoard);
    {
        BoardInBsl blank;
        QTRY_COMPARE_WITH_TIMEOUT(bar->currentMessage(),
                                  QStringLiteral("1 board(s) wait in the bootstrap loader: flash with Tools > Flash "
                                                 "Firmware."),
                                  10000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(bar->currentMessage(), noBoard, 10000);

    FirmwareTab *tab = window.firmwareWindow()->tab();
    tab->setFileName(image);
    tab->updateStart();
    const QString updating = QStringLiteral("Updating the board's firmware: please wait until the update has finished.");
    QTRY_COMPARE_WITH_TIMEOUT(bar->currentMessage(), updating, 10000);
    window.devDisconnected(QStringLiteral("/dev/ttyACM0"));
    QCOMPARE(bar->currentMessage(), updating);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(TestFirmwareTab)
#include "tst_firmwaretab.moc"
