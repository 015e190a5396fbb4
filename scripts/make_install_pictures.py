#!/usr/bin/env python3
"""Draws the installer's pictures into resources/:

  bitmaps/PlanoraBack.bmp  100 x 75, 16 colours, tiled behind the wizard
  bitmaps/PlanoraLogo.bmp  150 x 70, 16 colours, the status panel's logo
  icons/InstallIcon.ico    32 x 32, the frame's icon (a PNG inside)
  icons/planora.png        the same picture, the launchers' icon

A tapered roof board in section over a flat deck, with a drain. Standard
library only; the same output every run.

    python3 scripts/make_install_pictures.py [RESOURCES_DIR]
"""
import os
import struct
import sys
import zlib

# The 16 colours of the old standard palette.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, TEAL, SILVER, GREY, YELLOW, BLUE, WHITE, OLIVE = 0, 4, 6, 7, 8, 11, 12, 15, 3


def canvas(w, h, colour):
    return [[colour] * w for _ in range(h)]


def fill(px, l, t, r, b, colour):
    for y in range(max(t, 0), min(b, len(px))):
        for x in range(max(l, 0), min(r, len(px[0]))):
            px[y][x] = colour


def taper(px, l, r, top_l, top_r, bottom, colour):
    """A board from x l to r whose top falls linearly from top_l to top_r."""
    for x in range(l, r):
        top = top_l + (top_r - top_l) * (x - l) / max(r - l - 1, 1)
        for y in range(int(round(top)), bottom):
            px[y][x] = colour


def bmp4(px):
    h, w = len(px), len(px[0])
    row = ((w + 1) // 2 + 3) // 4 * 4
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray(row)
        for x in range(w):
            if x % 2 == 0:
                line[x // 2] |= px[y][x] << 4
            else:
                line[x // 2] |= px[y][x]
        data += line
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    off = 14 + 40 + len(pal)
    head = struct.pack("<2sIHHI", b"BM", off + len(data), 0, 0, off)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, len(data), 2835, 2835, 16, 16)
    return head + info + pal + bytes(data)


def png(px):
    h, w = len(px), len(px[0])
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            raw += bytes(PALETTE[px[y][x]])

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def ico(png_bytes, size):
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(png_bytes), 6 + 16)
    return head + entry + png_bytes


def background():
    px = canvas(100, 75, SILVER)
    # Faint boards falling to a drain, repeated seamlessly when tiled.
    taper(px, 0, 50, 48, 58, 62, WHITE)
    taper(px, 50, 100, 58, 48, 62, WHITE)
    fill(px, 0, 62, 100, 66, GREY)
    fill(px, 48, 58, 52, 62, GREY)
    return px


def logo():
    px = canvas(150, 70, WHITE)
    fill(px, 0, 0, 150, 70, SILVER)
    fill(px, 4, 4, 146, 66, WHITE)
    # Parapets, deck, tapered boards falling to the middle drain.
    fill(px, 10, 14, 16, 56, NAVY)
    fill(px, 134, 14, 140, 56, NAVY)
    fill(px, 16, 50, 134, 56, GREY)
    taper(px, 16, 75, 24, 40, 50, YELLOW)
    taper(px, 75, 134, 40, 24, 50, YELLOW)
    for x in range(16, 134, 12):
        fill(px, x, 24, x + 1, 50, OLIVE)
    fill(px, 73, 40, 77, 56, BLUE)
    fill(px, 16, 20, 134, 22, BLACK)
    return px


def icon():
    px = canvas(32, 32, WHITE)
    fill(px, 2, 6, 5, 26, NAVY)
    fill(px, 27, 6, 30, 26, NAVY)
    fill(px, 5, 23, 27, 26, GREY)
    taper(px, 5, 16, 9, 17, 23, YELLOW)
    taper(px, 16, 27, 17, 9, 23, YELLOW)
    fill(px, 15, 17, 17, 26, BLUE)
    return px


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    os.makedirs(os.path.join(root, "bitmaps"), exist_ok=True)
    os.makedirs(os.path.join(root, "icons"), exist_ok=True)
    with open(os.path.join(root, "bitmaps", "PlanoraBack.bmp"), "wb") as f:
        f.write(bmp4(background()))
    with open(os.path.join(root, "bitmaps", "PlanoraLogo.bmp"), "wb") as f:
        f.write(bmp4(logo()))
    p = png(icon())
    with open(os.path.join(root, "icons", "InstallIcon.ico"), "wb") as f:
        f.write(ico(p, 32))
    with open(os.path.join(root, "icons", "planora.png"), "wb") as f:
        f.write(p)


if __name__ == "__main__":
    main()
