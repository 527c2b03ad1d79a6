#include "cli/streamcommand.h"

#include "cli/clicommandline.h"
#include "cli/clisession.h"
#include "cli/cliprinter.h"
#include "cli/exitstatus.h"
#include "core/delays.h"
#include "settings/preferences.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <poll.h>
#include <unistd.h>

namespace {
constexpr double ShortestMs = 0.02;  // two ticks of the board's timer
constexpr double LongestMs = 60000;
constexpr double LongestRun = 7 * 24 * 3600;
// A run that received less than this share of what its period promises lost samples unseen.
constexpr double ShortfallShare = 0.9;

// A pipe or a FIFO whose every reader has left reports an error to poll(), before a write
// would fail; a file or a terminal never does.
bool readerHasGone(int fd)
{
    pollfd output{fd, POLLOUT, 0};
    return fd >= 0 && ::poll(&output, 1, 0) == 1 && (output.revents & POLLERR) != 0;
}

// Both bounds are valid values. Text that is no number is refused, and so is NaN, since it fails
// each comparison.
bool readNumber(const QString &text, double low, double high, double *value)
{
    bool ok = false;
    *value = text.toDouble(&ok);
    return ok && *value >= low && *value <= high;
}
} // namespace

StreamCommand::StreamCommand(CliSession &session, const CliPrinter &printer)
    : m_session(session), m_printer(printer)
{
}

bool StreamCommand::readOptions(const CliCommandLine &commandLine, Options *options, QString *error)
{
    if (!readNumber(commandLine.value(QStringLiteral("seconds")), 0.001, LongestRun, &options->seconds)) {
        *error = tr("--seconds takes a number of seconds above 0.");
        return false;
    }
    if (!readNumber(commandLine.value(QStringLiteral("interval")), ShortestMs, LongestMs, &options->intervalMs)) {
        *error = tr("--interval takes milliseconds from %1 to %2.").arg(ShortestMs).arg(LongestMs);
        return false;
    }
    const QString format = commandLine.value(QStringLiteral("format"));
    if (format != QLatin1String("csv") && format != QLatin1String("jsonl")) {
        *error = tr("--format takes csv or jsonl.");
        return false;
    }
    options->jsonLines = format == QLatin1String("jsonl");
    options->out = commandLine.value(QStringLiteral("out"));
    if (options->out == QLatin1String("-"))
        options->out.clear();
    if (options->jsonLines && !options->out.isEmpty()) {
        *error = tr("JSON lines go to the standard output; --out writes the CSV data log.");
        return false;
    }
    options->wide = !commandLine.isSet(QStringLiteral("proximity-only"));
    const QString capacitor = commandLine.value(QStringLiteral("capacitor"));
    options->capacitorPicoFarad = Preferences::capacitorPicoFarad(SampleConverter::DefaultCapacitorPicoFarad);
    bool whole = true;
    if (!capacitor.isEmpty())
        options->capacitorPicoFarad = capacitor.toInt(&whole);
    if (!whole || options->capacitorPicoFarad < 1 || options->capacitorPicoFarad > 1000000) {
        *error = tr("--capacitor takes whole picofarads from 1 to 1000000.");
        return false;
    }
    return true;
}

int StreamCommand::run(const Options &options)
{
    m_options = options;
    m_progress = isatty(STDERR_FILENO);
    if (!prepare() || !openOutput()) {
        CliPrinter::problem(m_session.error());
        return m_session.status();
    }
    QElapsedTimer clock;
    clock.start();
    const bool started = stream();
    m_json.flush();
    const bool logWritten = m_log.close();
    QString writeError;
    // A reader that has gone is no failed write: nobody wants more rows.
    const bool failed = m_options.jsonLines ? m_json.status() != QTextStream::Ok : !logWritten;
    if (failed && !m_readerGone)
        writeError = m_options.jsonLines ? tr("Cannot write to the standard output.")
                                         : tr("Cannot write log file %1: %2").arg(m_options.out, m_log.errorString());
    if (!started) {
        CliPrinter::problem(m_session.error());
        return m_session.status();
    }
    return finish(clock.elapsed() / 1000.0, writeError);
}

// The response time sets the inductance; streaming needs the interrupt pin at Data Ready.
bool StreamCommand::prepare()
{
    QStandardItemModel *model = &m_session.model();
    connect(&m_watched, &WatchedRegisters::responseCyclesChanged, this,
            [this](int cycles) { m_pipeline.setResponseCycles(cycles); });
    m_watched.setModel(model);
    m_pipeline.setDeviceInfo(&m_session.info());
    m_pipeline.setSecondColumn(m_options.wide);
    m_pipeline.setCapacitance(m_options.capacitorPicoFarad / 1e12);
    m_pipeline.addSink(this);
    if (!m_session.readAll())
        return false;
    if (m_watched.blocksStreaming())
        return m_session.fail(ExitStatus::BoardFault,
                              tr("Streaming requires the interrupt pin function to be Data Ready (DRDY)."));
    return true;
}

bool StreamCommand::openOutput()
{
    if (m_options.jsonLines) {
        if (m_jsonFile.open(stdout, QIODevice::WriteOnly | QIODevice::Text)) {
            m_json.setDevice(&m_jsonFile);
            m_writer.writeJsonLinesTo(&m_json);
            return true;
        }
        return m_session.fail(ExitStatus::BadFile, tr("Cannot write to the standard output."));
    }
    const bool opened = m_options.out.isEmpty() ? m_log.openStandardOutput() : m_log.open(m_options.out);
    if (opened)
        return true;
    return m_session.fail(ExitStatus::BadFile,
                          tr("Cannot open log file %1: %2").arg(m_options.out, m_log.errorString()));
}

bool StreamCommand::stream()
{
    SerialInterface &link = m_session.link();
    connect(&link, &SerialInterface::allData, this,
            [this](const QVector<double> &raw, const QVector<double> &counts) { m_pipeline.take(raw, counts); });
    connect(&link, &SerialInterface::samplesLost, this, [this](int count) { m_pipeline.skip(count); });
    connect(&link, &SerialInterface::samplesSuspect, this, [this](int count) { m_suspect += count; });
    connect(&link, &SerialInterface::streamingStarted, this, [this] {
        m_started = true;
        m_sampling.start();
        m_log.restartClock(m_options.intervalMs);
    });
    connect(&link, &SerialInterface::streamingStopped, this, [this] { m_stopped = true; });
    link.setTimerInterval(SampleConverter::ticksOf(m_options.intervalMs));
    link.startStreaming();
    const Delays &delays = Delays::current();
    if (!m_session.waitFor([this] { return m_started || m_session.isDisconnected(); }, delays.cliStreamStartMs)
        || !m_started)
        return m_session.fail(ExitStatus::BoardFault, tr("The board did not start streaming."));
    QElapsedTimer clock;
    clock.start();
    const qint64 runMs = qint64(m_options.seconds * 1000);
    qint64 shownAt = 0;
    m_session.waitFor([&] {
        if (m_progress && clock.elapsed() - shownAt >= 500) {
            shownAt = clock.elapsed();
            showProgress(shownAt / 1000.0);
        }
        return clock.elapsed() >= runMs || m_session.isDisconnected() || !outputIsWritable()
               || m_interrupt.isInterrupted() || m_stopped;
    }, int(runMs) + delays.cliStreamStopMs);
    m_stoppedEarly = m_stopped;
    stopBoard();
    // Until the board stopped: what it sent meanwhile was taken too.
    m_samplingMs = m_sampling.nsecsElapsed() / 1e6;
    if (m_progress)
        showProgress(clock.elapsed() / 1000.0);
    return true;
}

// On every way out that leaves the board plugged in; a stop whose reply was lost is sent once more.
void StreamCommand::stopBoard()
{
    for (int attempt = 0; attempt < 2 && !m_stopped && !m_session.isDisconnected(); ++attempt) {
        m_session.link().stopStreaming();
        m_session.waitFor([this] { return m_stopped || m_session.isDisconnected(); },
                          Delays::current().cliStreamStopMs / 2);
    }
    m_stopConfirmed = m_stopped;
}

qint64 StreamCommand::expectedSamples() const
{
    return qint64(m_samplingMs / m_options.intervalMs);
}

// False once the rows can no longer be written: a failed write, or a reader that has gone.
bool StreamCommand::outputIsWritable()
{
    m_readerGone = m_readerGone || readerHasGone(m_options.jsonLines ? STDOUT_FILENO : m_log.descriptor());
    return m_writer.isHealthy() && !m_readerGone;
}

void StreamCommand::take(const SampleBatch &batch)
{
    const int size = batch.proximity.size();
    if (m_received == 0)
        m_sampling.start();
    m_received += size;
    m_lastBatch = size;
    if (m_readerGone || !m_writer.isHealthy())
        return;
    m_writer.take(batch);
    if (m_writer.isHealthy())
        m_written += size;
}

void StreamCommand::skip(int count)
{
    m_lost += count;
    m_log.advance(count);
}

// The carriage return redraws one line on the error output, away from the rows; the line break
// comes once the board has stopped or the time is up.
void StreamCommand::showProgress(double seconds)
{
    QTextStream(stderr) << "\r" << tr("%1 s of %2 s: %3 samples received, %4 lost")
                                       .arg(seconds, 0, 'f', 1)
                                       .arg(m_options.seconds)
                                       .arg(m_received)
                                       .arg(m_lost)
                        << (m_stopped || seconds >= m_options.seconds ? "\n" : "") << Qt::flush;
}

int StreamCommand::finish(double seconds, const QString &writeError)
{
    QJsonObject summary{{QStringLiteral("seconds"), seconds},
                        {QStringLiteral("received"), double(m_received)},
                        {QStringLiteral("lost"), double(m_lost)},
                        {QStringLiteral("disconnected"), m_session.isDisconnected()},
                        {QStringLiteral("suspect"), double(m_suspect)},
                        {QStringLiteral("expected"), double(expectedSamples())},
                        {QStringLiteral("stopConfirmed"), m_stopConfirmed}};
    const QString text =
        m_suspect > 0 ? tr("%1 samples received, %2 known lost, %3 suspect in %4 s")
                            .arg(m_received)
                            .arg(m_lost)
                            .arg(m_suspect)
                            .arg(seconds, 0, 'f', 1)
                      : tr("%1 samples received, %2 known lost in %3 s").arg(m_received).arg(m_lost).arg(seconds, 0, 'f', 1);
    if (!m_options.out.isEmpty()) {
        summary.insert(QStringLiteral("out"), m_options.out);
        m_printer.print(summary, {text});
    } else {
        // The standard output carries the rows; the summary goes beside the problems.
        QTextStream(stderr) << (m_printer.isJson() ? QString::fromUtf8(QJsonDocument(summary).toJson(QJsonDocument::Compact)) : text)
                            << Qt::endl;
    }
    // Whatever ended the run, a board that may go on streaming is worth a word.
    const bool stopUnconfirmed = !m_stopConfirmed && !m_session.isDisconnected();
    if (stopUnconfirmed)
        CliPrinter::problem(tr("The board did not confirm the stop: it may still be streaming."));
    // As a filter ends whose reader has gone, with the status of SIGPIPE.
    if (m_readerGone) {
        CliPrinter::problem(tr("The output's reader has gone: %1 samples written to %2.")
                                .arg(m_written)
                                .arg(m_options.out.isEmpty() ? tr("the standard output") : m_options.out));
        return ExitStatus::Interrupted + SIGPIPE;
    }
    if (m_session.isDisconnected()) {
        CliPrinter::problem(tr("The board was disconnected while streaming; every sample received was written."));
        return ExitStatus::DataLost;
    }
    if (!writeError.isEmpty()) {
        CliPrinter::problem(writeError);
        return ExitStatus::BadFile;
    }
    if (m_interrupt.isInterrupted()) {
        CliPrinter::problem(tr("Interrupted: %1 samples written to %2.")
                                .arg(m_written)
                                .arg(m_options.out.isEmpty() ? tr("the standard output") : m_options.out));
        return ExitStatus::Interrupted + m_interrupt.signal();
    }
    if (m_stoppedEarly) {
        CliPrinter::problem(tr("The board stopped streaming after %1 s.").arg(seconds, 0, 'f', 1));
        return ExitStatus::DataLost;
    }
    if (stopUnconfirmed)
        return ExitStatus::DataLost;
    const qint64 expected = expectedSamples();
    if (m_received + m_lastBatch < ShortfallShare * expected) {
        CliPrinter::problem(tr("Only %1 of the %2 samples the interval promises arrived: the board sent less "
                               "than it was asked, or samples were lost unseen.")
                                .arg(m_received)
                                .arg(expected));
        return ExitStatus::DataLost;
    }
    if (m_lost > 0) {
        CliPrinter::problem(tr("%1 samples were lost.").arg(m_lost));
        return ExitStatus::DataLost;
    }
    if (m_suspect > 0) {
        CliPrinter::problem(tr("%1 samples could not be the board's and were left out.").arg(m_suspect));
        return ExitStatus::DataLost;
    }
    return ExitStatus::Ok;
}
