#pragma once
// Login accounts for tests: settings in a folder of their own and known test passwords,
// hashed with few rounds to stay quick (the record carries its round count).
#include "settings/accounts.h"

#include <QString>
#include <QTemporaryDir>

class LoginFixture
{
public:
    static constexpr int Rounds = 1000;

    // Tests run in parallel, so each fixture keeps its settings file in a fresh folder.
    LoginFixture();

    // Where the settings file lies, for programs the test starts.
    QString settingsFolder() const { return m_dir.path(); }

    static QString password(Accounts::Account account);
    // Gives every account its test password; false if an account is missing.
    static bool useTestPasswords();
    // Back to the built-in accounts.
    static void clearSettings();

private:
    QTemporaryDir m_dir;
};
