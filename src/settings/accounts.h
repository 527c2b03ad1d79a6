#pragma once
// The test window's four login accounts. User names and salted PBKDF2-HMAC-SHA256 password
// hashes are settings; the built-in defaults are hashes only, never passwords.
#include <QByteArray>
#include <QString>

class QTextStream;

class Accounts
{
public:
    // In the order logins are compared; the first matching account wins.
    enum Account { Production, Engineering, Demo, Pulse, None };

    static constexpr int DefaultIterations = 100000;
    // Of a password set from the terminal, in characters.
    static constexpr int MinimumPasswordLength = 8;

    // The account that this exact (case-sensitive) user name and password open, or None.
    static Account login(const QString &user, const QString &password);
    static QString userName(Account account);
    // The settings file's hash record of the account, else the built-in one.
    static QString passwordRecord(Account account);

    // Stores a new salted hash for the account of this user name; false if there is none.
    static bool setPassword(const QString &user, const QString &password, int iterations = DefaultIterations);
    // Reads the new password twice from stdin with terminal echo off; messages go to stderr.
    // A password shorter than MinimumPasswordLength is refused.
    static bool setPasswordFromTerminal(const QString &user);
    // The same dialogue on given streams; the password is never written to messages.
    static bool setPasswordFrom(const QString &user, QTextStream &in, QTextStream &messages);

    // "pbkdf2-sha256:<iterations>:<salt hex>:<hash hex>" with a fresh random salt.
    static QString hashRecord(const QString &password, int iterations = DefaultIterations);
    // False also for a malformed record.
    static bool verify(const QString &password, const QString &record);
    static QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations, int length);
    // Looks at every byte whatever differs, so the time taken tells nothing about the hash.
    static bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

private:
    static QString key(Account account, const char *field);
    static Account accountOf(const QString &user);
};
