#include "appsession.h"

#include "app/startup.h"
#include "model/registermodel.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>

AppSession::AppSession(const BoardConfig &config) : board(config)
{
    window.setSourceModel(&model);
    window.setDeviceInfo(&info);
    link.setSourceModel(&model);
    link.setDeviceInfo(&info);
    connectStartupSignals(*qApp, window, link);
    window.show();
}

bool AppSession::connect(int timeoutMs)
{
    QSignalSpy opened(&link, &SerialInterface::opened);
    if (board.devicePath().isEmpty() && !board.start())
        return false;
    link.open();
    return opened.count() > 0 || opened.wait(timeoutMs);
}

QAction *AppSession::action(const QString &text) const
{
    for (QAction *a : window.findChildren<QAction *>()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

QModelIndex AppSession::valueIndex(int address) const
{
    const QList<int> rows = RegisterModel::byteRows(&model, address, 1);
    return rows.isEmpty() ? QModelIndex() : model.index(rows.first(), RegisterModel::ValueColumn);
}

QString AppSession::value(int address) const
{
    return valueIndex(address).data().toString();
}
