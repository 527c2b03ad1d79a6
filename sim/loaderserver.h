#pragma once
// Serves the virtual board's bootstrap loader to other processes while it is on USB: on a
// pseudo-terminal of its own, announced where the loader layer looks for loaders.
#include "pseudoterminal.h"

#include <QObject>
#include <QTimer>
#include <memory>

class QSocketNotifier;
class VirtualBootloader;
namespace BslWire {
struct Request;
}

class LoaderServer : public QObject
{
    Q_OBJECT
public:
    explicit LoaderServer(std::shared_ptr<VirtualBootloader> loader, QObject *parent = nullptr);
    ~LoaderServer() override;

signals:
    // The loader is on USB and announced: another program can flash the board now.
    void serving();

private:
    // The loader comes and goes on the board's thread and on the flasher's: it is followed here.
    void follow();
    void serve();
    void stop();
    void onReadable();
    QByteArray answer(const BslWire::Request &request);

    const std::shared_ptr<VirtualBootloader> m_loader;
    QTimer m_watch;
    PseudoTerminal m_pty;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_input;
    QString m_announcement;
};
