#pragma once
// A text file a test reads back: its lines, empty ones left out; none when it cannot be read.
#include <QStringList>

class TextFile
{
public:
    static QStringList lines(const QString &fileName);
};
