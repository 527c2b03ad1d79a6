#include "logcapture.h"
#include "core/helpers.h"
#include "core/appresources.h"
#include "registers/genitem.h"
#include "registers/genwindow.h"
#include "model/jsonio.h"
#include "model/registermodel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QtTest>

#include <functional>

using namespace RegisterModel;

namespace {

// Exposes how many receivers itemChanged has, to catch a panel connected twice or left connected.
class CountingModel : public QStandardItemModel
{
public:
    // QObject::receivers() is protected, which is why a subclass is needed to read the count.
    int itemChangedReceivers() const { return receivers(SIGNAL(itemChanged(QStandardItem *))); }
};

using EntryEdit = std::function<void(QJsonObject &)>;
using ModelEdit = std::function<void(QStandardItemModel &)>;

// Loads a built-in document sorted by address, as the main window has it before binding.
bool load(QStandardItemModel *model, const QString &device)
{
    // The device name selects the resource: "VX200" gives :/res/configs/default_VX200.js.
    const bool loaded = JsonIo().load("Register Object File",
                                      QStringLiteral(":/res/configs/default_%1.js").arg(device), model);
    // Sorting moves rows, so the helpers below find a row by its key and not by a remembered
    // number.
    model->sort(AddressColumn);
    return loaded;
}

// Stores a byte value the way the link does: role 257 first, then the display text.
void setValue(QStandardItemModel &model, const QString &key, const QString &text)
{
    // The key has to exist in the model: item() returns null for a row outside it, and the result
    // is used unchecked.
    QStandardItem *item = model.item(rowOfKey(&model, key), ValueColumn);
    // A changed role emits itemChanged, so a new value notifies the panel twice, the first time
    // with the old display text still in place. Storing the value an item already has emits
    // nothing.
    item->setData(text, DataRole);
    item->setData(text, Qt::DisplayRole);
}

// The JSON object read from the item is a copy, so the edit takes effect only when it is stored
// back. Panel runs such edits before binding, so the controls are built from the altered entry.
void editEntry(QStandardItemModel &model, const QString &key, const EntryEdit &edit)
{
    QStandardItem *item = model.item(rowOfKey(&model, key), KeyColumn);
    QJsonObject entry = item->data(DataRole).toJsonObject();
    edit(entry);
    item->setData(entry, DataRole);
}

QList<QGroupBox *> panelBoxes(const GenWindow &window)
{
    QList<QGroupBox *> boxes = window.findChildren<QGroupBox *>();
    // The search is recursive and also finds the box titled "Configuration", which holds no single
    // control. Leaving it out lets the tests count one box per control.
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                               [](const QGroupBox *box) { return box->title() == "Configuration"; }),
                boxes.end());
    return boxes;
}

// A bound panel that records every request it emits as "write KEY 0x17", "read KEY", ...
class Panel
{
public:
    // The order matters: prepare alters the loaded model before the window builds its controls
    // from it, and the recorders are connected after binding, so requests holds only what later
    // changes and user actions cause.
    explicit Panel(const QString &device = "VX200", const ModelEdit &prepare = {})
    {
        // A constructor cannot report a failed QVERIFY to its test, so a document that does not
        // load aborts the whole run.
        if (!load(&model, device))
            qFatal("cannot load %s", qPrintable(device));
        if (prepare)
            prepare(model);
        window.setSourceModel(&model);
        QObject::connect(&window, &GenWindow::write, [this](const QModelIndex &index, int value) {
            requests << target("write", index) + " " + hexText(value, 2);
        });
        QObject::connect(&window, &GenWindow::writeRead, [this](const QModelIndex &index, int value) {
            requests << target("writeRead", index) + " " + hexText(value, 2);
        });
        QObject::connect(&window, &GenWindow::read,
                         [this](const QModelIndex &index) { requests << target("read", index); });
    }

    void set(const QString &key, const QString &text) { setValue(model, key, text); }
    // The control in the group box titled title.
    template <class Control>
    Control *find(const QString &title) const
    {
        // Gives null when no box has the title, or when the box has no direct child of the
        // requested type; callers that expect a control rely on it being there.
        for (QGroupBox *box : panelBoxes(window)) {
            if (box->title() == title)
                return box->findChild<Control *>(QString(), Qt::FindDirectChildrenOnly);
        }
        return nullptr;
    }

    // Declared before window, and so destroyed after it: the window never outlives the model it
    // was first bound to.
    CountingModel model;
    GenWindow window;
    QStringList requests;

private:
    // Requests have to point at the Value cell of a level 0 row. Any other index adds a suffix to
    // the text, so the comparison in the test fails and shows the reason.
    static QString target(const QString &request, const QModelIndex &index)
    {
        const bool valueCell = index.column() == ValueColumn
            && index.sibling(index.row(), LevelColumn).data().toString() == "0";
        return request + " " + index.sibling(index.row(), KeyColumn).data().toString()
            + (valueCell ? "" : " (not the Value cell of a byte row)");
    }
};

// Chooses the entry of code the way a user pick arrives: current index first, then activated.
void pick(QComboBox *combo, int code)
{
    // Looks up by code because index and code can differ: in the INTB Pin Mode box, index 3 holds
    // code 4.
    const int index = combo->findData(code);
    QVERIFY(index >= 0);
    // Setting the index from code does not emit activated, which Qt keeps for user choices, so the
    // signal is emitted by hand. It also goes out when the entry was already current.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

} // namespace

class TstGenWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fillsPanelColumnByColumn();
    void initialControlContents();
    void comboBoxPickRequests_data();
    void comboBoxPickRequests();
    void spinBoxEntryRequests_data();
    void spinBoxEntryRequests();
    void refreshesNeverRequest();
    void statusLabelsFollowStatusByte();
    void rawValueFollowsItsBytesOnly_data();
    void rawValueFollowsItsBytesOnly();
    void controlsWithoutWriteWordAreDisabled();
    void bitFieldWithoutParentRow();
    void rebindKeepsOnlyNewContent_data();
    void rebindKeepsOnlyNewContent();
    void buttonsAndInfoLabel();
};

void TstGenWindow::initTestCase()
{
    // Has to come before the first load, since the register documents are read from ":/res" paths.
    initAppResources();
}

void TstGenWindow::fillsPanelColumnByColumn()
{
    // Created before the panel, because the "detected" messages are logged while the panel is
    // being bound.
    LogCapture log;
    const Panel panel;

    QVector<QStringList> columns(3);
    const QList<QGroupBox *> boxes = panelBoxes(panel.window);
    for (QGroupBox *box : boxes) {
        // The boxes sit in the grid of their parent widget, so their position is asked of that
        // layout and not of the box.
        auto *grid = qobject_cast<QGridLayout *>(box->parentWidget()->layout());
        QVERIFY(grid);
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(box), &row, &column, &rowSpan, &columnSpan);
        QVERIFY(column < 3);
        QStringList &titles = columns[column];
        // Boxes may turn up in another order than their rows. The list grows with empty titles,
        // and a cell that stays empty in the grid then shows up as a mismatch.
        while (titles.size() <= row)
            titles << QString();
        titles[row] = box->title();
    }
    QCOMPARE(columns.at(0), QStringList({"Revision ID", "Rp_MAX", "Rp_MIN", "Sensor Frequency",
                                         "VX Configuration: Amplitude", "VX Configuration: Response Time",
                                         "Clock Configuration: Clock Power Down (CLK_PD)",
                                         "Clock Configuration: Clock Selection (CLK_SEL)"}));
    QCOMPARE(columns.at(1), QStringList({"Comparator Threshold High", "Comparator Threshold Low",
                                         "INT Pin Configuration: INTB Pin Mode", "Power Configuration: Power Mode",
                                         "Status: Comparator Status", "Status: Data Ready (DRDY) Status",
                                         "Status: Oscillator Status", "Status: Wake-up Status"}));
    QCOMPARE(columns.at(2), QStringList({"Proximity Data (Raw)", "Frequency Counter Data (Raw)"}));
    // The columns hold 8 + 8 + 2 titles. Comparing the total as well catches two boxes in one
    // cell, where the later title would replace the earlier one.
    QCOMPARE(boxes.size(), 18);

    QCOMPARE(log.count(" detected: "), 18);
    QVERIFY(log.contains("label detected: \"Revision ID\""));
    QVERIFY(log.contains("combobox detected: \"Amplitude\""));
    QVERIFY(log.contains("spinbox detected: \"Comparator Threshold Low\""));

    // The tip belongs to the group box around the control, hence the step to the parent.
    QCOMPARE(panel.find<QComboBox>("Rp_MIN")->parentWidget()->statusTip(),
             QString("Set the minimum parallel resistance (Rp)"));
}

void TstGenWindow::initialControlContents()
{
    const Panel panel;

    const auto *frequency = panel.find<QComboBox>("Sensor Frequency");
    QCOMPARE(frequency->count(), 222);
    QCOMPARE(frequency->itemText(0), QString("2.500 kHz"));
    QCOMPARE(frequency->itemData(221).toInt(), 0xDD);
    QCOMPARE(frequency->currentIndex(), 0);

    const auto *intPin = panel.find<QComboBox>("INT Pin Configuration: INTB Pin Mode");
    QCOMPARE(intPin->count(), 4);
    QCOMPARE(intPin->itemData(3).toInt(), 4);
    QCOMPARE(intPin->itemText(3), QString("Data Ready (DRDY)"));

    // Code 0 formats as "0 cycles", which no entry has: the box shows it as such, not as an entry
    // the register does not hold.
    QCOMPARE(panel.find<QComboBox>("VX Configuration: Response Time")->currentText(),
             QString("0 cycles (not in list)"));

    const auto *threshold = panel.find<QDoubleSpinBox>("Comparator Threshold High");
    QCOMPARE(threshold->maximum(), 32768.0);
    QCOMPARE(threshold->decimals(), 0);
    QCOMPARE(threshold->toolTip(), QString("Press Enter to Set Value"));

    QCOMPARE(panel.find<QLabel>("Revision ID")->text(), QString("0"));
    QCOMPARE(panel.find<QLabel>("Proximity Data (Raw)")->text(), QString("0 (0x0000)"));
    QCOMPARE(panel.find<QLabel>("Status: Oscillator Status")->styleSheet(),
             QString("QLabel { background-color : #CCFFCC; } "));
}

void TstGenWindow::comboBoxPickRequests_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("parentKey");
    QTest::addColumn<QString>("parentValue");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("requests");

    // The code is shifted into bits 3 and 4 of the parent byte: 2 << 3 is 0x10, and the low bits
    // 0x07 are kept, which gives 0x17.
    QTest::newRow("amplitude 4 V") << "VX Configuration: Amplitude"
                                   << "VX_CONFIG"
                                   << "0x07" << 2 << QStringList{"writeRead VX_CONFIG 0x17"};
    // This field is the low three bits: 0x1F without them is 0x18, and adding code 3 gives 0x1B.
    QTest::newRow("response time keeps amplitude")
        << "VX Configuration: Response Time"
        << "VX_CONFIG"
        << "0x1F" << 3 << QStringList{"writeRead VX_CONFIG 0x1B"};
    // A control for a whole byte sends its code unmerged, as a write followed by a separate read,
    // where a bit field sends one writeRead.
    QTest::newRow("Rp_MIN 0x25") << "Rp_MIN"
                                 << "MIN_RP_CONFIGURATION"
                                 << "0x20" << 0x25
                                 << QStringList{"write MIN_RP_CONFIGURATION 0x25", "read MIN_RP_CONFIGURATION"};
    // Picking the entry that is already current still sends the byte, so a user can repeat a
    // write.
    QTest::newRow("current entry again") << "Power Configuration: Power Mode"
                                         << "POWER_CONFIG"
                                         << "0x01" << 1 << QStringList{"writeRead POWER_CONFIG 0x01"};
}

void TstGenWindow::comboBoxPickRequests()
{
    QFETCH(QString, title);
    QFETCH(QString, parentKey);
    QFETCH(QString, parentValue);
    QFETCH(int, code);
    QFETCH(QStringList, requests);

    Panel panel;
    // The parent byte has to be in place before the pick, since the other bits of the request come
    // from it.
    panel.set(parentKey, parentValue);
    auto *combo = panel.find<QComboBox>(title);
    QVERIFY(combo);
    pick(combo, code);
    // The full list is compared, so a surplus or reordered request fails too.
    QCOMPARE(panel.requests, requests);
}

void TstGenWindow::spinBoxEntryRequests_data()
{
    QTest::addColumn<bool>("enter");
    QTest::addColumn<bool>("leave");

    // Both ways of finishing an entry have to lead to the same requests, each sent once.
    QTest::newRow("Enter") << true << false;
    QTest::newRow("focus moves away") << false << true;
}

void TstGenWindow::spinBoxEntryRequests()
{
    QFETCH(bool, enter);
    QFETCH(bool, leave);

    Panel panel;
    panel.window.show();
    // Focus changes reach the spin boxes only in an active window, so the test waits for
    // activation before it types.
    QApplication::setActiveWindow(&panel.window);
    QVERIFY(QTest::qWaitForWindowActive(&panel.window));
    auto *high = panel.find<QDoubleSpinBox>("Comparator Threshold High");
    high->setFocus();
    // Selects the old number so that the typed digits replace it.
    high->selectAll();
    // 4660 is 0x1234, so the low byte is 0x34 and the high byte 0x12. The interim values 4, 46 and
    // 466 must not send anything.
    QTest::keyClicks(high, "4660");
    if (enter)
        QTest::keyClick(high, Qt::Key_Return);
    if (leave)
        panel.find<QDoubleSpinBox>("Comparator Threshold Low")->setFocus();

    // Both bytes are written before either is read back, so the reads do not fall between two
    // halves of a new value.
    QCOMPARE(panel.requests, QStringList({"write COMPARATOR_THRESHOLD_HIGH_LSB 0x34",
                                          "write COMPARATOR_THRESHOLD_HIGH_MSB 0x12",
                                          "read COMPARATOR_THRESHOLD_HIGH_LSB",
                                          "read COMPARATOR_THRESHOLD_HIGH_MSB"}));
}

void TstGenWindow::refreshesNeverRequest()
{
    Panel panel;
    // Setting each byte row to 0x01 refreshes controls of every kind used here, as a full read of
    // the device would.
    for (int row = 0; row < panel.model.rowCount(); ++row) {
        if (isByteRow(&panel.model, row))
            panel.set(panel.model.item(row, KeyColumn)->text(), "0x01");
    }
    // Two bytes of 0x01 combine to 0x0101, which is 257.
    QCOMPARE(panel.find<QDoubleSpinBox>("Comparator Threshold High")->value(), 257.0);
    QCOMPARE(panel.find<QComboBox>("Power Configuration: Power Mode")->currentText(), QString("Active"));
    QCOMPARE(panel.find<QComboBox>("Rp_MAX")->currentText(), QString("3141.593 kOhms"));
    // A refresh changes controls from code. If that counted as user input, each value read would
    // be written straight back.
    QCOMPARE(panel.requests, QStringList());
}

void TstGenWindow::statusLabelsFollowStatusByte()
{
    Panel panel;
    // 0x90 sets bits 7 and 4. One byte drives all four labels, and each picks its own text and
    // colour from it.
    panel.set("STATUS", "0x90");

    const QString green = "QLabel { background-color : #CCFFCC; } ";
    const QString red = "QLabel { background-color : #FFCCCC; } ";
    const QList<QStringList> expected = {
        {"Status: Oscillator Status", "Oscillator Stopped", red},
        {"Status: Data Ready (DRDY) Status", "Data Ready", green},
        {"Status: Wake-up Status", "Wake-up Triggered", green},
        {"Status: Comparator Status", "Proximity Data falls below Threshold Low", red},
    };
    for (const QStringList &label : expected) {
        const QLabel *control = panel.find<QLabel>(label.at(0));
        QCOMPARE(control->text(), label.at(1));
        QCOMPARE(control->styleSheet(), label.at(2));
    }
}

void TstGenWindow::rawValueFollowsItsBytesOnly_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");

    // The hidden bytes are 0x34 and 0x12. A new low byte 0x35 gives 0x1235, or 4661; in the next
    // row a high byte 0x13 gives 0x1334, or 4916.
    QTest::newRow("LSB 0x21") << "PROXIMITY_DATA_LSB"
                              << "0x35"
                              << "4661 (0x1235)";
    QTest::newRow("MSB 0x22") << "PROXIMITY_DATA_MSB"
                              << "0x13"
                              << "4916 (0x1334)";
    // 0x20 and 0x23 are the addresses on either side of the pair. A change there must not refresh
    // the label, so it keeps showing 0 although the model already holds 0x1234.
    QTest::newRow("status 0x20") << "STATUS"
                                 << "0x90"
                                 << "0 (0x0000)";
    QTest::newRow("frequency counter 0x23") << "OUTPUT_DATA_RATE_LSB"
                                            << "0x01"
                                            << "0 (0x0000)";
}

void TstGenWindow::rawValueFollowsItsBytesOnly()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, text);

    Panel panel;
    // Bytes the panel has not been told about yet: only a change at 0x21 or 0x22 shows them.
    panel.model.blockSignals(true);
    panel.set("PROXIMITY_DATA_LSB", "0x34");
    panel.set("PROXIMITY_DATA_MSB", "0x12");
    // Signals have to flow again before the next change, or the panel would hear of none of them.
    panel.model.blockSignals(false);

    panel.set(key, value);
    QCOMPARE(panel.find<QLabel>("Proximity Data (Raw)")->text(), text);
}

void TstGenWindow::controlsWithoutWriteWordAreDisabled()
{
    // Replaces the whole types object, which drops the "w" word and leaves only reading.
    const auto readOnly = [](QJsonObject &entry) { entry.insert("types", QJsonObject{{"r", "Read Bit"}}); };
    const Panel panel("VX200", [&](QStandardItemModel &model) {
        editEntry(model, "POWER_MODE", readOnly);
        // Here "w" is present but is a number and not a word, which has to disable the control
        // just like a missing one.
        editEntry(model, "COMPARATOR_THRESHOLD_LOW_RAW",
                  [](QJsonObject &entry) { entry.insert("types", QJsonObject{{"r", "Read Byte"}, {"w", 1}}); });
    });

    QVERIFY(!panel.find<QComboBox>("Power Configuration: Power Mode")->isEnabled());
    QVERIFY(!panel.find<QDoubleSpinBox>("Comparator Threshold Low")->isEnabled());
    // Controls whose entries were left alone stay enabled, so the lock applies per entry and not
    // to the panel.
    QVERIFY(panel.find<QComboBox>("VX Configuration: Amplitude")->isEnabled());
    QVERIFY(panel.find<QDoubleSpinBox>("Comparator Threshold High")->isEnabled());
}

void TstGenWindow::bitFieldWithoutParentRow()
{
    // No row has the key NOWHERE, so the field has no byte to take its bits from or to merge a
    // code into.
    Panel panel("VX200", [](QStandardItemModel &model) {
        editEntry(model, "VX_AMPLITUDE", [](QJsonObject &entry) { entry.insert("parent", "NOWHERE"); });
    });
    panel.set("VX_CONFIG", "0x18");

    // The title lacks the "VX Configuration: " prefix it has in the other tests, since that part
    // comes from the parent.
    auto *amplitude = panel.find<QComboBox>("Amplitude");
    QVERIFY(amplitude);
    // 0x18 sets both amplitude bits, which would be code 3, yet the box stays at its initial entry
    // because it no longer follows VX_CONFIG.
    QCOMPARE(amplitude->currentText(), QString("1 V"));
    pick(amplitude, 2);
    QCOMPARE(panel.requests, QStringList());
}

void TstGenWindow::rebindKeepsOnlyNewContent_data()
{
    QTest::addColumn<bool>("sameModel");

    QTest::newRow("same model reloaded") << true;
    QTest::newRow("another model") << false;
}

void TstGenWindow::rebindKeepsOnlyNewContent()
{
    QFETCH(bool, sameModel);

    Panel panel;
    CountingModel other;
    // Either the bound model is loaded again in place, or a second one takes over while the first
    // stays alive.
    CountingModel &fresh = sameModel ? panel.model : other;
    QVERIFY(load(&fresh, "VX240"));
    // Reloading the bound model already empties the panel; the new controls appear only after
    // setSourceModel().
    if (sameModel)
        QCOMPARE(panelBoxes(panel.window).size(), 0);
    panel.window.setSourceModel(&fresh);

    const QList<QGroupBox *> boxes = panelBoxes(panel.window);
    QCOMPARE(boxes.size(), 18);
    // Counting the GenItem objects as well shows leftovers from the old content that no longer
    // have a box.
    QCOMPARE(panel.window.findChildren<GenItem *>().size(), 18);
    auto *grid = qobject_cast<QGridLayout *>(boxes.first()->parentWidget()->layout());
    // The new content has to start at the top left again and not below the rows of the old one.
    QCOMPARE(qobject_cast<QGroupBox *>(grid->itemAtPosition(0, 0)->widget())->title(), QString("Revision ID"));
    // The limit tells the documents apart: VX200 gives 32768 for this control, VX240 gives 128.
    QCOMPARE(panel.find<QDoubleSpinBox>("Comparator Threshold High")->maximum(), 128.0);
    // Binding the same model twice could leave two connections, and each change would then be
    // handled twice.
    QCOMPARE(fresh.itemChangedReceivers(), 1);

    setValue(fresh, "PROXIMITY_DATA_LSB", "0x42");
    QCOMPARE(panel.find<QLabel>("Proximity Data (Raw)")->text(), QString("66 (0x42)"));
    if (!sameModel) {
        // The former model must have no receivers left. Its status byte 0x90 would otherwise
        // switch the label to "Oscillator Stopped".
        QCOMPARE(panel.model.itemChangedReceivers(), 0);
        panel.set("STATUS", "0x90");
        QCOMPARE(panel.find<QLabel>("Status: Oscillator Status")->text(), QString("Oscillator Running"));
    }
    pick(panel.find<QComboBox>("Power Configuration: Power Mode"), 1);
    // A single request shows that the window's own signals are neither lost nor doubled by the
    // second binding.
    QCOMPARE(panel.requests, QStringList{"writeRead POWER_CONFIG 0x01"});
}

void TstGenWindow::buttonsAndInfoLabel()
{
    GenWindow window;
    QSignalSpy readAll(&window, &GenWindow::readAll);
    QSignalSpy writeDefaults(&window, &GenWindow::writeDefaults);
    QSignalSpy saveSettings(&window, &GenWindow::saveSettings);
    // Returns the running totals of all three signals, so each comparison also proves that the
    // other buttons stayed silent. A text that no button has leaves the totals unchanged and
    // fails.
    const auto click = [&](const QString &text) {
        for (QPushButton *button : window.findChildren<QPushButton *>()) {
            if (button->text() == text)
                QTest::mouseClick(button, Qt::LeftButton);
        }
        return QList<int>({readAll.count(), writeDefaults.count(), saveSettings.count()});
    };
    QCOMPARE(click("Read All"), QList<int>({1, 0, 0}));
    QCOMPARE(click("Restore from Defaults"), QList<int>({1, 1, 0}));
    QCOMPARE(click("Save Values as Defaults"), QList<int>({1, 1, 1}));

    // No model is bound, so there are no value labels that this search could find instead.
    auto *info = window.findChild<QLabel *>();
    // isHidden() is used because the window is never shown: isVisible() would be false before and
    // after the text is set.
    QVERIFY(info->isHidden());
    window.setInfoLabel("/tmp/settings.csv");
    QVERIFY(!info->isHidden());
    QCOMPARE(info->text(), QString("/tmp/settings.csv"));
}

// Creates the QApplication that the widgets need before the tests run.
QTEST_MAIN(TstGenWindow)
#include "tst_genwindow.moc"
