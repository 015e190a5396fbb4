#!/usr/bin/env python3
"""Times keys on the real program through its busy log, for keytimes_xvfb.sh.

The log (PLNR_BUSY_LOG) holds lines "key VK T" (a key taken from the
display), "paint AREA T" (the display painted a window from its picture),
"idle T" (the program ran out of work and waits) and "box TEXT" (a message
box); T is the monotonic clock in microseconds.

  keytimes.py settle LOG            waits until the program is idle and quiet
  keytimes.py whole PPM N           the window shows N generated sections
  keytimes.py keys LOG OUT KEY...   presses each key with xdotool, one at a
                                    time, and writes "KEY VK START END AREA"
  keytimes.py report LOG OUT NAME [OUT NAME...]
                                    checks and prints the times of each kind
"""
import statistics
import subprocess
import sys
import time

QUIET = 0.25    # seconds without a line after the key's last work
LIMIT = 20.0    # seconds a key may take before it counts as lost


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def lines_from(log, offset):
    with open(log, "rb") as f:
        f.seek(offset)
        data = f.read()
    # only whole lines
    end = data.rfind(b"\n") + 1
    return [l.split() for l in data[:end].decode("latin-1").splitlines()], offset + end


def wait_quiet(log, offset, want):
    """Reads lines from offset until want(lines) holds and no line has come
    for QUIET seconds; returns the lines and the new offset."""
    got, start, last = [], time.monotonic(), time.monotonic()
    while True:
        new, offset = lines_from(log, offset)
        now = time.monotonic()
        if new:
            got += new
            last = now
        if want(got) and now - last >= QUIET:
            return got, offset
        if now - start > LIMIT:
            return None, offset
        time.sleep(0.01)


def size(log):
    try:
        with open(log, "rb") as f:
            f.seek(0, 2)
            return f.tell()
    except FileNotFoundError:
        return 0


def settle(log):
    got, _ = wait_quiet(log, 0, lambda g: bool(g) and g[-1][0] == "idle")
    return got is not None


def keys(log, out, names):
    rows = []
    for name in names:
        offset = size(log)
        subprocess.run(["xdotool", "key", name], check=True)

        def handled(g):
            k = [i for i, l in enumerate(g) if l[0] == "key"]
            return k and any(l[0] == "idle" for l in g[k[0]:])
        got, _ = wait_quiet(log, offset, handled)
        if got is None:
            fail("%s: no key or no idle after it in the busy log" % name)
        k = [i for i, l in enumerate(got) if l[0] == "key"]
        if len(k) != 1:
            fail("%s: %d keys taken" % (name, len(k)))
        after = got[k[0]:]
        start = int(after[0][2])
        ends = [int(l[-1]) for l in after if l[0] in ("idle", "paint")]
        area = max([int(l[1]) for l in after if l[0] == "paint"] or [0])
        rows.append("%s %s %d %d %d" % (name, after[0][1], start, max(ends), area))
    with open(out, "w") as f:
        f.write("\n".join(rows) + "\n")


KINDS = (("zoom in (Home)", ("Home",)), ("zoom out (End)", ("End",)),
         ("scroll (arrows)", ("Left", "Right", "Up", "Down")))


def report(log, passes):
    boxes = [l for l in open(log, encoding="latin-1") if l.startswith("box ")]
    if boxes:
        fail("a message box was raised: %s" % boxes[0][4:].strip())
    # The largest paint of the run is the drawing area's whole picture: a
    # timed key must have painted at least half of it again.
    whole = max(int(l.split()[1]) for l in open(log, encoding="latin-1") if l.startswith("paint "))
    for out, name in passes:
        rows = [l.split() for l in open(out)]
        for r in rows:
            if int(r[4]) * 2 < whole:
                fail("%s, %s: the key painted %s pixels, not the drawing" % (name, r[0], r[4]))
        for kind, names in KINDS:
            ms = [(int(r[3]) - int(r[2])) / 1000.0 for r in rows if r[0] in names]
            print("%s, %s: median %.1f ms, worst %.1f ms over %d keys"
                  % (name, kind, statistics.median(ms), max(ms), len(ms)))


def read_ppm(path):
    data = open(path, "rb").read()
    magic, dims, depth, pixels = data.split(b"\n", 3)
    w, h = map(int, dims.split())
    return w, h, pixels


COLS = 40  # the generated project's sections per row


def whole(ppm, n):
    """The picture of the project's home view shows n generated sections:
    rows of COLS, the last one partly filled, the items of each section
    (drawn in pure blue) in the middle of its cell, and the rest of the
    last row empty. Orientation free: the picture is turned so that the
    partial row lies at the bottom, filled from the right."""
    w, h, px = read_ppm(ppm)
    blue = [[px[3 * (y * w + x):3 * (y * w + x) + 3] == b"\x00\x00\xff" for x in range(w)] for y in range(h)]
    ys = [y for y in range(h) if any(blue[y])]
    if not ys:
        print("no section drawn")
        return False
    rows = (n + COLS - 1) // COLS
    partial = n - (rows - 1) * COLS

    def span(y):
        xs = [x for x in range(w) if blue[y][x]]
        return xs[-1] - xs[0] if xs else 0
    if span(ys[0] + 2) < span(ys[-1] - 2):
        blue.reverse()
        ys = [h - 1 - y for y in reversed(ys)]
    def first(y):
        return next((x for x in range(w) if blue[y][x]), w)

    def last(y):
        return next((x for x in range(w - 1, -1, -1) if blue[y][x]), -1)
    x0, x1 = min(first(y) for y in ys), max(last(y) for y in ys)
    if sum(first(y) for y in ys[-5:]) / 5 < (x0 + x1) / 2:  # the last row fills from the left
        blue = [r[::-1] for r in blue]
        x0, x1 = w - 1 - x1, w - 1 - x0
    # the last full row ends where the blue reaches the left half again
    bottom = ys[-1]
    upper = max(y for y in ys if first(y) < (x0 + x1) / 2)
    starts = sorted(first(y) for y in range(upper + 1, bottom + 1))
    pitch = (starts[len(starts) // 2] - x0) / (COLS - partial)
    if not 0.8 < (bottom - upper) / pitch < 1.2:
        print("cells %.1f pixels wide but %d high" % (pitch, bottom - upper))
        return False
    wrong = []
    for r in range(rows):
        for k in range(COLS):
            cx = x0 + (k + 0.5) * pitch
            cy = bottom - (rows - r - 0.5) * (bottom - upper)
            q = max(1, int(pitch * 0.2))
            box = [blue[int(cy) + dy][int(cx) + dx] for dy in range(-q, q + 1) for dx in range(-q, q + 1)
                   if 0 <= int(cy) + dy < h and 0 <= int(cx) + dx < w]
            share = sum(box) / len(box) if box else 0.0
            want = r < rows - 1 or k >= COLS - partial
            if (share >= 0.3) != want or (not want and share > 0.05):
                wrong.append("row %d cell %d: %.0f%% of its middle drawn" % (r, k, 100 * share))
    if wrong:
        print("%d of %d cells not as generated (%s)" % (len(wrong), rows * COLS, "; ".join(wrong[:5])))
        return False
    return True


def main():
    cmd, args = sys.argv[1], sys.argv[2:]
    if cmd == "settle":
        sys.exit(0 if settle(args[0]) else 1)
    if cmd == "whole":
        sys.exit(0 if whole(args[0], int(args[1])) else 1)
    if cmd == "keys":
        keys(args[0], args[1], args[2:])
        return
    if cmd == "report":
        report(args[0], list(zip(args[1::2], args[2::2])))
        return
    fail("unknown command " + cmd)


if __name__ == "__main__":
    main()
