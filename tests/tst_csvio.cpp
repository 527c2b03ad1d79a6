#include "core/deviceinfo.h"
#include "model/csvio.h"
#include "model/registermodel.h"
#include "filesizelimit.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <cerrno>
#include <cstring>

using namespace RegisterModel;

namespace {

// Passed to both writeSettings and readSettings, and also the fourth field of kFirstLine. A file
// whose fourth field differs is refused.
const QString kDescriptor = QStringLiteral("Register Configuration File");
// Holds no line end, so tests can append a plain or a CRLF one, or more fields. The last field is
// the firmware and has to agree with the version initTestCase gives m_device.
const QByteArray kFirstLine = "Corvale,VX200 EVM GUI,1.0.4.1,Register Configuration File,VX200,0x0300";
// The order the writer uses. A reader goes by the names, so test files may reorder or drop
// columns.
const QByteArray kColumnLine = "Address,Value,Default,Type,Register Name";

// One row of the test model, kept as plain text so the expected file contents can be compared
// letter by letter.
struct Register
{
    const char *key;
    const char *address;
    // Level 0 rows get the type "Byte" and are written to files. The level 1 row has no type, is
    // not written, and must never receive a value from a file.
    int level;
    const char *value;
    const char *defaultValue;
};

// The bit field shares its address with REG_B and comes first, so a lookup
// that ignores the level would land on it.
const Register kRegisters[] = {
    {"REG_A", "0x01", 0, "0x10", "0x20"},
    {"REG_B_FIELD", "0x02", 1, "", ""},
    {"REG_B", "0x02", 0, "0x11", "0x21"},
    {"REG_C", "0x0B", 0, "", "0x22"},
};

// Builds the model with the real header texts, because CsvIo finds the model's columns by them.
// The caller owns the model, and the model owns its items.
std::unique_ptr<QStandardItemModel> makeModel()
{
    auto model = std::make_unique<QStandardItemModel>();
    model->setHorizontalHeaderLabels(headerTexts());
    for (const Register &r : kRegisters) {
        QList<QStandardItem *> items;
        // Every column gets an item, even if it stays empty, so cell() and the tests can use
        // item(row, column) without a null check.
        for (int c = 0; c < ColumnCount; ++c)
            items << new QStandardItem;
        items[NameColumn]->setText(QString::fromLatin1(r.key));
        items[AddressColumn]->setText(QString::fromLatin1(r.address));
        items[ValueColumn]->setText(QString::fromLatin1(r.value));
        items[DefaultColumn]->setText(QString::fromLatin1(r.defaultValue));
        items[LevelColumn]->setText(QString::number(r.level));
        items[KeyColumn]->setText(QString::fromLatin1(r.key));
        items[TypeColumn]->setText(r.level == 0 ? QStringLiteral("Byte") : QString());
        model->appendRow(items);
    }
    return model;
}

// A model whose values and defaults all read "0x99", to see which cells a read touches.
std::unique_ptr<QStandardItemModel> makeSentinelModel()
{
    auto model = makeModel();
    // The bit field is marked as well, so a value that lands on it by mistake shows up as a
    // missing "0x99".
    for (int row = 0; row < model->rowCount(); ++row) {
        model->item(row, ValueColumn)->setText(QStringLiteral("0x99"));
        model->item(row, DefaultColumn)->setText(QStringLiteral("0x99"));
    }
    return model;
}

// The key must be one from kRegisters, since the found item is used unchecked.
QString cell(const QStandardItemModel &model, const char *key, int column)
{
    const int row = rowOfKey(&model, QString::fromLatin1(key));
    return model.item(row, column)->text();
}

// Display texts only, row after row. Two snapshots are equal only if no cell's text changed, but
// header texts and other data roles are not covered.
QStringList snapshot(const QStandardItemModel &model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            texts << model.index(row, column).data().toString();
    return texts;
}

QByteArray settingsFile(const QByteArray &body)
{
    return kFirstLine + '\n' + body;
}

// The NUL is added as a one-byte array because a string literal converted to QByteArray would end
// at it.
QByteArray withNul(const QByteArray &before, const QByteArray &after)
{
    return before + QByteArray(1, '\0') + after;
}

} // namespace

class TstCsvIo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void writeSettingsLayout();
    void roundTrip();
    void savingTwiceAppliesBothBlocks();

    void readCells_data();
    void readCells();
    void headerChecks_data();
    void headerChecks();
    void refusedFiles_data();
    void refusedFiles();
    void pairsFollowNamesWhenModelLacksColumn();
    void modelWithoutAddressColumn();
    void unopenableFile();

    void appendLine();
    void writeTable_data();
    void writeTable();
    void writeFailures_data();
    void writeFailures();
    void appendCutShortSaysWhyAndLeavesTheFile_data();
    void appendCutShortSaysWhyAndLeavesTheFile();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Replaces any file of that name and returns its full path, so the call can stand directly
    // inside readSettings.
    QString writeFile(const QString &name, const QByteArray &content) const;
    QByteArray readFile(const QString &fileName) const;

    // Removes the folder and its files when the test object is destroyed.
    QTemporaryDir m_dir;
    DeviceInfo m_device;
};

// If the folder could not be made, the failed check here keeps Qt Test from running the other
// tests.
void TstCsvIo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The writer puts this version into the first line as 0x0300, and the reader refuses files
    // whose firmware is below it.
    m_device.setVersion(0x0300);
    m_device.setDeviceType(2);
}

// Stops the whole run through qFatal if the file can't be opened, because QVERIFY returns without
// a value and so can't be used in a function that returns one. The file is closed when the
// function ends, so the content is on disk before CsvIo opens it.
QString TstCsvIo::writeFile(const QString &name, const QByteArray &content) const
{
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write fixture %s", qPrintable(name));
    file.write(content);
    return file.fileName();
}

// A file that can't be opened gives an empty array, the same as an empty file, so compare the
// result with expected content.
QByteArray TstCsvIo::readFile(const QString &fileName) const
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pins the file byte by byte. The four model rows give three register lines, since the bit field
// is left out.
void TstCsvIo::writeSettingsLayout()
{
    auto model = makeModel();
    CsvIo io;
    const QString fileName = path(QStringLiteral("layout.csv"));

    QVERIFY(io.writeSettings(kDescriptor, fileName, model.get(), &m_device));

    // "VX200" whatever the device type; a register not read yet writes an empty value.
    QCOMPARE(readFile(fileName), kFirstLine + '\n' + kColumnLine + '\n'
                                     + "0x01,0x10,0x20,Byte,REG_A\n"
                                       "0x02,0x11,0x21,Byte,REG_B\n"
                                       "0x0B,,0x22,Byte,REG_C\n");
    QVERIFY(io.errorString().isEmpty());
}

// Writes one model and reads the file into another, then checks each cell the file names and each
// one it must leave alone.
void TstCsvIo::roundTrip()
{
    auto source = makeModel();
    CsvIo io;
    const QString fileName = path(QStringLiteral("roundtrip.csv"));
    QVERIFY(io.writeSettings(kDescriptor, fileName, source.get(), &m_device));

    // A second makeModel() would already hold the expected texts, and a read that did nothing
    // would pass. Starting from "0x99" shows which cells were really set.
    auto target = makeSentinelModel();
    QVERIFY2(io.readSettings(kDescriptor, fileName, target.get(), &m_device), qPrintable(io.errorString()));

    QCOMPARE(cell(*target, "REG_A", ValueColumn), QStringLiteral("0x10"));
    QCOMPARE(cell(*target, "REG_A", DefaultColumn), QStringLiteral("0x20"));
    QCOMPARE(cell(*target, "REG_B", ValueColumn), QStringLiteral("0x11"));
    QCOMPARE(cell(*target, "REG_B", DefaultColumn), QStringLiteral("0x21"));
    QCOMPARE(cell(*target, "REG_C", DefaultColumn), QStringLiteral("0x22"));
    // An empty cell in the file leaves the model's cell alone.
    QCOMPARE(cell(*target, "REG_C", ValueColumn), QStringLiteral("0x99"));
    // The field has REG_B's address 0x02, so a lookup by address alone would have put 0x11 here.
    QCOMPARE(cell(*target, "REG_B_FIELD", ValueColumn), QStringLiteral("0x99"));
    QCOMPARE(cell(*target, "REG_B_FIELD", DefaultColumn), QStringLiteral("0x99"));
    // Only the display text is restored; the link's copy stays the link's.
    QVERIFY(!target->item(rowOfKey(target.get(), QStringLiteral("REG_A")), ValueColumn)->data(DataRole).isValid());
}

// Saving to an existing file appends a second block instead of replacing the first, and reading
// applies both from top to bottom. The second block's first line and column line then lie among
// the register lines. Their Type cells read "Register Configuration File" and "Type" rather than
// "Byte", so they must be skipped and not refuse the file.
void TstCsvIo::savingTwiceAppliesBothBlocks()
{
    auto source = makeModel();
    CsvIo io;
    const QString fileName = path(QStringLiteral("twice.csv"));
    source->item(rowOfKey(source.get(), QStringLiteral("REG_C")), ValueColumn)->setText(QStringLiteral("0x33"));
    QVERIFY(io.writeSettings(kDescriptor, fileName, source.get(), &m_device));
    source->item(rowOfKey(source.get(), QStringLiteral("REG_A")), ValueColumn)->setText(QStringLiteral("0x44"));
    // The second block now has an empty value for REG_C, which must not wipe out the 0x33 from the
    // first block.
    source->item(rowOfKey(source.get(), QStringLiteral("REG_C")), ValueColumn)->setText(QString());
    QVERIFY(io.writeSettings(kDescriptor, fileName, source.get(), &m_device));

    const QList<QByteArray> lines = readFile(fileName).split('\n');
    // Each block has five lines: first line, column line and three registers. Two blocks make ten,
    // and the split adds an empty piece after the last line end.
    QCOMPARE(lines.size(), 11);
    // Index 5 is the start of the second block.
    QCOMPARE(lines.at(5), kFirstLine);
    QCOMPARE(lines.at(6), kColumnLine);

    auto target = makeSentinelModel();
    QVERIFY2(io.readSettings(kDescriptor, fileName, target.get(), &m_device), qPrintable(io.errorString()));
    // The first block says 0x10 and the second 0x44, so the later one wins.
    QCOMPARE(cell(*target, "REG_A", ValueColumn), QStringLiteral("0x44"));
    // Only the first block names REG_C's value.
    QCOMPARE(cell(*target, "REG_C", ValueColumn), QStringLiteral("0x33"));
}

void TstCsvIo::readCells_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("defaultValue");

    const QByteArray columns = kColumnLine + '\n';
    QTest::newRow("plain") << settingsFile(columns + "0x01,0x77,0x33,Byte,REG_A\n") << "0x77" << "0x33";
    QTest::newRow("crlf line ends")
        << QByteArray(kFirstLine + "\r\n" + kColumnLine + "\r\n0x01,0x77,0x33,Byte,REG_A\r\n") << "0x77" << "0x33";
    QTest::newRow("quoted cells") << settingsFile(columns + "0x01,\"0x77\",\" 0x33 \",Byte,REG_A\n") << "0x77"
                                  << "0x33";
    QTest::newRow("quoted column names")
        << settingsFile("\"Address\",\"Value\",\"Default\",\"Type\"\n0x01,0x77,0x33,Byte\n") << "0x77" << "0x33";
    QTest::newRow("quoted type skipped") << settingsFile(columns + "0x01,0x77,0x33,\"Byte\",REG_A\n") << "0x10"
                                         << "0x20";
    QTest::newRow("type is case-sensitive") << settingsFile(columns + "0x01,0x77,0x33,byte,REG_A\n") << "0x10"
                                            << "0x20";
    QTest::newRow("type is not trimmed") << settingsFile(columns + "0x01,0x77,0x33, Byte,REG_A\n") << "0x10"
                                         << "0x20";
    QTest::newRow("address is not trimmed") << settingsFile(columns + " 0x01,0x77,0x33,Byte,REG_A\n") << "0x10"
                                            << "0x20";
    QTest::newRow("unknown address") << settingsFile(columns + "0x7F,0x77,0x33,Byte,REG_A\n") << "0x10" << "0x20";
    QTest::newRow("empty cells") << settingsFile(columns + "0x01,,,Byte,REG_A\n") << "0x10" << "0x20";
    QTest::newRow("value column only") << settingsFile("Address,Value,Type\n0x01,0x77,Byte\n") << "0x77" << "0x20";
    QTest::newRow("default column only") << settingsFile("Address,Default,Type\n0x01,0x33,Byte\n") << "0x10"
                                         << "0x33";
    QTest::newRow("byte without 0x, padded") << settingsFile(columns + "0x01,7f,0X00FF,Byte,REG_A\n") << "7f"
                                             << "0X00FF";
    QTest::newRow("columns reordered")
        << settingsFile("Type,Default,Register Name,Value,Address\nByte,0x33,REG_A,0x77,0x01\n") << "0x77" << "0x33";
    QTest::newRow("later line wins")
        << settingsFile(columns + "0x01,0x55,0x66,Byte,REG_A\n0x01,0x77,0x33,Byte,REG_A\n") << "0x77" << "0x33";
    QTest::newRow("empty lines between")
        << settingsFile(columns + "\n0x01,0x77,0x33,Byte,REG_A\n\n\n") << "0x77" << "0x33";
    QTest::newRow("hostile lines between")
        << settingsFile(columns + ",,,,,,,,\n" + QByteArray(1 << 20, ',') + '\n' + QByteArray(100000, 'x') + ",,,,"
                        + "\n0x01,0x77,0x33,Byte,REG_A\n")
        << "0x77" << "0x33";
    QTest::newRow("NUL ends the data")
        << settingsFile(columns + withNul("0x01,0x77,0x33,Byte,REG_A\n", "0x01,0x55,0x66,Byte,REG_A\n")) << "0x77"
        << "0x33";
}

// REG_B is checked along with REG_A. No row of the table uses address 0x02, so any change there is
// a line applied to the wrong register.
void TstCsvIo::readCells()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, value);
    QFETCH(QString, defaultValue);
    auto model = makeModel();
    CsvIo io;

    QVERIFY2(io.readSettings(kDescriptor, writeFile(QStringLiteral("cells.csv"), content), model.get(), &m_device),
             qPrintable(io.errorString()));

    QCOMPARE(cell(*model, "REG_A", ValueColumn), value);
    QCOMPARE(cell(*model, "REG_A", DefaultColumn), defaultValue);
    QCOMPARE(cell(*model, "REG_B", ValueColumn), QStringLiteral("0x11"));
    QCOMPARE(cell(*model, "REG_B", DefaultColumn), QStringLiteral("0x21"));
}

// Varies one thing at a time in the first line, with a device version for each row. The rows
// expect a file's firmware to be at least the device's version and at most 0x0300.
void TstCsvIo::headerChecks_data()
{
    QTest::addColumn<QByteArray>("firstLine");
    QTest::addColumn<int>("deviceVersion");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("as written") << kFirstLine << 0x0300 << true;
    QTest::newRow("fields padded with spaces")
        << QByteArray(" Corvale , VX200 EVM GUI ,1.0.4.1, Register Configuration File ,VX200 , 0x0300 ") << 0x0300
        << true;
    QTest::newRow("more fields") << QByteArray(kFirstLine + ",extra") << 0x0300 << true;
    // The number is read as hex with or without the prefix. Taken as decimal, 300 would be 0x012C,
    // below the device's 0x0300, and the file would be refused.
    QTest::newRow("firmware without 0x")
        << QByteArray("Corvale,VX200 EVM GUI,1.0.4.1,Register Configuration File,VX200,0300") << 0x0300 << true;
    // A program version with three parts instead of four is accepted too.
    QTest::newRow("program 1.0.4") << QByteArray("Corvale,VX200 EVM GUI,1.0.4,Register Configuration File,VX200,0x0300")
                                   << 0x0300 << true;
    QTest::newRow("program 1.0.5.0")
        << QByteArray("Corvale,VX200 EVM GUI,1.0.5.0,Register Configuration File,VX200,0x0300") << 0x0300 << false;
    QTest::newRow("older firmware, older board")
        << QByteArray("Corvale,VX200 EVM GUI,1.0.4.1,Register Configuration File,VX200,0x0200") << 0x0200 << true;
    // One below the device's version, the closest value that has to fail.
    QTest::newRow("firmware below the board's")
        << QByteArray("Corvale,VX200 EVM GUI,1.0.4.1,Register Configuration File,VX200,0x02FF") << 0x0300 << false;
    // Device version 0 rules out the lower limit as the reason, so this row tests the upper one.
    QTest::newRow("firmware 0x0301")
        << QByteArray("Corvale,VX200 EVM GUI,1.0.4.1,Register Configuration File,VX200,0x0301") << 0 << false;
    // Only the first letter's case differs, so the company is compared case-sensitively.
    QTest::newRow("company") << QByteArray("corvale,VX200 EVM GUI,1.0.4.1,Register Configuration File,VX200,0x0300")
                             << 0x0300 << false;
    QTest::newRow("product") << QByteArray("Corvale,VX240 EVM GUI,1.0.4.1,Register Configuration File,VX200,0x0300")
                             << 0x0300 << false;
    QTest::newRow("descriptor") << QByteArray("Corvale,VX200 EVM GUI,1.0.4.1,Register Object File,VX200,0x0300")
                                << 0x0300 << false;
    QTest::newRow("device") << QByteArray("Corvale,VX200 EVM GUI,1.0.4.1,Register Configuration File,VX240,0x0300")
                            << 0x0300 << false;
    // With device version 0, an absent field taken as 0 would pass the lower limit. The refusal
    // must therefore come from the field being absent.
    QTest::newRow("firmware field missing")
        << QByteArray("Corvale,VX200 EVM GUI,1.0.4.1,Register Configuration File,VX200") << 0 << false;
}

// Uses its own DeviceInfo, because the version changes with each row and m_device has to keep
// 0x0300 for the other tests. The lines below the first are valid, so the first line alone decides
// the result.
void TstCsvIo::headerChecks()
{
    QFETCH(QByteArray, firstLine);
    QFETCH(int, deviceVersion);
    QFETCH(bool, accepted);
    DeviceInfo device;
    device.setVersion(deviceVersion);
    auto model = makeModel();
    const QStringList before = snapshot(*model);
    const QString fileName =
        writeFile(QStringLiteral("header.csv"), firstLine + '\n' + kColumnLine + "\n0x01,0x77,0x33,Byte,REG_A\n");
    CsvIo io;

    QCOMPARE(io.readSettings(kDescriptor, fileName, model.get(), &device), accepted);

    if (accepted) {
        QCOMPARE(cell(*model, "REG_A", ValueColumn), QStringLiteral("0x77"));
    } else {
        QCOMPARE(io.errorString(), QStringLiteral("Invalid Descriptor"));
        QCOMPARE(snapshot(*model), before);
    }
}

void TstCsvIo::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");

    const QByteArray row = "\n0x01,0x77,0x33,Byte,REG_A\n";
    QTest::newRow("empty file") << QByteArray() << "Empty Data";
    QTest::newRow("first line only") << QByteArray(kFirstLine + '\n') << "Empty Data";
    QTest::newRow("two lines without final line end") << settingsFile(kColumnLine) << "Empty Data";
    QTest::newRow("NUL before the column line") << withNul(kFirstLine + '\n', kColumnLine + row) << "Empty Data";
    QTest::newRow("only commas") << QByteArray(",,,,,\n,,,,,\n,,,,,\n") << "Invalid Descriptor";
    QTest::newRow("no Value or Default") << settingsFile("Address,Type,Register Name\n0x01,Byte,REG_A\n")
                                         << "Invalid Header";
    QTest::newRow("column line of commas") << settingsFile(",,,,," + row) << "Invalid Header";
    QTest::newRow("very long column line") << settingsFile(QByteArray(1 << 20, 'A') + row) << "Invalid Header";
    QTest::newRow("no Type") << settingsFile("Address,Value,Default\n0x01,0x77,0x33\n") << "Invalid Data";
    QTest::newRow("no Address") << settingsFile("Value,Default,Type\n0x77,0x33,Byte\n") << "Invalid Data";

    // A cell the register views would read as some other number refuses the whole file,
    // naming where it is, before any line reaches the model.
    const QByteArray columns = kColumnLine + "\n0x02,0x55,0x66,Byte,REG_B\n";
    const auto bad = [](const char *line, const char *column, const char *text) {
        return QStringLiteral("Invalid Data in line %1, %2 \"%3\": not a byte value (0x00 to 0xFF)")
            .arg(line, column, text);
    };
    QTest::newRow("value not a number") << settingsFile(columns + "0x01,0xZZ,0x33,Byte,REG_A\n")
                                        << bad("4", "Value", "0xZZ");
    QTest::newRow("value wider than a byte") << settingsFile(columns + "0x01,0x1FF,0x33,Byte,REG_A\n")
                                             << bad("4", "Value", "0x1FF");
    QTest::newRow("negative value") << settingsFile(columns + "0x01,-5,0x33,Byte,REG_A\n") << bad("4", "Value", "-5");
    QTest::newRow("value beyond any integer") << settingsFile(columns + "0x01,99999999999,0x33,Byte,REG_A\n")
                                              << bad("4", "Value", "99999999999");
    QTest::newRow("bad default before good lines")
        << settingsFile(kColumnLine + "\n0x01,0x77,0x3G,Byte,REG_A\n0x02,0x55,0x66,Byte,REG_B\n")
        << bad("3", "Default", "0x3G");
    QTest::newRow("quoted bad value") << settingsFile(columns + "0x01,\"0xZZ\",0x33,Byte,REG_A\n")
                                      << bad("4", "Value", "0xZZ");
    QTest::newRow("prefix only") << settingsFile(columns + "0x01,0x,0x33,Byte,REG_A\n") << bad("4", "Value", "0x");
    // A file that is not whole is refused whole, naming the line, rather than loaded up to the damage.
    const auto cut = [](const char *line) {
        return QStringLiteral("Invalid Data in line %1: the file ends inside this line, so it is not whole").arg(line);
    };
    const auto shortLine = [](const char *line, const char *count) {
        return QStringLiteral("Invalid Data in line %1: %2 fields where the column line needs 4").arg(line, count);
    };
    QTest::newRow("cut inside a value") << settingsFile(columns + "0x01,0x7") << cut("4");
    QTest::newRow("cut inside the name") << settingsFile(columns + "0x01,0x77,0x33,Byte,REG") << cut("4");
    QTest::newRow("cut after a type") << settingsFile(columns + "0x01,0x77,0x33,By") << cut("4");
    QTest::newRow("NUL inside a line") << settingsFile(columns + withNul("0x01,0x7", "7,0x33,Byte,REG_A\n"))
                                       << cut("4");
    QTest::newRow("short line before good ones")
        << settingsFile(kColumnLine + "\n0x01,Byte,0x77\n0x02,0x55,0x66,Byte,REG_B\n") << shortLine("3", "3");
    QTest::newRow("address alone") << settingsFile(columns + "0x01\n") << shortLine("4", "1");
    QTest::newRow("junk line") << settingsFile(columns + QByteArray(100000, 'x') + "\n") << shortLine("4", "1");
    QTest::newRow("long bad text shortened")
        << settingsFile(columns + "0x01," + QByteArray(300, 'z') + ",0x33,Byte,REG_A\n")
        << bad("4", "Value", "zzzzzzzzzzzzzzzzzzzz...");
}

// A refused file has to leave the model as it was, including cells named by good lines above or
// below the bad one.
void TstCsvIo::refusedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    auto model = makeModel();
    const QStringList before = snapshot(*model);
    CsvIo io;

    QVERIFY(!io.readSettings(kDescriptor, writeFile(QStringLiteral("refused.csv"), content), model.get(), &m_device));

    QCOMPARE(io.errorString(), error);
    QCOMPARE(snapshot(*model), before);
}

void TstCsvIo::pairsFollowNamesWhenModelLacksColumn()
{
    // Columns are looked up by header text: a blank header hides one without shifting the rest.
    auto model = makeModel();
    // The file below has Default before Value, so pairing the columns by position instead of name
    // would put 0x33 into the value.
    model->horizontalHeaderItem(DefaultColumn)->setText(QString());
    const QString fileName = writeFile(QStringLiteral("nodefault.csv"),
                                       settingsFile("Address,Default,Value,Type\n0x01,0x33,0x77,Byte\n"));
    CsvIo io;

    QVERIFY2(io.readSettings(kDescriptor, fileName, model.get(), &m_device), qPrintable(io.errorString()));

    QCOMPARE(cell(*model, "REG_A", ValueColumn), QStringLiteral("0x77"));
    QCOMPARE(cell(*model, "REG_A", DefaultColumn), QStringLiteral("0x20"));
}

// The file itself is valid. With the address header blanked there is no column to look registers
// up in, so the read fails and changes nothing.
void TstCsvIo::modelWithoutAddressColumn()
{
    auto model = makeModel();
    model->horizontalHeaderItem(AddressColumn)->setText(QString());
    const QStringList before = snapshot(*model);
    const QString fileName =
        writeFile(QStringLiteral("noaddress.csv"), settingsFile(kColumnLine + "\n0x01,0x77,0x33,Byte,REG_A\n"));
    CsvIo io;

    QVERIFY(!io.readSettings(kDescriptor, fileName, model.get(), &m_device));

    QCOMPARE(io.errorString(), QStringLiteral("Invalid Data"));
    QCOMPARE(snapshot(*model), before);
}

void TstCsvIo::unopenableFile()
{
    const QString fileName = path(QStringLiteral("missing.csv"));
    // A plain QFile fails on the same path first, and its message is the expected one. The test
    // then holds in whatever wording the system gives.
    QFile probe(fileName);
    QVERIFY(!probe.open(QIODevice::ReadOnly));
    auto model = makeModel();
    CsvIo io;

    QVERIFY(!io.readSettings(kDescriptor, fileName, model.get(), &m_device));

    QCOMPARE(io.errorString(), probe.errorString());
}

void TstCsvIo::appendLine()
{
    const QString fileName = path(QStringLiteral("lines.csv"));
    CsvIo io;

    // The file does not exist yet, so this call creates it. The empty last text still gets its
    // comma: "a,b c,".
    QVERIFY(io.appendLine(fileName, {QStringLiteral("a"), QStringLiteral("b c"), QString()}));
    QVERIFY(io.appendLine(fileName, {QStringLiteral("d")}));
    // An empty list writes a bare line end.
    QVERIFY(io.appendLine(fileName, {}));

    QCOMPARE(readFile(fileName), QByteArray("a,b c,\nd\n\n"));
}

void TstCsvIo::writeTable_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("perLine");
    QTest::addColumn<QByteArray>("expected");

    const QStringList seven{"1", "2", "3", "4", "5", "6", "7"};
    // Gives the first texts of the list as a real QStringList, the type the column was declared
    // with.
    const auto first = [&seven](int count) { return QStringList(seven.mid(0, count)); };
    // Seven texts at three per line make lines of 3, 3 and 1.
    QTest::newRow("last run shorter") << seven << 3 << QByteArray("1,2,3\n4,5,6\n7\n");
    QTest::newRow("whole runs") << first(6) << 3 << QByteArray("1,2,3\n4,5,6\n");
    QTest::newRow("fewer than a run") << first(2) << 3 << QByteArray("1,2\n");
    // Writes nothing at all, unlike appendLine, which writes a line end for an empty list.
    QTest::newRow("no texts") << QStringList() << 3 << QByteArray();
    // Zero is treated as one per line.
    QTest::newRow("zero per line") << first(2) << 0 << QByteArray("1\n2\n");
}

void TstCsvIo::writeTable()
{
    QFETCH(QStringList, texts);
    QFETCH(int, perLine);
    QFETCH(QByteArray, expected);
    const QString fileName = writeFile(QStringLiteral("table.csv"), "old\n");
    CsvIo io;

    QVERIFY(io.writeTable(fileName, texts, perLine));

    QCOMPARE(readFile(fileName), expected);
}

// Runs each of the three writing calls against each of three failures. The operation number is the
// index into the names here and the case in the switch of writeFailures, so keep both in the same
// order.
void TstCsvIo::writeFailures_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("diskFills");   // the disk fills up after a few bytes of a new file

    const QString missingDir = path(QStringLiteral("no/such/dir/out.csv"));
    // On Linux this device opens normally and fails each write for lack of space, so the error
    // appears only once data is really written out.
    const QString fullDevice = QStringLiteral("/dev/full");
    const char *operations[] = {"writeSettings", "appendLine", "writeTable"};
    for (int op = 0; op < 3; ++op) {
        QTest::addRow("%s into a missing folder", operations[op]) << op << missingDir << false;
        QTest::addRow("%s onto a full device", operations[op]) << op << fullDevice << false;
        QTest::addRow("%s into a new file on a filling disk", operations[op])
            << op << path(QStringLiteral("new%1.csv").arg(op)) << true;
    }
}

void TstCsvIo::writeFailures()
{
    QFETCH(int, operation);
    QFETCH(QString, fileName);
    QFETCH(bool, diskFills);
    // Only the rows for the device are skipped where it does not exist. The others run everywhere.
    if (fileName.startsWith(QLatin1String("/dev/")) && !QFileInfo::exists(fileName))
        QSKIP("no full device on this system");
    auto model = makeModel();
    CsvIo io;
    const QStringList texts{QStringLiteral("a"), QStringLiteral("b")};

    // Starts as true, so the check below passes only if the call itself reported a failure.
    bool written = true;
    {
        // Lives only in this inner block, so the limit is gone before the checks run. Rows that
        // need no limit hold a null pointer.
        std::unique_ptr<FileSizeLimit> limit(diskFills ? new FileSizeLimit(1) : nullptr);
        switch (operation) {
        case 0: written = io.writeSettings(kDescriptor, fileName, model.get(), &m_device); break;
        case 1: written = io.appendLine(fileName, texts); break;
        default: written = io.writeTable(fileName, texts, 1); break;
        }
    }

    QVERIFY(!written);
    QVERIFY(!io.errorString().isEmpty());
    // A failed write leaves no new file behind.
    if (diskFills)
        QVERIFY(!QFileInfo::exists(fileName));
}

void TstCsvIo::appendCutShortSaysWhyAndLeavesTheFile_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("a record line") << 1;
    QTest::newRow("a settings block") << 0;
}

// The disk fills up in the middle of the append: part of it lands, then the write fails.
void TstCsvIo::appendCutShortSaysWhyAndLeavesTheFile()
{
    QFETCH(int, operation);
    const QString fileName = path(QStringLiteral("append%1.csv").arg(operation));
    const QByteArray old("first,record\n");
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
    }
    auto model = makeModel();
    CsvIo io;
    // More than the file's buffer holds, so it goes to the system in one write.
    const QStringList texts = QVector<QString>(2000, QStringLiteral("a field of some length")).toList();
    bool written = true;
    {
        FileSizeLimit limit(old.size() + 9);
        written = operation == 1 ? io.appendLine(fileName, texts)
                                 : io.writeSettings(kDescriptor, fileName, model.get(), &m_device, {texts});
    }
    QVERIFY(!written);
    QCOMPARE(io.errorString(), QString::fromLocal8Bit(std::strerror(EFBIG)));
    QCOMPARE(readFile(fileName), old);
}

QTEST_MAIN(TstCsvIo)
#include "tst_csvio.moc"
