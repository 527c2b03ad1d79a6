// Login accounts: the password hash and its records, exact logins and setting a password.
#include "loginfixture.h"
#include "pseudoterminal.h"
#include "settings/accounts.h"
#include "settings/settings.h"

#include <QFile>
#include <QRegularExpression>
#include <QProcess>
#include <QTextStream>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

// Lets an Account travel through a QVariant, which addColumn and QFETCH in loginIsExact depend on.
// The macro has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(Accounts::Account)

namespace {
// hashRecordRoundTrip spells this count as 1000 in its pattern, so the two have to change
// together.
constexpr int TestIterations = LoginFixture::Rounds;

// A file that cannot be opened reads as an empty string. A check that some text is absent then
// passes, so a caller that needs the file to exist must also look for text that is present.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestAccounts : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void pbkdf2KnownVectors_data();
    void pbkdf2KnownVectors();
    void hashRecordRoundTrip();
    void malformedRecordsRefused_data();
    void malformedRecordsRefused();
    void constantTimeEquals_data();
    void constantTimeEquals();
    void defaultsAreSlowSaltedHashes();
    void loginIsExact_data();
    void loginIsExact();
    void userNamesAreSettings();
    void settingsFileHoldsOnlyTheHash();
    void setPasswordFromTheTerminalDialogue_data();
    void setPasswordFromTheTerminalDialogue();
    void setPasswordCommand_data();
    void setPasswordCommand();
    void terminalComesBackOnEveryWayOut_data();
    void terminalComesBackOnEveryWayOut();

private:
    static QProcessEnvironment commandEnvironment(const QString &configHome);

    // Lives as long as the test object. setPasswordCommand passes its settings folder to the child
    // process, so that the login check afterwards can see what the child stored.
    LoginFixture m_logins;
};

void TestAccounts::init()
{
    // Runs before each test and each data row, so that a password or user name stored by one row
    // does not decide the result of the next.
    LoginFixture::clearSettings();
}

void TestAccounts::pbkdf2KnownVectors_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("hex");

    QTest::newRow("one round, one block") << QByteArray("password") << QByteArray("salt") << 1
                                          << QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    QTest::newRow("two rounds") << QByteArray("password") << QByteArray("salt") << 2
                                << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
    QTest::newRow("two blocks") << QByteArray("passwd") << QByteArray("salt") << 1
                                << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                                              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    QTest::newRow("80000 rounds, two blocks")
        << QByteArray("Password") << QByteArray("NaCl") << 80000
        << QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                      "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
}

void TestAccounts::pbkdf2KnownVectors()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, hex);
    // The expected text also sets the length asked for: 64 hex digits request 32 bytes, one
    // SHA-256 block, while 128 digits request 64 bytes and so need a second block to be derived.
    QCOMPARE(Accounts::pbkdf2(password, salt, iterations, hex.size() / 2).toHex(), hex);
}

void TestAccounts::hashRecordRoundTrip()
{
    const QString password = QStringLiteral("correct horse");
    const QString record = Accounts::hashRecord(password, TestIterations);
    // The pattern fixes the record's four fields: scheme, iteration count, a salt of 16 bytes as
    // 32 hex digits and a hash of 32 bytes as 64 digits.
    QVERIFY(QRegularExpression(QStringLiteral("^pbkdf2-sha256:1000:[0-9a-f]{32}:[0-9a-f]{64}$"))
                .match(record)
                .hasMatch());
    QVERIFY(!record.contains(password));
    QVERIFY(Accounts::verify(password, record));
    // Only the case of the last letter differs, so a comparison that folds case or stops early
    // would be caught here.
    QVERIFY(!Accounts::verify(QStringLiteral("correct horsE"), record));
    QVERIFY(!Accounts::verify(QString(), record));
    // A fresh salt each time: equal passwords give unequal records.
    QVERIFY(Accounts::hashRecord(password, TestIterations) != record);
}

void TestAccounts::malformedRecordsRefused_data()
{
    QTest::addColumn<QString>("record");
    // Each row but the empty one is derived from this one good record for "secret", so the change
    // made in the row is what has to cause the refusal.
    const QString valid = Accounts::hashRecord(QStringLiteral("secret"), TestIterations);
    const QStringList parts = valid.split(QLatin1Char(':'));
    // Replaces one field in a copy of the parts: 0 is the scheme, 1 the iteration count, 2 the
    // salt and 3 the hash. The shared parts stay unchanged for the next row.
    const auto with = [&parts](int index, const QString &value) {
        QStringList changed = parts;
        changed[index] = value;
        return changed.join(QLatin1Char(':'));
    };
    QTest::newRow("empty") << QString();
    QTest::newRow("other scheme") << with(0, QStringLiteral("pbkdf2-sha1"));
    QTest::newRow("zero iterations") << with(1, QStringLiteral("0"));
    // The number still fits a 32-bit int, so this row covers a count that parses without overflow.
    QTest::newRow("absurd iterations") << with(1, QStringLiteral("2000000000"));
    QTest::newRow("no salt") << with(2, QString());
    // Drops the last two digits, leaving 31 correct bytes in valid hex. Comparing only the bytes
    // present would accept this record.
    QTest::newRow("short hash") << with(3, parts.at(3).left(62));
    // The salt is random, so the hash may already end in 00. That case gets 01 instead, which
    // makes the row differ from the valid record on every run.
    QTest::newRow("last hash byte changed") << with(3, parts.at(3).left(62) + (parts.at(3).endsWith(QLatin1String("00"))
                                                                                   ? QStringLiteral("01")
                                                                                   : QStringLiteral("00")));
    // The first four fields are intact and would verify by themselves, so the number of fields has
    // to be checked too.
    QTest::newRow("extra field") << valid + QStringLiteral(":00");
}

void TestAccounts::malformedRecordsRefused()
{
    QFETCH(QString, record);
    QVERIFY(!Accounts::verify(QStringLiteral("secret"), record));
}

void TestAccounts::constantTimeEquals_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equal");
    // The lengths are given explicitly because a QByteArray built from a bare literal ends at the
    // first zero byte, which would empty the left side of the "first byte" row.
    QTest::newRow("same") << QByteArray("\x01\x02\x03", 3) << QByteArray("\x01\x02\x03", 3) << true;
    QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
    QTest::newRow("first byte") << QByteArray("\x00\x02\x03", 3) << QByteArray("\x01\x02\x03", 3) << false;
    // 0x03 and 0x83 differ in the top bit alone, the smallest difference the comparison has to
    // notice.
    QTest::newRow("last byte, one bit") << QByteArray("\x01\x02\x03", 3) << QByteArray("\x01\x02\x83", 3) << false;
    QTest::newRow("prefix") << QByteArray("\x01\x02", 2) << QByteArray("\x01\x02\x03", 3) << false;
}

void TestAccounts::constantTimeEquals()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, equal);
    QCOMPARE(Accounts::constantTimeEquals(a, b), equal);
    // Swapping the arguments puts the shorter array of the "prefix" row on each side in turn.
    QCOMPARE(Accounts::constantTimeEquals(b, a), equal);
}

void TestAccounts::defaultsAreSlowSaltedHashes()
{
    const QRegularExpression form(QStringLiteral("^pbkdf2-sha256:(\\d+):([0-9a-f]{32}):[0-9a-f]{64}$"));
    // Indexed by the account's enum value, so the four accounts must keep the values 0 to 3 and
    // this order of lengths must follow them.
    const int userLengths[] = {8, 5, 5, 8};
    QStringList salts;
    for (Accounts::Account account : {Accounts::Production, Accounts::Engineering, Accounts::Demo, Accounts::Pulse}) {
        QVERIFY(QRegularExpression(QStringLiteral("^[a-z]{%1}$").arg(userLengths[account]))
                    .match(Accounts::userName(account))
                    .hasMatch());
        const QRegularExpressionMatch match = form.match(Accounts::passwordRecord(account));
        QVERIFY2(match.hasMatch(), qPrintable(Accounts::passwordRecord(account)));
        // Accepts a count above the default as well. A number too large for an int would convert
        // to 0 and fail here.
        QVERIFY(match.captured(1).toInt() >= Accounts::DefaultIterations);
        salts << match.captured(2);
    }
    QCOMPARE(Accounts::userName(Accounts::None), QString());
    // adjacent_find compares neighbours only, so equal salts must first be sorted next to each
    // other.
    std::sort(salts.begin(), salts.end());
    QVERIFY2(std::adjacent_find(salts.begin(), salts.end()) == salts.end(), "every account has its own salt");
}

void TestAccounts::loginIsExact_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<Accounts::Account>("account");

    // The first row for each account is the exact login. The other four alter one thing, either
    // the name or the password, and expect None.
    for (Accounts::Account account : {Accounts::Production, Accounts::Engineering, Accounts::Demo, Accounts::Pulse}) {
        const QString user = Accounts::userName(account);
        const QString password = LoginFixture::password(account);
        QTest::addRow("%s", qPrintable(user)) << user << password << account;
        QTest::addRow("%s in capitals", qPrintable(user)) << user.toUpper() << password << Accounts::None;
        QTest::addRow("%s with a capital", qPrintable(user))
            << user.left(1).toUpper() + user.mid(1) << password << Accounts::None;
        QTest::addRow("%s, password in capitals", qPrintable(user)) << user << password.toUpper() << Accounts::None;
        QTest::addRow("%s, trailing space", qPrintable(user)) << user + QLatin1Char(' ') << password << Accounts::None;
    }
    // Both halves are valid by themselves but belong to different accounts, so login must check
    // the password against the account that was named.
    QTest::newRow("another account's password")
        << Accounts::userName(Accounts::Demo) << LoginFixture::password(Accounts::Pulse) << Accounts::None;
    QTest::newRow("empty") << QString() << QString() << Accounts::None;
}

void TestAccounts::loginIsExact()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(Accounts::Account, account);
    // The settings were cleared just before this row, so the test passwords have to be stored
    // again before a login can match them.
    QVERIFY(LoginFixture::useTestPasswords());
    QCOMPARE(Accounts::login(user, password), account);
}

void TestAccounts::userNamesAreSettings()
{
    QVERIFY(LoginFixture::useTestPasswords());
    Settings::setValue(QStringLiteral("accounts/demo/user"), QStringLiteral("viewer"));
    QCOMPARE(Accounts::userName(Accounts::Demo), QStringLiteral("viewer"));
    QCOMPARE(Accounts::login(QStringLiteral("viewer"), LoginFixture::password(Accounts::Demo)), Accounts::Demo);
    // A name that no account bears is refused; setting a password does not create an account.
    QVERIFY(!Accounts::setPassword(QStringLiteral("nobody"), QStringLiteral("whatever")));

    // Two accounts given one name: each password still opens its own account.
    Settings::setValue(QStringLiteral("accounts/pulse/user"), QStringLiteral("viewer"));
    // If login stopped at the first account with a matching name, one of these two passwords would
    // be refused. It has to go on until both name and password match.
    QCOMPARE(Accounts::login(QStringLiteral("viewer"), LoginFixture::password(Accounts::Demo)), Accounts::Demo);
    QCOMPARE(Accounts::login(QStringLiteral("viewer"), LoginFixture::password(Accounts::Pulse)), Accounts::Pulse);
}

void TestAccounts::settingsFileHoldsOnlyTheHash()
{
    const QString user = Accounts::userName(Accounts::Engineering);
    const QString password = QStringLiteral("distinctive#PASSWORD");
    QVERIFY(Accounts::setPassword(user, password));
    QCOMPARE(Accounts::login(user, password), Accounts::Engineering);
    const QString stored = readAll(Settings::filePath());
    QVERIFY(!stored.contains(password));
    // Also shows that the file was written and could be read, since the absence check above would
    // pass on empty text.
    QVERIFY(stored.contains(QStringLiteral("pbkdf2-sha256:%1:").arg(Accounts::DefaultIterations)));
}

void TestAccounts::setPasswordFromTheTerminalDialogue_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("saved");
    const QString pulse = Accounts::userName(Accounts::Pulse);
    const QString fresh = QStringLiteral("freshpulse");
    QTest::newRow("both entries agree") << pulse << fresh << QStringLiteral("freshpulse\nfreshpulse\n") << true;
    QTest::newRow("entries differ") << pulse << fresh << QStringLiteral("freshpulse\nfreshpulsf\n") << false;
    QTest::newRow("empty entries") << pulse << fresh << QStringLiteral("\n\n") << false;
    QTest::newRow("input ends") << pulse << fresh << QStringLiteral("freshpulse\n") << false;
    QTest::newRow("no such user") << pulse.toUpper() << fresh << QStringLiteral("freshpulse\nfreshpulse\n") << false;
    QTest::newRow("one letter") << pulse << QStringLiteral("x") << QStringLiteral("x\nx\n") << false;
    QTest::newRow("seven characters") << pulse << QStringLiteral("sevench") << QStringLiteral("sevench\nsevench\n")
                                      << false;
    QTest::newRow("eight characters") << pulse << QStringLiteral("eightchr") << QStringLiteral("eightchr\neightchr\n")
                                      << true;
    // Counted in characters, not in UTF-16 code units.
    const QString faces = QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x82\xF0\x9F\x98\x83");
    QTest::newRow("four characters in eight code units") << pulse << faces << faces + "\n" + faces + "\n" << false;
}

void TestAccounts::setPasswordFromTheTerminalDialogue()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, input);
    QFETCH(bool, saved);
    QTextStream in(&input, QIODevice::ReadOnly);
    QString output;
    QTextStream messages(&output);
    QCOMPARE(Accounts::setPasswordFrom(user, in, messages), saved);
    messages.flush();
    QVERIFY2(!output.contains(password), qPrintable(output));
    if (password.toUcs4().size() < Accounts::MinimumPasswordLength)
        QVERIFY2(output.contains(QStringLiteral("at least 8 characters")), qPrintable(output));
    QCOMPARE(Accounts::login(Accounts::userName(Accounts::Pulse), password), saved ? Accounts::Pulse : Accounts::None);
}

void TestAccounts::setPasswordCommand_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("writable");
    QTest::newRow("known user") << Accounts::userName(Accounts::Pulse) << 0 << true;
    QTest::newRow("unknown user") << QStringLiteral("nobody") << 1 << true;
    QTest::newRow("settings folder cannot be made") << Accounts::userName(Accounts::Pulse) << 1 << false;
}

void TestAccounts::setPasswordCommand()
{
    QFETCH(QString, user);
    QFETCH(int, exitCode);
    QFETCH(bool, writable);
    QProcess program;
    // Below a plain file no folder can be made, not even by root.
    program.setProcessEnvironment(commandEnvironment(writable ? m_logins.settingsFolder()
                                                              : QStringLiteral("/dev/null/config")));
    program.start(QStringLiteral(VX_APP_BINARY), {QStringLiteral("--set-password"), user});
    QVERIFY(program.waitForStarted());
    program.write("commandpw\ncommandpw\n");
    program.closeWriteChannel();
    QVERIFY(program.waitForFinished(60000));
    const QByteArray output = program.readAllStandardOutput() + program.readAllStandardError();
    QCOMPARE(program.exitCode(), exitCode);
    QVERIFY2(!output.contains("commandpw"), output.constData());
    QCOMPARE(Accounts::login(Accounts::userName(Accounts::Pulse), QStringLiteral("commandpw")),
             exitCode == 0 ? Accounts::Pulse : Accounts::None);
    QVERIFY(!readAll(Settings::filePath()).contains(QStringLiteral("commandpw")));
}

QProcessEnvironment TestAccounts::commandEnvironment(const QString &configHome)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    // Needs no display.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    return environment;
}

void TestAccounts::terminalComesBackOnEveryWayOut_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<int>("signal"); // 0: none, the program ends on its own
    QTest::newRow("Ctrl-C") << QByteArray("half") << SIGINT;
    QTest::newRow("kill") << QByteArray("half") << SIGTERM;
    QTest::newRow("hang-up") << QByteArray("half") << SIGHUP;
    QTest::newRow("end of input") << QByteArray("\x04") << 0;
    QTest::newRow("too short") << QByteArray("short\n") << 0;
}

// The password command on a terminal of its own, left at the prompt by a signal, an end of
// input or a refusal: the terminal echoes again afterwards.
void TestAccounts::terminalComesBackOnEveryWayOut()
{
    QFETCH(QByteArray, typed);
    QFETCH(int, signal);
    PseudoTerminal terminal;
    QVERIFY(terminal.open());
    const int slave = ::open(QFile::encodeName(terminal.slavePath()).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(slave >= 0);
    termios mode{};
    QCOMPARE(tcgetattr(slave, &mode), 0);
    mode.c_lflag |= ICANON | ECHO | ISIG;
    QCOMPARE(tcsetattr(slave, TCSANOW, &mode), 0);

    QProcess program;
    program.setProcessEnvironment(commandEnvironment(m_logins.settingsFolder()));
    program.setStandardInputFile(terminal.slavePath());
    program.start(QStringLiteral(VX_APP_BINARY), {QStringLiteral("--set-password"), Accounts::userName(Accounts::Pulse)});
    QVERIFY(program.waitForStarted());
    QByteArray messages;
    QTRY_VERIFY_WITH_TIMEOUT((messages += program.readAllStandardError()).contains("New password for"), 60000);
    QCOMPARE(tcgetattr(slave, &mode), 0);
    QVERIFY2(!(mode.c_lflag & ECHO), "the prompt hides what is typed");

    QVERIFY(terminal.write(typed));
    if (signal)
        ::kill(pid_t(program.processId()), signal);
    QVERIFY(program.waitForFinished(60000));
    if (signal)
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    else
        QCOMPARE(program.exitCode(), 1);
    QCOMPARE(tcgetattr(slave, &mode), 0);
    QVERIFY2(mode.c_lflag & ECHO, "the terminal echoes again");
    ::close(slave);
}

QTEST_GUILESS_MAIN(TestAccounts)
#include "tst_accounts.moc"
