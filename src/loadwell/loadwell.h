#pragma once
// Our bootstrap-loader client: plain functions over one global loader connection, like the
// C library the flasher was written against. Call them from one thread only. Byte results
// are 0 for success unless said otherwise.
#include "loadwell/bsldatablock.h"

#include <cstdint>

// The only family and communication values that reach a loader here: the MCU16 over USB.
constexpr int BSL_FamilyMcu16 = 3;
constexpr int BSL_ComUsb = 2;
// Where the password lies in the MCU16's memory: the interrupt vectors at its top.
constexpr uint32_t BSL_PasswordAddress = 0xFFE0;
constexpr int BSL_PasswordSize = 32;

void BSL_setFamily(int family);
void BSL_setCom(int com);
// openText: "PID=0x..,VID=0x..,DEVICEINDEX=n". Result 1 = no loader opened; any other value = opened.
uint8_t BSL_initialize_BSL(const char *openText);
int BSL_NumOfUSBDevices(uint16_t vid, uint16_t pid);
// The first run of consecutive bytes of a CV-TXT text, at most count bytes.
void BSL_readCV_Text(BslDataBlock *block, const char *text, int count);
// 32 bytes of 0xFF for 0xFFE0: the password of an erased flash.
void BSL_getDefaultPass(BslDataBlock *block);
// A refused password mass-erases the board's flash.
uint8_t BSL_RX_Password(BslDataBlock block);
// Writes every byte of a CV-TXT text; flag is accepted for every kind of text alike.
uint8_t BSL_RX_TXT(const char *text, int flag);
// The board starts the code at address; the connection ends and must be opened again.
void BSL_LoadPC(uint32_t address);
void BSL_close_BSL();
// True when the loader connection opened last has ended on the board's side: it was unplugged,
// or unplugged and plugged in again. A failed operation then says nothing about the board.
bool BSL_connectionLost();
// Characters 16-17, 25-26 and 33-34 carry the version's last three bytes in hex;
// null when no loader is open or the running loader does not tell its version.
const char *BSL_TX_BSL_Version_String();
uint8_t BSL_eraseSegment(uint32_t address);
// On success the answer buffer carries the CRC-16 of the range.
uint8_t BSL_CRC_Check(uint32_t address, uint32_t length);
// The board's last answer: report id, length, answer code, two status bytes, payload.
// After BSL_CRC_Check bytes 5 (low) and 6 (high) are the CRC.
void BSL_get_RX_Buffer(uint8_t *buffer260);
