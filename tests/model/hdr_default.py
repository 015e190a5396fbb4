#!/usr/bin/env python3
"""Checks a freshly built default title header against the published layout,
field by field with struct, independently of the program's own codec.
Prints what differs and exits 1, or exits 0 when everything matches."""
import struct
import sys

SHEETS = [(11000, 8500), (17000, 11000), (24000, 18000), (36000, 24000), (48000, 36000)]
NAMES = ["Project:", "Address:", "Architect:", "Drawing Area:"] + ["*** reserved ***"] * 9


def cstr(b):
    return b.split(b"\0", 1)[0].decode("latin-1")


def main(path):
    data = open(path, "rb").read()
    bad = []
    if len(data) != 2 + 13 * 440:
        bad.append("size %d" % len(data))
    (word,) = struct.unpack_from("<h", data, 0)
    if word != 12:
        bad.append("header word %d" % word)
    for i in range(min(13, (len(data) - 2) // 440)):
        r = data[2 + 440 * i: 2 + 440 * (i + 1)]
        (index,) = struct.unpack_from("<h", r, 0)
        want_yn = b"YYYYY" if i < 3 else b"NNNNN"
        namex = struct.unpack_from("<5i", r, 80)
        namey = struct.unpack_from("<5i", r, 100)
        valx = struct.unpack_from("<5i", r, 120)
        valy = struct.unpack_from("<5i", r, 140)
        angle = struct.unpack_from("<5i", r, 160)
        size = struct.unpack_from("<5i", r, 180)
        if i < 3:
            want = ((3000,) * 5, (1000 * (i + 1),) * 5, (3000,) * 5, (1000 * (i + 1) + 250,) * 5)
        elif i == 3:
            want = ((0,) * 5, (0,) * 5, tuple(s[0] for s in SHEETS), tuple(s[1] for s in SHEETS))
        else:
            want = ((0,) * 5,) * 4
        checks = [
            ("index", index, i),
            ("flag", r[2:3], b"0"),
            ("name", cstr(r[3:23]), NAMES[i]),
            ("value", cstr(r[23:56]), ""),
            ("reserved 56", r[56:64], bytes(8)),
            ("show", r[64:69], want_yn),
            ("flags 69", r[69:74], want_yn),
            ("flags 74", r[74:79], b"NNNNN"),
            ("points", (namex, namey, valx, valy), want),
            ("angle", angle, (0,) * 5),
            ("text size", size, (9,) * 5),
            ("reserved 200", r[200:240], bytes(40)),
            ("fonts", r[240:400], bytes(160)),
            ("reserved 400", r[400:440], bytes(40)),
        ]
        for what, got, exp in checks:
            if got != exp:
                bad.append("record %d %s: %r, not %r" % (i, what, got, exp))
    for b in bad:
        print(b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
