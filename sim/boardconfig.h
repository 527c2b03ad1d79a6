#pragma once
// How the virtual board behaves: what it is, and which faults it shows on demand.

#include <QByteArray>
#include <QString>

// Faults of the board's bootstrap loader, one per step of a flashing run.
struct LoaderFaults
{
    bool unplugged = false;          // the loader never shows up on USB
    bool refusePassword = false;     // the loader in ROM refuses every password (mass-erasing each time)
    bool ramRefusePassword = false;  // the loader loaded into RAM refuses every password
    bool wrongVersion = false;       // the RAM loader reports a version one below its image's
    bool eraseFails = false;         // every segment erase fails
    bool corruptData = false;        // downloads into flash arrive with one bit flipped
    bool badResetVector = false;     // rewriting a programmed reset vector clears it to 0x0000
    int vanishAfterFlashWrites = -1; // the cable is pulled after this many downloads into flash (-1 never)
};

// A board that misbehaves while it streams.
enum class StreamFault
{
    None,
    Silent,      // sends no samples after the first fifth of a second, yet answers every command
    IgnoreStop,  // neither obeys nor answers a stop: it streams on
    BadLength,   // every other sample packet is a byte short, with a sound CRC
    Repeat,      // every block is sent twice
    Flood,       // blocks of random bytes, four for each one due
};

// A board that misbehaves while it is validated: how it answers the version query, the
// serial-number read and the device-type request.
enum class AnswerFault
{
    None,
    Silent,     // answers none of them
    Garbage,    // random bytes in place of each reply, as many as the reply has
    Flood,      // once asked, random bytes without end, and no reply
    BadLength,  // the version text a byte too long, each packet a data byte short (with a sound CRC)
    Repeat,     // each reply twice
};

// What disturbs the measurement besides the target's motion. Each figure is in codes of the 16-bit
// proximity word (8-bit parts report its upper byte, so 256 codes make one step there) and moves
// the coil's inductance with it, by 25 ppm a code: the default noise, 20 codes, goes with
// 0.05 % of the inductance.
struct SignalShape
{
    double noise = 20;         // standard deviation of the white noise
    double sineHz = 50;        // an interfering sine, such as the mains: its frequency
    double sineAmplitude = 0;  // and its amplitude; 0 for none
    double drift = 0;          // a linear drift, per second since the board started

    // Codes that move the inductance by all of itself.
    static constexpr double CodesPerInductance = 40000;
};

struct BoardConfig
{
    int deviceType = 1;              // a DeviceKind code (1 VX200); anything else is refused by the program
    int firmwareVersion = 0x0300;    // of the image the board's flash holds at start
    bool blankFlash = false;         // a new board: nothing in flash, so it starts in its loader
    bool failCalibration = false;
    QByteArray serial;               // the 16-byte serial record it leaves the factory with; empty: one of its own
    QString origin;                  // where it is served from, for that serial: boards of one origin differ in order
    LoaderFaults loader;

    // Fractions of 0 to 1 of the packets the board sends.
    double crcErrorRate = 0;         // CRC byte corrupted
    double statusErrorRate = 0;      // error bit of the status byte set
    double dropRate = 0;             // reply not sent at all
    double garbageRate = 0;          // a burst of garbage bytes sent before the reply
    bool mute = false;               // the firmware hangs: nothing leaves the board, not even samples
    StreamFault streamFault = StreamFault::None;
    AnswerFault answerFault = AnswerFault::None;

    bool announcePort = true;        // register the port with the board's USB identity
    bool recordSamples = false;      // keep every streamed sample, for tests
    SignalShape signal;
    unsigned seed = 1;
};
