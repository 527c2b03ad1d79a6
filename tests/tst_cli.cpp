// The vx200-evm command line, run as its own process against the virtual board: in the tool
// itself (--simulate) or served by vx-evm-sim, so that several commands meet one board.
#include "core/devicekind.h"
#include "clirun.h"
#include "link/crc8.h"
#include "link/serialinterface.h"
#include "link/seriallinkport.h"
#include "samples/logreader.h"
#include "tone.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QtTest>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <memory>
#include <numeric>
#include <sys/stat.h>

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refusesBadUse_data();
    void refusesBadUse();
    void writesInPhysicalUnitsAndReadsBack();
    void refusesAValueBeforeWritingAnything();
    void savesAndLoadsSettings();
    void corruptSettingsFileChangesNothing_data();
    void corruptSettingsFileChangesNothing();
    void streamsEverySampleToTheLog();
    void streamsJsonLinesToAPipe();
    void inductanceThatCannotBeComputedIsNoValue();
    void shapedSignalReachesTheLog();
    void unplugMidStreamKeepsEverySample();
    void stoppedStreamEndsCleanly_data();
    void stoppedStreamEndsCleanly();
    void streamsToDevicesAndPipes_data();
    void streamsToDevicesAndPipes();
    void streamEndsWhenItsReaderHasGone_data();
    void streamEndsWhenItsReaderHasGone();
    void misbehavingBoardFailsTheStream_data();
    void misbehavingBoardFailsTheStream();
    void everyWayOutStopsTheBoard_data();
    void everyWayOutStopsTheBoard();
    void hostileBoardIsNoBoard_data();
    void hostileBoardIsNoBoard();
    void listsBoardsAndLoaders();
    void portThatWillNotOpenHasItsOwnStatus_data();
    void portThatWillNotOpenHasItsOwnStatus();
    void flashesTheBuiltInImage_data();
    void flashesTheBuiltInImage();
    void failedFlashingIsReported();
    void exampleScriptSweepsARegister();
    void readmeCommandsWorkAsWritten();

private:
    CliRun cli(const QStringList &arguments) const { return CliRun::run(arguments, m_dir->path()); }
    QProcess *startCli(const QStringList &arguments) { return CliRun::start(arguments, m_dir->path(), this); }
    QString startSim(const QStringList &arguments = {});
    // What the separately started virtual board says of its streaming.
    QByteArray simState();
    // The tool's settings file, and the window program's, stay out of the user's, and the loaders
    // a virtual board announces stay among this test's programs.
    QProcessEnvironment environment() const { return CliRun::environment(m_dir->path()); }

    QTemporaryDir *m_dir = nullptr;
    // Null unless the running test called startSim().
    QProcess *m_sim = nullptr;
};

void TestCli::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

// Runs after a failed test too. QVERIFY and QCOMPARE leave the test function at once, so the
// simulator is stopped here and not at the end of the tests.
void TestCli::cleanup()
{
    if (m_sim) {
        m_sim->terminate();
        // Deleting a QProcess kills what still runs, so the simulator first gets up to five
        // seconds to end by itself.
        m_sim->waitForFinished(5000);
        delete m_sim;
        // The next test may start no simulator, and the check above must then find null.
        m_sim = nullptr;
    }
    // The destructor also removes the directory with its files, which is why the simulator is
    // stopped first.
    delete m_dir;
    m_dir = nullptr;
}

QString TestCli::startSim(const QStringList &arguments)
{
    m_sim = new QProcess;
    m_sim->setProcessEnvironment(environment());
    m_sim->start(QStringLiteral(VX_SIM_BINARY), arguments);
    if (!m_sim->waitForReadyRead(10000))
        return QString();
    return QString::fromLocal8Bit(m_sim->readLine()).trimmed();
}

QByteArray TestCli::simState()
{
    m_sim->readAll();
    m_sim->write("state\n");
    QElapsedTimer clock;
    clock.start();
    while (!m_sim->canReadLine() && clock.elapsed() < 10000)
        m_sim->waitForReadyRead(100);
    return m_sim->readLine().trimmed();
}

void TestCli::refusesBadUse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");

    const QString simulate = QStringLiteral("--simulate");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Exit statuses";
    QTest::newRow("command help") << QStringList{"stream", "--help"} << 0 << "--interval";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "Unknown command";
    QTest::newRow("option of another command") << QStringList{"read", "--yes"} << 2 << "yes";
    QTest::newRow("write without values") << QStringList{"write", simulate} << 2 << "REG=VALUE";
    QTest::newRow("save without file") << QStringList{"save", simulate} << 2 << "one FILE";
    QTest::newRow("unknown register") << QStringList{"read", simulate, "Rp_MAXX"} << 2 << "No register";
    QTest::newRow("read-only register") << QStringList{"write", simulate, "REVISION_ID=1"} << 2 << "read-only";
    QTest::newRow("interval too short") << QStringList{"stream", simulate, "--interval", "0.01"} << 2 << "--interval";
    QTest::newRow("port that is not there") << QStringList{"info", "--port", "/dev/vx-none"} << 3 << "not there";
    QTest::newRow("outdated firmware") << QStringList{"info", simulate, "--firmware", "0x0250"} << 4 << "older";
    const QString unknownType = QString::number(DeviceKind::all().back().code + 1);
    QTest::newRow("unknown device type") << QStringList{"info", simulate, "--type", unknownType} << 4
                                         << QStringLiteral("device type ") + unknownType;
    QTest::newRow("flash unconfirmed") << QStringList{"flash", simulate, "--builtin"} << 1 << "--yes";
    QTest::newRow("flash a bad file") << QStringList{"flash", simulate, "--yes", "missing.txt"} << 5 << "missing.txt";
    // Checked before any board is looked for: none is here.
    QTest::newRow("interval, no board") << QStringList{"stream", "--interval", "0.01"} << 2 << "--interval";
    QTest::newRow("assignment, no board") << QStringList{"write", "Rp_MAX"} << 2 << "REG=VALUE";
    QTest::newRow("board option, no board") << QStringList{"info", "--type", "3"} << 2 << "--simulate";
    QTest::newRow("save over a file") << QStringList{"save", simulate, "existing.csv"} << 5 << "--force";
}

void TestCli::refusesBadUse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, says);
    QFile existing(m_dir->filePath(QStringLiteral("existing.csv")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("keep me\n");
    existing.close();

    const CliRun run = cli(arguments);
    QCOMPARE(run.status, status);
    QVERIFY2((run.out + run.err).contains(says.toUtf8()), run.err.constData());
    if (status != 0)
        QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("keep me\n"));
}

void TestCli::writesInPhysicalUnitsAndReadsBack()
{
    const QString port = startSim();
    QVERIFY(!port.isEmpty());
    // Power Mode Active turns on the write protection the link wraps each later write in.
    CliRun run = cli({"write", "--port", port, "--json", "POWER_MODE=Active", "Rp_MAX=12.12kOhm", "VX_RESPTIME=384 cycles",
                   "COMPARATOR_THRESHOLD_HIGH_RAW=0x1234"});
    QVERIFY2(run.status == 0, run.err.constData());
    QCOMPARE(run.jsonArray().size(), 4);
    QCOMPARE(run.jsonArray().at(1).toObject().value("raw").toString(), QStringLiteral("0x15"));

    run = cli({"read", "--port", port, "--json", "Rp_MAX", "0x04", "Response Time", "Power Mode", "0x06", "0x07"});
    QVERIFY2(run.status == 0, run.err.constData());
    const QJsonArray registers = run.jsonArray();
    QCOMPARE(registers.at(0).toObject().value("value").toString(), QStringLiteral("12.120 kOhms"));
    QCOMPARE(registers.at(2).toObject().value("code").toInt(), 3);
    QCOMPARE(registers.at(3).toObject().value("value").toString(), QStringLiteral("Active"));
    QCOMPARE(registers.at(4).toObject().value("raw").toString(), QStringLiteral("0x34"));
    QCOMPARE(registers.at(5).toObject().value("raw").toString(), QStringLiteral("0x12"));
    // The amplitude bits beside the response time kept their value.
    QCOMPARE(registers.at(1).toObject().value("code").toInt() & 0x3, 0x3);
}

void TestCli::refusesAValueBeforeWritingAnything()
{
    const QString port = startSim();
    QVERIFY(!port.isEmpty());
    const CliRun before = cli({"read", "--port", port, "--json", "Rp_MIN"});
    QCOMPARE(before.status, 0);
    const CliRun refused = cli({"write", "--port", port, "Rp_MIN=0x20", "Rp_MAX=12.1kOhm"});
    QCOMPARE(refused.status, 2);
    QVERIFY(refused.err.contains("nearest"));
    QCOMPARE(cli({"read", "--port", port, "--json", "Rp_MIN"}).out, before.out);
}

void TestCli::savesAndLoadsSettings()
{
    const QString port = startSim();
    QVERIFY(!port.isEmpty());
    const QString file = m_dir->filePath(QStringLiteral("regs.csv"));
    QCOMPARE(cli({"save", "--port", port, file}).status, 0);
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList lines = QString::fromLatin1(saved.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    saved.close();
    QVERIFY(lines.at(0).contains(QLatin1String("Register Configuration File")));
    QCOMPARE(lines.at(1), QStringLiteral("Address,Value,Default,Type,Register Name"));
    QCOMPARE(lines.at(3), QStringLiteral("0x01,0x13,0x13,Byte,Rp_MAX"));

    lines[3] = QStringLiteral("0x01,0x18,0x13,Byte,Rp_MAX");
    QVERIFY(saved.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    saved.write(lines.join(QLatin1Char('\n')).toLatin1() + '\n');
    saved.close();
    const CliRun loaded = cli({"load", "--port", port, file});
    QVERIFY2(loaded.status == 0, loaded.err.constData());
    QCOMPARE(cli({"read", "--port", port, "--json", "Rp_MAX"}).jsonArray().at(0).toObject().value("raw").toString(),
             QStringLiteral("0x18"));

    // Replaced whole with --force: the file holds one copy of the settings, not two.
    QCOMPARE(cli({"save", "--port", port, "--force", file}).status, 0);
    QVERIFY(saved.open(QIODevice::ReadOnly | QIODevice::Text));
    QCOMPARE(saved.readAll().count("Register Configuration File"), 1);
}

void TestCli::corruptSettingsFileChangesNothing_data()
{
    QTest::addColumn<bool>("cut");
    QTest::newRow("bad cell") << false;
    QTest::newRow("cut mid-line") << true;
}

void TestCli::corruptSettingsFileChangesNothing()
{
    QFETCH(bool, cut);
    const QString port = startSim();
    QVERIFY(!port.isEmpty());
    const QString file = m_dir->filePath(QStringLiteral("regs.csv"));
    QCOMPARE(cli({"save", "--port", port, file}).status, 0);
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly | QIODevice::Text));
    QByteArray text = saved.readAll();
    saved.close();
    text.replace("0x01,0x13", "0x01,0x14");
    if (cut)
        text.truncate(text.indexOf("0x02,0x3A") + 6);
    else
        text.replace("0x02,0x3A", "0x02,0xZZ");
    QVERIFY(saved.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    saved.write(text);
    saved.close();

    // The registers a settings file holds; the others carry live measurements.
    const QStringList settings{"read", "--port", port, "--json", "0x01", "0x02", "0x03", "0x04", "0x05", "0x06",
                               "0x07", "0x08", "0x09", "0x0A", "0x0B"};
    const CliRun before = cli(settings);
    QCOMPARE(before.status, 0);
    const CliRun refused = cli({"load", "--port", port, file});
    QCOMPARE(refused.status, 5);
    QVERIFY(refused.err.contains("Cannot read file"));
    QVERIFY2(refused.err.contains("Invalid Data in line 5"), refused.err.constData());
    QCOMPARE(refused.err.count('\n'), 1);
    QCOMPARE(cli(settings).out, before.out);
}

void TestCli::streamsEverySampleToTheLog()
{
    const QString port = startSim();
    QVERIFY(!port.isEmpty());
    const QString log = m_dir->filePath(QStringLiteral("log.csv"));
    const CliRun run = cli({"stream", "--port", port, "--seconds", "1", "--interval", "0.05", "--out", log, "--json"});
    QVERIFY2(run.status == 0, run.err.constData());
    const QJsonObject summary = run.json();
    QCOMPARE(summary.value("lost").toInt(), 0);
    QCOMPARE(summary.value("suspect").toInt(), 0);
    QVERIFY(summary.value("stopConfirmed").toBool());
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QList<QByteArray> rows = file.readAll().split('\n');
    QCOMPARE(rows.last(), QByteArray());
    QCOMPARE(rows.size() - 1, summary.value("received").toInt());
    QVERIFY(summary.value("received").toInt() >= 0.9 * 20000 * summary.value("seconds").toDouble());
    // Time stamp, proximity, unit, inductance, "uH", proximity, count and a closing comma.
    const QList<QByteArray> fields = rows.first().split(',');
    QCOMPARE(fields.size(), 8);
    QCOMPARE(fields.at(4), QByteArray("uH"));
    QCOMPARE(fields.at(1), fields.at(5));
    QVERIFY(rows.at(0).left(21) <= rows.at(1).left(21));
    QVERIFY(rows.at(1).mid(22, 3) == "050" || rows.at(1).mid(22, 3) == "000");
}

void TestCli::streamsJsonLinesToAPipe()
{
    const CliRun run = cli({"stream", "--simulate", "--seconds", "0.5", "--interval", "10", "--format", "jsonl",
                         "--proximity-only"});
    QVERIFY2(run.status == 0, run.err.constData());
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    QVERIFY(lines.size() >= 10);
    for (const QByteArray &line : lines) {
        const QJsonObject row = QJsonDocument::fromJson(line).object();
        QVERIFY2(row.contains("time") && row.value("proximity").isDouble() && !row.contains("count"), line.constData());
    }
    // No progress line when the error output is not a terminal: only the summary.
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(run.err.contains(QByteArray::number(lines.size()) + " samples received"));
}

// Response time code 0 gives no response cycles: the rows say there is no inductance, in a
// form their readers take, JSON's null and the data log's empty field.
void TestCli::inductanceThatCannotBeComputedIsNoValue()
{
    const QString port = startSim();
    QVERIFY(!port.isEmpty());
    CliRun run = cli({"write", "--port", port, "0x04=0x00"});
    QVERIFY2(run.status == 0, run.err.constData());
    run = cli({"stream", "--port", port, "--seconds", "0.3", "--interval", "10", "--format", "jsonl"});
    QVERIFY2(run.status == 0, run.err.constData());
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    QVERIFY(lines.size() >= 3);
    for (const QByteArray &line : lines) {
        QJsonParseError error{};
        const QJsonObject row = QJsonDocument::fromJson(line, &error).object();
        QVERIFY2(error.error == QJsonParseError::NoError && row.value("inductance").isNull()
                     && row.value("count").isDouble(),
                 line.constData());
    }
    const QString log = m_dir->filePath(QStringLiteral("log.csv"));
    run = cli({"stream", "--port", port, "--seconds", "0.3", "--interval", "10", "--out", log});
    QVERIFY2(run.status == 0, run.err.constData());
    const LogReader::Result read = LogReader::read(log);
    QVERIFY2(read.verdict == LogReader::Verdict::Whole, qPrintable(read.reason));
    QVERIFY(read.isWide() && read.rows() >= 3);
    for (double henries : read.inductance)
        QVERIFY(std::isnan(henries));
}

// The virtual board's signal options: a 50 Hz sine of 1000 codes shows in the log's proximity,
// and by 25 ppm a code in its inductance.
void TestCli::shapedSignalReachesTheLog()
{
    const QString log = m_dir->filePath(QStringLiteral("log.csv"));
    const CliRun run = cli({"stream", "--simulate", "--seconds", "0.5", "--interval", "1", "--out", log, "--sine-hz",
                            "50", "--sine-amplitude", "1000", "--noise", "0", "--json"});
    QVERIFY2(run.status == 0, run.err.constData());
    QCOMPARE(run.json().value("lost").toInt(), 0);
    LogReader::Result read = LogReader::read(log);
    QVERIFY2(read.verdict == LogReader::Verdict::Whole && read.isWide(), qPrintable(read.reason));
    const double rate = 1000 * (read.rows() - 1) / (read.time.last() - read.time.first());
    QVERIFY2(std::abs(rate - 1000) < 1, qPrintable(QString::number(rate)));
    // Whole periods of the sine, and of a frequency where nothing is.
    const int rows = read.rows() / 100 * 100;
    QVERIFY(rows >= 400);
    const QVector<double> proximity = read.proximity.mid(0, rows);
    const double amplitude = Tone::amplitude(proximity, rate, 50);
    QVERIFY2(std::abs(amplitude - 1000) < 30, qPrintable(QString::number(amplitude)));
    QVERIFY(Tone::amplitude(proximity, rate, 40) < 30);
    const QVector<double> inductance = read.inductance.mid(0, rows);
    const double relative = Tone::amplitude(inductance, rate, 50) * rows
                            / std::accumulate(inductance.begin(), inductance.end(), 0.0);
    QVERIFY2(std::abs(relative - 0.025) < 0.002, qPrintable(QString::number(relative)));
}

void TestCli::unplugMidStreamKeepsEverySample()
{
    const QString port = startSim();
    QVERIFY(!port.isEmpty());
    const QString log = m_dir->filePath(QStringLiteral("log.csv"));
    // Sixty seconds is far more than the test needs, so the stream ends by the unplugging and not
    // by its own time limit.
    QProcess *stream = startCli({"stream", "--port", port, "--seconds", "60", "--interval", "0.1", "--out", log, "--json"});
    // Waits for a log of some size, so that the board is certainly lost in mid-stream. A new
    // QFileInfo on each try avoids a remembered size.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(log).size() > 100000, 30000);
    m_sim->write("unplug\n");
    // QProcess buffers writes, and waiting for the other process below would not pass this one on.
    QVERIFY(m_sim->waitForBytesWritten(5000));
    QVERIFY(stream->waitForFinished(30000));
    QCOMPARE(stream->exitCode(), 6);
    const QJsonObject summary = QJsonDocument::fromJson(stream->readAllStandardOutput()).object();
    QVERIFY(summary.value("disconnected").toBool());
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QByteArray text = file.readAll();
    // Each row closes with a comma, so this ending shows that the last row is whole.
    QVERIFY(text.endsWith(",\n"));
    // What the summary claims to have received is all in the log, including the samples just
    // before the loss.
    QCOMPARE(text.count('\n'), summary.value("received").toInt());
    QVERIFY(stream->readAllStandardError().contains("disconnected"));
    delete stream;
}

// Ctrl-C or a kill: the board stops streaming, the log and the summary are complete, and the
// exit status and the error output say the run was cut short.
void TestCli::stoppedStreamEndsCleanly_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("Ctrl-C") << int(SIGINT);
    QTest::newRow("kill") << int(SIGTERM);
}

void TestCli::stoppedStreamEndsCleanly()
{
    QFETCH(int, signal);
    const QString log = m_dir->filePath(QStringLiteral("log.csv"));
    QProcess *stream = startCli({"stream", "--simulate", "--seconds", "600", "--interval", "0.1", "--out", log, "--json"});
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(log).size() > 100000, 30000);
    QCOMPARE(::kill(pid_t(stream->processId()), signal), 0);
    QVERIFY(stream->waitForFinished(30000));
    QCOMPARE(stream->exitStatus(), QProcess::NormalExit);
    QCOMPARE(stream->exitCode(), 128 + signal);
    const QJsonObject summary = QJsonDocument::fromJson(stream->readAllStandardOutput()).object();
    QVERIFY(summary.value("seconds").toDouble() < 600);
    const int received = summary.value("received").toInt();
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QCOMPARE(file.readAll().count('\n'), received);
    const QByteArray said = stream->readAllStandardError();
    QVERIFY2(said.contains(QByteArray("Interrupted: ") + QByteArray::number(received) + " samples written to "
                           + log.toLocal8Bit()),
             said.constData());
    delete stream;
}

// Rows go in order to whatever --out names, also where nothing can be sized or sought.
void TestCli::streamsToDevicesAndPipes_data()
{
    QTest::addColumn<QString>("out");
    QTest::newRow("null device") << "/dev/null";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("standard output") << "-";
}

void TestCli::streamsToDevicesAndPipes()
{
    QFETCH(QString, out);
    QProcess reader;
    if (out == QLatin1String("fifo")) {
        out = m_dir->filePath(out);
        QCOMPARE(::mkfifo(QFile::encodeName(out).constData(), 0600), 0);
        reader.start(QStringLiteral("cat"), {out});
        QVERIFY(reader.waitForStarted());
    }
    const CliRun run = cli({"stream", "--simulate", "--seconds", "0.5", "--interval", "1", "--out", out, "--json"});
    QVERIFY2(run.status == 0, run.err.constData());
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("-"))));
    if (out == QLatin1String("-")) {
        // The rows take the standard output, the summary the error output.
        const int received = QJsonDocument::fromJson(run.err).object().value("received").toInt();
        QVERIFY(received > 0);
        QCOMPARE(run.out.count('\n'), received);
        QVERIFY(run.out.endsWith(",\n"));
    } else if (reader.state() != QProcess::NotRunning) {
        QVERIFY(reader.waitForFinished(10000));
        const QByteArray rows = reader.readAllStandardOutput();
        QCOMPARE(rows.count('\n'), run.json().value("received").toInt());
    } else {
        QVERIFY(run.json().value("received").toInt() > 0);
    }
}

// "| head -n 2": once the reader has what it wants and leaves, the run ends at once, the board
// stops streaming, and the status is SIGPIPE's, as for a filter.
void TestCli::streamEndsWhenItsReaderHasGone_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("fifo");
    QTest::newRow("CSV to the standard output") << "csv" << false;
    QTest::newRow("JSON lines to the standard output") << "jsonl" << false;
    QTest::newRow("CSV to a FIFO") << "csv" << true;
}

void TestCli::streamEndsWhenItsReaderHasGone()
{
    QFETCH(QString, format);
    QFETCH(bool, fifo);
    const QString fifoName = m_dir->filePath(QStringLiteral("fifo"));
    QProcess head;
    QStringList arguments{"stream", "--simulate", "--seconds", "600", "--interval", "1", "--format", format};
    std::unique_ptr<QProcess> stream(new QProcess);
    stream->setProcessEnvironment(environment());
    if (fifo) {
        QCOMPARE(::mkfifo(QFile::encodeName(fifoName).constData(), 0600), 0);
        arguments << "--out" << fifoName;
        head.start(QStringLiteral("head"), {"-n", "2", fifoName});
    } else {
        stream->setStandardOutputProcess(&head);
        head.start(QStringLiteral("head"), {"-n", "2"});
    }
    QVERIFY(head.waitForStarted());
    stream->start(QStringLiteral(VX_CLI_BINARY), arguments);
    QVERIFY(head.waitForFinished(30000));
    QCOMPARE(head.readAllStandardOutput().count('\n'), 2);
    QVERIFY(stream->waitForFinished(30000));
    QCOMPARE(stream->exitStatus(), QProcess::NormalExit);
    QCOMPARE(stream->exitCode(), 128 + SIGPIPE);
    const QByteArray said = stream->readAllStandardError();
    QVERIFY2(said.contains("The output's reader has gone: ") && !said.contains("Cannot write"), said.constData());
}

// A board that goes silent, streams on past its stop, cuts its packets short, repeats its blocks
// or floods the line: the run says what went wrong and fails, and no made-up sample is written.
void TestCli::misbehavingBoardFailsTheStream_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("field");  // of the summary, above 0
    QTest::newRow("silent") << "silent" << "1" << "samples the interval promises arrived" << "expected";
    QTest::newRow("stop ignored") << "ignore-stop" << "1" << "did not confirm the stop" << "received";
    QTest::newRow("bad lengths") << "bad-length" << "1" << "samples were lost" << "lost";
    QTest::newRow("blocks repeated") << "repeat" << "0.05" << "could not be the board's" << "suspect";
    QTest::newRow("flood") << "flood" << "0.05" << "could not be the board's" << "suspect";
}

void TestCli::misbehavingBoardFailsTheStream()
{
    QFETCH(QString, fault);
    QFETCH(QString, interval);
    QFETCH(QString, said);
    QFETCH(QString, field);
    const QString log = m_dir->filePath(QStringLiteral("log.csv"));
    const CliRun run = cli({"stream", "--simulate", "--stream-fault", fault, "--seconds", "1", "--interval", interval,
                         "--out", log, "--json"});
    QVERIFY2(run.status == 6, run.err.constData());
    QVERIFY2(run.err.contains(said.toUtf8()), run.err.constData());
    const QJsonObject summary = run.json();
    QVERIFY2(summary.value(field).toDouble() > 0, run.out.constData());
    QCOMPARE(summary.value("stopConfirmed").toBool(), fault != QLatin1String("ignore-stop"));
    // What the board could have sent in the time, and no more, reached the log.
    const double received = summary.value("received").toDouble();
    QVERIFY2(received <= 1.25 * summary.value("expected").toDouble() + 1024, run.out.constData());
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QCOMPARE(double(file.readAll().count('\n')), received);
}

// A board that answers its validation with silence, noise or replies of the wrong length ends
// info within the link's own time, with the reason on one line and nothing made up on the
// standard output. One that says everything twice is read as it is.
void TestCli::hostileBoardIsNoBoard_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("status");
    QTest::newRow("silent") << "silent" << 4;
    QTest::newRow("garbage") << "garbage" << 4;
    QTest::newRow("flood") << "flood" << 4;
    QTest::newRow("bad lengths") << "bad-length" << 4;
    QTest::newRow("repeated replies") << "repeat" << 0;
}

void TestCli::hostileBoardIsNoBoard()
{
    QFETCH(QString, fault);
    QFETCH(int, status);
    QByteArray record = QByteArray::fromHex("0f0c1a0c0000470030333030a5c3e1");
    record.append(static_cast<char>(Crc8::of(record)));
    const QString serial = QString::fromLatin1(record.toHex().toUpper());
    QElapsedTimer clock;
    clock.start();
    const CliRun run = cli({"info", "--simulate", "--answer-fault", fault, "--board-serial", serial, "--json"});
    // The link gives up on a silent board after its restarts, some 9 to 14 s.
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(run.status == status, run.err.constData());
    if (status != 0) {
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY2(run.err.trimmed().endsWith(SerialInterface::unansweredText(
                     QStringLiteral("the firmware version, the serial number and the device type")).toUtf8()),
                 run.err.constData());
        return;
    }
    const QJsonObject board = run.json();
    QCOMPARE(board.value("serial").toString(), serial);
    QVERIFY(board.value("serialValid").toBool());
    QCOMPARE(board.value("firmware").toString(), QStringLiteral("0x0300"));
    QCOMPARE(board.value("device").toString(), QStringLiteral("VX200"));
}

// However a run ends while the board stays plugged in, the board is left not streaming.
void TestCli::everyWayOutStopsTheBoard_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("status");
    QTest::newRow("time is up") << "seconds" << 0;
    QTest::newRow("reader gone") << "head" << 128 + SIGPIPE;
    QTest::newRow("write failure") << "/dev/full" << 5;
    QTest::newRow("Ctrl-C") << "SIGINT" << 128 + SIGINT;
    QTest::newRow("kill") << "SIGTERM" << 128 + SIGTERM;
    QTest::newRow("terminal closed") << "SIGHUP" << 128 + SIGHUP;
}

void TestCli::everyWayOutStopsTheBoard()
{
    QFETCH(QString, way);
    QFETCH(int, status);
    const QString port = startSim();
    QVERIFY(!port.isEmpty());
    const QString log = m_dir->filePath(QStringLiteral("log.csv"));
    QStringList arguments{"stream", "--port", port, "--interval", "0.1", "--seconds"};
    arguments << (way == QLatin1String("seconds") ? "1" : "600");
    QProcess head;
    std::unique_ptr<QProcess> stream(new QProcess);
    stream->setProcessEnvironment(environment());
    if (way == QLatin1String("head")) {
        stream->setStandardOutputProcess(&head);
        head.start(QStringLiteral("head"), {"-n", "2"});
        QVERIFY(head.waitForStarted());
    } else {
        arguments << "--out" << (way.startsWith(QLatin1String("/dev")) ? way : log);
    }
    stream->start(QStringLiteral(VX_CLI_BINARY), arguments);
    QVERIFY(stream->waitForStarted());
    if (way.startsWith(QLatin1String("SIG"))) {
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(log).size() > 10000, 30000);
        const int number = way == QLatin1String("SIGINT") ? SIGINT : way == QLatin1String("SIGTERM") ? SIGTERM : SIGHUP;
        QCOMPARE(::kill(pid_t(stream->processId()), number), 0);
    }
    QVERIFY(stream->waitForFinished(30000));
    QCOMPARE(stream->exitStatus(), QProcess::NormalExit);
    const QByteArray said = stream->readAllStandardError();
    QVERIFY2(stream->exitCode() == status, said.constData());
    QVERIFY2(!said.contains("did not confirm the stop"), said.constData());
    QCOMPARE(simState(), QByteArray("not streaming"));
}

void TestCli::listsBoardsAndLoaders()
{
    CliRun run = cli({"list", "--simulate", "--type", "3", "--json"});
    QCOMPARE(run.status, 0);
    const QJsonObject board = run.json().value("boards").toArray().at(0).toObject();
    QCOMPARE(board.value("device").toString(), QStringLiteral("VX250"));
    QCOMPARE(board.value("firmware").toString(), QStringLiteral("0x0300"));

    run = cli({"list", "--simulate", "--blank", "--json"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.json().value("inBootstrapLoader").toInt(), 1);
    QVERIFY(run.json().value("boards").toArray().isEmpty());

    // --port names the one board to list, beside the tool's own virtual board.
    const QString port = startSim();
    QVERIFY(!port.isEmpty());
    run = cli({"list", "--simulate", "--port", port, "--json"});
    QVERIFY2(run.status == 0, run.err.constData());
    const QJsonArray boards = run.json().value("boards").toArray();
    QCOMPARE(boards.size(), 1);
    QCOMPARE(boards.at(0).toObject().value("port").toString(), port);
    run = cli({"list", "--simulate", "--port", "/dev/null"});
    QCOMPARE(run.status, 3);
    QVERIFY2(run.err.contains("/dev/null"), run.err.constData());
}

void TestCli::flashesTheBuiltInImage_data()
{
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<bool>("keepsSerial");
    QTest::addColumn<bool>("onItsOwn");
    QTest::newRow("running board") << QStringList{} << true << false;
    QTest::newRow("outdated firmware") << QStringList{"--firmware", "0x0250"} << false << false;
    QTest::newRow("waiting in its loader") << QStringList{"--blank"} << false << false;
    // A virtual board started on its own, reached through its link.
    QTest::newRow("on its own, running") << QStringList{} << true << true;
    QTest::newRow("on its own, outdated") << QStringList{"--firmware", "0x0250"} << false << true;
    QTest::newRow("on its own, in its loader") << QStringList{"--blank"} << false << true;
}

void TestCli::flashesTheBuiltInImage()
{
    QFETCH(QStringList, board);
    QFETCH(bool, keepsSerial);
    QFETCH(bool, onItsOwn);
    QStringList where = board;
    if (onItsOwn) {
        const QString link = m_dir->filePath(QStringLiteral("board"));
        QVERIFY(!startSim(QStringList{"--link", link} + board).isEmpty());
        where = QStringList{"--port", link};
    } else {
        where.prepend(QStringLiteral("--simulate"));
    }
    const CliRun info = cli(QStringList{"info", "--json"} + where);
    const CliRun run = cli(QStringList{"flash", "--builtin", "--yes", "--json"} + where);
    QVERIFY2(run.status == 0, run.err.constData());
    QCOMPARE(run.json().value("message").toString(), QStringLiteral("Settings Saved"));
    const QString serial = run.json().value("serial").toString();
    QCOMPARE(serial.size(), 32);
    if (keepsSerial)
        QCOMPARE(serial, info.json().value("serial").toString());
    if (onItsOwn) {
        const CliRun after = cli(QStringList{"info", "--json"} + where);
        QVERIFY2(after.status == 0, after.err.constData());
        QCOMPARE(after.json().value("serial").toString(), serial);
        QCOMPARE(after.json().value("firmware").toString(), QStringLiteral("0x0300"));
    }
}

void TestCli::failedFlashingIsReported()
{
    const CliRun run = cli({"flash", "--simulate", "--builtin", "--yes", "--bsl-corrupt-data"});
    QCOMPARE(run.status, 4);
    QVERIFY(run.err.contains("failed"));
}

// The sweep script the command-line reference shows.
void TestCli::exampleScriptSweepsARegister()
{
    const QString port = startSim();
    QVERIFY(!port.isEmpty());
    QProcess script;
    QProcessEnvironment environment = this->environment();
    environment.insert(QStringLiteral("VX200_EVM"), QStringLiteral(VX_CLI_BINARY));
    script.setProcessEnvironment(environment);
    script.start(QStringLiteral("python3"), {QStringLiteral(VX_SOURCE_DIR "/tools/sweep-rp.py"), "--port", port});
    QVERIFY(script.waitForFinished(CliRun::CommandMs));
    QVERIFY2(script.exitCode() == 0, script.readAllStandardError().constData());
    const QList<QByteArray> lines = script.readAllStandardOutput().trimmed().split('\n');
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines.at(2).contains("12.12kOhm: average proximity"), lines.at(2).constData());
    // And the board was left at the last value.
    QCOMPARE(cli({"read", "--port", port, "--json", "Rp_MAX"}).jsonArray().at(0).toObject().value("value").toString(),
             QStringLiteral("5.387 kOhms"));
}

// The commands of the command-line reference's block, as a user types them, against one virtual
// board served by vx-evm-sim and reached through its link, which follows the board across the flashing.
void TestCli::readmeCommandsWorkAsWritten()
{
    QFile readme(QStringLiteral(VX_SOURCE_DIR "/docs/cli.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(readme.readAll());
    const int block = text.indexOf(QLatin1String("```sh\n"), text.indexOf(QLatin1String("# Command line: vx200-evm"))) + 6;
    const QStringList lines = text.mid(block, text.indexOf(QLatin1String("```"), block) - block)
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(lines.size() >= 8);
    const QString port = m_dir->filePath(QStringLiteral("board"));
    QVERIFY(!startSim({QStringLiteral("--link"), port}).isEmpty());
    // Paths in the commands are the repository's.
    QVERIFY(QFile::link(QStringLiteral(VX_SOURCE_DIR "/res"), m_dir->filePath(QStringLiteral("res"))));
    QProcessEnvironment environment = this->environment();
    environment.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(VX_CLI_BINARY)).absolutePath()
                                                   + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    const QString tool = QStringLiteral("vx200-evm ");
    for (QString line : lines) {
        QVERIFY2(line.startsWith(tool), qPrintable(line));
        // Every command but the one on a recorded log goes to the board.
        if (!line.mid(tool.size()).startsWith(QLatin1String("analyze ")))
            line.insert(tool.size(), QStringLiteral("--port %1 ").arg(port));
        QProcess shell;
        shell.setProcessEnvironment(environment);
        shell.setWorkingDirectory(m_dir->path());
        shell.start(QStringLiteral("bash"), {QStringLiteral("-o"), QStringLiteral("pipefail"), QStringLiteral("-c"), line});
        shell.closeWriteChannel();
        QVERIFY2(shell.waitForFinished(CliRun::CommandMs), qPrintable(line));
        QVERIFY2(shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0,
                 qPrintable(line + QLatin1Char('\n') + QString::fromLocal8Bit(shell.readAllStandardError())));
    }
}

void TestCli::portThatWillNotOpenHasItsOwnStatus_data()
{
    QTest::addColumn<bool>("held");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");
    QTest::newRow("held by another program") << true << 8 << "in use by another program";
    QTest::newRow("no access") << false << 7 << "permission denied. Add your user to the \"dialout\" group";
}

void TestCli::portThatWillNotOpenHasItsOwnStatus()
{
    QFETCH(bool, held);
    QFETCH(int, status);
    QFETCH(QString, says);
    const QString path = startSim({});
    QVERIFY(!path.isEmpty());
    SerialLinkPort holder;
    QStringList arguments{QStringLiteral("info"), QStringLiteral("--port"), path};
    QString program = QStringLiteral(VX_CLI_BINARY);
    if (held) {
        QVERIFY(holder.open(path, path));
    } else {
        // The superuser opens any device: the tool runs as nobody, on a device nobody may use.
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (::geteuid() != 0 || setpriv.isEmpty())
            QSKIP("needs the superuser, to run the tool as a user the device is closed to");
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        arguments = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups"), program} + arguments;
        program = setpriv;
    }
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(CliRun::CommandMs));
    const QByteArray err = process.readAllStandardError();
    QVERIFY2(err.contains(says.toUtf8()), err.constData());
    QCOMPARE(process.exitCode(), status);
}

// Creates a QCoreApplication only, so these tests run without a display.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
