// The EMI tab: its layout, the rows it appends, the advancing start frequency and the file choice.
#include "production/emitab.h"
#include "recordfixture.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <limits>

// Tests that press Next create a RecordFixture before the tab. It supplies the answer to the file
// prompt, keeps the dialogs and boxes that were requested, and reads the written rows back.
class TestEmiTab : public QObject
{
    Q_OBJECT
private slots:
    void layoutAndSlots();
    void rowsAdvanceTheStart_data();
    void rowsAdvanceTheStart();
    void rowHoldsTheAverages_data();
    void rowHoldsTheAverages();
    void fileIsChosenOnceAndAppended();
    void noFileChosenRecordsAndAdvancesNothing();
    void unwritableFileIsReportedAndStartStillAdvances_data();
    void unwritableFileIsReportedAndStartStillAdvances();
};

namespace {
const QString Group = QStringLiteral("EMI Test");

// The helpers find widgets by group title and grid position. Row 0 holds the start label, start
// box, step label, step box and Next button in columns 0 to 4, so moving a widget means changing
// these numbers.
QDoubleSpinBox *startBox(const EmiTab &tab)
{
    return RecordFixture::cell<QDoubleSpinBox>(tab, Group, 0, 1);
}

QDoubleSpinBox *stepBox(const EmiTab &tab)
{
    return RecordFixture::cell<QDoubleSpinBox>(tab, Group, 0, 3);
}

QPushButton *nextButton(const EmiTab &tab)
{
    return RecordFixture::cell<QPushButton>(tab, Group, 0, 4);
}

// click() runs the connected slot before it returns, so rows and the new start value can be
// checked right after the loop.
void pressNext(const EmiTab &tab, int times)
{
    for (int i = 0; i < times; ++i)
        nextButton(tab)->click();
}

// The first field of each row: the start frequency in Hz.
QStringList starts(const QStringList &rows)
{
    QStringList fields;
    for (const QString &row : rows)
        fields << row.section(QLatin1Char(','), 0, 0);
    return fields;
}
} // namespace

void TestEmiTab::layoutAndSlots()
{
    EmiTab tab;
    QGroupBox *group = tab.findChild<QGroupBox *>();
    QVERIFY(group);
    QCOMPARE(group->title(), Group);
    QCOMPARE(qobject_cast<QGridLayout *>(group->layout())->rowMinimumHeight(0), 40);
    QCOMPARE(RecordFixture::cell<QLabel>(tab, Group, 0, 0)->text(), QStringLiteral("Start: "));
    QCOMPARE(RecordFixture::cell<QLabel>(tab, Group, 0, 2)->text(), QStringLiteral("Step: "));
    QCOMPARE(nextButton(tab)->text(), QStringLiteral("Next"));
    // The tab is never shown, so this checks which child was given focus inside it, not the
    // application's active focus.
    QCOMPARE(tab.focusWidget(), nextButton(tab));

    QDoubleSpinBox *start = startBox(tab);
    QCOMPARE(start->suffix(), QStringLiteral("kHz"));
    QCOMPARE(start->minimum(), 0.1);
    QCOMPARE(start->maximum(), 25000000.0);
    // Two decimals of a kHz make 10 Hz the finest step the start can take; the rounding in the
    // rows below follows from this.
    QCOMPARE(start->decimals(), 2);
    QCOMPARE(start->value(), 5.0);
    QDoubleSpinBox *step = stepBox(tab);
    QCOMPARE(step->suffix(), QStringLiteral("%"));
    QCOMPARE(step->minimum(), 1.0);
    QCOMPARE(step->maximum(), 200.0);
    QCOMPARE(step->value(), 1.0);

    const QStringList expected{QStringLiteral("setAvgRpData(double)"), QStringLiteral("setAvgLData(double)"),
                               QStringLiteral("saveData()"), QStringLiteral("setStart(double)"),
                               QStringLiteral("setStep(double)")};
    // The list comparison depends on order, so adding, renaming or reordering a slot in EmiTab
    // fails here.
    QCOMPARE(RecordFixture::slotSignatures(EmiTab::staticMetaObject), expected);
}

void TestEmiTab::rowsAdvanceTheStart_data()
{
    QTest::addColumn<double>("startKHz");
    QTest::addColumn<double>("stepPercent");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<double>("nextStartKHz");

    // 5100.5 Hz and 5151 Hz are rounded to 10 Hz by the box's two decimals.
    QTest::newRow("5 kHz, 1 %") << 5.0 << 1.0
                                << QStringList{"5000.000", "5050.000", "5100.000", "5150.000"} << 5.20;
    // A step of 200 % adds twice the value: 5, 15, 45, 135, and then 405 kHz left in the box.
    QTest::newRow("200 % triples") << 5.0 << 200.0
                                   << QStringList{"5000.000", "15000.000", "45000.000", "135000.000"} << 405.0;
    // Three times 10000000 kHz is 30000000, above the box's maximum of 25000000, so the start
    // sticks there and later rows repeat it.
    QTest::newRow("clipped at the top") << 10000000.0 << 200.0
                                        << QStringList{"10000000000.000", "25000000000.000", "25000000000.000"}
                                        << 25000000.0;
    // 0.1 kHz plus 1 % is 0.101, which two decimals turn back into 0.10, so the start never moves.
    QTest::newRow("1 % of 100 Hz rounds away") << 0.1 << 1.0 << QStringList{"100.000", "100.000", "100.000"}
                                               << 0.1;
}

void TestEmiTab::rowsAdvanceTheStart()
{
    QFETCH(double, startKHz);
    QFETCH(double, stepPercent);
    QFETCH(QStringList, expected);
    QFETCH(double, nextStartKHz);

    RecordFixture fixture;
    EmiTab tab;
    startBox(tab)->setValue(startKHz);
    stepBox(tab)->setValue(stepPercent);
    // One press per expected row. The row is written with the current start before the advance, so
    // the box ends one step beyond the last row.
    pressNext(tab, expected.size());

    QCOMPARE(starts(fixture.rows()), expected);
    QCOMPARE(startBox(tab)->value(), nextStartKHz);
}

void TestEmiTab::rowHoldsTheAverages_data()
{
    QTest::addColumn<bool>("received");
    QTest::addColumn<double>("avgRp");
    QTest::addColumn<double>("avgL");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no statistics yet") << false << 0.0 << 0.0 << "5000.000,0,0.000";
    QTest::newRow("rounded") << true << 1234.6 << 12.3456 << "5000.000,1235,12.346";
    QTest::newRow("fixed, not exponent") << true << 16777215.0 << 0.0001234 << "5000.000,16777215,0.000";
    QTest::newRow("negative") << true << -3.4 << -0.25 << "5000.000,-3,-0.250";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("charts without samples") << true << nan << nan << "5000.000,,";
}

void TestEmiTab::rowHoldsTheAverages()
{
    QFETCH(bool, received);
    QFETCH(double, avgRp);
    QFETCH(double, avgL);
    QFETCH(QString, expected);

    RecordFixture fixture;
    EmiTab tab;
    if (received) {
        tab.setAvgRpData(avgRp);
        tab.setAvgLData(avgL);
    }
    pressNext(tab, 1);
    QCOMPARE(fixture.rows(), QStringList{expected});
}

void TestEmiTab::fileIsChosenOnceAndAppended()
{
    RecordFixture fixture;
    {
        // The inner block closes the file, so the earlier row is on disk before the tab appends to
        // it.
        QFile old(fixture.answer);
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Text));
        old.write("earlier row\n");
    }
    EmiTab tab;
    pressNext(tab, 3);

    // Three presses but one dialog: the tab keeps the chosen path for later rows.
    QCOMPARE(fixture.dialogs.size(), 1);
    const UserPrompt::FileDialog dialog = fixture.dialogs.first();
    QVERIFY(dialog.save);
    QVERIFY(dialog.caption.isEmpty() && dialog.directory.isEmpty() && dialog.filter.isEmpty());
    QCOMPARE(fixture.rows(),
             (QStringList{"earlier row", "5000.000,0,0.000", "5050.000,0,0.000", "5100.000,0,0.000"}));
    QVERIFY(RecordFixture::status(tab).contains(QDir::toNativeSeparators(fixture.answer)));
    QVERIFY(fixture.boxes.isEmpty());
}

void TestEmiTab::noFileChosenRecordsAndAdvancesNothing()
{
    RecordFixture fixture;
    const QString chosen = fixture.answer;
    // An empty answer stands for a cancelled dialog. It is not remembered as a choice, so both
    // presses ask again.
    fixture.answer.clear();
    EmiTab tab;
    pressNext(tab, 2);
    QCOMPARE(fixture.dialogs.size(), 2);
    QCOMPARE(startBox(tab)->value(), 5.0);
    QVERIFY(RecordFixture::status(tab).isEmpty());

    // The same tab now gets a path. Its single row starting at 5000.000 shows that the cancelled
    // presses neither wrote nor advanced.
    fixture.answer = chosen;
    pressNext(tab, 1);
    QCOMPARE(fixture.rows(), QStringList{"5000.000,0,0.000"});
}

void TestEmiTab::unwritableFileIsReportedAndStartStillAdvances_data()
{
    QTest::addColumn<QString>("fileName");
    // The parent folder does not exist, so the file cannot be created.
    QTest::newRow("missing folder") << QStringLiteral("missing/emi.csv");
    // An empty name resolves to the fixture's folder itself, which cannot be opened as a file.
    QTest::newRow("a folder") << QString();
    // On Linux this device opens normally but fails writes as if the disk were full, which covers
    // an error after a successful open. The row is left out where the device is absent.
    if (QFile::exists(QStringLiteral("/dev/full")))
        QTest::newRow("full device") << QStringLiteral("/dev/full");
}

void TestEmiTab::unwritableFileIsReportedAndStartStillAdvances()
{
    QFETCH(QString, fileName);
    RecordFixture fixture;
    // Absolute names are used as they are; the others are placed in the fixture's folder.
    fixture.answer = fileName.startsWith(QLatin1Char('/')) ? fileName : fixture.dir.filePath(fileName);
    EmiTab tab;
    // Each failed row leaves a diagnostic line.
    for (int i = 0; i < 2; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot write record file")));
    pressNext(tab, 2);

    // A failed write does not drop the chosen path, so the second press does not ask again.
    QCOMPARE(fixture.dialogs.size(), 1);
    QVERIFY(RecordFixture::status(tab).contains(QStringLiteral("NOT written")));
    QVERIFY(!RecordFixture::status(tab).contains(QStringLiteral("Row written")));
    // Two 1 % steps were taken despite the failures: 5.00, 5.05, 5.10.
    QCOMPARE(startBox(tab)->value(), 5.10);
    QVERIFY(fixture.boxes.isEmpty());
    // In the two folder cases no regular file may have appeared at the chosen path.
    if (!fileName.startsWith(QLatin1Char('/')))
        QVERIFY(!QFileInfo(fixture.answer).isFile());
}

QTEST_MAIN(TestEmiTab)
#include "tst_emitab.moc"
