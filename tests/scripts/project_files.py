#!/usr/bin/env python3
"""Independent reader of a new project folder: checks its files byte for byte."""
import os
import struct
import sys

LINK = (b"*** Planora Link File ***\r\n\r\nOnly used by Planora.\r\n"
        b"Refer to Planora on-line help as to its use.\r\n")


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def check(folder, name, dig_w, dig_h, scale_text):
    files = sorted(os.listdir(folder))
    # The first redraw's annotation passes create an empty DIMEN.D80.
    want = sorted(["DIMEN.D80", "FILE00.I80", "FILE00.R80", "FILE00.S80", "MULT.H80", name + ".PLK"])
    extra = [f for f in files if not f.startswith("HDRNOTE")]
    if extra != want:
        fail("files %r, want %r" % (files, want))
    data = {f: open(os.path.join(folder, f), "rb").read() for f in files}
    if data["DIMEN.D80"] != b"":
        fail("DIMEN.D80 holds %d bytes" % len(data["DIMEN.D80"]))
    if data[name + ".PLK"] != LINK:
        fail("link file text %r" % data[name + ".PLK"])
    r80 = data["FILE00.R80"]
    if len(r80) != 512:
        fail("FILE00.R80 size %d" % len(r80))
    count, = struct.unpack_from("<h", r80, 0)
    heads = struct.unpack_from("<5h", r80, 2)
    if count != 0 or heads != (-1,) * 5:
        fail("root header %r %r" % (count, heads))
    view = struct.unpack_from("<4d", r80, 256)
    W, H = dig_w * 100.0, dig_h * 100.0
    want_view = (0.9 * W, 0.9 * H, 0.1 * W, 0.1 * H)
    if any(abs(a - b) > 1e-9 for a, b in zip(view, want_view)):
        fail("saved view %r, want %r" % (view, want_view))
    i80 = data["FILE00.I80"]
    if len(i80) != 944:
        fail("FILE00.I80 size %d" % len(i80))
    scale, = struct.unpack_from("<f", i80, 0)
    if abs(scale - 1.0 / float(scale_text)) > 1e-4:
        fail("scale %r" % scale)
    s80 = data["FILE00.S80"]
    if len(s80) != 88:
        fail("FILE00.S80 size %d" % len(s80))
    idx, inf, nxt, child = struct.unpack_from("<4h", s80, 0)
    if (idx, inf, nxt, child) != (0, 0, -1, -1):
        fail("root section links %r" % ((idx, inf, nxt, child),))
    h = data["MULT.H80"]
    if len(h) != 2 + 13 * 440:
        fail("MULT.H80 size %d" % len(h))
    last, = struct.unpack_from("<h", h, 0)
    if last != 12:
        fail("MULT.H80 last index %d" % last)
    sheets = [(11000, 8500), (17000, 11000), (24000, 18000), (36000, 24000), (48000, 36000)]
    names = ["Project:", "Address:", "Architect:", "Drawing Area:"] + ["*** reserved ***"] * 9
    for i in range(13):
        r = h[2 + 440 * i: 2 + 440 * (i + 1)]
        own, = struct.unpack_from("<h", r, 0)
        nm = r[3:23].split(b"\0")[0].decode()
        yn = b"YYYYY" if i < 3 else b"NNNNN"
        if own != i or r[2:3] != b"0" or nm != names[i]:
            fail("header record %d: %r %r %r" % (i, own, r[2:3], nm))
        if r[23:56] != b"\0" * 33 or r[56:64] != b"\0" * 8:
            fail("header record %d value/reserved" % i)
        if r[64:69] != yn or r[69:74] != yn or r[74:79] != b"NNNNN":
            fail("header record %d flags %r" % (i, r[64:79]))
        nx = struct.unpack_from("<5i", r, 80)
        ny = struct.unpack_from("<5i", r, 100)
        vx = struct.unpack_from("<5i", r, 120)
        vy = struct.unpack_from("<5i", r, 140)
        ang = struct.unpack_from("<5i", r, 160)
        size = struct.unpack_from("<5i", r, 180)
        if ang != (0,) * 5 or size != (9,) * 5:
            fail("header record %d angle/size" % i)
        if i < 3:
            want = ((3000,) * 5, (1000 * (i + 1),) * 5, (3000,) * 5, (1000 * (i + 1) + 250,) * 5)
        elif i == 3:
            want = ((0,) * 5, (0,) * 5, tuple(s[0] for s in sheets), tuple(s[1] for s in sheets))
        else:
            want = ((0,) * 5,) * 4
        if (nx, ny, vx, vy) != want:
            fail("header record %d points %r" % (i, (nx, ny, vx, vy)))
        if r[200:440] != b"\0" * 240:
            fail("header record %d fonts/reserved not empty" % i)
    print("ok")


if __name__ == "__main__":
    check(sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5])
