// The table of device kinds is all a new kind needs beside its register map: each row's map is
// built in and agrees with the row, and the virtual board and the command line's session take
// every kind. The cases run over the table itself, so a new row is tested without a new case.
#include "boardconfig.h"
#include "boardoptions.h"
#include "boardregisters.h"
#include "cli/clisession.h"
#include "core/appresources.h"
#include "core/devicekind.h"
#include "model/jsonio.h"
#include "model/registermodel.h"

#include <QCommandLineParser>
#include <QDir>
#include <QSet>
#include <QStandardItemModel>
#include <QtTest>

class TestDeviceKind : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initAppResources(); }
    void everyKindHasACodeAndANameOfItsOwn();
    void everyMapInTheTreeBelongsToAKind();
    void everyKindsMapIsBuiltInAndFitsIt_data();
    void everyKindsMapIsBuiltInAndFitsIt();
    void everyKindIsValidatedFromTheVirtualBoard_data();
    void everyKindIsValidatedFromTheVirtualBoard();
};

namespace {
void addKindRows()
{
    QTest::addColumn<int>("code");
    for (const DeviceKind &kind : DeviceKind::all())
        QTest::newRow(kind.name) << kind.code;
}
} // namespace

void TestDeviceKind::everyKindHasACodeAndANameOfItsOwn()
{
    QVERIFY(!DeviceKind::all().isEmpty());
    int previous = 0;   // the identity record's "no board yet"
    QSet<QString> names;
    for (const DeviceKind &kind : DeviceKind::all()) {
        // In the order of their codes, each of one byte on the wire.
        QVERIFY2(kind.code > previous && kind.code < 256, kind.name);
        previous = kind.code;
        names << kind.nameText();
        QCOMPARE(DeviceKind::byCode(kind.code), &kind);
        QCOMPARE(DeviceKind::byName(kind.nameText()), &kind);
        QCOMPARE(&DeviceKind::of(kind.code), &kind);
        QVERIFY(DeviceKind::isSupported(kind.code));
        QVERIFY(DeviceKind::listText().contains(QString::number(kind.code) + QLatin1Char(' ') + kind.nameText()));
    }
    QCOMPARE(names.size(), DeviceKind::all().size());

    // The virtual board's help lists every kind.
    QCommandLineParser parser;
    BoardOptions::add(parser);
    QVERIFY2(parser.helpText().simplified().contains(DeviceKind::listText()), qPrintable(parser.helpText()));

    for (const int code : {0, 255, DeviceKind::all().back().code + 1}) {
        QVERIFY(!DeviceKind::isSupported(code));
        QCOMPARE(DeviceKind::of(code).nameText(), QStringLiteral("?"));
        QVERIFY(DeviceKind::of(code).registerMapPath().isEmpty());
    }
    QVERIFY(!DeviceKind::byName(QStringLiteral("?")));
}

void TestDeviceKind::everyMapInTheTreeBelongsToAKind()
{
    const QDir configs(QStringLiteral(VX_SOURCE_DIR "/res/configs"));
    const QStringList maps = configs.entryList({QStringLiteral("*.js")}, QDir::Files);
    QCOMPARE(maps.size(), DeviceKind::all().size());
    for (const QString &map : maps) {
        const QString path = QStringLiteral(":/res/configs/") + map;
        QVERIFY2(std::any_of(DeviceKind::all().begin(), DeviceKind::all().end(),
                             [&path](const DeviceKind &kind) { return kind.registerMapPath() == path; }),
                 qPrintable(map));
    }
}

void TestDeviceKind::everyKindsMapIsBuiltInAndFitsIt_data()
{
    addKindRows();
}

// The row's proximity width and frequency counter are those its map's registers give.
void TestDeviceKind::everyKindsMapIsBuiltInAndFitsIt()
{
    QFETCH(int, code);
    const DeviceKind &kind = DeviceKind::of(code);
    QStandardItemModel model;
    JsonIo reader;
    QVERIFY2(reader.load(QStringLiteral("Register Object File"), kind.registerMapPath(), &model),
             qPrintable(reader.errorString()));
    const auto has = [&model](const char *key) { return RegisterModel::rowOfKey(&model, QLatin1String(key)) >= 0; };
    QVERIFY(has("POWER_CONFIG"));
    QCOMPARE(has("PROXIMITY_DATA_MSB"), kind.wideProximity);
    QCOMPARE(has("OUTPUT_DATA_RATE_RAW"), kind.frequencyCounter);

    BoardRegisters registers;
    QVERIFY(registers.load(kind));
}

void TestDeviceKind::everyKindIsValidatedFromTheVirtualBoard_data()
{
    addKindRows();
}

void TestDeviceKind::everyKindIsValidatedFromTheVirtualBoard()
{
    QFETCH(int, code);
    BoardConfig config;
    config.deviceType = code;
    CliSession session;
    QVERIFY(session.simulate(config));
    QVERIFY2(session.connectBoard(QString(), QString()), qPrintable(session.error()));
    QCOMPARE(session.identity().deviceType, code);
    QCOMPARE(&session.info().kind(), &DeviceKind::of(code));
    QVERIFY(RegisterModel::rowOfKey(&session.model(), QStringLiteral("POWER_CONFIG")) >= 0);
}

QTEST_GUILESS_MAIN(TestDeviceKind)
#include "tst_devicekind.moc"
