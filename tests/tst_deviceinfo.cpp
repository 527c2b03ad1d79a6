/*
 * Checks when a device-state object emits its signals and how it formats its version number. Every
 * slot builds its own DeviceInfo, so no slot relies on state left by another. A QSignalSpy is
 * attached before the setters run and records each emission during the setter call, so counts can
 * be read at once without an event loop.
 */
#include "core/deviceinfo.h"

#include <QSignalSpy>
#include <QtTest>

class TestDeviceInfo : public QObject
{
    Q_OBJECT
private slots:
    void startsEmpty();
    void setSerialEmitsOnlyOnChange();
    void setVersionEmitsOnlyOnChange();
    void validatedEmitsOnEveryTrue();
    void calibratedEmitsAlsoForFalse();
    void versionText_data();
    void versionText();
};

void TestDeviceInfo::startsEmpty()
{
    DeviceInfo info;
    QCOMPARE(info.version(), 0);
    QCOMPARE(info.serial(), QStringLiteral("None"));
    QVERIFY(!info.isSerialValid());
    QCOMPARE(info.deviceType(), 0);
    QVERIFY(info.deviceName().isEmpty());
}

void TestDeviceInfo::setSerialEmitsOnlyOnChange()
{
    DeviceInfo info;
    QSignalSpy spy(&info, &DeviceInfo::serialChanged);
    // A new object already holds "None" with the flag false, so this pair changes nothing.
    info.setSerial(QStringLiteral("None"), false);
    QCOMPARE(spy.count(), 0);
    info.setSerial(QStringLiteral("00112233445566778899AABBCCDDEEFF"), false);
    QCOMPARE(spy.count(), 1);
    info.setSerial(QStringLiteral("00112233445566778899AABBCCDDEEFF"), false);
    QCOMPARE(spy.count(), 1);
    // The serial is the same and only the flag flips; that alone must emit.
    info.setSerial(QStringLiteral("00112233445566778899AABBCCDDEEFF"), true);
    QCOMPARE(spy.count(), 2);
    QVERIFY(info.isSerialValid());
}

void TestDeviceInfo::setVersionEmitsOnlyOnChange()
{
    DeviceInfo info;
    QSignalSpy spy(&info, &DeviceInfo::versionChanged);
    // Zero is the starting version, so of these three calls only the step from 0 to 0x0300 counts.
    info.setVersion(0);
    info.setVersion(0x0300);
    info.setVersion(0x0300);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(info.version(), 0x0300);
}

void TestDeviceInfo::validatedEmitsOnEveryTrue()
{
    DeviceInfo info;
    QSignalSpy spy(&info, &DeviceInfo::validatedTrue);
    info.setValidated(true);
    info.setValidated(true);
    info.setValidated(false);
    // The call with false clears the state silently, leaving two emissions from three calls.
    QCOMPARE(spy.count(), 2);
    QVERIFY(!info.isValidated());
}

void TestDeviceInfo::calibratedEmitsAlsoForFalse()
{
    DeviceInfo info;
    QSignalSpy spy(&info, &DeviceInfo::calibratePass);
    QSignalSpy saved(&info, &DeviceInfo::settingsSaved);
    info.setCalibrated(false);
    info.setCalibrated(true);
    info.setSettingsSaved();
    info.setSettingsSaved();
    QCOMPARE(spy.count(), 2);
    // Each spy entry holds one emission's arguments, in call order.
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QCOMPARE(spy.at(1).at(0).toBool(), true);
    QCOMPARE(saved.count(), 2);
}

void TestDeviceInfo::versionText_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("text");
    QTest::newRow("supported") << 0x300 << "0x0300";
    // Short values are zero-padded to four hex digits.
    QTest::newRow("short") << 0x12 << "0x0012";
    QTest::newRow("letters upper case") << 0xABCD << "0xABCD";
}

void TestDeviceInfo::versionText()
{
    QFETCH(int, version);
    QFETCH(QString, text);
    DeviceInfo info;
    info.setVersion(version);
    QCOMPARE(info.versionText(), text);
}

QTEST_GUILESS_MAIN(TestDeviceInfo)
#include "tst_deviceinfo.moc"
