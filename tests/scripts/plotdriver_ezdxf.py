"""Reads the whole-plot golden DXF with ezdxf and checks what it finds."""
import sys

from ezdxf import recover

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def near(a, b):
    return abs(a - b) < 1e-6


doc, auditor = recover.readfile(sys.argv[1])
check(not auditor.has_errors, f"audit errors {auditor.errors}")
layers = {l.dxf.name: l.dxf.color for l in doc.layers}
for layer in ("ROOF", "ITEM", "HEADER", "NOTES", "DIMENSIONS"):
    check(layer in layers, f"layer {layer} missing")
msp = doc.modelspace()
by = {}
for e in msp:
    by.setdefault((e.dxftype(), e.dxf.layer), []).append(e)


def texts(layer):
    return {e.dxf.text for e in by.get(("TEXT", layer), [])}


# Outlines and the interior's arc edge on ROOF, areas and items on ITEM.
check(len(by.get(("LINE", "ROOF"), [])) >= 12, "outline lines")
check(len(by.get(("ARC", "ROOF"), [])) == 1, "arc edge")
check(len(by.get(("LINE", "ITEM"), [])) >= 3, "area lines")
# Section names where "%SECTIONNAME" puts them.
check({"A", "IN", "V", "B"} <= texts("ROOF"), f"section names {texts('ROOF')}")
# Header texts, the legend label and the border lines on HEADER.
header = texts("HEADER")
for t in ("Project:", "SHOPPING MALL", "Address:", "Architect:", "CHECKED BY", "R.B.", "ROOF1",
          "12:00 2023-11-15", "Scale: 0.125\" = 1'", "FIRST COMMENT", "THIRD COMMENT", "HEADER NOTE ONE",
          "New Drain", "ROOFING CO"):
    check(t in header, f"header text {t!r}")
check("RESERVED LABEL" not in header, "a reserved record was drawn")
ends = {(round(e.dxf.start.x, 6), round(e.dxf.start.y, 6), round(e.dxf.end.x, 6), round(e.dxf.end.y, 6))
        for e in by.get(("LINE", "HEADER"), [])}
check((10.5, 8.0, 0.5, 8.0) in ends, "border's top line")
check((0.5, 0.5, 10.5, 0.5) in ends, "border's bottom line")
# Dimensions with their texts, the note, and the arrow as one polyline.
check({" 32'", " 4'", " 20'"} == texts("DIMENSIONS"), f"dimension texts {texts('DIMENSIONS')}")
check(texts("NOTES") == {"NOTE ONE"}, f"notes {texts('NOTES')}")
arrows = by.get(("POLYLINE", "DIMENSIONS"), [])
check(len(arrows) == 1 and len(arrows[0].vertices) == 5, "arrow polyline")
# Everything lies on the sheet (11 x 8.5 inches) in paper space.
for e in msp:
    if e.dxftype() == "LINE":
        for p in (e.dxf.start, e.dxf.end):
            check(-1 <= p.x <= 12 and -1 <= p.y <= 9.5, f"line off the sheet {p}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
