#pragma once
// How the virtual board behaves: what it is, and which faults it shows on demand.

struct BoardConfig
{
    int deviceType = 1;              // 1 VX200, 2 VX240, 3 VX250; anything else is refused by the program
    int firmwareVersion = 0x0300;
    bool failCalibration = false;

    // Fractions of 0 to 1 of the packets the board sends.
    double crcErrorRate = 0;         // CRC byte corrupted
    double statusErrorRate = 0;      // error bit of the status byte set
    double dropRate = 0;             // reply not sent at all
    double garbageRate = 0;          // a burst of garbage bytes sent before the reply

    bool announcePort = true;        // register the port with the board's USB identity
    bool recordSamples = false;      // keep every streamed sample, for tests
    unsigned seed = 1;
};
