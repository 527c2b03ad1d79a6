#pragma once
// The kinds of sensor chip a board may carry, one row each. Whatever the program, the command
// line or the virtual board does differently for one kind is a column here; a new kind is a new
// row and its register map document.
#include <QString>
#include <QVector>

struct DeviceKind
{
    int code = 0;                  // the device-type byte the board reports
    const char *name = "?";
    const char *registerMap = "";  // built-in "Register Object File" resource
    // 16-bit proximity words; the others give theirs in the word's upper byte.
    bool wideProximity = false;
    // It counts the sensor's frequency: the clock output, and with it the second chart column
    // (inductance and frequency count), exist.
    bool frequencyCounter = true;
    double proximityRange = 128;   // top of the proximity chart's y range

    // The width of the proximity data word, whose full scale the noise figures count bits of.
    int proximityBits() const { return wideProximity ? 16 : 8; }
    // The width of the frequency-count word.
    static constexpr int CountBits = 24;

    QString nameText() const { return QLatin1String(name); }
    QString registerMapPath() const { return QLatin1String(registerMap); }

    // Every known kind, in the order of their codes.
    static const QVector<DeviceKind> &all();
    // The kind of a code, or of a name; nullptr when no kind has it.
    static const DeviceKind *byCode(int code);
    static const DeviceKind *byName(const QString &name);
    static bool isSupported(int code) { return byCode(code) != nullptr; }
    // The kind of a code, or for one no kind has (none yet, or refused) the default row: named
    // "?", no map, 8-bit words, nothing hidden.
    static const DeviceKind &of(int code);
    // The known kinds as "1 VX200, 2 VX240, 3 VX250".
    static QString listText();
};
