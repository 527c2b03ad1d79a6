#include "core/userprompt.h"

#include <QDebug>
#include <QCoreApplication>
#include <QFileInfo>

#include <utility>

namespace {

// An empty member means that nothing is installed for that kind of prompt, so it must be tested
// before the call.
struct Handlers
{
    UserPrompt::BoxHandler box;
    UserPrompt::FileHandler file;
    UserPrompt::DialogRunner dialog;
};

// A function-local static is built on first use, so handlers can be installed at any point of
// start-up.
Handlers &dialogs()
{
    static Handlers handlers;
    return handlers;
}

// Kept apart from dialogs(), so clearing an answer uncovers the real dialog again.
Handlers &answers()
{
    static Handlers handlers;
    return handlers;
}

// Without a display nobody can answer: say what the box said and take its default.
UserPrompt::Answer unanswered(const UserPrompt::Box &box)
{
    qWarning().noquote() << box.title << box.text << box.informativeText;
    return box.kind == UserPrompt::Kind::Question ? UserPrompt::Answer::No : UserPrompt::Answer::Ok;
}

} // namespace

// Replaces all three at once; an empty argument removes that dialog.
void UserPrompt::setDialogs(BoxHandler boxes, FileHandler files, DialogRunner runner)
{
    dialogs() = {std::move(boxes), std::move(files), std::move(runner)};
}

UserPrompt::BoxHandler UserPrompt::setBoxHandler(BoxHandler handler)
{
    return std::exchange(answers().box, std::move(handler));
}

UserPrompt::FileHandler UserPrompt::setFileHandler(FileHandler handler)
{
    return std::exchange(answers().file, std::move(handler));
}

UserPrompt::DialogRunner UserPrompt::setDialogRunner(DialogRunner runner)
{
    return std::exchange(answers().dialog, std::move(runner));
}

// With neither runner installed the dialog is left unrun, so a caller must not take a return from
// here as consent.
void UserPrompt::runDialog(QDialog &dialog)
{
    if (answers().dialog)
        answers().dialog(dialog);
    else if (dialogs().dialog)
        dialogs().dialog(dialog);
    else
        qWarning() << "no display to run a dialog on";
}

UserPrompt::Answer UserPrompt::show(const Box &box)
{
    if (answers().box)
        return answers().box(box);
    if (dialogs().box)
        return dialogs().box(box);
    return unanswered(box);
}

// An empty answer is final: an installed answering handler that returns no name does not fall
// through to the real dialog.
QString UserPrompt::askFile(const FileDialog &dialog)
{
    const QString chosen = answers().file ? answers().file(dialog)
                         : dialogs().file ? dialogs().file(dialog)
                                          : QString();
    return withSuffix(chosen, dialog);
}

// An existing file is the one the user picked, whatever its name. The suffix is added here and
// not by the dialog, so a replacement is asked about the file that will really be written. A dot
// elsewhere in the name ("Sweep 12.12kOhm") is no suffix of the kind the dialog lists.
QString UserPrompt::withSuffix(const QString &fileName, const FileDialog &dialog)
{
    const QString suffix = QLatin1Char('.') + dialog.defaultSuffix;
    if (!dialog.save || dialog.defaultSuffix.isEmpty() || fileName.isEmpty()
        || fileName.endsWith(suffix, Qt::CaseInsensitive) || QFileInfo::exists(fileName))
        return fileName;
    const QString suffixed = fileName + suffix;
    if (!dialog.confirmOverwrite || !QFileInfo::exists(suffixed))
        return suffixed;
    const QString question = QCoreApplication::translate("UserPrompt", "%1 already exists.\nDo you want to replace it?")
                                 .arg(QFileInfo(suffixed).fileName());
    return show({Kind::Question, dialog.caption, question, QString(), dialog.parent}) == Answer::Yes ? suffixed : QString();
}

void UserPrompt::warning(QWidget *parent, const QString &title, const QString &text)
{
    show({Kind::Warning, title, text, QString(), parent});
}

void UserPrompt::critical(QWidget *parent, const QString &title, const QString &text)
{
    show({Kind::Critical, title, text, QString(), parent});
}

void UserPrompt::information(QWidget *parent, const QString &title, const QString &text)
{
    show({Kind::Information, title, text, QString(), parent});
}

void UserPrompt::about(QWidget *parent, const QString &title, const QString &text)
{
    show({Kind::About, title, text, QString(), parent});
}

// Anything other than Yes, including Ok from a handler, counts as refusal.
bool UserPrompt::question(QWidget *parent, const QString &text, const QString &informativeText)
{
    return show({Kind::Question, QString(), text, informativeText, parent}) == Answer::Yes;
}

QString UserPrompt::openFileName(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter, const QString &selectedFilter)
{
    // With save false, withSuffix() hands the name back untouched.
    return askFile({false, caption, directory, filter, selectedFilter, false, parent});
}

QString UserPrompt::saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter, const QString &selectedFilter, bool confirmOverwrite,
                                 const QString &defaultSuffix)
{
    return askFile({true, caption, directory, filter, selectedFilter, confirmOverwrite, parent, defaultSuffix});
}
