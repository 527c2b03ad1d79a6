#pragma once
// The memory block record that the bootstrap-loader layer fills and takes (passed by value).
#include <cstdint>

struct BslDataBlock
{
    uint8_t data[10240];   // the block's bytes, from startAddress upward
    uint32_t byteCount;    // number of valid bytes in data
    uint32_t startAddress; // target address of data[0]
};
