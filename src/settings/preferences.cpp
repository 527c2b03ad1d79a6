#include "settings/preferences.h"

#include "settings/settings.h"

#include <QFileInfo>

namespace {
const QString GeometryKey = QStringLiteral("window/geometry");
const QString StateKey = QStringLiteral("window/state");
const QString SectionKey = QStringLiteral("window/section");
const QString CapacitorKey = QStringLiteral("board/capacitorPicoFarad");
const QString DepthKey = QStringLiteral("charts/depth");
const QString SecondsKey = QStringLiteral("charts/seconds");

QString folderKey(const QString &dialog)
{
    // Each dialog name gets its own entry, so the name must stay the same between runs.
    return QStringLiteral("folders/") + dialog;
}

// A value of the wrong kind in a hand-edited file counts as absent.
int intValue(const QString &key, int fallback)
{
    bool ok = false;
    const int value = Settings::value(key, fallback).toInt(&ok);
    return ok ? value : fallback;
}
} // namespace

QByteArray Preferences::windowGeometry()
{
    return Settings::value(GeometryKey, QByteArray()).toByteArray();
}

QByteArray Preferences::windowState()
{
    return Settings::value(StateKey, QByteArray()).toByteArray();
}

void Preferences::setWindow(const QByteArray &geometry, const QByteArray &state)
{
    Settings::setValue(GeometryKey, geometry);
    Settings::setValue(StateKey, state);
}

int Preferences::section(int fallback)
{
    // Only checked to be a whole number; the range is left to the caller.
    return intValue(SectionKey, fallback);
}

void Preferences::setSection(int index)
{
    Settings::setValue(SectionKey, index);
}

int Preferences::capacitorPicoFarad(int fallback)
{
    return intValue(CapacitorKey, fallback);
}

void Preferences::setCapacitorPicoFarad(int pf)
{
    Settings::setValue(CapacitorKey, pf);
}

double Preferences::sampleDepth(double fallback)
{
    bool ok = false;
    const double samples = Settings::value(DepthKey, fallback).toDouble(&ok);
    // The comparison also turns away NaN, which is not greater than 0.
    return ok && samples > 0 ? samples : fallback;
}

void Preferences::setSampleDepth(double samples)
{
    Settings::setValue(DepthKey, samples);
}

bool Preferences::timeInSeconds()
{
    return Settings::value(SecondsKey, false).toBool();
}

void Preferences::setTimeInSeconds(bool seconds)
{
    Settings::setValue(SecondsKey, seconds);
}

QString Preferences::folder(const QString &dialog, const QString &fallback)
{
    const QString folder = Settings::value(folderKey(dialog), QString()).toString();
    // A folder deleted or renamed since the last run gives the fallback.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : fallback;
}

void Preferences::rememberFolderOf(const QString &dialog, const QString &fileName)
{
    // An empty name, as from a cancelled dialog, keeps the earlier folder. "/data/run1.csv" stores
    // "/data".
    if (!fileName.isEmpty())
        Settings::setValue(folderKey(dialog), QFileInfo(fileName).absolutePath());
}
