#pragma once
// The one seam through which the program shows message boxes, file dialogs and its own modal
// dialogs such as the login. The window
// program installs the real dialogs; tests install handlers that read and answer them instead
// of blocking on a modal box. With neither, a box is logged and takes its default answer.
#include <QString>
#include <functional>

class QDialog;
class QWidget;

class UserPrompt
{
public:
    enum class Kind { Warning, Critical, Information, About, Question };
    enum class Answer { Ok, Yes, No };

    struct Box
    {
        Kind kind;
        QString title;
        QString text;
        QString informativeText;
        QWidget *parent = nullptr;
    };

    struct FileDialog
    {
        bool save;
        QString caption;
        QString directory;
        QString filter;
        QString selectedFilter;
        bool confirmOverwrite;
        QWidget *parent = nullptr;
        // Given to a chosen name that has no suffix of its own, so the open dialog finds the file again.
        QString defaultSuffix = QString();
    };

    using BoxHandler = std::function<Answer(const Box &)>;
    using FileHandler = std::function<QString(const FileDialog &)>;
    using DialogRunner = std::function<void(QDialog &)>;

    static void warning(QWidget *parent, const QString &title, const QString &text);
    static void critical(QWidget *parent, const QString &title, const QString &text);
    static void information(QWidget *parent, const QString &title, const QString &text);
    static void about(QWidget *parent, const QString &title, const QString &text);
    // Yes/No question with No as the default; true on Yes.
    static bool question(QWidget *parent, const QString &text, const QString &informativeText);

    static QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                                const QString &filter, const QString &selectedFilter);
    // confirmOverwrite false for files that are appended to rather than replaced.
    static QString saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                const QString &filter, const QString &selectedFilter, bool confirmOverwrite = true,
                                const QString &defaultSuffix = QString());

    // Runs a modal dialog of the program's own, such as the login.
    static void runDialog(QDialog &dialog);

    // The real dialogs, installed once by the window program.
    static void setDialogs(BoxHandler boxes, FileHandler files, DialogRunner runner);
    // Handlers that answer in place of the dialogs; empty handlers restore the dialogs.
    // Each returns the handler it replaces, so a caller can put it back.
    static BoxHandler setBoxHandler(BoxHandler handler);
    static FileHandler setFileHandler(FileHandler handler);
    static DialogRunner setDialogRunner(DialogRunner runner);

private:
    static Answer show(const Box &box);
    static QString askFile(const FileDialog &dialog);
    static QString withSuffix(const QString &fileName, const FileDialog &dialog);
};
