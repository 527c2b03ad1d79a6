#pragma once
// Answers every prompt of the seam in place of a user and keeps what was asked. Its handlers
// hold while it lives; the ones it replaced come back when it goes, so a test may nest one.
#include "core/userprompt.h"

#include <QList>
#include <QString>
#include <functional>

class PromptRecorder
{
public:
    PromptRecorder();
    ~PromptRecorder();
    PromptRecorder(const PromptRecorder &) = delete;
    PromptRecorder &operator=(const PromptRecorder &) = delete;

    // What was asked, in order.
    QList<UserPrompt::Box> boxes;
    QList<UserPrompt::FileDialog> fileDialogs;

    // A box takes the next queued answer; with none left a question takes questionAnswer and
    // any other box Ok.
    QList<UserPrompt::Answer> queuedAnswers;
    UserPrompt::Answer questionAnswer = UserPrompt::Answer::No;
    // What every file dialog chooses; empty cancels it.
    QString fileAnswer;
    // Answers the program's own dialogs; without one a dialog closes unanswered.
    UserPrompt::DialogRunner dialogRunner;
    // Called with each box while it is open, before it is answered.
    std::function<void(const UserPrompt::Box &)> whileOpen;

    // Forgets what was asked and takes the default answers again.
    void reset();

private:
    UserPrompt::Answer answer(const UserPrompt::Box &box);
    QString chooseFile(const UserPrompt::FileDialog &dialog);
    void runDialog(QDialog &dialog);

    UserPrompt::BoxHandler m_previousBoxes;
    UserPrompt::FileHandler m_previousFiles;
    UserPrompt::DialogRunner m_previousDialogs;
};
