#include "clirun.h"

#include <QJsonDocument>
#include <QProcess>

#include <memory>

QJsonObject CliRun::json() const
{
    return QJsonDocument::fromJson(out).object();
}

QJsonArray CliRun::jsonArray() const
{
    return QJsonDocument::fromJson(out).array();
}

QProcessEnvironment CliRun::environment(const QString &folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    return environment;
}

QProcess *CliRun::start(const QStringList &arguments, const QString &folder, QObject *parent)
{
    auto *process = new QProcess(parent);
    process->setProcessEnvironment(environment(folder));
    process->setWorkingDirectory(folder);
    process->start(QStringLiteral(VX_CLI_BINARY), arguments);
    process->closeWriteChannel();
    return process;
}

CliRun CliRun::run(const QStringList &arguments, const QString &folder)
{
    const std::unique_ptr<QProcess> process(start(arguments, folder, nullptr));
    CliRun run;
    if (process->waitForFinished(CommandMs) && process->exitStatus() == QProcess::NormalExit)
        run.status = process->exitCode();
    run.out = process->readAllStandardOutput();
    run.err = process->readAllStandardError();
    return run;
}
