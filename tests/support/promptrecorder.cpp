#include "promptrecorder.h"

PromptRecorder::PromptRecorder()
    : m_previousBoxes(UserPrompt::setBoxHandler([this](const UserPrompt::Box &box) { return answer(box); }))
    , m_previousFiles(
          UserPrompt::setFileHandler([this](const UserPrompt::FileDialog &dialog) { return chooseFile(dialog); }))
    , m_previousDialogs(UserPrompt::setDialogRunner([this](QDialog &dialog) { runDialog(dialog); }))
{
}

PromptRecorder::~PromptRecorder()
{
    UserPrompt::setBoxHandler(std::move(m_previousBoxes));
    UserPrompt::setFileHandler(std::move(m_previousFiles));
    UserPrompt::setDialogRunner(std::move(m_previousDialogs));
}

void PromptRecorder::reset()
{
    boxes.clear();
    fileDialogs.clear();
    queuedAnswers.clear();
    questionAnswer = UserPrompt::Answer::No;
    fileAnswer.clear();
    dialogRunner = nullptr;
    whileOpen = nullptr;
}

UserPrompt::Answer PromptRecorder::answer(const UserPrompt::Box &box)
{
    boxes << box;
    if (whileOpen)
        whileOpen(box);
    if (!queuedAnswers.isEmpty())
        return queuedAnswers.takeFirst();
    return box.kind == UserPrompt::Kind::Question ? questionAnswer : UserPrompt::Answer::Ok;
}

QString PromptRecorder::chooseFile(const UserPrompt::FileDialog &dialog)
{
    fileDialogs << dialog;
    return fileAnswer;
}

void PromptRecorder::runDialog(QDialog &dialog)
{
    if (dialogRunner)
        dialogRunner(dialog);
}
