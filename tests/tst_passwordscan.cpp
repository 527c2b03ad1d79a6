// No default password lies in the clear anywhere in the source tree. Each candidate word costs a
// full-strength hash check, so CI runs this scan on its own (scripts/scan-passwords.sh).
#include "loginfixture.h"
#include "settings/accounts.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <future>
#include <thread>
#include <vector>

// Needed at global scope and ahead of its first use, so that the enum can be a column of the test
// table and come back through QFETCH.
Q_DECLARE_METATYPE(Accounts::Account)

namespace {
// Neither pattern is anchored, but the quantifiers are greedy, so a match takes the whole run of
// letters. A length filter of 6 therefore never finds six letters inside a run of seven.
const QString LowerWord = QStringLiteral("[a-z]+");
// Lower-case letters, one symbol, upper-case letters.
const QString MixedWord = QStringLiteral("[a-z]+[^A-Za-z0-9\\s][A-Z]+");

// Text files below dir, leaving out version control, build trees and binaries.
void collectTextFiles(const QDir &dir, QStringList *files)
{
    // Hidden entries are included so that dot files are read too. Leaving out symbolic links keeps
    // the recursion from running in circles or out of the tree.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        // The names are compared by prefix, so build-x is left out as well as build. A skipped
        // directory drops through to the second test, where isFile() is false. A plain file such
        // as .gitignore is still collected.
        if (entry.isDir() && !entry.fileName().startsWith(QLatin1String(".git"))
            && !entry.fileName().startsWith(QLatin1String("build")))
            collectTextFiles(QDir(entry.filePath()), files);
        else if (entry.isFile())
            *files << entry.filePath();
    }
}

// Every word of the tree's text files that matches the pattern and has the length, with a file it is in.
QHash<QString, QString> wordsOfForm(const QString &root, const QString &pattern, int length)
{
    QStringList files;
    collectTextFiles(QDir(root), &files);
    const QRegularExpression word(pattern);
    QHash<QString, QString> words;
    for (const QString &path : qAsConst(files)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // A zero byte marks the file as binary, and it is dropped whole.
        if (bytes.contains('\0'))
            continue;
        QRegularExpressionMatchIterator it = word.globalMatch(QString::fromUtf8(bytes));
        while (it.hasNext()) {
            const QString found = it.next().captured();
            // The first file that holds a word keeps the entry, so each word is hashed once
            // however often it occurs.
            if (found.size() == length && !words.contains(found))
                words.insert(found, path);
        }
    }
    return words;
}

// The candidates the record accepts, on all cores: each check is deliberately slow.
QStringList acceptedBy(const QString &record, const QStringList &candidates)
{
    // hardware_concurrency() may return 0, which would start no job at all and let any password
    // pass.
    const int workers = int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::future<QStringList>> jobs;
    for (int worker = 0; worker < workers; ++worker) {
        // Each worker strides through the list from its own offset: with 4 workers, worker 1
        // checks candidates 1, 5, 9 and so on. The captured references stay valid because the
        // get() calls below wait for the jobs before this function returns.
        jobs.push_back(std::async(std::launch::async, [&record, &candidates, worker, workers] {
            QStringList accepted;
            for (int i = worker; i < candidates.size(); i += workers) {
                if (Accounts::verify(candidates.at(i), record))
                    accepted << candidates.at(i);
            }
            return accepted;
        }));
    }
    QStringList accepted;
    for (auto &job : jobs)
        accepted += job.get();
    return accepted;
}

} // namespace

class TestPasswordScan : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void scannerFindsAPlantedPassword();
    void sourceTreeHoldsNoDefaultPassword_data();
    void sourceTreeHoldsNoDefaultPassword();
};

void TestPasswordScan::init()
{
    // QtTest calls this before each test function and each data row, so no stored login settings
    // carry over.
    LoginFixture::clearSettings();
}

void TestPasswordScan::scannerFindsAPlantedPassword()
{
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    const auto write = [&tree](const QString &name, const QByteArray &text) {
        QVERIFY(QDir(tree.path()).mkpath(QFileInfo(name).path()));
        QFile file(tree.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // The capital X is outside the pattern, so the six letters after it form the match. The second
    // word counts 7 + 1 + 7 = 15 characters.
    write(QStringLiteral("docs/notes.md"), "Log in with Xqzvwkj, then wait.\nOr with abcdefg#HIJKLMN.\n");
    write(QStringLiteral("build-x/copy.txt"), "plantb");
    write(QStringLiteral(".git/objects"), "plantg");
    // The explicit size keeps the trailing zero byte, which makes this file count as binary.
    write(QStringLiteral("image.bin"), QByteArray("plantn\0", 7));

    const QHash<QString, QString> six = wordsOfForm(tree.path(), LowerWord, 6);
    QVERIFY(six.value(QStringLiteral("qzvwkj")).endsWith(QLatin1String("docs/notes.md")));
    // Each of these words has six letters and would match if its file were read, so its absence
    // shows that the file was skipped.
    for (const char *skipped : {"plantb", "plantg", "plantn"})
        QVERIFY2(!six.contains(QLatin1String(skipped)), skipped);
    QCOMPARE(acceptedBy(Accounts::hashRecord(QStringLiteral("qzvwkj"), LoginFixture::Rounds), six.keys()),
             QStringList{QStringLiteral("qzvwkj")});
    QCOMPARE(wordsOfForm(tree.path(), MixedWord, 15).keys(), QStringList{QStringLiteral("abcdefg#HIJKLMN")});
}

void TestPasswordScan::sourceTreeHoldsNoDefaultPassword_data()
{
    QTest::addColumn<Accounts::Account>("account");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("length");
    // Pattern and length give the form of each default password, which keeps the number of slow
    // hash checks down.
    QTest::newRow("production") << Accounts::Production << LowerWord << 12;
    QTest::newRow("engineering") << Accounts::Engineering << MixedWord << 15;
    QTest::newRow("demo") << Accounts::Demo << LowerWord << 6;
    QTest::newRow("pulse") << Accounts::Pulse << LowerWord << 9;
}

void TestPasswordScan::sourceTreeHoldsNoDefaultPassword()
{
    QFETCH(Accounts::Account, account);
    QFETCH(QString, pattern);
    QFETCH(int, length);
    const QString root = QStringLiteral(VX_SOURCE_DIR);
    // A wrong root would give an empty scan and a false pass.
    QVERIFY(QFile::exists(root + QStringLiteral("/src/settings/accounts.cpp")));
    const QHash<QString, QString> words = wordsOfForm(root, pattern, length);
    // Ordinary text is full of lower-case words but may hold no mixed one, so only this pattern
    // can prove that files were read.
    if (pattern == LowerWord)
        QVERIFY2(words.size() > 10, "the scan read the tree");
    QStringList files;
    for (const QString &found : acceptedBy(Accounts::passwordRecord(account), words.keys()))
        files << words.value(found);
    // Names the files only, never the password.
    QVERIFY2(files.isEmpty(), qPrintable(QStringLiteral("default password found in ") + files.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(TestPasswordScan)
#include "tst_passwordscan.moc"
