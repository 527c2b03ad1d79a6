/*
 * Connects the abstract prompts of UserPrompt to modal Qt dialogs. install() registers the
 * handlers, and from then on a prompt arrives as a plain description, is shown, and is turned back
 * into an answer or a file name. It has to run before the first prompt that should appear on
 * screen.
 */
#include "app/dialogprompt.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

void DialogPrompt::install()
{
    UserPrompt::setDialogs(show, askFile, [](QDialog &dialog) { dialog.exec(); });
}

UserPrompt::Answer DialogPrompt::show(const UserPrompt::Box &box)
{
    using Kind = UserPrompt::Kind;
    if (box.kind == Kind::About) {
        QMessageBox::about(box.parent, box.title, box.text);
        return UserPrompt::Answer::Ok;
    }
    // Everything but a question has a single OK button, so its answer is Ok however the box was
    // closed.
    if (box.kind != Kind::Question) {
        const QMessageBox::Icon icon = box.kind == Kind::Warning ? QMessageBox::Warning
                                     : box.kind == Kind::Critical ? QMessageBox::Critical
                                                                  : QMessageBox::Information;
        QMessageBox(icon, box.title, box.text, QMessageBox::Ok, box.parent).exec();
        return UserPrompt::Answer::Ok;
    }
    QMessageBox ask(box.parent);
    ask.setWindowTitle(box.title);
    ask.setText(box.text);
    ask.setInformativeText(box.informativeText);
    ask.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // No is the default, so pressing Enter by habit does not agree. Only an explicit Yes counts as
    // one.
    ask.setDefaultButton(QMessageBox::No);
    return ask.exec() == QMessageBox::Yes ? UserPrompt::Answer::Yes : UserPrompt::Answer::No;
}

QString DialogPrompt::askFile(const UserPrompt::FileDialog &dialog)
{
    // A copy, because the open dialog writes the user's choice of filter back through the pointer.
    QString selected = dialog.selectedFilter;
    if (!dialog.save)
        return QFileDialog::getOpenFileName(dialog.parent, dialog.caption, dialog.directory, dialog.filter, &selected);
    // The suffix is added after the dialog (UserPrompt::withSuffix): a desktop's own dialog would
    // ask about replacing the name as typed, not the file written.
    QFileDialog chooser(dialog.parent, dialog.caption, dialog.directory, dialog.filter);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    if (!selected.isEmpty())
        chooser.selectNameFilter(selected);
    // The option is the negative of the request: confirmOverwrite true means DontConfirmOverwrite
    // false.
    chooser.setOption(QFileDialog::DontConfirmOverwrite, !dialog.confirmOverwrite);
    // A cancelled dialog gives an empty string, which callers treat as no choice.
    return chooser.exec() == QDialog::Accepted ? chooser.selectedFiles().value(0) : QString();
}
