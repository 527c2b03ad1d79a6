// vx-evm-sim: serves the virtual board on a pseudo-terminal until stopped.
#include "core/appresources.h"
#include "core/identity.h"
#include "boardoptions.h"
#include "virtualboard.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

void printPath(const VirtualBoard &board)
{
    QTextStream(stdout) << board.devicePath() << Qt::endl;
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
        "While running, type 'unplug' or 'plug' and Enter to pull the board out or put it back."));
    parser.addHelpOption();
    parser.addVersionOption();
    BoardOptions::addWithoutLoader(parser);
    parser.process(app);

    BoardConfig config;
    config.announcePort = false;
    QString error;
    if (!BoardOptions::read(parser, &config, &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 2;
    }

    const QString loaderOption = BoardOptions::loaderOptionSet(parser);
    if (!loaderOption.isEmpty()) {
        QTextStream(stderr) << "--" << loaderOption
                            << ": the bootstrap loader of a virtual board started on its own cannot be reached "
                               "by another program; use the virtual board inside vx200-evm-gui --simulate or "
                               "vx200-evm --simulate"
                            << Qt::endl;
        return 2;
    }
    VirtualBoard board(config);
    if (!board.start()) {
        QTextStream(stderr) << "cannot create a pseudo-terminal" << Qt::endl;
        return 1;
    }
    printPath(board);
    QObject::connect(&board, &VirtualBoard::bootloaderEntered, [] {
        QTextStream(stdout) << "in the bootstrap loader, which no other program can reach; "
                               "type unplug and plug to restart" << Qt::endl;
    });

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
        } else if (command == "plug") {
            board.replug();
            printPath(board);
        }
    });
    return app.exec();
}
