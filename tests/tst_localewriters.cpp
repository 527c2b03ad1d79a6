// Every file writer writes ASCII digits and points that the program's own reader or a C-locale
// parser takes back, under a user locale with other digits (Arabic-Indic) or a decimal comma.
#include "app/mainwindow.h"
#include "chart/chartexport.h"
#include "chart/realtimeplot.h"
#include "core/appresources.h"
#include "core/deviceinfo.h"
#include "core/helpers.h"
#include "firmware/firmwaretab.h"
#include "model/csvio.h"
#include "model/jsonio.h"
#include "model/registermodel.h"
#include "production/emitab.h"
#include "production/timertab.h"
#include "samples/datalogger.h"
#include "samples/logreader.h"
#include "settings/preferences.h"
#include "settings/settings.h"
#include "stream/streamwindow.h"
#include "logfile.h"
#include "promptrecorder.h"
#include "recordfixture.h"
#include "settingsfolder.h"
#include "textfile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <functional>

namespace {
// What a writer left: the file, and why reading it back failed (empty when it read back).
struct Written
{
    QString fileName;
    QString problem;
};
using Writer = std::function<Written(const QDir &folder)>;

const QString SettingsKind = QLatin1String(CsvIo::SettingsKind);

// Empty when every field reads as a number in the C locale, else the first that does not.
QString notNumbers(const QStringList &fields)
{
    for (const QString &field : fields) {
        bool ok = false;
        field.toDouble(&ok);
        if (!ok)
            return QStringLiteral("not a number: \"%1\"").arg(field);
    }
    return {};
}

// A time written in the given format, read back in the C locale: empty when it is within a
// minute of now.
QString notNow(const QString &text, const QString &format)
{
    QDateTime time = QLocale::c().toDateTime(text, format);
    // Two-digit years read as 19yy.
    time = time.addYears(QDate::currentDate().year() / 100 * 100 - 1900);
    if (!time.isValid() || std::abs(time.secsTo(QDateTime::currentDateTime())) > 60)
        return QStringLiteral("not the time now: \"%1\"").arg(text);
    return {};
}

// The VX200 map with a distinct value and default in every whole register.
struct Board
{
    QStandardItemModel model;
    DeviceInfo info;

    Board()
    {
        JsonIo().load(QStringLiteral("Register Object File"), QStringLiteral(":/res/configs/default_VX200.js"), &model);
        fill(0);
        info.setVersion(0x0300);
        info.setSerial(QStringLiteral("0F0C1A040506470030333030A1B2C3D4"), true);
        info.setDeviceType(1);
    }

    void fill(int offset)
    {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (!RegisterModel::isByteRow(&model, row))
                continue;
            model.item(row, RegisterModel::ValueColumn)->setText(hexText((row + offset) % 256, 2));
            model.item(row, RegisterModel::DefaultColumn)->setText(hexText((row + offset + 1) % 256, 2));
        }
    }

    QStringList column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.item(row, column)->text();
        return texts;
    }
};

// The main window on that board, with samples in its charts.
struct Station
{
    Board board;
    MainWindow window;

    Station()
    {
        window.setDeviceInfo(&board.info);
        window.setSourceModel(&board.model);
        // A response time the inductance can be converted with.
        QStandardItem *config = board.model.item(RegisterModel::rowOfKey(&board.model, QStringLiteral("VX_CONFIG")),
                                                 RegisterModel::ValueColumn);
        config->setData(QStringLiteral("0x07"), RegisterModel::DataRole);
        config->setData(QStringLiteral("0x07"), Qt::DisplayRole);
        window.streamWindow()->setAllData({0.5, 1234567}, {3000, 3000});
    }
};

Written registerSettings(const QDir &folder)
{
    const QString fileName = folder.filePath(QStringLiteral("settings.csv"));
    Board board;
    CsvIo io;
    if (!io.writeSettings(SettingsKind, fileName, &board.model, &board.info))
        return {fileName, QStringLiteral("not written: ") + io.errorString()};
    const QStringList written = board.column(RegisterModel::ValueColumn);
    board.fill(7);
    if (!io.readSettings(SettingsKind, fileName, &board.model, &board.info))
        return {fileName, QStringLiteral("not read: ") + io.errorString()};
    return {fileName, board.column(RegisterModel::ValueColumn) == written ? QString() : QStringLiteral("other values")};
}

Written continuousLog(const QDir &folder)
{
    const QString fileName = folder.filePath(QStringLiteral("log.csv"));
    if (!LogFile::write(fileName, {{{12, 13, 14}, {1.5, 2.25, 3.125}, {3000, 3001, 3002}}}, 0.25))
        return {fileName, QStringLiteral("not written")};
    const LogReader::Result log = LogReader::read(fileName);
    if (log.verdict != LogReader::Verdict::Whole)
        return {fileName, QStringLiteral("not read: line %1: %2").arg(log.line).arg(log.reason)};
    const bool same = log.time == QVector<double>{0, 0.25, 0.5} && log.proximity == QVector<double>{12, 13, 14}
                      && log.inductance == QVector<double>{1.5, 2.25, 3.125}
                      && log.count == QVector<double>{3000, 3001, 3002};
    return {fileName, same ? QString() : QStringLiteral("other values")};
}

// The streaming window's "Single" mode, on the newest samples of its charts.
Written singleLogRow(const QDir &folder)
{
    const QString fileName = folder.filePath(QStringLiteral("single.csv"));
    PromptRecorder prompts;
    prompts.fileAnswer = fileName;
    Station station;
    for (QComboBox *box : station.window.streamWindow()->findChildren<QComboBox *>()) {
        if (box->findText(QStringLiteral("Single")) >= 0)
            box->setCurrentText(QStringLiteral("Single"));
    }
    for (QPushButton *button : station.window.streamWindow()->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Log Data"))
            button->setChecked(true);
    }
    prompts.fileAnswer.clear();
    const LogReader::Result log = LogReader::read(fileName);
    if (log.verdict != LogReader::Verdict::Whole || log.rows() != 1)
        return {fileName, QStringLiteral("not read: line %1: %2: %3")
                              .arg(log.line)
                              .arg(log.reason, TextFile::lines(fileName).value(0))};
    const QString stamp = TextFile::lines(fileName).value(0).section(QLatin1Char(','), 0, 0);
    return {fileName, notNow(stamp.left(21), QStringLiteral("dd:MM:yy:hh:mm:ss:zzz"))};
}

Written plotData(const QDir &folder)
{
    const QString fileName = folder.filePath(QStringLiteral("plot.csv"));
    PromptRecorder prompts;
    prompts.fileAnswer = fileName;
    RealTimePlot plot;
    plot.setPlotData(3, {1.5, 2.25, 1234567});
    plot.exporter()->saveData();
    const QStringList rows = TextFile::lines(fileName);
    if (rows.size() != 3)
        return {fileName, QStringLiteral("%1 rows").arg(rows.size())};
    return {fileName, notNumbers(rows.join(QLatin1Char(',')).split(QLatin1Char(',')))};
}

Written emiRecord(const QDir &folder)
{
    RecordFixture fixture;
    fixture.answer = folder.filePath(QStringLiteral("emi.csv"));
    EmiTab tab;
    tab.setAvgRpData(1234.5);
    tab.setAvgLData(12.3456);
    tab.saveData();
    const QStringList fields = fixture.rows().value(0).split(QLatin1Char(','));
    if (fields.size() != 3)
        return {fixture.answer, QStringLiteral("%1 fields").arg(fields.size())};
    return {fixture.answer, notNumbers(fields)};
}

Written timerRecord(const QDir &folder)
{
    RecordFixture fixture;
    fixture.answer = folder.filePath(QStringLiteral("timer.csv"));
    TimerTab tab;
    tab.setMinRpData(1.5);
    tab.setAvgLData(12.3456);
    tab.saveData();
    QStringList fields = fixture.rows().value(0).split(QLatin1Char(','));
    if (fields.size() != 8)
        return {fixture.answer, QStringLiteral("%1 fields").arg(fields.size())};
    const QString time = fields.takeAt(1);
    const QString problem = notNumbers(fields);
    return {fixture.answer, problem.isEmpty() ? notNow(time, QStringLiteral("dd.MM.yy.hh.mm.ss")) : problem};
}

Written programSettings(const QDir &)
{
    Preferences::setSampleDepth(1500.25);
    Preferences::setCapacitorPicoFarad(330);
    const bool same = Preferences::sampleDepth(0) == 1500.25 && Preferences::capacitorPicoFarad(0) == 330;
    return {Settings::filePath(), same ? QString() : QStringLiteral("other values")};
}

// Named by a firmware tab, as the test window's records are.
Written testLog(const QDir &folder)
{
    Station station;
    const QString stamp = FirmwareTab().logStamp();
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    station.window.logFile(stamp);
    QDir::setCurrent(previous);
    const QString fileName = folder.filePath(QStringLiteral("logfile_%1.csv").arg(stamp));
    const QStringList rows = TextFile::lines(fileName);
    const int names = rows.indexOf(QStringLiteral("MinRp,MaxRp,AvgRp,MinL,MaxL,AvgL"));
    if (names < 0)
        return {fileName, QStringLiteral("no statistics")};
    QString problem = notNumbers(rows.value(names + 1).split(QLatin1Char(',')));
    if (problem.isEmpty())
        problem = notNow(stamp, QStringLiteral("ddMMyyhhmmss"));
    return {fileName, problem};
}
} // namespace

Q_DECLARE_METATYPE(Writer)

class TestLocaleWriters : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void writesAsciiTheReaderTakesBack_data();
    void writesAsciiTheReaderTakesBack();
};

void TestLocaleWriters::initTestCase()
{
    initAppResources();
    SettingsFolder::isolate();
    // The test proves nothing in a locale that writes like the C locale.
    const QLocale user = QLocale::system();
    QVERIFY2(user.zeroDigit() != QLatin1Char('0') || user.decimalPoint() != QLatin1Char('.'),
             qPrintable(QStringLiteral("%1 writes as C does: is it generated (scripts/setup-debian.sh)?")
                            .arg(QString::fromLocal8Bit(qgetenv("LC_ALL")))));
    QVERIFY(std::setlocale(LC_ALL, nullptr) != QByteArray("C"));
}

void TestLocaleWriters::writesAsciiTheReaderTakesBack_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::newRow("register settings") << Writer(registerSettings);
    QTest::newRow("continuous data log") << Writer(continuousLog);
    QTest::newRow("single data log row") << Writer(singleLogRow);
    QTest::newRow("plot data") << Writer(plotData);
    QTest::newRow("EMI record") << Writer(emiRecord);
    QTest::newRow("timer record") << Writer(timerRecord);
    QTest::newRow("test log and its name") << Writer(testLog);
    QTest::newRow("program settings") << Writer(programSettings);
}

void TestLocaleWriters::writesAsciiTheReaderTakesBack()
{
    QFETCH(Writer, writer);
    QTemporaryDir dir;
    const Written written = writer(QDir(dir.path()));
    QFile file(written.fileName);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(written.fileName));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.isEmpty());
    const auto nonAscii = std::find_if(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; });
    QVERIFY2(nonAscii == bytes.end(), bytes.constData());
    QVERIFY2(written.fileName.toLatin1() == written.fileName.toUtf8(), qPrintable(written.fileName));
    QVERIFY2(written.problem.isEmpty(), qPrintable(written.problem));
}

int main(int argc, char *argv[])
{
    // The user's locale is read when the application starts; ctest names one, alone it is Arabic.
    if (!qEnvironmentVariableIsSet("LC_ALL"))
        qputenv("LC_ALL", "ar_EG.UTF-8");
    QApplication app(argc, argv);
    TestLocaleWriters test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_localewriters.moc"
