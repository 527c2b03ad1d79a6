#pragma once
// Tests never read or write the user's own settings file: a test program keeps its settings
// in a folder of its own.
#include <QString>

class SettingsFolder
{
public:
    // Moves the settings to a fresh folder that lasts as long as the program, unless a fixture
    // has already moved them.
    static void isolate();
    // Moves the settings to the folder given, which the caller keeps.
    static void use(const QString &folder);
};
