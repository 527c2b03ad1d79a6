// Translations: the program loads its own for the user's language, falls back to English, and
// the file-dialog filters are among the translated texts.
#include "core/translations.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QtTest>

// Installs the translators for a given locale, then looks up two main window texts to see which
// language is in force. The English source texts are both the lookup keys and the fallback result.
// Installed translators belong to the application object and outlast a data row, so each row ends
// by removing them.
class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    void germanIsBuiltIn();
    void loadsTheLanguageOfTheLocale_data();
    void loadsTheLanguageOfTheLocale();

private:
    // Not a slot, so Qt Test does not run it as a test.
    void removeTranslators();
};

void TestTranslations::germanIsBuiltIn()
{
    QVERIFY2(Translations::languages().contains(QStringLiteral("de")),
             qPrintable(Translations::languages().join(QLatin1Char(' '))));
}

void TestTranslations::loadsTheLanguageOfTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("ready");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                            << QStringLiteral("CSV-Datei (*.csv);;Alle Dateien(*.*)") << QStringLiteral("Bereit");
    // There is no separate Swiss entry to find: the language alone decides, and the texts equal
    // those of the German row.
    QTest::newRow("Swiss German falls to German") << QLocale(QLocale::German, QLocale::Switzerland)
                                                  << QStringLiteral("CSV-Datei (*.csv);;Alle Dateien(*.*)")
                                                  << QStringLiteral("Bereit");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                             << QStringLiteral("Comma Separated File (*.csv);;All files(*.*)")
                             << QStringLiteral("Ready");
    QTest::newRow("no translation: English") << QLocale(QLocale::Finnish, QLocale::Finland)
                                             << QStringLiteral("Comma Separated File (*.csv);;All files(*.*)")
                                             << QStringLiteral("Ready");
}

void TestTranslations::loadsTheLanguageOfTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, filter);
    QFETCH(QString, ready);
    const QStringList loaded = Translations::install(*QCoreApplication::instance(), locale);
    QCOMPARE(QCoreApplication::translate("MainWindow", "Comma Separated File (*.csv);;All files(*.*)"), filter);
    QCOMPARE(QCoreApplication::translate("MainWindow", "Ready"), ready);
    // The returned list must be empty exactly when the filter stays English, which its first word
    // tells.
    QCOMPARE(loaded.isEmpty(), filter.startsWith(QLatin1String("Comma")));
    removeTranslators();
}

void TestTranslations::removeTranslators()
{
    // findChildren() returns a finished list, so deleting translators inside the loop does not
    // disturb it. Each one is taken out of the application before it is deleted.
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// Text lookup needs no window system, so a plain QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
