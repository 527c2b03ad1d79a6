/*
 * Answers the program's prompts without a window: one handler prints a box and replies at once,
 * the other returns an empty file name, which stands for no choice.
 */
#include "cli/terminalprompt.h"

#include "core/userprompt.h"

#include <QTextStream>

void TerminalPrompt::install()
{
    UserPrompt::setBoxHandler([](const UserPrompt::Box &box) {
        QString text = box.text;
        if (!box.informativeText.isEmpty())
            text += QLatin1Char(' ') + box.informativeText;
        // Double spaces left by these replacements are collapsed by simplified() below.
        text.replace(QLatin1String("<br/>"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        QTextStream(stderr) << box.title << ": " << text.simplified() << Qt::endl;
        return box.kind == UserPrompt::Kind::Question ? UserPrompt::Answer::No : UserPrompt::Answer::Ok;
    });
    UserPrompt::setFileHandler([](const UserPrompt::FileDialog &) { return QString(); });
}
