// vx-evm-sim: serves the virtual board on a pseudo-terminal until stopped.
#include "core/appresources.h"
#include "core/identity.h"
#include "boardoptions.h"
#include "loaderserver.h"
#include "virtualboard.h"
#include "virtualbootloader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
// At file scope because a signal handler receives no context of its own; it links onSignal() to
// the event loop in main().
int g_signalPipe[2] = {-1, -1};

// Only write() is called here, since Qt functions are not async-signal-safe. The byte's value is
// irrelevant: its arrival wakes the notifier, which quits the application from the event loop.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

void printPath(const QString &path)
{
    QTextStream(stdout) << path << Qt::endl;
}

// The device gets a new path each time the board is plugged in; the link keeps one name for it,
// replaced in one step, so a program given the link finds the board again.
bool pointLink(const QString &link, const QString &path)
{
    const QString temporary = QStringLiteral("%1.%2.new").arg(link).arg(QCoreApplication::applicationPid());
    QFile::remove(temporary);
    return QFile::link(path, temporary)
        && ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(link).constData()) == 0;
}

// A link of an earlier run is replaced; anything else under that name is not ours to replace.
bool linkNameFree(const QString &link)
{
    const QFileInfo info(link);
    return info.isSymLink() || !info.exists();
}
} // namespace

int main(int argc, char *argv[])
{
    initAppResources();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vx-evm-sim"));
    QCoreApplication::setApplicationVersion(QLatin1String(Identity::Version));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Virtual VX200 EVM board. Prints the path of its serial device and serves it until stopped.\n"
        "Open it with: vx200-evm-gui --port PATH\n"
        "While the board is in its bootstrap loader, vx200-evm flash and the window program find the loader "
        "and can flash it.\n"
        "While running, type 'unplug' or 'plug' and Enter to pull the board out or put it back, or 'state' to learn whether it streams."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption linkOption(
        QStringLiteral("link"),
        QStringLiteral("Also keep a symbolic link of this name to the serial device, pointed at the new device "
                       "each time the board is plugged in and removed while it is not, so that a program opened on it "
                       "finds the board again, and nothing else."),
        QStringLiteral("PATH"));
    parser.addOption(linkOption);
    BoardOptions::add(parser);
    parser.process(app);
    const QString link = parser.value(linkOption);
    if (!link.isEmpty() && !linkNameFree(link)) {
        QTextStream(stderr) << "--link " << link << ": a file of that name exists and is no symbolic link"
                            << Qt::endl;
        return 2;
    }

    BoardConfig config;
    config.announcePort = false;
    // Its serial number stays with its link name from run to run, or else with this process.
    config.origin = link.isEmpty() ? QString::number(QCoreApplication::applicationPid()) : link;
    QString error;
    if (!BoardOptions::read(parser, &config, &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 2;
    }

    VirtualBoard board(config);
    LoaderServer loader(board.loader());
    QObject::connect(&board, &VirtualBoard::plugged, &app, [&link](const QString &path) {
        if (!link.isEmpty() && !pointLink(link, path)) {
            QTextStream(stderr) << "--link " << link << ": cannot make the link" << Qt::endl;
            QCoreApplication::exit(1);
            return;
        }
        printPath(path);
    });
    // While the serial device is gone, its name may be given to another pseudo-terminal (the loader's
    // among them): the link goes with the device, as a USB device's links do, before the terminal closes.
    QObject::connect(
        &board, &VirtualBoard::unplugged, &app,
        [&link] {
            if (!link.isEmpty())
                QFile::remove(link);
        },
        Qt::DirectConnection);
    QObject::connect(&loader, &LoaderServer::serving, &app, [] {
        QTextStream(stdout) << "in the bootstrap loader: flash it with vx200-evm flash, "
                               "or type unplug and plug to restart" << Qt::endl;
    });
    if (!board.start() && !board.loader()->isPresent()) {
        QTextStream(stderr) << "cannot create a pseudo-terminal" << Qt::endl;
        return 1;
    }

    if (::pipe(g_signalPipe) == 0) {
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        auto *stop = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(stop, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&board, &input] {
        char line[64] = {};
        if (!std::fgets(line, sizeof line, stdin)) {
            input.setEnabled(false);
            return;
        }
        const QByteArray command = QByteArray(line).trimmed();
        if (command == "unplug") {
            board.unplug();
        } else if (command == "state") {
            QTextStream(stdout) << (board.isStreaming() ? "streaming" : "not streaming") << Qt::endl;
        } else if (command == "plug") {
            board.replug();
        }
    });
    const int status = app.exec();
    if (!link.isEmpty())
        QFile::remove(link);
    return status;
}
