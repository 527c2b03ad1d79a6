#include "core/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

// Outside any namespace, as the resource macro requires.
static void initTranslationResources()
{
    Q_INIT_RESOURCE(translations);
}

namespace {
// Compiled into the program from translations/*.ts.
const QString ProgramFolder = QStringLiteral(":/translations");
const QString ProgramName = QStringLiteral("vx200-evm-gui");

bool load(QCoreApplication &app, const QLocale &locale, const QString &name, const QString &folder,
          QStringList *loaded)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(locale, name, QStringLiteral("_"), folder) || !app.installTranslator(translator)) {
        delete translator;
        return false;
    }
    *loaded << translator->filePath();
    return true;
}
} // namespace

QStringList Translations::install(QCoreApplication &app, const QLocale &locale)
{
    initTranslationResources();
    QStringList loaded;
    // Only with the program's own translation, so a German desktop never sees half-German dialogs
    // from Qt around English texts.
    if (load(app, locale, ProgramName, ProgramFolder, &loaded))
        load(app, locale, QStringLiteral("qtbase"), QLibraryInfo::location(QLibraryInfo::TranslationsPath), &loaded);
    return loaded;
}

QStringList Translations::languages()
{
    initTranslationResources();
    QStringList languages;
    const QString prefix = ProgramName + QLatin1Char('_');
    for (const QString &file : QDir(ProgramFolder).entryList({prefix + QStringLiteral("*.qm")}))
        languages << file.mid(prefix.size()).chopped(3);
    return languages;
}
