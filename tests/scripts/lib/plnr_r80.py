"""The outline of a section shape file (list 0 in link order), read
independently of the program: a list of (x, y), markers as (-2, y)."""
import struct
import sys


def outline(path):
    b = open(path, "rb").read()
    count, head = struct.unpack_from("<hh", b, 0)
    recs, at = [], head
    while at >= 0 and len(recs) <= count:
        off = 512 + 232 * at
        recs.append(struct.unpack_from("<2d", b, off + 8))
        at, = struct.unpack_from("<h", b, off + 224)
    return recs


def fail(text):
    print("FAIL:", text)
    sys.exit(1)


def outlines(folder, *names):
    """The outlines of the named files in folder, in that order."""
    return [outline(folder + "/" + name) for name in names]
