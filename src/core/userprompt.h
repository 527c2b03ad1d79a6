#pragma once
// The one seam through which the program shows message boxes and file dialogs.
// Tests install handlers that read and answer them instead of blocking on a modal box.
#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

class UserPrompt
{
public:
    enum class Kind { Warning, Critical, Information, About, Question };

    struct Box
    {
        Kind kind;
        QString title;
        QString text;
        QString informativeText;
    };

    struct FileDialog
    {
        bool save;
        QString caption;
        QString directory;
        QString filter;
        QString selectedFilter;
        bool confirmOverwrite;
    };

    using BoxHandler = std::function<QMessageBox::StandardButton(const Box &)>;
    using FileHandler = std::function<QString(const FileDialog &)>;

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
                                const QString &filter, const QString &selectedFilter, bool confirmOverwrite = true);

    // Empty handlers restore the real dialogs.
    static void setBoxHandler(BoxHandler handler);
    static void setFileHandler(FileHandler handler);

private:
    static QMessageBox::StandardButton show(QWidget *parent, const Box &box);
    static QString askFile(QWidget *parent, const FileDialog &dialog);
};
