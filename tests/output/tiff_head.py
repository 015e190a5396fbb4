"""Reads the first 386 bytes of an exported TIFF on its own and checks them
against the fixed layout: header, seventeen entries, resolutions, texts."""
import struct
import sys

data = open(sys.argv[1], "rb").read()
width, height, strips, rows = (int(a) for a in sys.argv[2:6])
bad = []
if data[:4] != b"II*\x00" or struct.unpack_from("<I", data, 4)[0] != 10:
    bad.append("header")
if struct.unpack_from("<HH", data, 8) != (0, 17):
    bad.append("entry count")
want = [(256, 4, 1, width), (257, 4, 1, height), (258, 3, 1, 1), (259, 3, 1, 2), (262, 3, 1, 0),
        (266, 3, 1, 1), (273, 4, strips, None), (274, 3, 1, 1), (277, 3, 1, 1), (278, 4, 1, rows),
        (279, 4, strips, None), (282, 5, 1, 220), (283, 5, 1, 228), (296, 3, 1, 2), (305, 2, 50, 236),
        (306, 2, 20, 286), (33432, 2, 80, 306)]
for i, (tag, typ, count, value) in enumerate(want):
    t, ty, c, v = struct.unpack_from("<HHII", data, 12 + 12 * i)
    if typ == 3:
        v, high = struct.unpack_from("<HH", data, 12 + 12 * i + 8)
        if high:
            bad.append(f"entry {tag} high half")
    if (t, ty, c) != (tag, typ, count) or (value is not None and v != value):
        bad.append(f"entry {i}: {(t, ty, c, v)}")
if struct.unpack_from("<I", data, 216)[0] != 0:
    bad.append("next directory")
if struct.unpack_from("<IIII", data, 220) != (300, 1, 300, 1):
    bad.append("resolutions")
software = data[236:286]
if software.rstrip(b"\0") != b"Planora version 1.2 (beta)" or b"\0" not in software:
    bad.append(f"software {software!r}")
when = data[286:306]
if len(when.rstrip(b"\0")) != 19 or when[4:5] != b":" or when[10:11] != b" ":
    bad.append(f"date {when!r}")
notice = data[306:386].rstrip(b"\0")
if not notice or b"\0" in notice or len(notice) > 79:
    bad.append(f"copyright {notice!r}")
first_strip = struct.unpack_from("<I", data, 92)[0]
if strips == 1 and first_strip != 386:
    bad.append("one strip offset")
if strips > 1 and struct.unpack_from("<I", data, first_strip)[0] != 386:
    bad.append("first strip offset")
print("\n".join(bad) if bad else "ok")
sys.exit(1 if bad else 0)
