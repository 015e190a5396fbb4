#!/usr/bin/env python3
"""Independent reader of the store's record files, written from the record
tables (offsets, widths, defaults), not from the program's headers.

  records_layout.py fixtures DIR   writes the byte fixtures of the tests
  records_layout.py check DIR      checks the files a test run left in DIR
"""
import os
import struct
import sys

SECREC = 88
INFREC = 944
SHPHDR = 512
SHPREC = 232


def cstr(b):
    return b.split(b"\0", 1)[0].decode("latin-1")


def dec_secrec(b):
    assert len(b) == SECREC
    index, infindex, nxt, child = struct.unpack_from("<4h", b, 0)
    xmin, ymin, xmax, ymax = struct.unpack_from("<4d", b, 8)
    return dict(index=index, infindex=infindex, next=nxt, child=child,
                box=(xmin, ymin, xmax, ymax), kind=chr(b[40]), flags=b[41],
                name=cstr(b[42:63]), file=cstr(b[63:84]))


def enc_secrec(index, infindex, nxt, child, box, kind, flags, name, file):
    b = bytearray(SECREC)
    struct.pack_into("<4h", b, 0, index, infindex, nxt, child)
    struct.pack_into("<4d", b, 8, *box)
    b[40] = ord(kind)
    b[41] = flags
    b[42:42 + len(name)] = name.encode()
    b[63:63 + len(file)] = file.encode()
    return bytes(b)


def dec_edgeside(b, off):
    etype, = struct.unpack_from("<h", b, off)
    height, = struct.unpack_from("<d", b, off + 8)
    n, = struct.unpack_from("<h", b, off + 16)
    props = struct.unpack_from("<20h", b, off + 18)
    text = b[off + 58:off + 80]
    r1, r2 = struct.unpack_from("<2d", b, off + 80)
    return dict(type=etype, height=height, n=n, props=props, text=text, res=(r1, r2))


def enc_edgeside(b, off, etype=-1, height=0.0, props=()):
    struct.pack_into("<h", b, off, etype)
    struct.pack_into("<d", b, off + 8, height)
    struct.pack_into("<h", b, off + 16, len(props))
    for i, p in enumerate(props):
        struct.pack_into("<h", b, off + 18 + 2 * i, p)
    struct.pack_into("<2d", b, off + 80, -31.0, -31.0)


def default_edgeside_ok(e):
    return (e["type"] == -1 and e["height"] == 0.0 and e["n"] == 0 and e["text"][0] == 0
            and e["res"] == (-31.0, -31.0))


# (offset, struct format, default) of every INFREC field with a value.
INF_FIELDS = [
    (0, "f", 8.0), (4, "f", 0.0), (8, "h", 0), (266, "B", 0), (268, "h", 0),
    (272, "f", 4.0), (276, "f", 4.0), (280, "f", 1.0), (284, "B", 0x01),
    (288, "f", 0.0), (292, "h", 0), (550, "B", 0), (552, "h", 0),
    (556, "f", 4.0), (560, "f", 4.0), (564, "f", 1.0), (568, "B", 0x05),
    (572, "f", 0.0), (576, "f", 1.0), (580, "h", 0), (584, "f", 0.0),
    (588, "h", 0), (592, "f", 4.0), (596, "f", 4.0), (600, "f", 1.0),
    (604, "B", 0x01),
    (678, "h", 0), (680, "h", 0), (684, "f", 0.0), (688, "i", 0), (692, "B", 0),
    (693, "B", 0), (694, "h", 1), (696, "h", -1), (698, "h", -1), (700, "h", -1),
    (702, "h", -1), (704, "d", 0.0), (712, "B", 0),
    (714, "h", -1), (720, "d", 0.0), (728, "B", 0),
    (730, "h", -1), (736, "d", 0.0), (744, "B", 0),
]
for layer in (608, 632, 656):
    INF_FIELDS += [(layer, "f", 0.0), (layer + 4, "h", 0), (layer + 8, "f", 4.0),
                   (layer + 12, "f", 4.0), (layer + 16, "f", 1.0), (layer + 20, "B", 0)]


def default_infrec():
    b = bytearray(INFREC)
    for off, fmt, val in INF_FIELDS:
        struct.pack_into("<" + fmt, b, off, val)
    enc_edgeside(b, 752)
    enc_edgeside(b, 848)
    return bytes(b)


def check_default_infrec(b, where):
    assert len(b) == INFREC, (where, len(b))
    for off, fmt, val in INF_FIELDS:
        got, = struct.unpack_from("<" + fmt, b, off)
        assert got == val, (where, off, got, val)
    assert b[10] == 0 and b[294] == 0, where  # letter scheme names empty
    assert default_edgeside_ok(dec_edgeside(b, 752)), where
    assert default_edgeside_ok(dec_edgeside(b, 848)), where


def dec_shphdr(b):
    count, h0, h1, h2, h3, h4 = struct.unpack_from("<6h", b, 0)
    v0 = struct.unpack_from("<2d", b, 256)
    v1 = struct.unpack_from("<2d", b, 272)
    return dict(count=count, heads=[h0, h1, h2, h3, h4], view0=v0, view1=v1,
                reserved_zero=not any(b[12:256]) and not any(b[288:512]))


def dec_shprec(b):
    index, = struct.unpack_from("<h", b, 0)
    x, y = struct.unpack_from("<2d", b, 8)
    attr, = struct.unpack_from("<h", b, 24)
    nxt, prev = struct.unpack_from("<2h", b, 224)
    return dict(index=index, x=x, y=y, attr=attr, upper=dec_edgeside(b, 32),
                lower=dec_edgeside(b, 128), next=nxt, prev=prev)


def shape_records(data):
    n = (len(data) - SHPHDR) // SHPREC
    return [dec_shprec(data[SHPHDR + i * SHPREC:SHPHDR + (i + 1) * SHPREC]) for i in range(n)]


def walk(recs, head):
    out, i = [], head
    while i != -1:
        assert 0 <= i < len(recs) and len(out) <= len(recs)
        out.append(i)
        i = recs[i]["next"]
    return out


def section_list(folder, n, name="FILE01.R80"):
    """The header and the records of list n, in list order, of a section's
    shape file in a project folder."""
    with open(os.path.join(folder, name), "rb") as f:
        data = f.read()
    hdr = dec_shphdr(data)
    recs = shape_records(data)
    return hdr, [recs[i] for i in walk(recs, hdr["heads"][n])]


def make_fixtures(d):
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "secrec_root.bin"), "wb") as f:
        f.write(enc_secrec(0, 0, -1, -1, (-1.0, -1.0, -1.0, -1.0), "0", 0x40, "PROJECT", "FILE00"))
    with open(os.path.join(d, "secrec_void.bin"), "wb") as f:
        f.write(enc_secrec(7, 5, 9, -1, (100.5, 200.25, 300.0, 400.75), "1", 0x41, "VOID A", "FILE07"))
    with open(os.path.join(d, "infrec_default.bin"), "wb") as f:
        f.write(default_infrec())
    hdr = bytearray(SHPHDR)
    struct.pack_into("<6h", hdr, 0, 3, 0, -1, 2, -1, -1)
    struct.pack_into("<2d", hdr, 256, 1200.0, 900.0)
    struct.pack_into("<2d", hdr, 272, 120.0, 90.0)
    with open(os.path.join(d, "shphdr_sample.bin"), "wb") as f:
        f.write(bytes(hdr))
    rec = bytearray(SHPREC)
    struct.pack_into("<h", rec, 0, 4)
    struct.pack_into("<2d", rec, 8, 1500.5, 2250.0)
    struct.pack_into("<h", rec, 24, 17)
    enc_edgeside(rec, 32, 3, 6.5, (11, 12, 13))
    enc_edgeside(rec, 128)
    struct.pack_into("<2h", rec, 224, 5, 3)
    with open(os.path.join(d, "shprec_sample.bin"), "wb") as f:
        f.write(bytes(rec))


def read(d, name):
    with open(os.path.join(d, name), "rb") as f:
        return f.read()


def check(d):
    # A new project: the root alone, record 0 of the template, empty root shape file.
    proj = os.path.join(d, "new", "ROOF1.DIR")
    s80 = read(proj, "FILE00.S80")
    assert len(s80) == SECREC, len(s80)
    root = dec_secrec(s80)
    assert root == dict(index=0, infindex=0, next=-1, child=-1, box=(-1.0,) * 4, kind="0",
                        flags=0x40, name="PROJECT", file="FILE00"), root
    check_default_infrec(read(proj, "FILE00.I80"), "FILE00.I80")
    r80 = read(proj, "FILE00.R80")
    assert len(r80) == SHPHDR
    h = dec_shphdr(r80)
    assert h["count"] == 0 and h["heads"] == [-1] * 5 and h["reserved_zero"], h
    assert h["view0"] == (1200.0, 900.0) and h["view1"] == (120.0, 90.0), h

    # crt_defaultinf in the program folder.
    check_default_infrec(read(os.path.join(d, "new", "PROG"), "DEFAULT.I80"), "DEFAULT.I80")

    # create_section with FILE01.R80 and FILE03.R80 present.
    proj = os.path.join(d, "gap", "ROOF1.DIR")
    r80 = read(proj, "FILE02.R80")
    assert len(r80) == SHPHDR, len(r80)
    h = dec_shphdr(r80)
    assert h["count"] == 0 and h["heads"] == [-1] * 5
    s80 = read(proj, "FILE00.S80")
    assert len(s80) == 2 * SECREC
    root, sect = dec_secrec(s80[:SECREC]), dec_secrec(s80[SECREC:])
    assert root["next"] == 1 and root["child"] == -1, root
    assert sect == dict(index=1, infindex=1, next=-1, child=-1, box=(-1.0,) * 4, kind="0",
                        flags=0x40, name="NORTH", file="FILE02"), sect
    i80 = read(proj, "FILE00.I80")
    assert len(i80) == 2 * INFREC and i80[:INFREC] == i80[INFREC:]

    # Record lists written by appends, inserts and deletes.
    lists = os.path.join(d, "lists")
    if os.path.isdir(lists):
        check_lists(lists)
    print("records layout: ok")


def check_lists(d):
    data = read(os.path.join(d, "ROOF1.DIR"), "FILE01.R80")
    h = dec_shphdr(data)
    recs = shape_records(data)
    assert h["count"] == len(recs), (h["count"], len(recs))
    assert (len(data) - SHPHDR) % SHPREC == 0
    for i, r in enumerate(recs):
        assert r["index"] == i
        for side in ("upper", "lower"):
            e = r[side]
            assert e["text"][0] == 0 and e["res"] == (-31.0, -31.0), (i, side)
    expect = {}
    with open(os.path.join(d, "expect.txt")) as f:
        for line in f:
            k, v = line.split(":")
            expect[int(k)] = [float(x) for x in v.split()]
    for lst, xs in expect.items():
        order = walk(recs, h["heads"][lst])
        assert [recs[i]["x"] for i in order] == xs, (lst, [recs[i]["x"] for i in order], xs)
        for a, b in zip(order, order[1:]):
            assert recs[b]["prev"] == a
        if order:
            assert recs[order[0]]["prev"] == -1


if __name__ == "__main__":
    if sys.argv[1] == "fixtures":
        make_fixtures(sys.argv[2])
    else:
        check(sys.argv[2])
