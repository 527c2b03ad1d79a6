// The timer tab: its layout, the rows it appends, the value column, the timer and the file choice.
#include "production/timertab.h"
#include "recordfixture.h"

#include <QDateTime>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <limits>

// Drives a TimerTab through its own widgets, found by group title and grid cell, and judges the
// outcome mainly by the comma-separated rows that reach a file. A press of Single, or a timer
// tick, writes a row with the current value and then moves the value on by the step. RecordFixture
// supplies the answer to the file dialog, keeps the dialogs shown and reads the rows back.
// Recording cases declare the fixture before the tab, so the tab is destroyed first. Each case
// builds its own objects and shares nothing but the constants.
class TestTimerTab : public QObject
{
    Q_OBJECT
private slots:
    void layoutAndSlots();
    void valueColumnAdvances_data();
    void valueColumnAdvances();
    void rowHoldsTimeAndStatistics_data();
    void rowHoldsTimeAndStatistics();
    void timerRecordsUntilStopped();
    void intervalChangeTakesEffectWhileRunning();
    void fileIsChosenOnceAndAppended();
    void noFileChosenRecordsAndAdvancesNothing();
    void unwritableFileIsReportedAndValueStillAdvances();
};

namespace {
// The titles serve twice, as the expected layout and as the lookup key for the widget helpers, so
// a retitled group affects nearly every case here.
const QString TimerGroup = QStringLiteral("Timer Setup");
const QString ValueGroup = QStringLiteral("Value Column");
// Holds no comma, so the time stays one field when a row is split. Its finest unit is the second,
// which the time check has to allow for.
const QString TimeFormat = QStringLiteral("dd.MM.yy.hh.mm.ss");

QSpinBox *intervalBox(const TimerTab &tab)
{
    return RecordFixture::cell<QSpinBox>(tab, TimerGroup, 0, 1);
}

QPushButton *startButton(const TimerTab &tab)
{
    return RecordFixture::cell<QPushButton>(tab, TimerGroup, 0, 2);
}

QDoubleSpinBox *valueBox(const TimerTab &tab)
{
    return RecordFixture::cell<QDoubleSpinBox>(tab, ValueGroup, 1, 1);
}

QDoubleSpinBox *stepBox(const TimerTab &tab)
{
    return RecordFixture::cell<QDoubleSpinBox>(tab, ValueGroup, 1, 3);
}

// click() emits its signal before returning, so callers read the file right after this without
// running an event loop.
void pressSingle(const TimerTab &tab, int times)
{
    for (int i = 0; i < times; ++i)
        RecordFixture::cell<QPushButton>(tab, ValueGroup, 1, 4)->click();
}

// The first field of each row: the value column.
QStringList values(const QStringList &rows)
{
    // section() returns the whole text when a row has no comma, so a malformed row shows up in the
    // comparison instead of vanishing.
    QStringList fields;
    for (const QString &row : rows)
        fields << row.section(QLatin1Char(','), 0, 0);
    return fields;
}

// Value columns 0.000, 1.000, ... as many as rows.
bool countsUp(const QStringList &rows)
{
    // Fits the default start 0 and step 1: the third row must begin with 2.000. An empty list
    // passes, so callers check the row count first.
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).section(QLatin1Char(','), 0, 0) != QString::number(i, 'f', 3))
            return false;
    }
    return true;
}
} // namespace

void TestTimerTab::layoutAndSlots()
{
    TimerTab tab;
    const QList<QGroupBox *> groups = tab.findChildren<QGroupBox *>();
    QCOMPARE(groups.size(), 2);
    QCOMPARE(groups.at(0)->title(), TimerGroup);
    QCOMPARE(groups.at(1)->title(), ValueGroup);
    QCOMPARE(qobject_cast<QGridLayout *>(groups.at(0)->layout())->rowMinimumHeight(0), 40);

    QCOMPARE(RecordFixture::cell<QLabel>(tab, TimerGroup, 0, 0)->text(), QStringLiteral("Interval (ms): "));
    QCOMPARE(intervalBox(tab)->minimum(), 0);
    QCOMPARE(intervalBox(tab)->maximum(), 60000);
    QCOMPARE(intervalBox(tab)->value(), 1000);
    QCOMPARE(startButton(tab)->text(), QStringLiteral("Start"));
    // focusWidget() reports the child that last asked for focus even while the tab is hidden, so
    // the test needs no visible window.
    QCOMPARE(tab.focusWidget(), startButton(tab));

    QCOMPARE(RecordFixture::cell<QLabel>(tab, ValueGroup, 1, 0)->text(), QStringLiteral("Start: "));
    QCOMPARE(RecordFixture::cell<QLabel>(tab, ValueGroup, 1, 2)->text(), QStringLiteral("Step: "));
    QCOMPARE(RecordFixture::cell<QPushButton>(tab, ValueGroup, 1, 4)->text(), QStringLiteral("Single"));
    // The clipping rows of valueColumnAdvances rely on these limits.
    for (QDoubleSpinBox *box : {valueBox(tab), stepBox(tab)}) {
        QCOMPARE(box->minimum(), -8000.0);
        QCOMPARE(box->maximum(), 8000.0);
    }
    QCOMPARE(valueBox(tab)->value(), 0.0);
    QCOMPARE(stepBox(tab)->value(), 1.0);

    // The lists are compared element by element, so order and length count as well as spelling.
    const QStringList expected{
        QStringLiteral("setAvgRpData(double)"), QStringLiteral("setAvgLData(double)"),
        QStringLiteral("setMinRpData(double)"), QStringLiteral("setMinLData(double)"),
        QStringLiteral("setMaxRpData(double)"), QStringLiteral("setMaxLData(double)"),
        QStringLiteral("saveData()"),           QStringLiteral("setStart(double)"),
        QStringLiteral("setStep(double)"),      QStringLiteral("setTimerInterval(int)"),
        QStringLiteral("timerToggle()")};
    QCOMPARE(RecordFixture::slotSignatures(TimerTab::staticMetaObject), expected);
}

// nextValue lies one step past the last row, because the value moves on after each write: 2.0 by
// -1.5 writes 2.000, 0.500 and -1.000, and leaves -2.5 in the box.
void TestTimerTab::valueColumnAdvances_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("step");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<double>("nextValue");

    QTest::newRow("0 by 1") << 0.0 << 1.0 << QStringList{"0.000", "1.000", "2.000"} << 3.0;
    QTest::newRow("negative step") << 2.0 << -1.5 << QStringList{"2.000", "0.500", "-1.000"} << -2.5;
    // The second advance would give -8001, so the box stays at its minimum and the row repeats
    // -8000.000.
    QTest::newRow("clipped at the bottom") << -7999.0 << -1.0 << QStringList{"-7999.000", "-8000.000", "-8000.000"}
                                           << -8000.0;
    // 7999.5 + 0.75 would be 8000.25, which is cut to 8000.
    QTest::newRow("clipped at the top") << 7999.5 << 0.75 << QStringList{"7999.500", "8000.000", "8000.000"}
                                        << 8000.0;
    // 0.1 has no exact binary form. The rows are compared as three-decimal text, and QCOMPARE
    // allows doubles a small relative difference.
    QTest::newRow("fractions") << 0.25 << 0.1 << QStringList{"0.250", "0.350", "0.450"} << 0.55;
}

void TestTimerTab::valueColumnAdvances()
{
    QFETCH(double, start);
    QFETCH(double, step);
    QFETCH(QStringList, expected);
    QFETCH(double, nextValue);

    RecordFixture fixture;
    TimerTab tab;
    valueBox(tab)->setValue(start);
    stepBox(tab)->setValue(step);
    pressSingle(tab, expected.size());

    QCOMPARE(values(fixture.rows()), expected);
    QCOMPARE(valueBox(tab)->value(), nextValue);
}

void TestTimerTab::rowHoldsTimeAndStatistics_data()
{
    // Minimum, maximum and average of Rp, then of L; none received when empty.
    QTest::addColumn<QVector<double>>("statistics");
    QTest::addColumn<QString>("expected");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("no statistics yet") << QVector<double>{} << "0.000,0.000,0.000,0,0.000,0.000,0.000";
    // Distinct values show each statistic lands in its own field.
    QTest::newRow("each in its field") << QVector<double>{1.5, 2.25, 1234.6, 3.14159, 4.5, 1234.5678}
                                       << "0.000,1.500,2.250,1235,3.142,4.500,1234.568";
    // Charts without samples have no statistics: empty fields, not numbers no sample had.
    QTest::newRow("charts without samples") << QVector<double>(6, nan) << "0.000,,,,,,";
}

void TestTimerTab::rowHoldsTimeAndStatistics()
{
    QFETCH(QVector<double>, statistics);
    QFETCH(QString, expected);

    RecordFixture fixture;
    TimerTab tab;
    if (!statistics.isEmpty()) {
        tab.setMinRpData(statistics[0]);
        tab.setMaxRpData(statistics[1]);
        tab.setAvgRpData(statistics[2]);
        tab.setMinLData(statistics[3]);
        tab.setMaxLData(statistics[4]);
        tab.setAvgLData(statistics[5]);
    }
    const QString before = QLocale::c().toString(QDateTime::currentDateTime(), TimeFormat);
    pressSingle(tab, 1);
    const QString after = QLocale::c().toString(QDateTime::currentDateTime(), TimeFormat);

    const QStringList rows = fixture.rows();
    QCOMPARE(rows.size(), 1);
    QStringList fields = rows.first().split(QLatin1Char(','));
    QCOMPARE(fields.size(), 8);
    const QString time = fields.takeAt(1);
    QVERIFY2(time == before || time == after, qPrintable(time));
    QCOMPARE(fields.join(QLatin1Char(',')), expected);
}

void TestTimerTab::timerRecordsUntilStopped()
{
    RecordFixture fixture;
    TimerTab tab;
    intervalBox(tab)->setValue(10);
    startButton(tab)->click();
    QCOMPARE(startButton(tab)->text(), QStringLiteral("Stop"));
    QVERIFY(startButton(tab)->isEnabled());
    // The wait runs the event loop, which the timer needs in order to fire. It asks for at least
    // three rows, as the exact number depends on timing.
    QTRY_VERIFY(fixture.rows().size() >= 3);

    startButton(tab)->click();
    QCOMPARE(startButton(tab)->text(), QStringLiteral("Start"));
    const QStringList stopped = fixture.rows();
    // Ten intervals long, so a timer that was still running would add rows to the snapshot.
    QTest::qWait(100);
    QCOMPARE(fixture.rows(), stopped);
    QVERIFY2(countsUp(stopped), qPrintable(stopped.join(QLatin1Char('|'))));
    QCOMPARE(fixture.dialogs.size(), 1);
}

void TestTimerTab::intervalChangeTakesEffectWhileRunning()
{
    RecordFixture fixture;
    TimerTab tab;
    // The first tick is a minute away, so an empty file after the short wait also shows that Start
    // writes no row of its own.
    intervalBox(tab)->setValue(60000);
    startButton(tab)->click();
    QTest::qWait(50);
    QVERIFY(fixture.rows().isEmpty());

    intervalBox(tab)->setValue(10);
    // The limit of 3 s is far below the old 60 s interval, so three rows can come only from the
    // new one.
    QTRY_VERIFY_WITH_TIMEOUT(fixture.rows().size() >= 3, 3000);

    intervalBox(tab)->setValue(60000);
    const QStringList slowed = fixture.rows();
    QTest::qWait(100);
    QCOMPARE(fixture.rows(), slowed);
    QCOMPARE(startButton(tab)->text(), QStringLiteral("Stop"));
}

void TestTimerTab::fileIsChosenOnceAndAppended()
{
    RecordFixture fixture;
    {
        // The inner block closes the file, and so flushes the earlier row, before the tab appends
        // to it.
        QFile old(fixture.answer);
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Text));
        old.write("earlier row\n");
    }
    TimerTab tab;
    pressSingle(tab, 2);

    QCOMPARE(fixture.dialogs.size(), 1);
    const UserPrompt::FileDialog dialog = fixture.dialogs.first();
    QVERIFY(dialog.save);
    QVERIFY(dialog.caption.isEmpty() && dialog.directory.isEmpty() && dialog.filter.isEmpty());
    const QStringList rows = fixture.rows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.first(), QStringLiteral("earlier row"));
    // Skips the earlier row, so that index 0 meets 0.000.
    QVERIFY(countsUp(rows.mid(1)));
    QVERIFY(RecordFixture::status(tab).contains(QDir::toNativeSeparators(fixture.answer)));
}

void TestTimerTab::noFileChosenRecordsAndAdvancesNothing()
{
    RecordFixture fixture;
    const QString chosen = fixture.answer;
    // An empty answer stands for a cancelled dialog. The path is kept aside for the last press.
    fixture.answer.clear();
    TimerTab tab;
    pressSingle(tab, 2);
    // A cancelled choice is not remembered: each press asks again.
    QCOMPARE(fixture.dialogs.size(), 2);
    QCOMPARE(valueBox(tab)->value(), 0.0);
    QVERIFY(RecordFixture::status(tab).isEmpty());

    fixture.answer = chosen;
    pressSingle(tab, 1);
    // The third press still writes 0.000, so the two cancelled ones used up no value.
    QCOMPARE(values(fixture.rows()), QStringList{"0.000"});
}

void TestTimerTab::unwritableFileIsReportedAndValueStillAdvances()
{
    RecordFixture fixture;
    // Opening a file does not create its folder, so each write to this path fails.
    fixture.answer = fixture.dir.filePath(QStringLiteral("missing/timer.csv"));
    TimerTab tab;
    // Each failed row leaves a diagnostic line.
    for (int i = 0; i < 2; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot write record file")));
    // The two expected warnings must be registered before the presses. Each registration swallows
    // one message, and one left unmatched fails the test.
    pressSingle(tab, 2);

    // The chosen path is kept after a failed write, so the second press does not ask again.
    QCOMPARE(fixture.dialogs.size(), 1);
    QVERIFY(RecordFixture::status(tab).contains(QStringLiteral("NOT written")));
    QVERIFY(!RecordFixture::status(tab).contains(QStringLiteral("Row written")));
    QCOMPARE(valueBox(tab)->value(), 2.0);
    QVERIFY(fixture.boxes.isEmpty());
    QVERIFY(!QFileInfo::exists(fixture.answer));
}

// Creates a QApplication, which the widgets need.
QTEST_MAIN(TestTimerTab)
#include "tst_timertab.moc"
