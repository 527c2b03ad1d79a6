/*
 * Checks how ValueFormat turns a register code into display text and a style sheet, and which
 * format types each kind of widget accepts. The widget objects come either from the built-in VX200
 * document, which initTestCase loads once into a shared model, or from small hand-made objects.
 * The data methods build the rows from them and the matching test methods make the calls. Rows
 * taken from the document therefore depend on its contents as well as on the formatting code.
 */
#include "core/appresources.h"
#include "model/jsonio.h"
#include "model/registermodel.h"
#include "model/valueformat.h"

#include <QJsonObject>
#include <QStandardItemModel>
#include <QtTest>

using namespace RegisterModel;

namespace {

QJsonObject formatWidget(const QString &type, const QJsonObject &arg)
{
    return {{"format", QJsonObject{{"type", type}, {"arg", arg}}}};
}

// The widget with one format argument replaced (Undefined removes it).
QJsonObject withArg(QJsonObject widget, const QString &name, const QJsonValue &value)
{
    // toObject() returns copies, so the changed arg has to be put back into format and format back
    // into widget, or the edit would be lost. The widget is passed by value, which lets rows share
    // one base object.
    QJsonObject format = widget.value("format").toObject();
    QJsonObject arg = format.value("arg").toObject();
    if (value.isUndefined())
        arg.remove(name);
    else
        arg.insert(name, value);
    format.insert("arg", arg);
    widget.insert("format", format);
    return widget;
}

} // namespace

class TstValueFormat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formatsCode_data();
    void formatsCode();
    void unknownTypeGivesNoText();
    void styleSheetFromStyleMap_data();
    void styleSheetFromStyleMap();
    void kindsAcceptTypes_data();
    void kindsAcceptTypes();

private:
    QJsonObject widget(const QString &key, const QString &kind) const;

    QStandardItemModel m_model;
};

void TstValueFormat::initTestCase()
{
    initAppResources();
    // If this load fails, Qt Test runs none of the test methods, so the data methods can count on
    // a filled model.
    QVERIFY(JsonIo().load("Register Object File", ":/res/configs/default_VX200.js", &m_model));
}

// The widget object of the built-in VX200 document.
QJsonObject TstValueFormat::widget(const QString &key, const QString &kind) const
{
    // A missing key ends the program, because QVERIFY cannot be used in a method that returns a
    // value. A missing kind is milder: it yields an empty object.
    const int row = rowOfKey(&m_model, key);
    if (row < 0)
        qFatal("no entry %s", qPrintable(key));
    const QJsonObject entry = m_model.item(row, KeyColumn)->data(DataRole).toJsonObject();
    return entry.value("widgets").toObject().value(kind).toObject();
}

void TstValueFormat::formatsCode_data()
{
    QTest::addColumn<QJsonObject>("widget");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    // The expected values grow by a constant factor of about 1.034 per code: 2.500 becomes 2.585
    // at code 1, and 221 such steps lead to 4014.451 at 0xDD.
    const QJsonObject frequency = widget("SENSOR_FREQUENCY", "combobox");
    QTest::newRow("frequency 0x00") << frequency << 0x00 << "2.500 kHz";
    QTest::newRow("frequency 0x01") << frequency << 0x01 << "2.585 kHz";
    QTest::newRow("frequency 0x94") << frequency << 0x94 << "350.537 kHz";
    QTest::newRow("frequency 0xDD") << frequency << 0xDD << "4014.451 kHz";

    const QJsonObject response = widget("VX_RESPTIME", "combobox");
    // The values follow 48 * 2^code: code 2 gives 48 * 4 = 192 and code 7 gives 48 * 128 = 6144.
    const QStringList cycles = {"192", "384", "768", "1536", "3072", "6144"};
    for (int code = 2; code <= 7; ++code)
        QTest::addRow("response %d", code) << response << code << cycles.at(code - 2) + " cycles";
    // By that formula code 0 would be 48 * 1 = 48. The document's "zero" argument makes it read 0,
    // and the next row turns the argument off to get 48 back.
    QTest::newRow("response 0, zero") << response << 0 << "0 cycles";
    QTest::newRow("response 0, no zero") << withArg(response, "zero", false) << 0 << "48 cycles";

    const QJsonObject amplitude = widget("VX_AMPLITUDE", "combobox");
    QTest::newRow("amplitude 0") << amplitude << 0 << "1 V";
    QTest::newRow("amplitude 1") << amplitude << 1 << "2 V";
    QTest::newRow("amplitude 2") << amplitude << 2 << "4 V";
    // QJsonValue() is null, not undefined, so the key stays in arg with a null value. The space
    // after the number remains even with no unit to follow it.
    QTest::newRow("power without unit") << withArg(amplitude, "unit", QJsonValue()) << 1 << "2 ";

    QTest::newRow("Rp max 0x00") << widget("MAX_RP_CONFIGURATION", "combobox") << 0x00 << "3926.991 kOhms";
    QTest::newRow("Rp max 0x14") << widget("MAX_RP_CONFIGURATION", "combobox") << 0x14 << "16.160 kOhms";
    QTest::newRow("Rp min 0x3F") << widget("MIN_RP_CONFIGURATION", "combobox") << 0x3F << "0.798 kOhms";
    // A code without a map entry gives empty text, yet formatsCode() still expects the type to be
    // reported as known.
    QTest::newRow("Rp min key outside map") << widget("MIN_RP_CONFIGURATION", "combobox") << 0x1F << "";
    QTest::newRow("clock select 1") << widget("CLOCK_CLKSEL", "combobox") << 1 << "External Crystal (XIN/XOUT)";
    QTest::newRow("INT pin mode 3") << widget("INT_PIN_MODE", "combobox") << 3 << "";
    QTest::newRow("oscillator 0") << widget("STATUS_OSC", "label") << 0 << "Oscillator Running";
    QTest::newRow("oscillator 1") << widget("STATUS_OSC", "label") << 1 << "Oscillator Stopped";

    const QJsonObject proximity = widget("PROXIMITY_DATA_RAW", "label");
    // The hex part appears when a width is given and is padded to that many digits: 4660 is
    // 0x1234, and 5 becomes 0x0005 below. A longer code keeps all its digits.
    QTest::newRow("numeric with width") << proximity << 4660 << "4660 (0x1234)";
    QTest::newRow("width never cuts") << proximity << 0x12345 << "74565 (0x12345)";
    QTest::newRow("numeric without width") << withArg(proximity, "width", QJsonValue()) << 4660 << "4660";
    QTest::newRow("numeric with decimals") << withArg(proximity, "fig", 2) << 5 << "5.00 (0x0005)";

    // 0xA5 >> 4 is 0xA, shown as 10. A shift of 36 acts like 36 - 32 = 4, and -256 keeps its sign
    // to give -16, where a logical shift would give 268435440.
    const QJsonObject shifted = formatWidget("numeric", {{"rightshift", 4}});
    QTest::newRow("numeric rightshift 4") << shifted << 0xA5 << "10";
    QTest::newRow("rightshift modulo 32") << withArg(shifted, "rightshift", 36) << 0xA5 << "10";
    QTest::newRow("rightshift is arithmetic") << shifted << -256 << "-16";
    // The map is searched with the full code 0xA5. Shifted first, it would be 0x0A and find the
    // other entry.
    QTest::newRow("map ignores rightshift")
        << formatWidget("map", {{"map", QJsonObject{{"0xA5", "whole"}, {"0x0A", "shifted"}}},
                                {"keyWidth", 2}, {"rightshift", 4}})
        << 0xA5 << "whole";

    // 5 * 0.5 + 1 = 3.5. A fig of 1.9 counts as one decimal; rounded up to two it would print
    // 3.50.
    const QJsonObject linear = formatWidget("linear", {{"scale", 0.5}, {"offset", 1}, {"fig", 1.9}});
    QTest::newRow("linear without unit, fig truncated") << linear << 5 << "3.5 ";
    // 0x50 >> 4 is 5, and both parts use it: 5 * 0.5 + 1 = 3.5 and the hex text 0x05.
    QTest::newRow("linear hex part of shifted code")
        << withArg(withArg(withArg(linear, "unit", "mV"), "width", 2), "rightshift", 4) << 0x50 << "3.5 mV (0x05)";
    // 5 * 0.0016 = 0.008, which two decimals round to 0.01; cutting it off would give 0.00.
    QTest::newRow("rounds to nearest")
        << formatWidget("linear", {{"scale", 0.0016}, {"fig", 2}, {"unit", "A"}}) << 5 << "0.01 A";

    // The two keys differ in padding alone, so the result shows which one was looked up for code
    // 5. Numeric entries get decimals and the unit, while string entries are shown as they are.
    const QJsonObject numbers = formatWidget("map", {{"map", QJsonObject{{"0x5", 1.5}, {"0x05", "padded"}}},
                                                     {"fig", 2}, {"unit", "pF"}});
    QTest::newRow("keyWidth absent") << numbers << 5 << "1.50 pF";
    QTest::newRow("keyWidth 0") << withArg(numbers, "keyWidth", 0) << 5 << "1.50 pF";
    QTest::newRow("keyWidth 2") << withArg(numbers, "keyWidth", 2) << 5 << "padded";
    QTest::newRow("map value neither number nor string")
        << formatWidget("map", {{"map", QJsonObject{{"0x1", true}}}}) << 1 << "";
}

void TstValueFormat::formatsCode()
{
    QFETCH(QJsonObject, widget);
    QFETCH(int, code);
    QFETCH(QString, text);

    // Starts as the opposite of the expected answer, so a call that leaves the flag untouched
    // fails the test.
    bool known = false;
    QCOMPARE(ValueFormat::text(code, widget, &known), text);
    QVERIFY(known);
}

void TstValueFormat::unknownTypeGivesNoText()
{
    bool known = true;
    // Type names are case sensitive. The flag is what tells an unknown type from a known one whose
    // text happens to be empty.
    QCOMPARE(ValueFormat::text(1, formatWidget("Numeric", {}), &known), QString());
    QVERIFY(!known);
    QCOMPARE(ValueFormat::text(1, QJsonObject(), &known), QString());
    QVERIFY(!known);
}

void TstValueFormat::styleSheetFromStyleMap_data()
{
    QTest::addColumn<QJsonObject>("widget");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("applies");
    QTest::addColumn<QString>("styleSheet");

    const QJsonObject oscillator = widget("STATUS_OSC", "label");
    QTest::newRow("oscillator 0") << oscillator << 0 << true << "QLabel { background-color : #CCFFCC; } ";
    QTest::newRow("oscillator 1") << oscillator << 1 << true << "QLabel { background-color : #FFCCCC; } ";
    // A style map without the code's key still applies, with an empty sheet, which differs from
    // having no style at all.
    QTest::newRow("key missing clears") << oscillator << 2 << true << "";

    // The format shifts by 4 but the style lookup must not: 0x12 finds "a" directly, whereas the
    // shifted code 1 would be looked up as 0x01 and find nothing.
    QJsonObject shiftedStyle = formatWidget("numeric", {{"rightshift", 4}});
    shiftedStyle.insert("style", QJsonObject{{"type", "map"},
                                             {"arg", QJsonObject{{"map", QJsonObject{{"0x12", "a"}, {"0x1", "b"}}},
                                                                 {"keyWidth", 2}}}});
    QTest::newRow("unshifted code") << shiftedStyle << 0x12 << true << "a";
    QJsonObject numberStyle = shiftedStyle;
    // insert() replaces the earlier style, this time without keyWidth, so code 1 is looked up as
    // 0x1. That finds the number 7, which is not usable as a sheet.
    numberStyle.insert("style",
                       QJsonObject{{"type", "map"}, {"arg", QJsonObject{{"map", QJsonObject{{"0x1", 7}}}}}});
    QTest::newRow("non-string value clears") << numberStyle << 1 << true << "";
    QJsonObject otherStyle = shiftedStyle;
    otherStyle.insert("style", QJsonObject{{"type", "linear"}});
    QTest::newRow("other style type") << otherStyle << 0x12 << false << "";
    QTest::newRow("no style") << widget("PROXIMITY_DATA_RAW", "label") << 0 << false << "";
}

void TstValueFormat::styleSheetFromStyleMap()
{
    QFETCH(QJsonObject, widget);
    QFETCH(int, code);
    QFETCH(bool, applies);
    QFETCH(QString, styleSheet);

    // Set to the wrong answer on purpose, so the call has to write the flag in both directions.
    bool found = !applies;
    QCOMPARE(ValueFormat::styleSheet(code, widget, &found), styleSheet);
    QCOMPARE(found, applies);
}

void TstValueFormat::kindsAcceptTypes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("accepted");

    QTest::newRow("label") << "label" << QStringList{"numeric", "linear", "power", "map"};
    QTest::newRow("combobox") << "combobox" << QStringList{"linear", "power", "map"};
    QTest::newRow("spinbox") << "spinbox" << QStringList{"numeric"};
    QTest::newRow("other kind") << "slider" << QStringList();
}

void TstValueFormat::kindsAcceptTypes()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, accepted);

    // "Map" and the empty string are in none of the accepted lists, so each kind must refuse them;
    // an unknown kind must refuse all six.
    for (const QString &type : QStringList{"numeric", "linear", "power", "map", "Map", ""})
        QCOMPARE(ValueFormat::accepts(kind, type), accepted.contains(type));
}

QTEST_MAIN(TstValueFormat)
#include "tst_valueformat.moc"
