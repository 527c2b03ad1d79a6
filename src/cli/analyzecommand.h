#pragma once
// The analyze command: the noise figures of a recorded data log, as lines or as JSON.
#include "samples/loganalysis.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QStringList>

class CliCommandLine;
class CliPrinter;

class AnalyzeCommand
{
    Q_DECLARE_TR_FUNCTIONS(AnalyzeCommand)
public:
    struct Options
    {
        QString file;
        int segment = 1024;
        const DeviceKind *kind = &DeviceKind::all().first();
    };

    // False with error for a value out of range.
    static bool readOptions(const CliCommandLine &commandLine, Options *options, QString *error);
    // Returns the tool's exit status.
    static int run(const Options &options, const CliPrinter &printer);

    static QJsonObject json(const LogAnalysis &analysis);
    static QStringList lines(const LogAnalysis &analysis);

private:
    static QString problemOf(const QString &file, const LogReader::Result &log);
};
