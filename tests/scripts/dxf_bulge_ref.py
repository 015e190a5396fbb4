#!/usr/bin/env python3
"""Reference arcs of DXF bulges from ezdxf, for the reader's tests.

Reads lines "x1 y1 x2 y2 bulge" (DXF units) from the file named first and
writes, per line, "cx cy start end radius" to the file named second: the arc
of ezdxf.math.bulge_to_arc, angles in degrees, counter-clockwise from start to
end in the DXF plane.
"""
import math
import sys

from ezdxf.math import bulge_to_arc


def main(src, dst):
    with open(src) as f, open(dst, 'w') as out:
        for line in f:
            if not line.strip():
                continue
            x1, y1, x2, y2, b = (float(v) for v in line.split())
            c, a1, a2, r = bulge_to_arc((x1, y1), (x2, y2), b)
            out.write('%r %r %r %r %r\n' % (c.x, c.y, math.degrees(a1), math.degrees(a2), r))


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
