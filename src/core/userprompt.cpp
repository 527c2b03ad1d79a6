#include "core/userprompt.h"

#include <QFileDialog>

namespace {
UserPrompt::BoxHandler &boxHandler()
{
    static UserPrompt::BoxHandler handler;
    return handler;
}

UserPrompt::FileHandler &fileHandler()
{
    static UserPrompt::FileHandler handler;
    return handler;
}
} // namespace

void UserPrompt::setBoxHandler(BoxHandler handler)
{
    boxHandler() = std::move(handler);
}

void UserPrompt::setFileHandler(FileHandler handler)
{
    fileHandler() = std::move(handler);
}

QMessageBox::StandardButton UserPrompt::show(QWidget *parent, const Box &box)
{
    if (boxHandler())
        return boxHandler()(box);
    switch (box.kind) {
    case Kind::Warning:
        return QMessageBox::warning(parent, box.title, box.text);
    case Kind::Critical:
        return QMessageBox::critical(parent, box.title, box.text);
    case Kind::Information:
        return QMessageBox::information(parent, box.title, box.text);
    case Kind::About:
        QMessageBox::about(parent, box.title, box.text);
        return QMessageBox::Ok;
    case Kind::Question:
        break;
    }
    QMessageBox ask(parent);
    ask.setWindowTitle(box.title);
    ask.setText(box.text);
    ask.setInformativeText(box.informativeText);
    ask.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    ask.setDefaultButton(QMessageBox::No);
    return static_cast<QMessageBox::StandardButton>(ask.exec());
}

void UserPrompt::warning(QWidget *parent, const QString &title, const QString &text)
{
    show(parent, {Kind::Warning, title, text, QString()});
}

void UserPrompt::critical(QWidget *parent, const QString &title, const QString &text)
{
    show(parent, {Kind::Critical, title, text, QString()});
}

void UserPrompt::information(QWidget *parent, const QString &title, const QString &text)
{
    show(parent, {Kind::Information, title, text, QString()});
}

void UserPrompt::about(QWidget *parent, const QString &title, const QString &text)
{
    show(parent, {Kind::About, title, text, QString()});
}

bool UserPrompt::question(QWidget *parent, const QString &text, const QString &informativeText)
{
    return show(parent, {Kind::Question, QString(), text, informativeText}) == QMessageBox::Yes;
}

QString UserPrompt::askFile(QWidget *parent, const FileDialog &dialog)
{
    if (fileHandler())
        return fileHandler()(dialog);
    QString selected = dialog.selectedFilter;
    if (dialog.save)
        return QFileDialog::getSaveFileName(parent, dialog.caption, dialog.directory, dialog.filter, &selected,
                                            dialog.confirmOverwrite ? QFileDialog::Options()
                                                                    : QFileDialog::DontConfirmOverwrite);
    return QFileDialog::getOpenFileName(parent, dialog.caption, dialog.directory, dialog.filter, &selected);
}

QString UserPrompt::openFileName(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter, const QString &selectedFilter)
{
    return askFile(parent, {false, caption, directory, filter, selectedFilter, false});
}

QString UserPrompt::saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter, const QString &selectedFilter, bool confirmOverwrite)
{
    return askFile(parent, {true, caption, directory, filter, selectedFilter, confirmOverwrite});
}
