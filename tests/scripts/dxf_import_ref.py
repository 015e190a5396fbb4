#!/usr/bin/env python3
"""What the DXF import should keep of a drawing, read by ezdxf.

Usage: dxf_import_ref.py DRAWING OUT MAXVERTS SHAPELAYER (in Windows-1252)

Writes one line per node the import should draw, in file order, in the
drawing's world coordinates (WCS, DXF units):
  L x1 y1 x2 y2         a line segment
  P x y                 a point
  C cx cy r             a circle
  A cx cy r a1 a2       an arc, counter-clockwise from a1 to a2 (degrees)
  T x y h rot HEX       a text: its Windows-1252 bytes in hex ('?' for a
                        character Windows-1252 has no place for; a file
                        before AC1021 writes a character its code page
                        lacks as \\U+XXXX, which is that character)
and one line per closed outline of the layer SHAPELAYER (without regard to
case) that should become a roof section:
  S xmin ymin xmax ymax its vertices' box
Only model space counts; meshes make nothing; an entity whose plane is
neither the drawing's nor the drawing's seen from below makes nothing; a
polyline keeps its first MAXVERTS vertices, and one that lost vertices makes
no section and no closing segment; a last vertex that repeats the first is
the first (the polyline is closed) and counts once.
"""
import math
import os
import re
import sys

import ezdxf
from ezdxf.math import Vec3, bulge_to_arc


def facing(e):
    z = Vec3(e.dxf.get('extrusion', (0, 0, 1)))
    if abs(z.x) > 1e-9 * z.magnitude or abs(z.y) > 1e-9 * z.magnitude:
        return 0
    return 1 if z.z > 0 else -1


def angle(v):
    return math.degrees(math.atan2(v.y, v.x)) % 360.0


def segments(out, pts, bulges):
    for i in range(len(pts) - 1):
        p1, p2, b = pts[i], pts[i + 1], bulges[i]
        if b == 0:
            out.append('L %r %r %r %r' % (p1.x, p1.y, p2.x, p2.y))
        else:
            c, a1, a2, r = bulge_to_arc(p1, p2, b)
            out.append('A %r %r %r %r %r' % (c.x, c.y, r, math.degrees(a1) % 360.0, math.degrees(a2) % 360.0))


def escaped(doc, text):
    if doc.dxfversion >= 'AC1021':
        return text
    return re.sub(r'\\U\+([0-9A-Fa-f]{4})', lambda m: chr(int(m.group(1), 16)), text)


def polyline(out, sections, e, pts, bulges, closed, maxverts, shape):
    if len(pts) >= 2 and (pts[-1].x, pts[-1].y) == (pts[0].x, pts[0].y):
        pts, bulges, closed = pts[:-1], bulges[:-1], True
    cut = len(pts) > maxverts
    pts, bulges = pts[:maxverts], bulges[:maxverts]
    if closed and not cut:
        pts = pts + [pts[0]]
        bulges = bulges + [0]
    segments(out, pts, bulges)
    if closed and not cut and escaped(e.doc, e.dxf.layer).lower() == shape:
        xs = [p.x for p in pts]
        ys = [p.y for p in pts]
        sections.append('S %r %r %r %r' % (min(xs), min(ys), max(xs), max(ys)))


def main(path, dst, maxverts, shape):
    doc = ezdxf.readfile(path)
    out, sections = [], []
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == 'LINE':
            s, t = e.dxf.start, e.dxf.end
            out.append('L %r %r %r %r' % (s.x, s.y, t.x, t.y))
        elif kind == 'POINT':
            out.append('P %r %r' % (e.dxf.location.x, e.dxf.location.y))
        elif kind in ('CIRCLE', 'ARC', 'TEXT', 'LWPOLYLINE') and not facing(e):
            continue
        elif kind == 'CIRCLE':
            c = e.ocs().to_wcs(e.dxf.center)
            out.append('C %r %r %r' % (c.x, c.y, e.dxf.radius))
        elif kind == 'ARC':
            c = e.ocs().to_wcs(e.dxf.center)
            a, b = angle(e.start_point - c), angle(e.end_point - c)
            if facing(e) < 0:  # clockwise in the world: run it the other way
                a, b = b, a
            out.append('A %r %r %r %r %r' % (c.x, c.y, e.dxf.radius, a, b))
        elif kind == 'TEXT':
            if not e.dxf.text.strip(' \t'):
                continue
            ocs = e.ocs()
            p = ocs.to_wcs(e.dxf.insert)
            rot = angle(ocs.to_wcs(Vec3.from_deg_angle(e.dxf.get('rotation', 0))))
            data = escaped(e.doc, e.dxf.text).encode('cp1252', errors='replace').hex()
            out.append('T %r %r %r %r %s' % (p.x, p.y, e.dxf.height, rot, data))
        elif kind == 'LWPOLYLINE':
            ocs, z = e.ocs(), e.dxf.elevation
            xyb = list(e.get_points('xyb'))
            pts = [ocs.to_wcs(Vec3(x, y, z)) for x, y, _ in xyb]
            bulges = [b * facing(e) for _, _, b in xyb]
            polyline(out, sections, e, pts, bulges, e.closed, maxverts, shape)
        elif kind == 'POLYLINE':
            if e.is_poly_face_mesh or e.is_polygon_mesh:
                continue
            if e.is_2d_polyline:
                if not facing(e):
                    continue
                ocs = e.ocs()
                pts = [ocs.to_wcs(v.dxf.location) for v in e.vertices]
                bulges = [v.dxf.bulge * facing(e) for v in e.vertices]
            else:
                pts = [Vec3(v.dxf.location) for v in e.vertices]
                bulges = [0 for v in e.vertices]
            polyline(out, sections, e, pts, bulges, e.is_closed, maxverts, shape)
    with open(dst, 'w') as f:
        f.write(''.join(line + '\n' for line in out + sections))


if __name__ == '__main__':
    # The layer as the program holds it: Windows-1252 bytes.
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]), os.fsencode(sys.argv[4]).decode('cp1252').lower())
