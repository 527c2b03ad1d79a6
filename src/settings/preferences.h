#pragma once
// What the program remembers of the user's habits between runs: the main window's place and
// state, the section shown, the sensor capacitor, the chart depth and time unit and the folder of
// each file dialog. Kept in the program's own settings file.
#include <QByteArray>
#include <QString>

class Preferences
{
public:
    // Empty before the window was first closed.
    static QByteArray windowGeometry();
    static QByteArray windowState();
    static void setWindow(const QByteArray &geometry, const QByteArray &state);

    static int section(int fallback);
    static void setSection(int index);
    static int capacitorPicoFarad(int fallback);
    static void setCapacitorPicoFarad(int pf);
    static double sampleDepth(double fallback);
    static void setSampleDepth(double samples);
    // The live charts' x axes in seconds rather than samples.
    static bool timeInSeconds();
    static void setTimeInSeconds(bool seconds);

    // The folder of the file last chosen in the dialog; the fallback before the first choice.
    static QString folder(const QString &dialog, const QString &fallback);
    static void rememberFolderOf(const QString &dialog, const QString &fileName);
    // The dialogs that choose a sample log, in the main window and the streaming view, share one folder.
    static constexpr char LogFolder[] = "log";
};
