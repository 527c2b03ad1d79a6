// Register map documents that once stalled or crashed the configuration panel: counts so large
// that honouring them would take forever, all memory, or Qt's number conversion down.
#include "registers/genwindow.h"
#include "model/jsonio.h"
#include "model/registermodel.h"
#include "model/valueformat.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

using namespace RegisterModel;

namespace {

// Goes under the DESCRIPTION key of each document that load() writes, so a test only has to supply
// its register entries.
QJsonObject descriptor()
{
    return {{"COMPANYNAME", "Corvale"}, {"PRODUCTNAME", "VX200 EVM GUI"}, {"PRODUCTVERSION", "1.0.3.0"},
            {"NAME", "Register Object File"}, {"DEVICE", "VX200"}, {"FIRMWARE", "0x0300"}};
}

// The level decides whether byteRows() returns the row: A_WORD shares address 0x06 with A_LOW but
// has level 1, and no expected result includes it.
QJsonObject byteEntry(const QString &code, int level)
{
    const QJsonObject types{{"r", "Read Byte"}, {"w", "Write Byte"}};
    return {{"code", code}, {"level", level}, {"size", 1}, {"types", types}};
}

// One shape serves two uses: ValueFormat::text() takes it directly, and the combo box test adds a
// range to it.
QJsonObject widget(const QString &type, const QJsonObject &arg)
{
    return {{"format", QJsonObject{{"type", type}, {"arg", arg}}}};
}

} // namespace

class TstFuzzFindings : public QObject
{
    Q_OBJECT

private slots:
    void documentCountsAreBounded_data();
    void documentCountsAreBounded();
    void byteRowsOfAnyCount_data();
    void byteRowsOfAnyCount();
    void comboBoxListsAtMost1024Codes();

private:
    // Loads a document of the entries into model.
    void load(const QJsonObject &entries, QStandardItemModel *model);

    QTemporaryDir m_dir;
};

// Has to return void because QVERIFY leaves by a plain return. A failed check therefore ends only
// this helper, and the calling test carries on.
void TstFuzzFindings::load(const QJsonObject &entries, QStandardItemModel *model)
{
    QJsonObject top = entries;
    top.insert("DESCRIPTION", descriptor());
    const QString path = m_dir.filePath("map.js");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(top).toJson());
    // Flushes the buffered text, so that the whole document is on disk before JsonIo is given the
    // path.
    file.close();
    JsonIo io;
    QVERIFY2(io.load("Register Object File", path, model), qPrintable(io.errorString()));
}

void TstFuzzFindings::documentCountsAreBounded_data()
{
    QTest::addColumn<QJsonObject>("widget");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    // 1e10 is above the 32-bit int maximum of 2147483647, so the count is both too large to honour
    // and not representable as an int.
    QTest::newRow("decimals beyond a spin box's 323")
        << widget("numeric", {{"fig", 1e10}}) << 5 << QString::number(5.0, 'f', 323);
    QTest::newRow("hex width beyond 16 digits")
        << widget("numeric", {{"width", 1e10}}) << 0x1234 << "4660 (0x0000000000001234)";
    QTest::newRow("unit and hex width beyond 16 digits")
        << widget("linear", {{"scale", 1}, {"unit", "V"}, {"width", 1e300}}) << 3 << "3 V (0x0000000000000003)";
    // Here the width concerns a lookup key and not the shown text: the map's key has 16 digits,
    // and code 5 still has to find it.
    QTest::newRow("key width beyond 16 digits")
        << widget("map", {{"keyWidth", 1e10}, {"map", QJsonObject{{"0x0000000000000005", "five"}}}}) << 5 << "five";
}

void TstFuzzFindings::documentCountsAreBounded()
{
    QFETCH(QJsonObject, widget);
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(ValueFormat::text(code, widget), text);
}

void TstFuzzFindings::byteRowsOfAnyCount_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("keys");

    QTest::newRow("two bytes") << 0x06 << 2 << QStringList{"A_LOW", "B_HIGH"};
    // 0x06 + INT_MAX would overflow an int. The span reaches past 0x7FFFFFFF, which is INT_MAX
    // itself, so C_TOP belongs to it.
    QTest::newRow("count past the int range") << 0x06 << INT_MAX << QStringList{"A_LOW", "B_HIGH", "C_TOP"};
    // Addresses beyond the last one must not wrap round and pick up the low rows.
    QTest::newRow("last address") << INT_MAX << INT_MAX << QStringList{"C_TOP"};
    QTest::newRow("no count") << 0x06 << 0 << QStringList{};
}

// Only a size's addresses that the model has cost anything, whatever the size.
void TstFuzzFindings::byteRowsOfAnyCount()
{
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(QStringList, keys);
    QStandardItemModel model;
    load({{"A_LOW", byteEntry("0x06", 0)}, {"A_WORD", byteEntry("0x06", 1)}, {"B_HIGH", byteEntry("0x07", 0)},
          {"C_TOP", byteEntry("0x7FFFFFFF", 0)}},
         &model);

    // Rows are looked up by key, so the test does not depend on their numbers. The list comparison
    // is ordered, so byteRows() has to return them by rising address.
    QList<int> expected;
    for (const QString &key : keys)
        expected << rowOfKey(&model, key);
    QCOMPARE(byteRows(&model, first, count), expected);
}

void TstFuzzFindings::comboBoxListsAtMost1024Codes()
{
    QJsonObject entry = byteEntry("0x01", 0);
    QJsonObject combo = widget("linear", {{"scale", 1}, {"unit", "V"}});
    // 0x00 to 0xFFFFF spans 1048576 codes. The panel keeps the first 1024, so the last entry is
    // index 1023 with code 1023.
    combo.insert("range", QJsonArray{QJsonArray{"0x00", "0xFFFFF"}});
    entry.insert("widgets", QJsonObject{{"combobox", combo}});
    QStandardItemModel model;
    load({{"WIDE", entry}}, &model);

    // Declared after the model, and so destroyed before it.
    GenWindow panel;
    panel.setSourceModel(&model);
    const auto *box = panel.findChild<QComboBox *>();
    QVERIFY(box);
    QCOMPARE(box->count(), 1024);
    QCOMPARE(box->itemData(1023).toInt(), 1023);
    QCOMPARE(box->itemText(1023), QStringLiteral("1023 V"));
}

QTEST_MAIN(TstFuzzFindings)
#include "tst_fuzzfindings.moc"
