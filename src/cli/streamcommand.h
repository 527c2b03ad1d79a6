#pragma once
// The stream command: streams in the mode the sampling period calls for and writes every
// sample as the window program's data log does (or as JSON lines), counting what was lost.
#include "cli/interruptwatch.h"
#include "samples/datalogger.h"
#include "samples/samplepipeline.h"
#include "samples/samplesink.h"
#include "samples/samplewriter.h"
#include "samples/watchedregisters.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTextStream>
#include <QVector>

class CliCommandLine;
class CliPrinter;
class CliSession;

class StreamCommand : public QObject, public SampleSink
{
    Q_OBJECT
public:
    struct Options
    {
        double seconds = 10;
        double intervalMs = 1;
        QString out;           // empty or "-": the standard output
        bool jsonLines = false;
        bool wide = true;      // inductance and count beside the proximity
        int capacitorPicoFarad = SampleConverter::DefaultCapacitorPicoFarad;
    };

    StreamCommand(CliSession &session, const CliPrinter &printer);
    // False with error for a value out of range.
    static bool readOptions(const CliCommandLine &commandLine, Options *options, QString *error);
    // Returns the tool's exit status.
    int run(const Options &options);

private:
    bool prepare();
    bool openOutput();
    bool stream();
    bool outputIsWritable();
    void take(const SampleBatch &batch) override;
    void skip(int count) override;
    void showProgress(double seconds);
    void stopBoard();
    qint64 expectedSamples() const;
    int finish(double seconds, const QString &writeError);

    CliSession &m_session;
    const CliPrinter &m_printer;
    Options m_options;
    SamplePipeline m_pipeline;
    WatchedRegisters m_watched;
    InterruptWatch m_interrupt;
    DataLogger m_log;
    QFile m_jsonFile;
    QTextStream m_json;
    SampleWriter m_writer{m_log};
    bool m_progress = false;
    bool m_started = false;
    bool m_stopped = false;
    bool m_stoppedEarly = false;   // the board stopped before the run was over
    bool m_readerGone = false;     // the pipe or FIFO written to has no reader any more
    bool m_stopConfirmed = false;  // the board answered the stop: it streams no more
    QElapsedTimer m_sampling;      // since the first samples arrived, or the start without any
    double m_samplingMs = 0;       // of the run, until it was ended
    int m_lastBatch = 0;
    qint64 m_received = 0;
    qint64 m_written = 0;
    qint64 m_lost = 0;
    qint64 m_suspect = 0;
};
