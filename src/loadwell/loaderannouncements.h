#pragma once
// Loaders served by other processes of this user (virtual boards started on their own) are
// announced as symbolic links to their pseudo-terminals in a folder of the user's runtime
// directory, one named after the serving process.
#include <QString>
#include <QStringList>

class LoaderAnnouncements
{
public:
    // Announces the loader on ptyPath for this process; the announcement's name, or empty.
    static QString announce(const QString &ptyPath);
    static void withdraw(const QString &announcement);
    // The pseudo-terminals announced by live processes of this user.
    static QStringList paths();
};
