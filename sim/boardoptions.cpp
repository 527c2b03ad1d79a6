#include "boardoptions.h"

#include "core/devicekind.h"
#include "link/serialrecord.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace BoardOptions {

namespace {
// field points to a member of the class, not into an object, so the table can be constant while
// read() applies it to whichever config it was handed, through config->*option.field.
struct RateOption
{
    const char *name;
    double BoardConfig::*field;
    const char *help;
};

const RateOption rateOptions[] = {
    {"crc-errors", &BoardConfig::crcErrorRate, "Fraction (0 to 1) of packets sent with a corrupted CRC."},
    {"status-errors", &BoardConfig::statusErrorRate, "Fraction of packets sent with the error status bit."},
    {"drop", &BoardConfig::dropRate, "Fraction of replies never sent."},
    {"garbage", &BoardConfig::garbageRate, "Fraction of packets preceded by a burst of garbage bytes."},
};

struct SignalOption
{
    const char *name;
    double SignalShape::*field;
    const char *valueName;
    const char *help;
    bool signedValue;   // may be below 0
};

const SignalOption signalOptions[] = {
    {"noise", &SignalShape::noise, "CODES",
     "Standard deviation of the white noise on the proximity code; the inductance carries 25 ppm of itself "
     "for each code (so the default, 20 codes, is 0.05 %).", false},
    {"sine-hz", &SignalShape::sineHz, "HZ", "Frequency of an interfering sine on the measurement (default 50).", false},
    {"sine-amplitude", &SignalShape::sineAmplitude, "CODES",
     "Amplitude of that sine, in proximity codes and 25 ppm of the inductance a code (0: none).", false},
    {"drift", &SignalShape::drift, "CODES",
     "A slow linear drift of the measurement per second, in proximity codes and 25 ppm of the inductance a "
     "code, from the board's start (below 0: downwards).", true},
};

struct FaultOption
{
    const char *name;
    bool LoaderFaults::*field;
    const char *help;
};

// These are flags without a value. read() assigns each of them, so a flag that is absent sets its
// field to false, whatever config held before.
const FaultOption loaderFaultOptions[] = {
    {"bsl-unplugged", &LoaderFaults::unplugged, "The bootstrap loader never shows up on USB."},
    {"bsl-refuse-password", &LoaderFaults::refusePassword,
     "The loader refuses every password, the default one too, and mass-erases the flash each time."},
    {"bsl-ram-refuse-password", &LoaderFaults::ramRefusePassword,
     "The loader loaded into RAM refuses every password."},
    {"bsl-wrong-version", &LoaderFaults::wrongVersion, "The RAM loader reports a version one below its image's."},
    {"bsl-erase-fails", &LoaderFaults::eraseFails, "Every flash segment erase fails."},
    {"bsl-corrupt-data", &LoaderFaults::corruptData,
     "Each download into flash arrives with one bit flipped, so its CRC differs."},
    {"bsl-bad-reset-vector", &LoaderFaults::badResetVector,
     "Writing the reset vector over a programmed one clears it to 0x0000: its check fails and a reset "
     "stays in the loader."},
};

const char Blank[] = "blank";

template <typename Fault>
struct FaultName
{
    const char *name;
    Fault fault;
};

const FaultName<StreamFault> streamFaults[] = {
    {"none", StreamFault::None},          {"silent", StreamFault::Silent},  {"ignore-stop", StreamFault::IgnoreStop},
    {"bad-length", StreamFault::BadLength}, {"repeat", StreamFault::Repeat}, {"flood", StreamFault::Flood},
};

const FaultName<AnswerFault> answerFaults[] = {
    {"none", AnswerFault::None},   {"silent", AnswerFault::Silent},        {"garbage", AnswerFault::Garbage},
    {"flood", AnswerFault::Flood}, {"bad-length", AnswerFault::BadLength}, {"repeat", AnswerFault::Repeat},
};

// The fault of table whose name is text; false when there is none.
template <typename Fault, std::size_t N>
bool readName(const FaultName<Fault> (&table)[N], const QString &text, Fault *value)
{
    const auto named = std::find_if(std::begin(table), std::end(table),
                                    [&text](const FaultName<Fault> &entry) { return text == QLatin1String(entry.name); });
    if (named == std::end(table))
        return false;
    *value = named->fault;
    return true;
}

QCommandLineOption flag(const char *name, const char *help)
{
    return {QLatin1String(name), QLatin1String(help)};
}

bool readNumber(const QString &text, int base, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok, base);
    return ok;
}
bool readSignal(const QCommandLineParser &parser, SignalShape *shape, QString *error)
{
    for (const SignalOption &option : signalOptions) {
        bool ok = false;
        const double value = parser.value(QLatin1String(option.name)).toDouble(&ok);
        if (!ok || !std::isfinite(value) || (value < 0 && !option.signedValue)) {
            *error = QString::fromLatin1(option.signedValue ? "--%1 needs a number" : "--%1 needs a number of at least 0")
                         .arg(QLatin1String(option.name));
            return false;
        }
        shape->*option.field = value;
    }
    return true;
}
} // namespace

void add(QCommandLineParser &parser, unsigned scope)
{
    parser.addOption({QStringLiteral("type"),
                      QStringLiteral("Device type of the virtual board: %1 "
                                     "(other values make a board the program refuses).")
                          .arg(DeviceKind::listText()),
                      QStringLiteral("N"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("firmware"),
                      QStringLiteral("Firmware version of the virtual board, in hex (0x0300 is supported, "
                                     "0x0250 is offered an update, 0x0301 is refused)."),
                      QStringLiteral("VERSION"), QStringLiteral("0x0300")});
    parser.addOption(flag(Blank,
                          "A new board with nothing in its flash: it starts in its bootstrap loader, "
                          "ready to be flashed."));
    for (const RateOption &option : rateOptions)
        parser.addOption({QLatin1String(option.name), QLatin1String(option.help), QStringLiteral("FRACTION"),
                          QStringLiteral("0")});
    if (scope & Flashing) {
        parser.addOption(flag("fail-calibration", "Answer every calibration with failure."));
        for (const FaultOption &option : loaderFaultOptions)
            parser.addOption(flag(option.name, option.help));
    }
    if (scope & Streaming) {
        parser.addOption({QStringLiteral("stream-fault"),
                          QStringLiteral("How the board misbehaves while streaming: none, silent (no samples after "
                                         "0.2 s), ignore-stop, bad-length (every other sample packet a byte short), "
                                         "repeat (every block twice) or flood (random blocks at four times the "
                                         "rate)."),
                          QStringLiteral("FAULT"), QStringLiteral("none")});
        for (const SignalOption &option : signalOptions)
            parser.addOption({QLatin1String(option.name), QLatin1String(option.help), QLatin1String(option.valueName),
                              QString::number(SignalShape().*option.field)});
    }
    parser.addOption({QStringLiteral("answer-fault"),
                      QStringLiteral("How the board answers while it is validated (the version, serial-number and "
                                     "device-type requests): none, silent (no answer), garbage (random bytes in "
                                     "place of each reply), flood (random bytes without end once asked), "
                                     "bad-length (the version text a byte long, each packet a byte short) or "
                                     "repeat (each reply twice)."),
                      QStringLiteral("FAULT"), QStringLiteral("none")});
    parser.addOption({QStringLiteral("board-serial"),
                      QStringLiteral("Serial-number record of the virtual board, 32 hex digits (the last two are "
                                     "its CRC-8); by default each board has one of its own."),
                      QStringLiteral("HEX32")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Seed of the board's noise and faults."),
                      QStringLiteral("N"), QStringLiteral("1")});
}

void add(QCommandLineParser &parser)
{
    add(parser, Everything);
}

bool read(const QCommandLineParser &parser, BoardConfig *config, QString *error, unsigned scope)
{
    if (!readNumber(parser.value(QStringLiteral("type")), 10, &config->deviceType)) {
        *error = QStringLiteral("--type needs a whole number");
        return false;
    }
    QString firmware = parser.value(QStringLiteral("firmware"));
    if (firmware.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        firmware = firmware.mid(2);
    if (!readNumber(firmware, 16, &config->firmwareVersion) || config->firmwareVersion < 0
        || config->firmwareVersion > 0xFFFF) {
        *error = QStringLiteral("--firmware needs a hexadecimal version such as 0x0300");
        return false;
    }
    for (const RateOption &option : rateOptions) {
        bool ok = false;
        const double rate = parser.value(QLatin1String(option.name)).toDouble(&ok);
        if (!ok || rate < 0 || rate > 1) {
            *error = QStringLiteral("--%1 needs a fraction from 0 to 1").arg(QLatin1String(option.name));
            return false;
        }
        config->*option.field = rate;
    }
    config->blankFlash = parser.isSet(QLatin1String(Blank));
    if (scope & Flashing) {
        config->failCalibration = parser.isSet(QStringLiteral("fail-calibration"));
        for (const FaultOption &option : loaderFaultOptions)
            config->loader.*option.field = parser.isSet(QLatin1String(option.name));
    }
    if ((scope & Streaming)
        && !readName(streamFaults, parser.value(QStringLiteral("stream-fault")), &config->streamFault)) {
        *error = QStringLiteral("--stream-fault needs none, silent, ignore-stop, bad-length, repeat or flood");
        return false;
    }
    if ((scope & Streaming) && !readSignal(parser, &config->signal, error))
        return false;
    if (!readName(answerFaults, parser.value(QStringLiteral("answer-fault")), &config->answerFault)) {
        *error = QStringLiteral("--answer-fault needs none, silent, garbage, flood, bad-length or repeat");
        return false;
    }
    if (parser.isSet(QStringLiteral("board-serial"))
        && !SerialRecord::fromText(parser.value(QStringLiteral("board-serial")), &config->serial)) {
        *error = QStringLiteral("--board-serial needs 32 hexadecimal digits");
        return false;
    }
    int seed = 1;
    if (!readNumber(parser.value(QStringLiteral("seed")), 10, &seed)) {
        *error = QStringLiteral("--seed needs a whole number");
        return false;
    }
    config->seed = static_cast<unsigned>(seed);
    return true;
}

} // namespace BoardOptions
