// The register table: which rows and columns it lists, its write dialog, and the
// requests that its actions send.
#include "core/appresources.h"
#include "core/delays.h"
#include "core/helpers.h"
#include "logcapture.h"
#include "promptrecorder.h"
#include "registers/dialoghexspinbox.h"
#include "registers/hexspinbox.h"
#include "model/jsonio.h"
#include "model/registermodel.h"
#include "registers/regwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace RegisterModel;

namespace {

// How a test answers the write dialog: values typed one after the other, then a button.
struct DialogAnswer
{
    // Left empty, the dialog is answered with the value it proposes.
    QList<int> typed;
    bool accept = true;
};

// What the test saw of the write dialog.
struct DialogVisit
{
    // Stays false when no dialog came up; the strings below are then empty and tell nothing about
    // the dialog.
    bool opened = false;
    QString title;
    QString description;
    QString current;
    // Taken before the typed values go in, so it is what the dialog proposed: typing 0x08 over
    // 0x07 still leaves "0x7" here.
    QString newValue;
    QString button; // after the typed values
};

// Finds a spin box through the label it is the buddy of. The text must match exactly, ampersand
// included. Null when no label has it or its buddy is another kind of widget; callers use the
// result unchecked, so the texts they pass must follow the dialog's labels.
HexSpinBox *boxOf(const QDialog *dialog, const QString &label)
{
    for (const QLabel *l : dialog->findChildren<QLabel *>()) {
        if (l->text() == label)
            return qobject_cast<HexSpinBox *>(l->buddy());
    }
    return nullptr;
}

// Goes by role, since the button's text changes between "Write" and "Read" with the value entered.
QPushButton *acceptButton(const QDialog *dialog)
{
    const auto *box = dialog->findChild<QDialogButtonBox *>();
    for (QAbstractButton *button : box->buttons()) {
        if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
            return qobject_cast<QPushButton *>(button);
    }
    return nullptr;
}

// Reads the open dialog, answers it and always closes it, so a failing test never blocks.
DialogVisit answerDialog(DialogHexSpinBox *dialog, const DialogAnswer &answer)
{
    DialogVisit visit;
    visit.opened = true;
    visit.title = dialog->windowTitle();
    const auto *grid = qobject_cast<QGridLayout *>(dialog->layout());
    // The description is found by its place alone, so it has to stay in the top left cell of the
    // dialog's grid.
    visit.description = qobject_cast<QLabel *>(grid->itemAtPosition(0, 0)->widget())->text();
    HexSpinBox *current = boxOf(dialog, QStringLiteral("&Current Value:"));
    HexSpinBox *newBox = boxOf(dialog, QStringLiteral("&New Value:"));
    visit.current = current->text();
    visit.newValue = newBox->text();
    // Each value is set in turn, so a list such as 0x08, 0x07 passes through a change and ends
    // where it began.
    for (int value : answer.typed)
        newBox->setValue(value);
    // Read only after the typing, because the text depends on whether the new value differs from
    // the current one.
    QPushButton *button = acceptButton(dialog);
    visit.button = button->text();
    if (answer.accept)
        QTest::mouseClick(button, Qt::LeftButton);
    else
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel),
                          Qt::LeftButton);
    return visit;
}

} // namespace

class TstRegWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsByteRowsOnly_data();
    void listsByteRowsOnly();
    void levelThatIsNoNumberIsNoByteRow_data();
    void levelThatIsNoNumberIsNoByteRow();
    void logsEveryHiddenRow();
    void showsFirstFiveColumns();
    void buttonsSendRequests_data();
    void buttonsSendRequests();
    void rowWithoutWriteAccessOpensNoDialog_data();
    void rowWithoutWriteAccessOpensNoDialog();
    void writeDialogSendsRequest_data();
    void writeDialogSendsRequest();
    void writeDialogKeepsWriteMaskBits();
    void enterInTheWriteDialogWrites_data();
    void enterInTheWriteDialogWrites();
    void currentValueReadsLikeText();
    void hexSpinBoxShowsHex_data();
    void hexSpinBoxShowsHex();
    void hexSpinBoxTakesLowerCaseX_data();
    void hexSpinBoxTakesLowerCaseX();
    void hexSpinBoxRefusesWhatDoesNotFit_data();
    void hexSpinBoxRefusesWhatDoesNotFit();
    void writeReadAllPushesEveryRow_data();
    void writeReadAllPushesEveryRow();
    void clickShowsDescription();

private:
    // Looked up by type, so the window must keep a single tree view.
    QTreeView *view() const { return m_window->findChild<QTreeView *>(); }
    void setFilter(const QString &text, int column);
    void setCell(const QString &key, int column, const QString &text);
    QString cell(const QString &key, int column) const;
    QStringList listedKeys() const;
    QModelIndex viewIndex(const QString &key) const;
    QString keyOf(const QModelIndex &sourceIndex) const;
    void recordRequests();
    void clickRow(const QString &key, bool twice);
    DialogVisit doubleClick(const QString &key, const DialogAnswer &answer = DialogAnswer());

    // Declared before the main window, so that it is also destroyed after it, as the view still
    // refers to it until then.
    std::unique_ptr<QStandardItemModel> m_model;
    std::unique_ptr<QMainWindow> m_mainWindow;
    // Owned by the main window; dangling between cleanup() and the next init().
    RegWindow *m_window = nullptr;
    // One text for each signal of the window, in the order sent. Comparing the whole list also
    // shows that nothing else was sent.
    QStringList m_requests;
};

// Runs once before the first init(), which loads the map from a resource path.
void TstRegWindow::initTestCase()
{
    initAppResources();
}

// The built-in VX200 map sorted by address, as the main window binds it.
void TstRegWindow::init()
{
    // Tests change cells through setCell(), so the map is loaded anew for each test and each data
    // row.
    m_model = std::make_unique<QStandardItemModel>();
    JsonIo io;
    // A failure here returns from init(), and Qt Test then skips the test function that would have
    // used the half-built window.
    QVERIFY2(io.load(QStringLiteral("Register Object File"), QStringLiteral(":/res/configs/default_VX200.js"),
                     m_model.get()),
             qPrintable(io.errorString()));
    // The order fixes the model row numbers, 4 and 6, that logsEveryHiddenRow() looks for.
    m_model->sort(AddressColumn);
    m_mainWindow = std::make_unique<QMainWindow>();
    m_window = new RegWindow(m_mainWindow.get());
    m_mainWindow->setCentralWidget(m_window);
    m_window->setSourceModel(m_model.get());
    m_mainWindow->resize(800, 600);
    m_mainWindow->show();
    // Clicks are aimed at positions in the viewport, which need a window that is shown and laid
    // out.
    QVERIFY(QTest::qWaitForWindowExposed(m_mainWindow.get()));
    // Connected last, so a signal sent while the window is being set up is not counted as a test's
    // request.
    recordRequests();
}

void TstRegWindow::cleanup()
{
    // The window goes before the model that its view shows, and takes m_window with it.
    m_mainWindow.reset();
    m_model.reset();
    // The same test object runs all tests, so requests left here would turn up in the next one.
    m_requests.clear();
}

void TstRegWindow::setFilter(const QString &text, int column)
{
    // The entry's index is the table column: 0 is the name, 1 the address. It is set before the
    // text, so the new text is not matched against the earlier column.
    m_window->findChild<QComboBox *>()->setCurrentIndex(column);
    m_window->findChild<QLineEdit *>()->setText(text);
}

void TstRegWindow::setCell(const QString &key, int column, const QString &text)
{
    // Written straight to the model and found by key, so it works whatever the view is sorted or
    // filtered by. The key must be in the map.
    m_model->item(rowOfKey(m_model.get(), key), column)->setText(text);
}

QString TstRegWindow::cell(const QString &key, int column) const
{
    return m_model->item(rowOfKey(m_model.get(), key), column)->text();
}

// Keys of the rows the table shows, in view order.
QStringList TstRegWindow::listedKeys() const
{
    const QAbstractItemModel *shown = view()->model();
    QStringList keys;
    for (int row = 0; row < shown->rowCount(); ++row) {
        // A row can be in the view's model and still be hidden by the view, so being in the model
        // is not enough to count as listed.
        if (!view()->isRowHidden(row, QModelIndex()))
            keys << shown->index(row, KeyColumn).data().toString();
    }
    return keys;
}

// Searches the view's own model, because its rows need not match those of m_model. Gives an
// invalid index when the key is not there; it does not check whether the row is hidden.
QModelIndex TstRegWindow::viewIndex(const QString &key) const
{
    const QAbstractItemModel *shown = view()->model();
    for (int row = 0; row < shown->rowCount(); ++row) {
        if (shown->index(row, KeyColumn).data().toString() == key)
            return shown->index(row, NameColumn);
    }
    return QModelIndex();
}

// A request must name the model's Value cell; anything else shows up as a mismatch.
QString TstRegWindow::keyOf(const QModelIndex &sourceIndex) const
{
    // After a sort, a view index passed on as it is would name another register; comparing the
    // model pointers tells the two kinds apart.
    if (sourceIndex.model() != m_model.get() || sourceIndex.column() != ValueColumn)
        return QStringLiteral("<not a model value index>");
    return m_model->index(sourceIndex.row(), KeyColumn).data().toString();
}

void TstRegWindow::recordRequests()
{
    connect(m_window, &RegWindow::readAll, this, [this] { m_requests << "readAll"; });
    connect(m_window, &RegWindow::writeDefaults, this, [this] { m_requests << "writeDefaults"; });
    connect(m_window, &RegWindow::saveSettings, this, [this] { m_requests << "saveSettings"; });
    connect(m_window, &RegWindow::read, this, [this](const QModelIndex &i) { m_requests << "read " + keyOf(i); });
    connect(m_window, &RegWindow::write, this, [this](const QModelIndex &i, int value) {
        // Padded to two digits, so 7 is recorded as 0x07, while the dialog's boxes show the same
        // value as 0x7.
        m_requests << "write " + keyOf(i) + ' ' + hexText(value, 2);
    });
    connect(m_window, &RegWindow::writeRead, this, [this](const QModelIndex &i, int value) {
        m_requests << "writeRead " + keyOf(i) + ' ' + hexText(value, 2);
    });
}

void TstRegWindow::clickRow(const QString &key, bool twice)
{
    const QModelIndex index = viewIndex(key);
    // On failure this leaves clickRow() only: the test is marked as failed, but its remaining
    // lines still run.
    QVERIFY(index.isValid());
    // Has to come before visualRect(), whose result depends on the scroll position; a row out of
    // sight would give a point outside the viewport.
    view()->scrollTo(index);
    const QPoint centre = view()->visualRect(index).center();
    // A real double click starts with a click; the view only takes it on the row pressed.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, centre);
    if (twice)
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, centre);
}

DialogVisit TstRegWindow::doubleClick(const QString &key, const DialogAnswer &answer)
{
    DialogVisit visit;
    PromptRecorder prompts;
    prompts.dialogRunner = [&](QDialog &dialog) {
        dialog.show();
        visit = answerDialog(qobject_cast<DialogHexSpinBox *>(&dialog), answer);
    };
    clickRow(key, true);
    return visit;
}

// Level-1 rows stay out of the table whatever the user sorts or filters.
void TstRegWindow::listsByteRowsOnly_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("filterColumn");
    QTest::addColumn<QStringList>("expected"); // empty: every level-0 row

    QTest::newRow("as bound") << int(AddressColumn) << "" << 0 << QStringList();
    QTest::newRow("sorted by name") << int(NameColumn) << "" << 0 << QStringList();
    QTest::newRow("sorted by dir") << int(DirColumn) << "" << 0 << QStringList();
    QTest::newRow("filtered on address 0x04") << int(AddressColumn) << "0x04" << 1 << QStringList{"VX_CONFIG"};
    QTest::newRow("filtered on address 0x20") << int(NameColumn) << "0x20" << 1 << QStringList{"STATUS"};
    QTest::newRow("filtered on name") << int(AddressColumn) << "clock" << 0
                                      << QStringList{"CLOCK_CONFIGURATION"};
}

void TstRegWindow::listsByteRowsOnly()
{
    QFETCH(int, sortColumn);
    QFETCH(QString, filter);
    QFETCH(int, filterColumn);
    QFETCH(QStringList, expected);

    // Filtering forth and back must not bring hidden rows in either.
    setFilter(QStringLiteral("x"), 1);
    setFilter(filter, filterColumn);
    // Sorting comes last and moves the rows once more; a row hidden by its position instead of its
    // level would show up now.
    view()->sortByColumn(sortColumn, Qt::DescendingOrder);

    // The expected keys come from the model's level column, not from the view, so the check does
    // not rest on what it tests.
    if (expected.isEmpty()) {
        for (int row = 0; row < m_model->rowCount(); ++row) {
            if (m_model->item(row, LevelColumn)->text() == QLatin1String("0"))
                expected << m_model->item(row, KeyColumn)->text();
        }
        // Without a fixed count, a map that lost its level-0 rows would give two empty lists, and
        // they would match.
        QCOMPARE(expected.size(), 18);
    }
    QStringList keys = listedKeys();
    // Only the set of rows matters here, not their order.
    keys.sort();
    expected.sort();
    QCOMPARE(keys, expected);
    // Checked by key as well, since a wrong level in the map would change the expected and the
    // listed keys alike.
    QVERIFY(!keys.contains("VX_AMPLITUDE"));
    QVERIFY(!keys.contains("VX_RESPTIME"));
}

void TstRegWindow::levelThatIsNoNumberIsNoByteRow_data()
{
    QTest::addColumn<QString>("level");

    QTest::newRow("empty") << "";
    QTest::newRow("a word") << "none";
    QTest::newRow("hex") << "0x0";
}

// The table lists and pushes exactly the rows the link and the settings file take as registers.
void TstRegWindow::levelThatIsNoNumberIsNoByteRow()
{
    QFETCH(QString, level);

    const QString key = QStringLiteral("CLOCK_CONFIGURATION");
    setCell(key, LevelColumn, level);
    m_window->setSourceModel(m_model.get());
    QVERIFY(!isByteRow(m_model.get(), rowOfKey(m_model.get(), key)));
    QVERIFY(!listedKeys().contains(key));
    m_window->writeReadAll();
    QCOMPARE(m_requests.size(), 17);
    QVERIFY(!m_requests.join(' ').contains(key));
}

void TstRegWindow::logsEveryHiddenRow()
{
    // init() has already bound the model once. The capture starts after that, so the count below
    // covers this binding alone.
    LogCapture log;
    m_window->setSourceModel(m_model.get());
    QVERIFY(log.contains(QStringLiteral("HIDDEN ROW: 4: \"Amplitude\"")));
    QVERIFY(log.contains(QStringLiteral("HIDDEN ROW: 6: \"Response Time\"")));
    QVERIFY(!log.contains(QStringLiteral("\"VX Configuration\"")));
    // Catches a hidden row that is not logged as well as one logged twice.
    QCOMPARE(log.count(QStringLiteral("HIDDEN ROW: ")), 14);
}

void TstRegWindow::showsFirstFiveColumns()
{
    // Binding again, as after a device type change, must not add entries twice.
    m_window->setSourceModel(m_model.get());
    // Runs over every column of the model, so those behind Value are checked to be hidden, not
    // merely left unmentioned.
    for (int column = 0; column < ColumnCount; ++column)
        QCOMPARE(view()->isColumnHidden(column), column > ValueColumn);
    const QComboBox *columns = m_window->findChild<QComboBox *>();
    QStringList entries;
    for (int i = 0; i < columns->count(); ++i)
        entries << columns->itemText(i);
    QCOMPARE(entries, (QStringList{"Register Name", "Address", "Dir", "Default", "Value"}));
    QCOMPARE(columns->currentIndex(), 0);
}

void TstRegWindow::buttonsSendRequests_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("request");

    QTest::newRow("read all") << "Read All" << "readAll";
    QTest::newRow("restore") << "Restore from Defaults" << "writeDefaults";
    QTest::newRow("save") << "Save Values as Defaults" << "saveSettings";
}

void TstRegWindow::buttonsSendRequests()
{
    QFETCH(QString, button);
    QFETCH(QString, request);

    QPushButton *pushed = nullptr;
    for (QPushButton *b : m_window->findChildren<QPushButton *>()) {
        if (b->text() == button)
            pushed = b;
    }
    // A renamed button ends the test here instead of passing a null pointer to mouseClick().
    QVERIFY(pushed);
    QTest::mouseClick(pushed, Qt::LeftButton);
    QCOMPARE(m_requests, QStringList{request});
}

void TstRegWindow::rowWithoutWriteAccessOpensNoDialog_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QStringList>("requests");

    // A double click on a row that can only be read sends the read at once, without asking for a
    // value.
    QTest::newRow("read-only") << "STATUS" << "R" << QStringList{"read STATUS"};
    // This register is writable in other tests; emptying its direction takes away both reading and
    // writing, so nothing may be sent.
    QTest::newRow("no access") << "SENSOR_FREQUENCY" << "" << QStringList();
}

void TstRegWindow::rowWithoutWriteAccessOpensNoDialog()
{
    QFETCH(QString, key);
    QFETCH(QString, dir);
    QFETCH(QStringList, requests);

    setCell(key, DirColumn, dir);
    // View rows no longer match model rows.
    view()->sortByColumn(NameColumn, Qt::DescendingOrder);
    const DialogVisit visit = doubleClick(key);
    QVERIFY(!visit.opened);
    QCOMPARE(m_requests, requests);
}

void TstRegWindow::writeDialogSendsRequest_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("dir"); // empty: as in the map
    QTest::addColumn<QString>("readMask");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<int>>("typed");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("newValue");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("requests");

    const QString minRp = QStringLiteral("MIN_RP_CONFIGURATION");
    const QString freq = QStringLiteral("SENSOR_FREQUENCY");
    // The row's write mask is set in the proposal only: 0x05 | 0x20 = 0x25, while the current
    // value still reads 0x5. Accepting without typing therefore already writes.
    QTest::newRow("write mask set on new value")
        << minRp << "" << "" << "0x05" << QList<int>() << true << "0x5" << "0x25" << "Write"
        << QStringList{"writeRead MIN_RP_CONFIGURATION 0x25"};
    // The 0x30 typed before Cancel must not go out. The new value column still says 0x25, as it is
    // read before the typing.
    QTest::newRow("cancel") << minRp << "" << "" << "0x05" << QList<int>{0x30} << false << "0x5" << "0x25"
                            << "Write" << QStringList();
    // The read mask applies to the current value only: 0x9C & 0xF0 = 0x90. The new value starts
    // from the whole 0x9C.
    QTest::newRow("read mask on current value")
        << freq << "" << "0xF0" << "0x9C" << QList<int>() << true << "0x90" << "0x9C" << "Write"
        << QStringList{"writeRead SENSOR_FREQUENCY 0x9C"};
    // The value returns to 0x07 after 0x08, so there is nothing to write; the button says so and
    // the request becomes a plain read.
    QTest::newRow("RW changed back only reads")
        << freq << "" << "" << "0x07" << QList<int>{0x08, 0x07} << true << "0x7" << "0x7" << "Read"
        << QStringList{"read SENSOR_FREQUENCY"};
    QTest::newRow("RW changed writes and reads back")
        << freq << "" << "" << "0x07" << QList<int>{0x08} << true << "0x7" << "0x7" << "Write"
        << QStringList{"writeRead SENSOR_FREQUENCY 0x08"};
    // A write-only row has nothing to read instead, so the button stays "Write" for an unchanged
    // value, and the request does not read back.
    QTest::newRow("W unchanged writes again")
        << freq << "W" << "" << "0x07" << QList<int>() << true << "0x7" << "0x7" << "Write"
        << QStringList{"write SENSOR_FREQUENCY 0x07"};
    QTest::newRow("W changed writes")
        << freq << "W" << "" << "0x07" << QList<int>{0x10} << true << "0x7" << "0x7" << "Write"
        << QStringList{"write SENSOR_FREQUENCY 0x10"};
}

void TstRegWindow::writeDialogSendsRequest()
{
    QFETCH(QString, key);
    QFETCH(QString, dir);
    QFETCH(QString, readMask);
    QFETCH(QString, value);
    QFETCH(QList<int>, typed);
    QFETCH(bool, accept);
    QFETCH(QString, current);
    QFETCH(QString, newValue);
    QFETCH(QString, button);
    QFETCH(QStringList, requests);

    if (!dir.isEmpty())
        setCell(key, DirColumn, dir);
    // Set even when empty, so that the case's mask replaces the one in the map.
    setCell(key, ReadMaskColumn, readMask);
    setCell(key, ValueColumn, value);
    // View rows no longer match model rows.
    view()->sortByColumn(NameColumn, Qt::DescendingOrder);

    const DialogVisit visit = doubleClick(key, {typed, accept});
    // Checked first: without a dialog the comparisons below would fail on empty strings and hide
    // the reason.
    QVERIFY(visit.opened);
    QCOMPARE(visit.title, cell(key, NameColumn));
    QCOMPARE(visit.description, cell(key, ShortDescColumn));
    QCOMPARE(visit.current, current);
    QCOMPARE(visit.newValue, newValue);
    QCOMPARE(visit.button, button);
    QCOMPARE(m_requests, requests);
    // A dialog left open would keep input from the windows of the tests that follow.
    QVERIFY(!QApplication::activeModalWidget());
}

void TstRegWindow::writeDialogKeepsWriteMaskBits()
{
    DialogHexSpinBox dialog;
    QSignalSpy newVal(&dialog, &DialogHexSpinBox::newVal);
    dialog.setWriteMask(0x20);
    dialog.setCurrentValue(0x05);
    HexSpinBox *newBox = boxOf(&dialog, QStringLiteral("&New Value:"));
    newBox->setValue(0x01);
    // The box itself puts the mask bits back: 0x01 | 0x20 = 0x21. The user sees the value that
    // will be written.
    QCOMPARE(newBox->value(), 0x21);
    acceptButton(&dialog)->click();
    // One signal in all, so neither setting the current value nor changing the new one sends
    // anything before the button is pressed.
    QCOMPARE(newVal.size(), 1);
    QCOMPARE(newVal.first().first().toInt(), 0x21);
}

void TstRegWindow::enterInTheWriteDialogWrites_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("written");

    QTest::newRow("two digits") << "21" << "0x21" << 0x21;
    QTest::newRow("one digit") << "7" << "0x7" << 0x07;
    QTest::newRow("third digit beyond a byte refused") << "1FF" << "0x1F" << 0x1F;
}

// A typed value is written with Enter as with a click, not only once the mouse is reached for,
// and it is the value the box shows.
void TstRegWindow::enterInTheWriteDialogWrites()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, written);

    DialogHexSpinBox dialog;
    QSignalSpy newVal(&dialog, &DialogHexSpinBox::newVal);
    dialog.setRange(0, 0xFF);
    dialog.setCurrentValue(0x05);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    HexSpinBox *newBox = boxOf(&dialog, QStringLiteral("&New Value:"));
    newBox->selectAll();
    QTest::keyClicks(newBox, typed);
    QCOMPARE(newBox->text(), shown);
    QTest::keyClick(newBox, Qt::Key_Return);
    QCOMPARE(newVal.size(), 1);
    QCOMPARE(newVal.first().first().toInt(), written);
    QVERIFY(dialog.isHidden());
}

void TstRegWindow::currentValueReadsLikeText()
{
    DialogHexSpinBox dialog;
    // No value has been set yet, so these are the texts that the dialog starts with.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Write"));
    QCOMPARE(acceptButton(&dialog)->text(), QStringLiteral("Write"));
    const HexSpinBox *current = boxOf(&dialog, QStringLiteral("&Current Value:"));
    QVERIFY(current->isReadOnly());
    QCOMPARE(current->buttonSymbols(), QAbstractSpinBox::NoButtons);
    // A palette holds separate colours for each group. Were only the active one changed, the box
    // would look like an input field again once the dialog lost the focus.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(current->palette().color(group, QPalette::Base), current->palette().color(QPalette::Window));
    QVERIFY(!boxOf(&dialog, QStringLiteral("&New Value:"))->isReadOnly());
}

void TstRegWindow::hexSpinBoxShowsHex_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("no leading zero") << 10 << "0xA";
    QTest::newRow("zero") << 0 << "0x0";
    QTest::newRow("upper case") << 0xAB << "0xAB";
    // 0x1FF is 511, above the top of the box's range, so setValue() stops at 255.
    QTest::newRow("clamped to a byte") << 0x1FF << "0xFF";
}

void TstRegWindow::hexSpinBoxShowsHex()
{
    QFETCH(int, value);
    QFETCH(QString, text);

    HexSpinBox box;
    box.setValue(value);
    QCOMPARE(box.text(), text);
}

void TstRegWindow::hexSpinBoxTakesLowerCaseX_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("value");

    QTest::newRow("lower-case digits") << "0x1f" << int(QValidator::Acceptable) << 0x1F;
    QTest::newRow("leading zero") << "0x0A" << int(QValidator::Acceptable) << 0x0A;
    // Only the digits may be in either case. Refused text leaves the 0x10 that the test sets
    // beforehand.
    QTest::newRow("upper-case x") << "0X1F" << int(QValidator::Invalid) << 0x10;
    // This can still become a number, so typing may go on, but it is no value yet and the box
    // falls back to 0x10.
    QTest::newRow("no digits yet") << "0x" << int(QValidator::Intermediate) << 0x10;
    QTest::newRow("not hex") << "0x1g" << int(QValidator::Invalid) << 0x10;
}

void TstRegWindow::hexSpinBoxTakesLowerCaseX()
{
    QFETCH(QString, text);
    QFETCH(int, state);
    QFETCH(int, value);

    HexSpinBox box;
    box.setValue(0x10);
    // validate() takes its text by reference and may change it, so it gets a copy and the second
    // half still uses the original.
    QString input = text;
    int pos = input.size();
    // The call goes through the base class, where validate() is public; being virtual, it still
    // runs the box's own version.
    QAbstractSpinBox &spinBox = box;
    QCOMPARE(int(spinBox.validate(input, pos)), state);

    // Setting the line edit directly gets past the checks made on typed keys, so refused text
    // reaches interpretText() too.
    box.findChild<QLineEdit *>()->setText(text);
    box.interpretText();
    QCOMPARE(box.value(), value);
}

void TstRegWindow::hexSpinBoxRefusesWhatDoesNotFit_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("a byte") << 0 << 0xFF << "FF" << "0xFF";
    QTest::newRow("third digit beyond a byte") << 0 << 0xFF << "1FF" << "0x1F";
    QTest::newRow("leading zero") << 0 << 0xFF << "0FF" << "0xFF";
    QTest::newRow("above a narrower range") << 0x20 << 0x3F << "2F4" << "0x2F";
    // Below the range the text may still grow into it; given up on, the box shows its value again.
    QTest::newRow("below the range") << 0x20 << 0x3F << "4" << "0x20";
}

void TstRegWindow::hexSpinBoxRefusesWhatDoesNotFit()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    HexSpinBox box;
    box.setRange(minimum, maximum);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.selectAll();
    QTest::keyClicks(&box, typed);
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.text(), shown);
    QCOMPARE(box.value(), shown.mid(2).toInt(nullptr, 16));
}

void TstRegWindow::writeReadAllPushesEveryRow_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("filterColumn");

    QTest::newRow("no filter") << "" << 0;
    QTest::newRow("clock on name") << "clock" << 0;
    QTest::newRow("read-only rows on address") << "0x2" << 1;
    QTest::newRow("nothing listed") << "no such register" << 0;
}

// A load writes the whole file: the filter decides what is shown, not what is written.
void TstRegWindow::writeReadAllPushesEveryRow()
{
    QFETCH(QString, filter);
    QFETCH(int, filterColumn);

    setCell(QStringLiteral("CLOCK_CONFIGURATION"), ValueColumn, QStringLiteral("0x02"));
    setFilter(filter, filterColumn);
    QElapsedTimer clock;
    clock.start();
    m_window->writeReadAll();
    const QStringList requests = m_requests;
    QCOMPARE(requests.size(), 18);
    for (const char *request : {"writeRead CLOCK_CONFIGURATION 0x02", "read STATUS", "read OUTPUT_DATA_RATE_MSB"})
        QVERIFY2(requests.contains(QLatin1String(request)), request);

    QTRY_COMPARE_WITH_TIMEOUT(m_requests.size(), requests.size() + 1, 2000);
    QVERIFY(clock.elapsed() >= Delays::current().registerReadBackMs * 9 / 10);
    QCOMPARE(m_requests.last(), QStringLiteral("readAll"));
}

void TstRegWindow::clickShowsDescription()
{
    // A single click describes the register in the status bar and sends nothing, unlike a double
    // click, which would read this row.
    clickRow(QStringLiteral("STATUS"), false);
    QCOMPARE(m_mainWindow->statusBar()->currentMessage(), QStringLiteral("Read Status"));
    QVERIFY(m_requests.isEmpty());

    // Without a main window there is no status bar to show it in.
    RegWindow alone(nullptr);
    alone.setSourceModel(m_model.get());
    // This window is never shown and so cannot be clicked; the handler is called directly, and the
    // test passes if it returns.
    alone.rowEntered(alone.findChild<QTreeView *>()->model()->index(0, NameColumn));
}

QTEST_MAIN(TstRegWindow)
#include "tst_regwindow.moc"
