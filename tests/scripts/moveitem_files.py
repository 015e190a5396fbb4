#!/usr/bin/env python3
"""Checks the shape file of the first section after a skylight was moved
and then copied: list 2 holds the moved skylight and its copy, each four
corners and a separator (-2.0, -2.0, type 20); the copy is the moved one
shifted, not on top of it, and its records carry default sides. Read with
the independent reader."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import records_layout as rl  # noqa: E402


def fail(text):
    print("FAIL:", text)
    sys.exit(1)


hdr, items = rl.section_list(sys.argv[1], 2)
if len(items) != 10:
    fail(f"list 2 holds {len(items)} records, not 10")
moved, copy = items[:5], items[5:]
for obj in (moved, copy):
    *corners, sep = obj
    if (sep["x"], sep["y"], sep["attr"]) != (-2.0, -2.0, 20):
        fail(f"separator {sep['x']}, {sep['y']}, type {sep['attr']}")
    if any(c["x"] < 0.0 or c["y"] < 0.0 for c in corners):
        fail("negative corner")
dx = [copy[i]["x"] - moved[i]["x"] for i in range(4)]
dy = [copy[i]["y"] - moved[i]["y"] for i in range(4)]
if max(dx) - min(dx) > 1e-6 or max(dy) - min(dy) > 1e-6:
    fail("the copy is not the moved skylight shifted")
if abs(dx[0]) < 1e-6 and abs(dy[0]) < 1e-6:
    fail("the copy lies on the moved skylight")
for r in copy:
    if not (rl.default_edgeside_ok(r["upper"]) and rl.default_edgeside_ok(r["lower"])):
        fail(f"record {r['index']} has no default sides")
print("ok")
