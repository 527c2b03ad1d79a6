/*
 * Sends per-user INI settings to a chosen folder and remembers that it did, so isolate() leaves a
 * folder set earlier by use() in place.
 */
#include "settingsfolder.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
bool &moved()
{
    static bool done = false;
    return done;
}
} // namespace

void SettingsFolder::isolate()
{
    static QTemporaryDir folder;
    if (!moved())
        use(folder.path());
}

void SettingsFolder::use(const QString &folder)
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    moved() = true;
}
