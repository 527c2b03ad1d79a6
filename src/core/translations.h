#pragma once
// The program's texts and Qt's own in the user's language, where a translation exists;
// English otherwise.
#include <QLocale>
#include <QStringList>

class QCoreApplication;

class Translations
{
public:
    // Installs on the application every translation found for the locale; returns the files loaded.
    static QStringList install(QCoreApplication &app, const QLocale &locale = QLocale());
    // Languages the program itself is translated into, besides English.
    static QStringList languages();
};
