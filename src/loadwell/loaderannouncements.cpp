#include "loadwell/loaderannouncements.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char Prefix[] = "loader.";

QString runtimeFolder()
{
    const QString given = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!given.isEmpty())
        return given;
    // Qt warns on every call that the variable is unset, and the status bar asks every few seconds.
    static const QString fallback = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return fallback;
}

QString folder()
{
    const QString runtime = runtimeFolder();
    return runtime.isEmpty() ? QString() : runtime + QStringLiteral("/vx-evm-sim");
}

bool ownedBy(const QString &path, mode_t type)
{
    struct stat info{};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & S_IFMT) == type
        && info.st_uid == ::getuid();
}

// Only a terminal of ours, announced by a process still running: a stale name may point at a
// terminal that now belongs to something else.
bool trusted(const QFileInfo &entry)
{
    bool ok = false;
    const pid_t pid = entry.fileName().mid(int(sizeof Prefix) - 1).toInt(&ok);
    const QString target = entry.symLinkTarget();
    return ok && pid > 0 && ::kill(pid, 0) == 0 && target.startsWith(QLatin1String("/dev/pts/"))
        && ownedBy(target, S_IFCHR);
}
} // namespace

QString LoaderAnnouncements::announce(const QString &ptyPath)
{
    const QString dir = folder();
    if (dir.isEmpty() || (!QFileInfo::exists(dir) && ::mkdir(QFile::encodeName(dir).constData(), 0700) != 0)
        || !ownedBy(dir, S_IFDIR))
        return QString();
    const QString name = dir + QLatin1Char('/') + QLatin1String(Prefix)
        + QString::number(QCoreApplication::applicationPid());
    QFile::remove(name);
    return QFile::link(ptyPath, name) ? name : QString();
}

void LoaderAnnouncements::withdraw(const QString &announcement)
{
    if (!announcement.isEmpty())
        QFile::remove(announcement);
}

QStringList LoaderAnnouncements::paths()
{
    const QString dir = folder();
    QStringList found;
    if (dir.isEmpty() || !ownedBy(dir, S_IFDIR))
        return found;
    const QFileInfoList entries = QDir(dir).entryInfoList({QLatin1String(Prefix) + QLatin1Char('*')},
                                                          QDir::System | QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() && trusted(entry))
            found.append(entry.symLinkTarget());
    }
    return found;
}
