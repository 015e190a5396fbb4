#!/usr/bin/env python3
"""Reads a screenshot (binary PPM) for scrollzoom_xvfb.sh and reportwidth_xvfb.sh.

  scrollbars_shot.py thumb FILE   -> "start end groove_start groove_end y"
      the horizontal scroll bar's thumb and groove, y its middle row
  scrollbars_shot.py box FILE L T R B -> "left top right bottom"
      the box of the pixels that are not white inside the given region
  scrollbars_shot.py busy FILE L T R B -> number of colours in the region
  scrollbars_shot.py dashes FILE -> the longest chain, in any row, of dark
      runs of one length at one pitch: the dashes of a dashed text line
"""
import sys


def load(path):
    data = open(path, 'rb').read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    w, h = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:]
    return w, h, lambda x, y: tuple(pixels[(y * w + x) * 3:(y * w + x) * 3 + 3])


def runs(row):
    out, start = [], 0
    for x in range(1, len(row) + 1):
        if x == len(row) or row[x] != row[start]:
            out.append((start, x - 1, row[start]))
            start = x
    return out


def thumb(path):
    w, h, at = load(path)
    # The bar's groove is a mid grey; its thumb is lighter. The lowest row
    # holding both, from the bottom up, is the horizontal bar.
    for y in range(h - 1, h // 2, -1):
        rs = [r for r in runs([at(x, y) for x in range(w)]) if r[1] - r[0] >= 4]
        groove = [r for r in rs if 215 <= r[2][0] <= 235 and r[2][0] == r[2][1] == r[2][2]]
        light = [r for r in rs if 240 <= r[2][0] <= 254 and r[2][0] == r[2][1] == r[2][2]]
        if groove and light:
            g0 = min(r[0] for r in groove)
            g1 = max(r[1] for r in groove)
            t = max(light, key=lambda r: r[1] - r[0])
            if g0 <= t[0] and t[1] <= g1 + 2:
                top = y
                while top > 0 and at(g0 + 2, top - 1) != (255, 255, 255) and at(g0 + 2, top - 1)[0] >= 180:
                    top -= 1
                return '%d %d %d %d %d' % (t[0], t[1], g0, g1, (top + y) // 2)
    return 'none'


def box(path, l, t, r, b):
    w, h, at = load(path)
    xs, ys = [], []
    for y in range(t, b):
        for x in range(l, r):
            if at(x, y) != (255, 255, 255):
                xs.append(x)
                ys.append(y)
    if not xs:
        return 'none'
    return '%d %d %d %d' % (min(xs), min(ys), max(xs), max(ys))


def busy(path, l, t, r, b):
    w, h, at = load(path)
    return str(len({at(x, y) for y in range(t, b) for x in range(l, r)}))


def dashes(path):
    w, h, at = load(path)
    best = 0
    for y in range(h):
        dark = [sum(at(x, y)) < 300 for x in range(w)]
        runs, x = [], 0
        while x < w:
            if dark[x]:
                s = x
                while x < w and dark[x]:
                    x += 1
                runs.append((s, x - s))
            else:
                x += 1
        chain = 1
        for i in range(1, len(runs)):
            same = runs[i][1] == runs[i - 1][1] and runs[i][1] <= 12
            if same and i >= 2 and chain >= 2 and \
                    abs((runs[i][0] - runs[i - 1][0]) - (runs[i - 1][0] - runs[i - 2][0])) <= 1:
                chain += 1
            else:
                chain = 2 if same else 1
            best = max(best, chain)
    return str(best)


if __name__ == '__main__':
    what, path = sys.argv[1], sys.argv[2]
    nums = [int(a) for a in sys.argv[3:]]
    print({'thumb': thumb, 'box': box, 'busy': busy, 'dashes': dashes}[what](path, *nums))
