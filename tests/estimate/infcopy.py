#!/usr/bin/env python3
"""Reads FILE00.S80 and FILE00.I80 of the project folder argv[1] on its own
terms and prints, for every live section after the PROJECT, its name,
whether its roof-properties record equals the PROJECT's apart from the
scale, its scale and whether it is marked changed (0x40)."""
import struct
import sys

d = sys.argv[1]
sec = open(d + "/FILE00.S80", "rb").read()
inf = open(d + "/FILE00.I80", "rb").read()
SEC, INF = 88, 944
recs = [sec[i:i + SEC] for i in range(0, len(sec) - SEC + 1, SEC)]
root_inf = struct.unpack_from("<h", recs[0], 2)[0]
root = inf[root_inf * INF:(root_inf + 1) * INF]
for r in recs[1:]:
    if r[41] & 0x01:
        continue
    name = r[42:63].split(b"\0", 1)[0].decode("cp1252")
    i = struct.unpack_from("<h", r, 2)[0]
    rec = inf[i * INF:(i + 1) * INF]
    scale = struct.unpack_from("<f", rec, 0)[0]
    print(name, "same" if rec[4:] == root[4:] else "differs", f"{scale:g}",
          "changed" if r[41] & 0x40 else "unchanged")
