#!/usr/bin/env python3
"""Draws the program's tool-bar icons as small PNG files and the program icon in the desktop's
hicolor sizes (standard library only)."""
import math
import pathlib
import struct
import zlib

SIZE = 32
ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "res" / "images"
HICOLOR = ROOT / "res" / "icons" / "hicolor"
HICOLOR_SIZES = (16, 24, 32, 48, 64, 128, 256)
# Pixels averaged into one along each axis, so the large icons have smooth edges.
SMOOTH = 4


def png(pixels):
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def canvas(size=SIZE):
    return [[(0, 0, 0, 0) for _ in range(size)] for _ in range(size)]


def rect(img, x0, y0, x1, y1, color):
    for y in range(y0, y1):
        for x in range(x0, x1):
            img[y][x] = color


def disc(img, cx, cy, r, color):
    for y in range(len(img)):
        for x in range(len(img)):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                img[y][x] = color


def ring(img, cx, cy, r, width, color):
    for y in range(len(img)):
        for x in range(len(img)):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if r - width <= d <= r:
                img[y][x] = color


BLUE, DARK, WHITE = (40, 110, 200, 255), (40, 40, 60, 255), (255, 255, 255, 255)
GREEN, RED, YELLOW, GREY = (40, 170, 70, 255), (210, 50, 50, 255), (235, 190, 60, 255), (150, 150, 150, 255)


def icon_open(img):
    rect(img, 3, 9, 29, 27, YELLOW)
    rect(img, 3, 6, 13, 9, YELLOW)
    rect(img, 3, 13, 29, 14, DARK)


def icon_save(img):
    rect(img, 4, 4, 28, 28, BLUE)
    rect(img, 9, 4, 23, 12, WHITE)
    rect(img, 8, 18, 24, 28, DARK)


def icon_about(img):
    disc(img, 16, 16, 13, BLUE)
    rect(img, 14, 14, 18, 25, WHITE)
    rect(img, 14, 8, 18, 11, WHITE)


def icon_registers(img):
    for row in range(4):
        for col in range(4):
            rect(img, 4 + col * 6, 4 + row * 6, 9 + col * 6, 9 + row * 6, BLUE if (row + col) % 2 else DARK)


def icon_config(img):
    ring(img, 16, 16, 12, 4, DARK)
    for k in range(8):
        a = k * math.pi / 4
        disc(img, 16 + 12 * math.cos(a), 16 + 12 * math.sin(a), 3, DARK)
    disc(img, 16, 16, 4, BLUE)


def icon_streaming(img):
    for x in range(2, 30):
        y = 16 + 9 * math.sin((x - 2) / 26 * 2 * math.pi)
        disc(img, x + 0.5, y, 1.6, RED)
    rect(img, 2, 28, 30, 29, DARK)


def icon_dot(color):
    def draw(img):
        disc(img, 16, 16, 11, color)
        ring(img, 16, 16, 12, 1.5, DARK)
    return draw


def icon_window(color):
    def draw(img):
        rect(img, 3, 5, 29, 27, DARK)
        rect(img, 5, 10, 27, 25, WHITE)
        disc(img, 16, 17.5, 5, color)
    return draw


def icon_check(color):
    """A tick: a short stroke down to the right, then a long one up."""
    def draw(img):
        for t in range(40):
            f = t / 39
            if f < 0.35:
                x, y = 5 + f / 0.35 * 8, 16 + f / 0.35 * 8
            else:
                g = (f - 0.35) / 0.65
                x, y = 13 + g * 14, 24 - g * 17
            disc(img, x, y, 2.4, color)
    return draw


def icon_app(img, scale=1):
    ring(img, 16 * scale, 16 * scale, 14 * scale, 3 * scale, BLUE)
    ring(img, 16 * scale, 16 * scale, 9 * scale, 3 * scale, BLUE)
    disc(img, 16 * scale, 16 * scale, 4 * scale, RED)


def shrink(img, factor):
    """Averages factor x factor blocks, weighting colour by coverage."""
    size = len(img) // factor
    out = canvas(size)
    for y in range(size):
        for x in range(size):
            block = [img[y * factor + j][x * factor + i] for j in range(factor) for i in range(factor)]
            alpha = sum(px[3] for px in block)
            if alpha:
                out[y][x] = tuple(round(sum(px[c] * px[3] for px in block) / alpha) for c in range(3)) + (
                    round(alpha / len(block)),)
    return out


def app_icon(size):
    img = canvas(size * SMOOTH)
    icon_app(img, size * SMOOTH / SIZE)
    return shrink(img, SMOOTH)


ICONS = {
    "open.png": icon_open,
    "save.png": icon_save,
    "about.png": icon_about,
    "registers.png": icon_registers,
    "config.png": icon_config,
    "streaming.png": icon_streaming,
    "connect.png": icon_dot(GREEN),
    "disconnect.png": icon_dot(RED),
    "demowinon.png": icon_window(GREEN),
    "demowinoff.png": icon_window(GREY),
    "app.png": icon_app,
    "checked.png": icon_check(GREEN),
    "checked-blue.png": icon_check(BLUE),
}

if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    for name, draw in ICONS.items():
        img = canvas()
        draw(img)
        (OUT / name).write_bytes(png(img))
    for size in HICOLOR_SIZES:
        folder = HICOLOR / f"{size}x{size}" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "vx200-evm-gui.png").write_bytes(png(app_icon(size)))
