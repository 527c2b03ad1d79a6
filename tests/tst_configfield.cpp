/*
 * Checks how text, codes and register bytes turn into one another for the entries of a register
 * map. Each test call loads the built-in VX200 map afresh, puts given bytes into its value column
 * and looks up fields by key. Text goes through parse() to a code, fits() judges a code, and
 * writes() splits it into byte rows, which the test stores so that code() can read them back. The
 * map lies in the program's resources, so initTestCase() must register these before any map is
 * built.
 */
#include "core/appresources.h"
#include "core/helpers.h"
#include "model/configfield.h"
#include "model/jsonio.h"
#include "model/registermodel.h"

#include <QStandardItemModel>
#include <QtTest>

using namespace RegisterModel;

namespace {

using Values = QMap<QString, int>;

// A built-in map with the given byte values stored as the link stores them.
class Map
{
public:
    // Ends the whole run if the map does not load, as no test could mean anything without it. The
    // given bytes then replace the loaded values, row by row.
    explicit Map(const Values &values = {})
    {
        if (!JsonIo().load("Register Object File", ":/res/configs/default_VX200.js", &model))
            qFatal("cannot load the VX200 map");
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            set(row(it.key()), it.value());
    }

    int row(const QString &key) const { return rowOfKey(&model, key); }
    // The field works on this map's model: it sees later calls of set(), and the map must outlive
    // it.
    ConfigField field(const QString &key) const { return ConfigField(&model, row(key)); }
    // Stores text and not a number, with two hex digits: 5 becomes 0x05.
    void set(int row, int value) { model.item(row, ValueColumn)->setText(hexText(value, 2)); }

    QStandardItemModel model;
};

} // namespace

class TstConfigField : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void picksThePanelsWidget();
    void parsesUserText_data();
    void parsesUserText();
    void writesRoundTrip_data();
    void writesRoundTrip();
    void fitsCodes_data();
    void fitsCodes();
};

void TstConfigField::initTestCase()
{
    initAppResources();
}

// Covers what an entry offers a panel: its widget kind, its choices, its display text and its
// number range.
void TstConfigField::picksThePanelsWidget()
{
    const Map map;
    QCOMPARE(map.field("SENSOR_FREQUENCY").kind(), QString("combobox"));
    QCOMPARE(map.field("SENSOR_FREQUENCY").choices().size(), 222);
    QCOMPARE(map.field("SENSOR_FREQUENCY").text(0x94), QString("350.537 kHz"));
    // Code 3 is missing, so the choices are a list of codes and not a range.
    QCOMPARE(map.field("INT_PIN_MODE").choices(), QList<int>({0, 1, 2, 4}));
    QCOMPARE(map.field("REVISION_ID").kind(), QString("label"));
    // This register is edited through its bit fields VX_AMPLITUDE and VX_RESPTIME. It has no
    // widget itself, and thus no display text for a code.
    QCOMPARE(map.field("VX_CONFIG").kind(), QString());
    QCOMPARE(map.field("VX_CONFIG").text(3), QString());
    // The lookup uses the key, while name() gives the short name shown to users.
    QCOMPARE(map.field("MAX_RP_CONFIGURATION").name(), QString("Rp_MAX"));
    QVERIFY(map.field("VX_AMPLITUDE").isBitField());
    QVERIFY(!map.field("COMPARATOR_THRESHOLD_HIGH_RAW").isBitField());
    QVERIFY(!map.field("STATUS_OSC").isWritable());

    // Start values outside the expected range show that spinRange() really sets both.
    int low = -1, high = -1;
    QVERIFY(map.field("COMPARATOR_THRESHOLD_HIGH_RAW").spinRange(&low, &high));
    // The upper limit is 32768, although two bytes could hold 65535.
    QCOMPARE(QList<int>({low, high}), QList<int>({0, 0x8000}));
    QVERIFY(!map.field("POWER_MODE").spinRange(&low, &high));

    // A kind asked for by name that the entry lacks, and rows without an entry.
    QCOMPARE(ConfigField(&map.model, map.row("POWER_MODE"), "spinbox").kind(), QString());
    // The rows just before the first and just after the last are the nearest ones without an
    // entry.
    QVERIFY(!ConfigField(&map.model, -1).isValid());
    QVERIFY(!ConfigField(&map.model, map.model.rowCount()).isValid());
    QVERIFY(map.field("STATUS").isValid());
}

// Columns are the key, the typed text, the code it must give and, for refusals, a piece of the
// message. Case, blanks, a missing unit and singular or plural are forgiven, but a value between
// two choices is not rounded.
void TstConfigField::parsesUserText_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");  // -1: refused
    QTest::addColumn<QString>("error"); // part of the error text

    QTest::newRow("Rp panel text") << "MAX_RP_CONFIGURATION" << "12.120 kOhms" << 0x15 << "";
    QTest::newRow("Rp case and blanks") << "MAX_RP_CONFIGURATION" << " 12.120KOHMS " << 0x15 << "";
    QTest::newRow("Rp singular unit") << "MAX_RP_CONFIGURATION" << "12.12kOhm" << 0x15 << "";
    QTest::newRow("Rp lower case unit") << "MAX_RP_CONFIGURATION" << "12.12 kohms" << 0x15 << "";
    QTest::newRow("Rp bare number") << "MAX_RP_CONFIGURATION" << "3926.991" << 0 << "";
    // 12.1 lies between 12.120 and 9.235, and the message names both, the closer one first.
    QTest::newRow("Rp between choices") << "MAX_RP_CONFIGURATION" << "12.1 kOhms" << -1
                                        << "nearest: 12.120 kOhms, 9.235 kOhms";
    QTest::newRow("Rp other unit") << "MAX_RP_CONFIGURATION" << "12.12 kHz" << -1 << "choices: 3926.991 kOhms";
    QTest::newRow("frequency") << "SENSOR_FREQUENCY" << "350.537kHz" << 0x94 << "";
    // Compared as a number and without a unit, so 2.5 finds its choice whatever zeros the display
    // text carries.
    QTest::newRow("frequency trailing zeros") << "SENSOR_FREQUENCY" << "2.5" << 0 << "";
    QTest::newRow("response time plural") << "VX_RESPTIME" << "768 cycle" << 4 << "";
    QTest::newRow("response time 0 is no choice") << "VX_RESPTIME" << "0 cycles" << -1 << "nearest: 192 cycles";
    QTest::newRow("amplitude") << "VX_AMPLITUDE" << "4V" << 2 << "";
    QTest::newRow("power text") << "POWER_MODE" << "active" << 1 << "";
    QTest::newRow("power text with dash") << "POWER_MODE" << "Stand-By" << 0 << "";
    QTest::newRow("power unknown") << "POWER_MODE" << "standby" << -1 << "choices: Stand-By, Active";
    // 1 is the code of Active, but for an entry with named choices only the name counts as text.
    QTest::newRow("power code is no text") << "POWER_MODE" << "1" << -1 << "choices: Stand-By, Active";
    QTest::newRow("empty") << "POWER_MODE" << "" << -1 << "choices:";
    QTest::newRow("spin number") << "COMPARATOR_THRESHOLD_HIGH_RAW" << "4660" << 4660 << "";
    QTest::newRow("spin top limit") << "COMPARATOR_THRESHOLD_HIGH_RAW" << "32768" << 32768 << "";
    // A fraction of zero is still a whole number, while 12.5 below is refused.
    QTest::newRow("spin zero fraction") << "COMPARATOR_THRESHOLD_HIGH_RAW" << "12.0" << 12 << "";
    QTest::newRow("spin above limit") << "COMPARATOR_THRESHOLD_HIGH_RAW" << "32769" << -1 << "0 to 32768";
    QTest::newRow("spin negative") << "COMPARATOR_THRESHOLD_HIGH_RAW" << "-1" << -1 << "0 to 32768";
    QTest::newRow("spin fraction") << "COMPARATOR_THRESHOLD_HIGH_RAW" << "12.5" << -1 << "decimals";
    QTest::newRow("spin with unit") << "COMPARATOR_THRESHOLD_HIGH_RAW" << "12 V" << -1 << "not a number";
    // Without choices or a spin range the text is read as a raw code, decimal or hex, limited only
    // by the width of the register.
    QTest::newRow("label raw hex") << "REVISION_ID" << "0x1f" << 0x1F << "";
    QTest::newRow("label raw decimal") << "REVISION_ID" << "255" << 255 << "";
    QTest::newRow("label raw too wide") << "REVISION_ID" << "256" << -1 << "0 to 255";
    QTest::newRow("no widget, bits only") << "VX_CONFIG" << "0x20" << 0x20 << "";
    QTest::newRow("no widget, no number") << "VX_CONFIG" << "high" << -1 << "not a code";
}

void TstConfigField::parsesUserText()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(QString, error);

    const Map map;
    // Set to a value no accepted row expects, so a parse() that returned true without storing a
    // code would be noticed.
    int parsed = -1;
    QString message;
    QCOMPARE(map.field(key).parse(text, &parsed, &message), code >= 0);
    if (code >= 0)
        QCOMPARE(parsed, code);
    else
        QVERIFY2(message.contains(error), qPrintable(message));
}

void TstConfigField::writesRoundTrip_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<Values>("before");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<int>("readBack");

    // 0x1234 splits into 0x34 for the lower address and 0x12 for the higher, in that order.
    QTest::newRow("two bytes, lowest address first")
        << "COMPARATOR_THRESHOLD_HIGH_RAW" << Values() << 0x1234
        << QStringList{"COMPARATOR_THRESHOLD_HIGH_LSB 0x34", "COMPARATOR_THRESHOLD_HIGH_MSB 0x12"} << 0x1234;
    // 0x05 goes out as 0x25 because the mask sets bit 0x20, and reading back gives 0x25 as well,
    // not the code asked for.
    QTest::newRow("write mask forced") << "MIN_RP_CONFIGURATION" << Values() << 0x05
                                       << QStringList{"MIN_RP_CONFIGURATION 0x25"} << 0x25;
    // The amplitude starts at bit 3, so code 2 adds 0x10, and the lower 0x07 stays: 0x17.
    QTest::newRow("bit field keeps the other bits") << "VX_AMPLITUDE" << Values{{"VX_CONFIG", 0x07}} << 2
                                                    << QStringList{"VX_CONFIG 0x17"} << 2;
    // The response time fills the low three bits: 0x1F keeps its 0x18 and takes 3, which makes
    // 0x1B.
    QTest::newRow("low bit field keeps the other bits") << "VX_RESPTIME" << Values{{"VX_CONFIG", 0x1F}} << 3
                                                        << QStringList{"VX_CONFIG 0x1B"} << 3;
    // No write is made, so the code read back is the old one, built from the three bytes with the
    // lowest first: 0x030201.
    QTest::newRow("read-only writes nothing") << "OUTPUT_DATA_RATE_RAW"
                                              << Values{{"OUTPUT_DATA_RATE_LSB", 0x01},
                                                        {"OUTPUT_DATA_RATE_MID", 0x02},
                                                        {"OUTPUT_DATA_RATE_MSB", 0x03}}
                                              << 0x123 << QStringList() << 0x030201;
}

// The writes a code turns into, and the code the model shows once they are stored.
void TstConfigField::writesRoundTrip()
{
    QFETCH(QString, key);
    QFETCH(Values, before);
    QFETCH(int, code);
    QFETCH(QStringList, writes);
    QFETCH(int, readBack);

    Map map(before);
    const ConfigField field = map.field(key);
    QStringList made;
    // The writes are computed once, before the first is stored, so storing one cannot change the
    // next.
    for (const ConfigField::Write &w : field.writes(code)) {
        made << map.model.item(w.row, KeyColumn)->text() + " " + hexText(w.value, 2);
        map.set(w.row, w.value);
    }
    QCOMPARE(made, writes);
    // The same field object is asked again, which shows that it reads the model at the time of the
    // call.
    QCOMPARE(field.code(), readBack);
    // Whatever the field is built on, its dependencies must be whole registers and not other bit
    // fields.
    for (int row : field.dependencyRows())
        QVERIFY(isByteRow(&map.model, row));
}

// A code can fail in three ways: too wide for its bits, outside the spin limits, or not among the
// choices. The message tells which.
void TstConfigField::fitsCodes_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("error"); // empty: fits

    QTest::newRow("one-bit field") << "POWER_MODE" << 1 << "";
    QTest::newRow("one-bit field, two") << "POWER_MODE" << 2 << "0 to 1";
    // 3 fits into two bits, so here it is the list of choices that refuses it.
    QTest::newRow("two-bit field, no choice") << "VX_AMPLITUDE" << 3 << "not a code";
    QTest::newRow("three-bit field, below choices") << "VX_RESPTIME" << 1 << "not a code";
    QTest::newRow("spin top limit") << "COMPARATOR_THRESHOLD_HIGH_RAW" << 0x8000 << "";
    QTest::newRow("spin above limit") << "COMPARATOR_THRESHOLD_HIGH_RAW" << 0x8001 << "0 to 32768";
    // The message names the limit of two bytes, 65535, and not the spin limit of 32768: the width
    // is judged first.
    QTest::newRow("beyond two bytes") << "COMPARATOR_THRESHOLD_HIGH_RAW" << 0x10000 << "0 to 65535";
    QTest::newRow("negative") << "REVISION_ID" << -1 << "0 to 255";
    QTest::newRow("three bytes") << "OUTPUT_DATA_RATE_RAW" << 0xFFFFFF << "";
    QTest::newRow("Rp last choice") << "MAX_RP_CONFIGURATION" << 0x1F << "";
    QTest::newRow("Rp beyond choices") << "MAX_RP_CONFIGURATION" << 0x20 << "not a code";
}

void TstConfigField::fitsCodes()
{
    QFETCH(QString, key);
    QFETCH(int, code);
    QFETCH(QString, error);

    const Map map;
    QString message;
    QCOMPARE(map.field(key).fits(code, &message), error.isEmpty());
    // For a code that fits, the expected text is empty and this check passes with any message.
    QVERIFY2(message.contains(error), qPrintable(message));
}

// Unlike the guiless variant, this creates a GUI application object, so Qt needs a usable platform
// plugin.
QTEST_MAIN(TstConfigField)
#include "tst_configfield.moc"
