/*
 * Points the settings at the fixture's own folder and removes any settings file there, so a test
 * begins with the built-in accounts until useTestPasswords() replaces their passwords.
 */
#include "loginfixture.h"

#include "settings/settings.h"
#include "settingsfolder.h"

#include <QFile>

LoginFixture::LoginFixture()
{
    SettingsFolder::use(m_dir.path());
    clearSettings();
}

QString LoginFixture::password(Accounts::Account account)
{
    static const QString passwords[] = {QStringLiteral("assemblytest"), QStringLiteral("benchy#TESTING"),
                                        QStringLiteral("guests"), QStringLiteral("blinkytest")};
    return passwords[account];
}

bool LoginFixture::useTestPasswords()
{
    bool all = true;
    // The call stands before "&& all", so one failure does not keep the later accounts from being
    // set.
    for (Accounts::Account account : {Accounts::Production, Accounts::Engineering, Accounts::Demo, Accounts::Pulse})
        all = Accounts::setPassword(Accounts::userName(account), password(account), Rounds) && all;
    return all;
}

void LoginFixture::clearSettings()
{
    QFile::remove(Settings::filePath());
}
