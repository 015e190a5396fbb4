#!/usr/bin/env python3
"""Writes the DXF file of the reader benchmark: an R12 drawing of 100,000
model-space entities (40 % LINE, 15 % ARC, 10 % CIRCLE, 10 % TEXT, 25 %
POLYLINE of 4-50 vertices, a quarter of them closed, one vertex in five
bulged), on six layers, coordinates in a 0-1000 square. The same file every
time apart from the creation stamps of the header.

    /usr/bin/python3 tests/bench/make_dxf_bench.py OUT.dxf [COUNT]
"""
import random
import sys

import ezdxf

LAYERS = ['WALLS', 'ROOF', 'SHAPE', 'DOORS', 'TEXT', 'GRID']


def make(path, count=100000):
    rnd = random.Random(19)
    doc = ezdxf.new('R12')
    for name in LAYERS:
        doc.layers.add(name)
    msp = doc.modelspace()

    def pt():
        return (round(rnd.uniform(0, 1000), 4), round(rnd.uniform(0, 1000), 4))

    kinds = ['LINE'] * 40 + ['ARC'] * 15 + ['CIRCLE'] * 10 + ['TEXT'] * 10 + ['POLYLINE'] * 25
    plan = [kinds[i % 100] for i in range(count)]
    rnd.shuffle(plan)
    for kind in plan:
        attribs = {'layer': rnd.choice(LAYERS)}
        if kind == 'LINE':
            msp.add_line(pt(), pt(), dxfattribs=attribs)
        elif kind == 'ARC':
            msp.add_arc(pt(), round(rnd.uniform(1, 50), 4), round(rnd.uniform(0, 360), 3),
                        round(rnd.uniform(0, 360), 3), dxfattribs=attribs)
        elif kind == 'CIRCLE':
            msp.add_circle(pt(), round(rnd.uniform(1, 50), 4), dxfattribs=attribs)
        elif kind == 'TEXT':
            attribs.update(insert=pt(), height=round(rnd.uniform(1, 10), 2), rotation=rnd.choice([0, 0, 90, 45]))
            msp.add_text('NOTE %d' % rnd.randrange(100000), dxfattribs=attribs)
        else:
            n = rnd.randint(4, 50)
            verts = [pt() + (0, 0, round(rnd.uniform(-1.5, 1.5), 4) if rnd.random() < 0.2 else 0) for _ in range(n)]
            msp.add_polyline2d(verts, format='xyseb', close=rnd.random() < 0.25, dxfattribs=attribs)
    doc.saveas(path)


if __name__ == '__main__':
    make(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 100000)
