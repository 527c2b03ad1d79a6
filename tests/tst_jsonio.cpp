#include "logcapture.h"
#include "core/appresources.h"
#include "core/devicekind.h"
#include "model/jsonio.h"
#include "model/registermodel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace RegisterModel;

namespace {

// Passed to load as the expected NAME of the descriptor. It must equal the NAME in
// validDescriptor, or the generated documents would be refused.
const QString Kind = QStringLiteral("Register Object File");

QString resourcePath(const QString &device)
{
    return DeviceKind::byName(device)->registerMapPath();
}

// The accepted baseline. checksDescriptor changes one member of it at a time, so a refusal can be
// put down to that member alone.
QJsonObject validDescriptor()
{
    return {{"COMPANYNAME", "Corvale"}, {"PRODUCTNAME", "VX200 EVM GUI"},
            {"PRODUCTVERSION", "1.0.3.0"}, {"NAME", "Register Object File"},
            {"DEVICE", "VX200"}, {"FIRMWARE", "0x0300"}};
}

// A one-entry document whose DESCRIPTION has member replaced (Undefined removes it).
QByteArray documentWith(const QString &member, const QJsonValue &value)
{
    QJsonObject descriptor = validDescriptor();
    descriptor.insert(member, value);
    // The entry has a numeric level, which makes it loadable. An accepted document therefore gives
    // exactly one row, the count checksDescriptor relies on.
    const QJsonObject top{{"DESCRIPTION", descriptor},
                          {"POWER_CONFIG", QJsonObject{{"level", 0}, {"code", "0x0B"}}}};
    return QJsonDocument(top).toJson();
}

// A document with a valid DESCRIPTION followed by the members' JSON text.
QByteArray document(const QByteArray &members)
{
    // The members are pasted in as raw text, so the caller supplies the leading comma. An empty
    // text leaves a document that holds DESCRIPTION alone.
    return "{\"DESCRIPTION\": " + QJsonDocument(validDescriptor()).toJson(QJsonDocument::Compact) + members
        + "}";
}

QByteArray entryDocument(const QByteArray &entry)
{
    // The key is fixed because the expected cells in readsEntryMembers_data name it as "ENTRY".
    return document(", \"ENTRY\": " + entry);
}

// Collects a row's texts in column order. It needs a valid row and an item in each cell, because
// item() returns null for a cell that was never filled.
QStringList rowTexts(const QStandardItemModel &model, int row)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts << model.item(row, column)->text();
    return texts;
}

QStringList columnTexts(const QStandardItemModel &model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.item(row, column)->text();
    return texts;
}

QStringList headers(const QStandardItemModel &model)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column) {
        // horizontalHeaderItem returns null for a column without a header. The marker text turns
        // that into a readable mismatch instead of a crash.
        const QStandardItem *item = model.horizontalHeaderItem(column);
        texts << (item ? item->text() : QStringLiteral("<no item>"));
    }
    return texts;
}

// Reads the JSON object kept under DataRole in the key cell. It is returned as a QJsonValue so
// that callers can chain [] lookups: on the null value of an unknown key, or at a missing step,
// these yield Undefined and do not fail.
QJsonValue entryObject(const QStandardItemModel &model, const QString &key)
{
    const int row = rowOfKey(&model, key);
    return row < 0 ? QJsonValue() : QJsonValue(model.item(row, KeyColumn)->data(DataRole).toJsonObject());
}

} // namespace

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name ending
// in _data, which supplies its rows. The helpers are not slots, so they are not run as tests.
class TstJsonIo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsBuiltInDocument_data();
    void loadsBuiltInDocument();
    void fillsCellsOfBuiltInEntries_data();
    void fillsCellsOfBuiltInEntries();
    void sortsByAddressKeepingKeyOrder();
    void keepsWholeEntryObject();
    void byteRowsSkipDerivedRows();
    void rejectsDocument_data();
    void rejectsDocument();
    void checksDescriptor_data();
    void checksDescriptor();
    void readsEntryMembers_data();
    void readsEntryMembers();
    void loadsDocumentWithoutEntries();
    void printsEveryMember();

private:
    QString writeDocument(const QByteArray &text);
    void loadBuiltIn(QStandardItemModel *model, const QString &device);

    // Lives as long as the test object and removes the written documents when it is destroyed.
    QTemporaryDir m_dir;
    // Number of documents named so far; it only grows, so no path is handed out twice.
    int m_documents = 0;
};

void TstJsonIo::initTestCase()
{
    initAppResources();
    QVERIFY(m_dir.isValid());
}

// Writes text to a fresh file; a null text leaves the file missing.
QString TstJsonIo::writeDocument(const QByteArray &text)
{
    // The counter is raised first, so the files are map1.js, map2.js and so on. A case that needs
    // a missing file can rely on its path never having been written.
    const QString path = m_dir.filePath(QStringLiteral("map%1.js").arg(++m_documents));
    // Tests for null, not for empty: QByteArray() leaves no file, while a non-null empty array
    // would create a file of zero bytes.
    if (!text.isNull()) {
        QFile file(path);
        // qFatal ends the run because QVERIFY cannot be used here: it expands to a plain return,
        // which a function returning a QString does not allow.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

// Loads a built-in map or records a failure with JsonIo's own message. QVERIFY2 returns from this
// helper only, so after a failed load the calling test still goes on with its next line.
void TstJsonIo::loadBuiltIn(QStandardItemModel *model, const QString &device)
{
    JsonIo io;
    QVERIFY2(io.load(Kind, resourcePath(device), model), qPrintable(io.errorString()));
}

void TstJsonIo::loadsBuiltInDocument_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("absent");

    // The VX250 row extends this list. The row counts follow from it: 32 rows for VX200, 32 - 3 =
    // 29 for VX240, and 29 - 4 = 25 for VX250.
    const QStringList vx240Absent{"COMPARATOR_THRESHOLD_HIGH_MSB", "COMPARATOR_THRESHOLD_LOW_MSB",
                                  "PROXIMITY_DATA_MSB"};
    QTest::newRow("VX200") << "VX200" << 32 << QStringList();
    QTest::newRow("VX240") << "VX240" << 29 << vx240Absent;
    QTest::newRow("VX250") << "VX250" << 25
                           << vx240Absent + QStringList{"OUTPUT_DATA_RATE_LSB", "OUTPUT_DATA_RATE_MID",
                                                        "OUTPUT_DATA_RATE_MSB", "OUTPUT_DATA_RATE_RAW"};
}

void TstJsonIo::loadsBuiltInDocument()
{
    QFETCH(QString, device);
    QFETCH(int, rows);
    QFETCH(QStringList, absent);

    QFile file(resourcePath(device));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The built-in maps begin with a UTF-8 byte order mark and use CRLF line ends. Checking the
    // raw bytes first makes sure that the load below really has to cope with both.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.contains("\r\n"));
    // Equal counts mean that no line feed stands without its carriage return.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));

    QStandardItemModel model;
    loadBuiltIn(&model, device);
    // The cast gives both sides the same type, which QCOMPARE requires.
    QCOMPARE(model.columnCount(), int(ColumnCount));
    QCOMPARE(headers(model), headerTexts());
    QCOMPARE(model.rowCount(), rows);

    // The files are not in key order; the rows are.
    QStringList keys = columnTexts(model, KeyColumn);
    // Looks for a neighbouring pair whose left key is greater than or equal to the right one.
    // Finding none proves strictly ascending order and so also rules out duplicates: A, B, B would
    // stop at the second pair.
    QVERIFY(std::adjacent_find(keys.begin(), keys.end(), std::greater_equal<QString>()) == keys.end());
    for (const QString &key : qAsConst(absent))
        QCOMPARE(rowOfKey(&model, key), -1);
}

// The cells follow the model's column order: alias, address, access, default, an empty cell,
// level, size, lower and upper range, write mask, read mask, description, key, "Byte" for level 0,
// read type and write type. A new or moved column means changing each list here and in
// readsEntryMembers_data.
void TstJsonIo::fillsCellsOfBuiltInEntries_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("cells");

    // With a read type but no write type the access cell is "R" and the last cell stays empty.
    QTest::newRow("VX200 read-only byte")
        << "VX200" << "REVISION_ID"
        << QStringList{"Revision ID", "0x00", "R", "", "", "0", "1", "", "", "", "",
                       "Read the revision ID", "REVISION_ID", "Byte", "Read Byte", ""};
    QTest::newRow("VX200 write mask")
        << "VX200" << "MIN_RP_CONFIGURATION"
        << QStringList{"Rp_MIN", "0x02", "RW", "", "", "0", "1", "0x20", "0x3F", "0x20", "",
                       "Set the minimum parallel resistance (Rp)", "MIN_RP_CONFIGURATION", "Byte",
                       "Read Byte", "Write Byte"};
    QTest::newRow("VX200 singleton range")
        << "VX200" << "INT_PIN_CONFIG"
        << QStringList{"INT Pin Configuration", "0x0A", "RW", "", "", "0", "1", "0x00", "0x04", "", "",
                       "Configure the interrupt pin function", "INT_PIN_CONFIG", "Byte", "Read Byte",
                       "Write Byte"};
    // A level 1 entry leaves the "Byte" cell empty. This one shares address 0x04 with other
    // entries and has size 3.
    QTest::newRow("VX200 bit field")
        << "VX200" << "VX_RESPTIME"
        << QStringList{"Response Time", "0x04", "RW", "", "", "1", "3", "0x02", "0x07", "", "",
                       "Set the response time", "VX_RESPTIME", "", "Read Bit", "Write Bit"};
    QTest::newRow("VX200 read mask")
        << "VX200" << "STATUS"
        << QStringList{"Status", "0x20", "R", "", "", "0", "1", "", "", "", "0xF0", "Read Status",
                       "STATUS", "Byte", "Read Byte", ""};
    QTest::newRow("VX200 read-only bit")
        << "VX200" << "STATUS_OSC"
        << QStringList{"Oscillator Status", "0x20", "R", "", "", "1", "1", "0x00", "0x01", "", "",
                       "Oscillator Status", "STATUS_OSC", "", "Read Bit", ""};
    // Size 2 at 0x06 spans 0x06 and 0x07, the two addresses that byteRowsSkipDerivedRows asks for.
    QTest::newRow("VX200 two-byte value")
        << "VX200" << "COMPARATOR_THRESHOLD_HIGH_RAW"
        << QStringList{"Comparator Threshold High", "0x06", "RW", "", "", "1", "2", "0x0000", "0x8000", "",
                       "", "Set the High Threshold", "COMPARATOR_THRESHOLD_HIGH_RAW", "", "Read Byte",
                       "Write Byte"};
    QTest::newRow("VX200 three-byte value")
        << "VX200" << "OUTPUT_DATA_RATE_RAW"
        << QStringList{"Frequency Counter Data (Raw)", "0x23", "R", "", "", "1", "3", "", "", "", "",
                       "Frequency Counter Data (Raw)", "OUTPUT_DATA_RATE_RAW", "", "Read Byte", ""};
    QTest::newRow("VX200 proximity data")
        << "VX200" << "PROXIMITY_DATA_RAW"
        << QStringList{"Proximity Data (Raw)", "0x21", "R", "", "", "1", "2", "", "", "", "",
                       "Proximity Data (Raw)", "PROXIMITY_DATA_RAW", "", "Read Byte", ""};
    QTest::newRow("VX240 threshold byte")
        << "VX240" << "COMPARATOR_THRESHOLD_HIGH_LSB"
        << QStringList{"Comparator Threshold High", "0x07", "RW", "", "", "0", "1", "0x00", "0x80", "", "",
                       "Set the High Threshold", "COMPARATOR_THRESHOLD_HIGH_LSB", "Byte", "Read Byte",
                       "Write Byte"};
    // The same key has size 2 and address 0x06 or its neighbour on VX200; here it is a single byte
    // but still level 1, so size and level are independent of each other.
    QTest::newRow("VX240 one-byte threshold")
        << "VX240" << "COMPARATOR_THRESHOLD_LOW_RAW"
        << QStringList{"Comparator Threshold Low", "0x09", "RW", "", "", "1", "1", "0x00", "0x80", "", "",
                       "Set the Low Threshold", "COMPARATOR_THRESHOLD_LOW_RAW", "", "Read Byte",
                       "Write Byte"};
    QTest::newRow("VX240 proximity byte")
        << "VX240" << "PROXIMITY_DATA_LSB"
        << QStringList{"Proximity Data", "0x22", "R", "", "", "0", "1", "", "", "", "",
                       "Read the proximity data", "PROXIMITY_DATA_LSB", "Byte", "Read Byte", ""};
    QTest::newRow("VX240 proximity data")
        << "VX240" << "PROXIMITY_DATA_RAW"
        << QStringList{"Proximity Data (Raw)", "0x22", "R", "", "", "1", "2", "", "", "", "",
                       "Proximity Data (Raw)", "PROXIMITY_DATA_RAW", "", "Read Byte", ""};
    // Same key and address as on VX240 but size 1 instead of 2, so mixing up the two maps would
    // show.
    QTest::newRow("VX250 proximity data")
        << "VX250" << "PROXIMITY_DATA_RAW"
        << QStringList{"Proximity Data (Raw)", "0x22", "R", "", "", "1", "1", "", "", "", "",
                       "Proximity Data (Raw)", "PROXIMITY_DATA_RAW", "", "Read Byte", ""};
}

void TstJsonIo::fillsCellsOfBuiltInEntries()
{
    QFETCH(QString, device);
    QFETCH(QString, key);
    QFETCH(QStringList, cells);

    QStandardItemModel model;
    loadBuiltIn(&model, device);
    const int row = rowOfKey(&model, key);
    // Stops before rowTexts is asked for row -1, where item() would return null.
    QVERIFY(row >= 0);
    QCOMPARE(rowTexts(model, row), cells);
}

// Sorting by address has to keep entries of one address in key order. QStandardItemModel sorts
// stably, so the order left by load survives among equal addresses. The expected list shows both
// effects: VX_AMPLITUDE, VX_CONFIG and VX_RESPTIME stay alphabetical, yet come before the CLOCK
// keys because their address is lower.
void TstJsonIo::sortsByAddressKeepingKeyOrder()
{
    QStandardItemModel model;
    loadBuiltIn(&model, "VX200");
    model.sort(AddressColumn);
    const QStringList expected{"REVISION_ID", "MAX_RP_CONFIGURATION", "MIN_RP_CONFIGURATION",
                               "SENSOR_FREQUENCY", "VX_AMPLITUDE", "VX_CONFIG", "VX_RESPTIME",
                               "CLOCK_CLKPD", "CLOCK_CLKSEL", "CLOCK_CONFIGURATION"};
    // Only the first ten rows are compared; the rest of the map may change without touching this
    // test.
    QCOMPARE(columnTexts(model, KeyColumn).mid(0, expected.size()), expected);
}

// The widgets later build on these exact values, so the documents must carry them.
void TstJsonIo::keepsWholeEntryObject()
{
    QFile file(resourcePath("VX200"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Looks at the raw text because trailing zeros are lost in parsing: 16.160 in the file is the
    // double 16.16 checked further down.
    QVERIFY(text.contains("\"0x14\": 16.160,"));
    QVERIFY(text.contains("\"scale\": 2.500,"));

    QStandardItemModel model;
    loadBuiltIn(&model, "VX200");

    // Follows widgets, kind, format and arg inside the stored object. A missing step gives
    // Undefined, which then reads as an empty object or 0 and fails the comparison.
    const auto arg = [&](const QString &key, const QString &kind) {
        return entryObject(model, key)["widgets"][kind]["format"]["arg"];
    };
    const QJsonObject maxRp = arg("MAX_RP_CONFIGURATION", "combobox")["map"].toObject();
    QCOMPARE(maxRp.size(), 32);
    QCOMPARE(maxRp["0x00"].toDouble(), 3926.991);
    // QCOMPARE treats doubles as equal when they differ by about one part in 10^12, so this
    // compares the parsed number and not its spelling.
    QCOMPARE(maxRp["0x14"].toDouble(), 16.16);
    QCOMPARE(maxRp["0x1F"].toDouble(), 0.798);
    const QJsonObject minRp = arg("MIN_RP_CONFIGURATION", "combobox")["map"].toObject();
    QCOMPARE(minRp.size(), 32);
    // These keys run from 0x20 to 0x3F, again 32 of them. They are the keys of maxRp with bit 0x20
    // set, which is this register's write mask: 0x00 becomes 0x20 and 0x1F becomes 0x3F, with the
    // same values at both ends.
    QCOMPARE(minRp["0x20"].toDouble(), 3926.991);
    QCOMPARE(minRp["0x3F"].toDouble(), 0.798);
    QCOMPARE(arg("SENSOR_FREQUENCY", "combobox")["expScale"].toDouble(), 0.014505366985784741);
    QCOMPARE(arg("VX_RESPTIME", "combobox")["zero"], QJsonValue(true));
    QCOMPARE(arg("PROXIMITY_DATA_RAW", "label")["width"].toDouble(), 4.0);

    const QJsonValue style = entryObject(model, "STATUS_OSC")["widgets"]["label"]["style"];
    QCOMPARE(style["type"].toString(), QStringLiteral("map"));
    // The comparison is exact, so the space after the closing brace belongs to the expected value.
    QCOMPARE(style["arg"]["map"]["0x00"].toString(), QStringLiteral("QLabel { background-color : #CCFFCC; } "));
    QCOMPARE(style["arg"]["map"]["0x01"].toString(), QStringLiteral("QLabel { background-color : #FFCCCC; } "));
    QCOMPARE(style["arg"]["keyWidth"].toDouble(), 2.0);

    // An entry without widgets must be stored as it is, with no empty member added.
    QVERIFY(!entryObject(model, "VX_CONFIG").toObject().contains("widgets"));
    QCOMPARE(entryObject(model, "VX_AMPLITUDE")["parent"].toString(), QStringLiteral("VX_CONFIG"));
    // 0x18 selects bits 3 and 4 of the parent register's byte.
    QCOMPARE(entryObject(model, "VX_AMPLITUDE")["byteMask"].toString(), QStringLiteral("0x18"));
}

// byteRows has to return the level 0 rows for a run of addresses, in address order, and pass over
// level 1 rows that start at the same address.
void TstJsonIo::byteRowsSkipDerivedRows()
{
    QStandardItemModel model;
    loadBuiltIn(&model, "VX200");
    model.sort(AddressColumn);
    // The row numbers are looked up after the sort, because sorting moves the rows.
    // COMPARATOR_THRESHOLD_HIGH_RAW also sits at 0x06 but has level 1, so it must not appear.
    const QList<int> expected{rowOfKey(&model, "COMPARATOR_THRESHOLD_HIGH_LSB"),
                              rowOfKey(&model, "COMPARATOR_THRESHOLD_HIGH_MSB")};
    QCOMPARE(byteRows(&model, 0x06, 2), expected);
    QCOMPARE(rowOfKey(&model, "NO_SUCH_KEY"), -1);

    // Here the derived row comes first at its address, and "0xa" is not "0x0A".
    const QByteArray text = document(", \"A_WORD\": {\"level\": 1, \"code\": \"0x06\"},"
                                     " \"B_LOW\": {\"level\": 0, \"code\": \"0x06\"},"
                                     " \"C_HIGH\": {\"level\": 0, \"code\": \"0x07\"},"
                                     " \"D_ODD\": {\"level\": 0, \"code\": \"0xa\"}");
    JsonIo io;
    // Loads into the model that is already filled and sorted by address. The new rows replace the
    // old ones and stand in key order again: A_WORD 0, B_LOW 1, C_HIGH 2, D_ODD 3.
    QVERIFY(io.load(Kind, writeDocument(text), &model));
    // Addresses 0x06 and 0x07 give rows 1 and 2; row 0 is skipped for its level. The extra
    // parentheses keep the comma in the list from splitting the macro's arguments.
    QCOMPARE(byteRows(&model, 0x06, 2), (QList<int>{1, 2}));
    QVERIFY(byteRows(&model, 0x0A, 1).isEmpty());
}

void TstJsonIo::rejectsDocument_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");

    QTest::newRow("missing file") << QByteArray() << "No such file or directory";
    QTest::newRow("not JSON") << QByteArray("{\"DESCRIPTION\": ")
                              << "Error parsing JSON File: %1, unterminated object";
    QTest::newRow("empty object") << QByteArray("{}") << "Error parsing JSON File: %1, no error occurred";
    QTest::newRow("empty array") << QByteArray("[]") << "Error parsing JSON File: %1, no error occurred";
    QTest::newRow("array") << QByteArray("[{\"DESCRIPTION\": {}}]") << "Invalid Descriptor";
    QTest::newRow("no DESCRIPTION") << QByteArray("{\"STATUS\": {\"level\": 0}}") << "Invalid Descriptor";
    const QString twice = QStringLiteral("Error parsing JSON File: %1, the key \"%2\" appears twice in one object (line %3)");
    QTest::newRow("entry twice") << document(",\n\"A\": {\"level\": 0},\n\"A\": {\"level\": 1}")
                                 << twice.arg("%1", "A", "3");
    QTest::newRow("member twice, once escaped")
        << entryDocument("{\"level\": 0, \"types\": [{\"r\": \"x\"}], \"l\\u0065vel\": 1}")
        << twice.arg("%1", "level", "1");
    QTest::newRow("nested member twice") << entryDocument("{\"level\": 0, \"types\": {\"r\": \"x\", \"r\": \"y\"}}")
                                         << twice.arg("%1", "r", "1");
}

// Every failure keeps what an earlier load put into the model.
void TstJsonIo::rejectsDocument()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);

    QStandardItemModel model;
    // The model starts with the 32 rows of VX200, so the checks below can tell an untouched model
    // from a cleared one.
    loadBuiltIn(&model, "VX200");
    const QString path = writeDocument(text);
    JsonIo io;
    QVERIFY(!io.load(Kind, path, &model));
    // arg() is applied only where the message has a place marker, since Qt prints a warning when
    // there is none to replace.
    QCOMPARE(io.errorString(), error.contains("%1") ? error.arg(path) : error);
    QCOMPARE(model.rowCount(), 32);
    QCOMPARE(headers(model), headerTexts());
    QCOMPARE(model.item(0, KeyColumn)->text(), QStringLiteral("CLOCK_CLKPD"));
}

// Each row changes one member of the valid descriptor, so the rows together spell out which
// differences load tolerates.
void TstJsonIo::checksDescriptor_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("accepted");

    const auto row = [](const char *name, const QString &member, const QJsonValue &value, bool accepted) {
        QTest::newRow(name) << documentWith(member, value) << accepted;
    };
    // The company must match in full; a longer name that merely begins with the right one is
    // refused.
    row("company", "COMPANYNAME", "Corvale Inc", false);
    row("no company", "COMPANYNAME", QJsonValue::Undefined, false);
    row("product", "PRODUCTNAME", "VX240 EVM GUI", false);
    row("version 1.0.4.1", "PRODUCTVERSION", "1.0.4.1", true);
    row("version 1.0.4", "PRODUCTVERSION", "1.0.4", true);
    row("version 1.0.4.2", "PRODUCTVERSION", "1.0.4.2", false);
    row("version 1.0.10.0", "PRODUCTVERSION", "1.0.10.0", false);
    // Unlike the company, the version may be missing, and the next row shows that a text without a
    // leading number is let through as well.
    row("no version", "PRODUCTVERSION", QJsonValue::Undefined, true);
    row("version not a number", "PRODUCTVERSION", "v2", true);
    row("kind", "NAME", "Register Settings File", false);
    row("device", "DEVICE", "VX240", false);
    // The firmware is read as hexadecimal with or without the prefix, so "300" equals "0x0300".
    // The next two rows lie one above and one below it, which shows that the value has to match
    // and is not a minimum.
    row("firmware 300", "FIRMWARE", "300", true);
    row("firmware 0x0301", "FIRMWARE", "0x0301", false);
    row("firmware 0x02FF", "FIRMWARE", "0x02FF", false);
    // The value is right but the JSON type is not: the firmware has to be a string.
    row("firmware as number", "FIRMWARE", 0x300, false);
}

void TstJsonIo::checksDescriptor()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);

    QStandardItemModel model;
    JsonIo io;
    QCOMPARE(io.load(Kind, writeDocument(text), &model), accepted);
    // A successful load leaves the error text empty; a refusal gives the same message whichever
    // member was wrong.
    QCOMPARE(io.errorString(), accepted ? QString() : QStringLiteral("Invalid Descriptor"));
    QCOMPARE(model.rowCount(), accepted ? 1 : 0);
}

void TstJsonIo::readsEntryMembers_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QStringList>("cells"); // empty: the entry is not loaded

    QTest::newRow("every member")
        << QByteArray("{\"alias\": \"Alias\", \"desc\": \"Desc\", \"code\": \"0x0B\", \"level\": 0, \"size\": 1,"
                      " \"types\": {\"r\": \"Read Byte\", \"w\": \"Write Byte\"}, \"range\": [[\"0x00\", \"0x01\"]],"
                      " \"writeMask\": \"0x80\", \"readMask\": \"0x0F\", \"default\": \"0x01\"}")
        << QStringList{"Alias", "0x0B", "RW", "0x01", "", "0", "1", "0x00", "0x01", "0x80", "0x0F", "Desc",
                       "ENTRY", "Byte", "Read Byte", "Write Byte"};
    QTest::newRow("fractional level, no types")
        << QByteArray("{\"level\": 1.7, \"size\": 2.9, \"code\": \"0x04\"}")
        << QStringList{"", "0x04", "", "", "", "1", "2", "", "", "", "", "", "ENTRY", "", "", ""};
    QTest::newRow("wrong member types")
        << QByteArray("{\"level\": 0, \"alias\": 5, \"desc\": null, \"code\": [\"0x01\"], \"size\": \"2\","
                      " \"types\": {\"r\": 1, \"w\": \"Write Byte\"}, \"range\": \"0x00\", \"writeMask\": true}")
        << QStringList{"", "", "W", "", "", "0", "0", "", "", "", "", "", "ENTRY", "Byte", "", "Write Byte"};
    QTest::newRow("types not an object")
        << QByteArray("{\"level\": 0, \"types\": \"Read Byte\"}")
        << QStringList{"", "", "", "", "", "0", "0", "", "", "", "", "", "ENTRY", "Byte", "", ""};
    QTest::newRow("empty range arrays")
        << QByteArray("{\"level\": 0, \"range\": [[]]}")
        << QStringList{"", "", "", "", "", "0", "0", "", "", "", "", "", "ENTRY", "Byte", "", ""};
    QTest::newRow("mixed range")
        << QByteArray("{\"level\": 0, \"range\": [[\"0x01\", \"0x02\"], [\"0x05\"]]}")
        << QStringList{"", "", "", "", "", "0", "0", "0x01", "0x05", "", "", "", "ENTRY", "Byte", "", ""};
    QTest::newRow("equal keys in different objects, a value equal to a key")
        << QByteArray("{\"level\": 0, \"alias\": \"level\", \"types\": {\"r\": \"r\", \"w\": \"W\\\"r\"},"
                      " \"range\": [{\"level\": 1}, {\"level\": 2}]}")
        << QStringList{"level", "", "RW", "", "", "0", "0", "", "", "", "", "", "ENTRY", "Byte", "r", "W\"r"};
    QTest::newRow("level as string") << QByteArray("{\"level\": \"1\", \"alias\": \"A\"}") << QStringList();
    QTest::newRow("level null") << QByteArray("{\"level\": null}") << QStringList();
    QTest::newRow("no level") << QByteArray("{\"alias\": \"A\"}") << QStringList();
    QTest::newRow("not an object") << QByteArray("5") << QStringList();
}

void TstJsonIo::readsEntryMembers()
{
    QFETCH(QByteArray, entry);
    QFETCH(QStringList, cells);

    const QByteArray text = entryDocument(entry);
    QStandardItemModel model;
    JsonIo io;
    QVERIFY(io.load(Kind, writeDocument(text), &model));
    if (cells.isEmpty()) {
        QCOMPARE(model.rowCount(), 0);
        return;
    }
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(rowTexts(model, 0), cells);
    // The stored object must equal the one parsed from the same text, so members that gave an
    // empty cell, such as an alias of 5, are still kept in it.
    QCOMPARE(entryObject(model, "ENTRY"), QJsonDocument::fromJson(text).object().value("ENTRY"));
}

// A document with nothing but a valid descriptor is a success and not an error: the 32 earlier
// rows go and the headers stay. Compare rejectsDocument, where the old rows remain.
void TstJsonIo::loadsDocumentWithoutEntries()
{
    QStandardItemModel model;
    loadBuiltIn(&model, "VX200");
    JsonIo io;
    QVERIFY(io.load(Kind, writeDocument(document("")), &model));
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(headers(model), headerTexts());
}

void TstJsonIo::printsEveryMember()
{
    const QJsonObject object = QJsonDocument::fromJson(
        R"({"a": null, "b": true, "c": false, "d": 2.5, "e": "text", "f": [1, ["x"]], "g": {"h": 0}})")
        .object();
    // The capture has to exist before printObject runs, or the lines would not be collected.
    LogCapture log;
    JsonIo().printObject(object);
    // Plain values print behind their key on one line. An array or object prints its key alone and
    // then its contents, and elements of an array have no key. The inner ["x"] gets no line of its
    // own, just its element.
    QCOMPARE(log.lines(), (QStringList{"\"a\" NULL", "\"b\" true", "\"c\" false", "\"d\" 2.5", "\"e\" \"text\"",
                                       "\"f\"", "1", "\"x\"", "\"g\"", "\"h\" 0"}));
}

// Supplies main() and runs the slots. The moc file is included below it because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstJsonIo)
#include "tst_jsonio.moc"
