"""Reads the DXF export golden files with ezdxf and checks what it finds."""
import sys

from ezdxf import recover

folder = sys.argv[1]
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def near(a, b):
    return abs(a - b) < 1e-6


for name, advanced in (("advanced.dxf", True), ("plain.dxf", False)):
    doc, auditor = recover.readfile(f"{folder}/{name}")
    check(not auditor.has_errors, f"{name}: audit errors {auditor.errors}")
    layers = {l.dxf.name: l.dxf.color for l in doc.layers}
    for layer, colour in (("ROOF", 94), ("ITEM", 7), ("HEADER", 7), ("NOTES", 7), ("DIMENSIONS", 7)):
        check(layers.get(layer) == colour, f"{name}: layer {layer} colour {layers.get(layer)}")
    msp = doc.modelspace()
    kinds = [e.dxftype() for e in msp]
    want = ["LINE", "CIRCLE", "ARC", "TEXT", "TEXT", "POLYLINE"]
    want += ["HATCH"] if advanced else []
    want += ["CIRCLE"] + (["HATCH"] if advanced else []) + ["POLYLINE"]
    check(kinds == want, f"{name}: entities {kinds}")
    byname = {}
    for e in msp:
        byname.setdefault(e.dxftype(), []).append(e)
    line = byname["LINE"][0]
    check(line.dxf.layer == "ROOF" and line.dxf.color == 94, f"{name}: line layer")
    check(near(line.dxf.start.x, 10) and near(line.dxf.start.y, 6.5), f"{name}: line start {line.dxf.start}")
    check(near(line.dxf.end.x, 8) and near(line.dxf.end.y, 6), f"{name}: line end {line.dxf.end}")
    circle = byname["CIRCLE"][0]
    check(near(circle.dxf.center.x, 7) and near(circle.dxf.radius, 0.5), f"{name}: circle")
    arc = byname["ARC"][0]
    check(near(arc.dxf.start_angle, 0) and near(arc.dxf.end_angle, 90) and near(arc.dxf.radius, 0.25),
          f"{name}: arc")
    texts = {t.dxf.text: t for t in byname["TEXT"]}
    check(set(texts) == {"NOTE 1", "TITLE"}, f"{name}: texts {set(texts)}")
    check(texts["NOTE 1"].dxf.layer == "NOTES" and near(texts["NOTE 1"].dxf.height, 1), f"{name}: note")
    check(texts["TITLE"].dxf.layer == "HEADER" and near(texts["TITLE"].dxf.rotation, 90), f"{name}: title")
    tri, arrow = byname["POLYLINE"]
    check(tri.is_closed and len(tri.vertices) == 3, f"{name}: triangle")
    check(not arrow.is_closed and len(arrow.vertices) == 5, f"{name}: arrow")
    pts = [(round(v.dxf.location.x, 6), round(v.dxf.location.y, 6)) for v in arrow.vertices]
    check(pts == [(3, 2.5), (4, 2.5), (3.8, 2.6), (4, 2.5), (3.8, 2.4)], f"{name}: arrow {pts}")
    if advanced:
        hatches = byname["HATCH"]
        check(all(h.dxf.solid_fill == 1 for h in hatches), f"{name}: hatch fill")
        check(len(hatches[1].paths) == 2, f"{name}: island paths {len(hatches[1].paths)}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
