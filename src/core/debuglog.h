#pragma once
// Where the program's debug lines go: nowhere unless asked for, by --verbose or by the
// usual QT_LOGGING_RULES, which take precedence over the quiet default.
class DebugLog
{
public:
    static void setUp(bool verbose);
};
