/*
 * Drives the assembled program on a virtual board: connect() starts the board and opens the link,
 * then the lookups find register cells by address and actions by their text. Settings are isolated
 * before the board and the program are built.
 */
#include "appsession.h"

#include "app/startup.h"
#include "model/registermodel.h"
#include "settingsfolder.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>

// The references are bound once start-up has made the window and the link.
AppSession::AppSession(const BoardConfig &config)
    : board((SettingsFolder::isolate(), config)), info(program.info), model(program.model), window((assemble(*qApp, program), *program.window)),
      link(*program.link)
{
}

bool AppSession::connect(int timeoutMs)
{
    // The spy must exist before open(), or a signal emitted inside that call would be missed.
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
    // An address without a row gives an invalid index, which value() reads as empty text.
    return rows.isEmpty() ? QModelIndex() : model.index(rows.first(), RegisterModel::ValueColumn);
}

QString AppSession::value(int address) const
{
    return valueIndex(address).data().toString();
}
