#!/usr/bin/env python3
"""Checks the shape file of the first section after one scupper was placed:
list 2 holds its point (type 4, default sides) and its separator (-2.0,
-2.0, type 4); lists 1 and 3 are empty. Read with the independent reader."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import records_layout as rl  # noqa: E402


def fail(text):
    print("FAIL:", text)
    sys.exit(1)


with open(os.path.join(sys.argv[1], "FILE01.R80"), "rb") as f:
    data = f.read()
hdr = rl.dec_shphdr(data)
recs = rl.shape_records(data)
items = [recs[i] for i in rl.walk(recs, hdr["heads"][2])]
if hdr["heads"][1] != -1 or hdr["heads"][3] != -1:
    fail(f"lists 1 and 3 are not empty: heads {hdr['heads']}")
if len(items) != 2:
    fail(f"list 2 holds {len(items)} records, not 2")
point, sep = items
if point["attr"] != 4 or sep["attr"] != 4:
    fail(f"types {point['attr']}, {sep['attr']}, not 4")
if point["x"] < 0.0 or point["y"] < 0.0:
    fail(f"negative point {point['x']}, {point['y']}")
if (sep["x"], sep["y"]) != (-2.0, -2.0):
    fail(f"separator {sep['x']}, {sep['y']}")
for r in items:
    if not (rl.default_edgeside_ok(r["upper"]) and rl.default_edgeside_ok(r["lower"])):
        fail(f"record {r['index']} has no default sides")
print("ok")
