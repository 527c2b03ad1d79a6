#include "settings/accounts.h"

#include "settings/hiddeninput.h"
#include "settings/settings.h"

#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {
// Written as the first part of a new record and demanded by verify, so changing it makes existing
// records, the built-in ones included, fail.
const QString Scheme = QStringLiteral("pbkdf2-sha256");
constexpr int SaltBytes = 16;
// Also the exact length verify demands of a stored hash: 64 hex digits in the record.
constexpr int HashBytes = 32;
// Bounds a record read from the settings file, so a damaged file cannot stall a login.
constexpr int MaxIterations = 10000000;

struct Default
{
    const char *key;
    const char *user;
    const char *passwordRecord;
};

// Indexed by Accounts::Account. Every default takes the full round count.
const Default Defaults[] = {
    {"production", "assembly",
     "pbkdf2-sha256:100000:597e1dfd2f092960fd163a6783cf7dff:"
     "814b38690a4c5cff77ea1b45c9684d2328e6837701f4e9759e6bb59765dc2556"},
    {"engineering", "bench",
     "pbkdf2-sha256:100000:e452c2dc5991200e9ce42d5bc1ce7386:"
     "a44c4d9b5fa9f3721dd91c16dad215cd708e8909b4c39b84dc18775780e1332b"},
    {"demo", "guest",
     "pbkdf2-sha256:100000:feab16e5587111b919d1bd682b5d6256:"
     "f6e21a48805afad50b0ca2e404f32d26b671037f12a6c465de0a416fe96dbd89"},
    {"pulse", "blinking",
     "pbkdf2-sha256:100000:507f9e7f0baa190136f54fab8aa65eb7:"
     "8794e06b8559f19d1497018d5a3723c0ed96135e0d65eded8cc358195c40c91f"},
};

QByteArray randomBytes(int count)
{
    // The bytes start uninitialized because the system generator fills the whole array on the next
    // line.
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

QString readPassword(QTextStream &in, QTextStream &messages, const QString &prompt)
{
    // Without the flush the prompt could stay in the buffer while readLine already waits.
    messages << prompt << Qt::flush;
    const QString line = in.readLine();
    // The Enter key was not echoed either.
    messages << Qt::endl;
    return line;
}
} // namespace

// Gives for example "accounts/demo/user". The account must not be None, which has no row in
// Defaults.
QString Accounts::key(Account account, const char *field)
{
    return QStringLiteral("accounts/%1/%2").arg(QLatin1String(Defaults[account].key), QLatin1String(field));
}

QString Accounts::userName(Account account)
{
    if (account == None)
        return QString();
    return Settings::value(key(account, "user"), QString::fromLatin1(Defaults[account].user)).toString();
}

QString Accounts::passwordRecord(Account account)
{
    return Settings::value(key(account, "password"), QString::fromLatin1(Defaults[account].passwordRecord)).toString();
}

Accounts::Account Accounts::accountOf(const QString &user)
{
    for (Account account : {Production, Engineering, Demo, Pulse}) {
        if (userName(account) == user)
            return account;
    }
    return None;
}

// Accounts may share a user name: the first whose name and password both match wins.
Accounts::Account Accounts::login(const QString &user, const QString &password)
{
    // A wrong password moves on to the next account, so two accounts with one name and different
    // passwords can both be opened.
    for (Account account : {Production, Engineering, Demo, Pulse}) {
        if (userName(account) == user && verify(password, passwordRecord(account)))
            return account;
    }
    return None;
}

// The None test comes first, so key is not called without a table row. Iterations must lie between
// 1 and MaxIterations, or verify will refuse the stored record.
bool Accounts::setPassword(const QString &user, const QString &password, int iterations)
{
    const Account account = accountOf(user);
    return account != None && Settings::setValue(key(account, "password"), hashRecord(password, iterations));
}

bool Accounts::setPasswordFrom(const QString &user, QTextStream &in, QTextStream &messages)
{
    if (accountOf(user) == None) {
        messages << QStringLiteral("No account has the user name \"%1\".").arg(user) << Qt::endl;
        return false;
    }
    const QString password = readPassword(in, messages, QStringLiteral("New password for %1: ").arg(user));
    if (!password.isEmpty() && password.toUcs4().size() < MinimumPasswordLength) {
        messages << QStringLiteral("A password needs at least %1 characters; nothing was changed.")
                        .arg(MinimumPasswordLength)
                 << Qt::endl;
        return false;
    }
    const QString repeated = readPassword(in, messages, QStringLiteral("Repeat the password: "));
    if (password.isEmpty() || password != repeated) {
        messages << QStringLiteral("The passwords are empty or differ; nothing was changed.") << Qt::endl;
        return false;
    }
    if (!setPassword(user, password)) {
        messages << QStringLiteral("The settings file %1 cannot be written; nothing was changed.")
                        .arg(Settings::filePath())
                 << Qt::endl;
        return false;
    }
    messages << QStringLiteral("The password of %1 is stored as a salted hash in %2.").arg(user, Settings::filePath())
             << Qt::endl;
    return true;
}

bool Accounts::setPasswordFromTerminal(const QString &user)
{
    QTextStream in(stdin);
    QTextStream messages(stderr);
    const HiddenInput hidden;
    return setPasswordFrom(user, in, messages);
}

QString Accounts::hashRecord(const QString &password, int iterations)
{
    // A new salt for each record makes the same password give different records. With the default
    // rounds a record has 13 + 6 + 32 + 64 characters and 3 colons, 118 in all.
    const QByteArray salt = randomBytes(SaltBytes);
    const QByteArray hash = pbkdf2(password.toUtf8(), salt, iterations, HashBytes);
    return QStringList{Scheme, QString::number(iterations), QString::fromLatin1(salt.toHex()),
                       QString::fromLatin1(hash.toHex())}
        .join(QLatin1Char(':'));
}

bool Accounts::verify(const QString &password, const QString &record)
{
    const QStringList parts = record.split(QLatin1Char(':'));
    if (parts.size() != 4 || parts.at(0) != Scheme)
        return false;
    bool ok = false;
    // The round count comes from the record, so records made with other counts still verify after
    // the default changes.
    const int iterations = parts.at(1).toInt(&ok);
    const QByteArray salt = QByteArray::fromHex(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts.at(3).toLatin1());
    // All parts are checked before the costly derivation. A hash of the wrong size is refused
    // here, so the comparison below gets two arrays of HashBytes.
    if (!ok || iterations < 1 || iterations > MaxIterations || salt.isEmpty() || expected.size() != HashBytes)
        return false;
    return constantTimeEquals(pbkdf2(password.toUtf8(), salt, iterations, HashBytes), expected);
}

QByteArray Accounts::pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt, iterations, quint64(length));
}

bool Accounts::constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Differing bits are gathered by OR and stay set: 0x41 against 0x43 leaves 0x02, whatever the
    // later bytes are.
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}
