#!/usr/bin/env python3
"""Writes the built-in CV-TXT images into res/firmware.

"VX200 Firmware 0x300.txt": the board firmware of version 0x0300, one block
0x4400-0x8A21 and five 2-byte interrupt vectors. The block starts with the
image header that the virtual board reads:
    0x4400  "VX"    magic
    0x4402  00 03   version 0x0300, low byte first
The reset vector (0xFFFE) points to 0x4410. Everything else is filler.

"ram_bsl.txt": the RAM bootstrap loader, blocks 0x2500-0x2574 and
0x2576-0x2FE9; its first four bytes are the version 00 06 05 34.

The output is deterministic (fixed LCG seeds). Texts use CR LF.

Usage: gen_firmware.py [output directory]   (default: res/firmware)
"""

import os
import sys

FIRMWARE_NAME = "VX200 Firmware 0x300.txt"
RAM_BSL_NAME = "ram_bsl.txt"
FIRMWARE_SIZE = 56193

IMAGE_START = 0x4400
IMAGE_END = 0x8A21
HEADER = b"VX" + (0x0300).to_bytes(2, "little")
RESET_ENTRY = 0x4410

# Interrupt vector address -> handler address. The address text is written
# as given: the first vector in upper case, the others in lower case.
VECTORS = [
    ("FFDE", 0x4420),
    ("ffe6", 0x4430),
    ("ffea", 0x4440),
    ("fffa", 0x4450),
    ("fffe", RESET_ENTRY),
]

RAM_BSL_VERSION = bytes([0x00, 0x06, 0x05, 0x34])
RAM_BSL_BLOCKS = [(0x2500, 0x2574), (0x2576, 0x2FE9)]


def filler(seed, count):
    """Deterministic pseudo-random bytes from a 31-bit LCG."""
    out = bytearray()
    state = seed
    for _ in range(count):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        out.append(state >> 16 & 0xFF)
    return bytes(out)


def cv_txt(blocks, address_suffix, end):
    """blocks: (address text, bytes); 16 values a line, each followed by a space."""
    lines = []
    for address, data in blocks:
        lines.append("@" + address + address_suffix)
        for i in range(0, len(data), 16):
            lines.append("".join("%02X " % b for b in data[i:i + 16]))
    return ("\r\n".join(lines) + "\r\nq" + end).encode("ascii")


def firmware_text():
    size = IMAGE_END - IMAGE_START + 1
    image = HEADER + filler(0x0300, size - len(HEADER))
    blocks = [("%04X" % IMAGE_START, image)]
    blocks += [(address, handler.to_bytes(2, "little")) for address, handler in VECTORS]
    text = cv_txt(blocks, "", "\r\n")
    assert len(text) == FIRMWARE_SIZE, len(text)
    return text


def ram_bsl_text():
    blocks = []
    for first, last in RAM_BSL_BLOCKS:
        blocks.append(("%04X" % first, filler(first, last - first + 1)))
    blocks[0] = (blocks[0][0], RAM_BSL_VERSION + blocks[0][1][len(RAM_BSL_VERSION):])
    return cv_txt(blocks, " ", "")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "res", "firmware")
    os.makedirs(out_dir, exist_ok=True)
    for name, text in ((FIRMWARE_NAME, firmware_text()), (RAM_BSL_NAME, ram_bsl_text())):
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(text)
        print("%s: %d bytes" % (name, len(text)))


if __name__ == "__main__":
    main()
