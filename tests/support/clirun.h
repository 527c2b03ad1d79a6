#pragma once
// The vx200-evm command line run as its own process, with its settings file, its working
// directory and the loaders a virtual board announces kept in a folder of the test's.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QStringList>

class QObject;
class QProcess;

class CliRun
{
public:
    // How long one command may take on a loaded machine.
    static constexpr int CommandMs = 120000;

    // The exit status; -1 when the command crashed or did not end in time.
    int status = -1;
    QByteArray out;
    QByteArray err;
    QJsonObject json() const;
    QJsonArray jsonArray() const;

    static QProcessEnvironment environment(const QString &folder);
    // Started with its standard input closed; the caller waits for it.
    static QProcess *start(const QStringList &arguments, const QString &folder, QObject *parent);
    static CliRun run(const QStringList &arguments, const QString &folder);
};
