#!/usr/bin/python3
"""The drawing read back with ezdxf (Debian's python3-ezdxf), in all three
starting cases and with Chinese names: every point's POINT within 1 mm of the
points CSV, every name beside its point, every side once, the starting side on
its layer, every ellipse against the CSV's E, F and phi.

    dxf_ezdxf_test.py QUORVEL_CONSOLE GOLDEN_FOLDER
"""
import csv
import math
import os
import re
import subprocess
import sys
import tempfile

import ezdxf

console, golden = sys.argv[1], sys.argv[2]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
    return ok


def run(name, input_text, folder):
    paths = {k: os.path.join(folder, name + k) for k in (".csv", ".dxf")}
    done = subprocess.run([console, "--csv", paths[".csv"], "--dxf", paths[".dxf"]], input=input_text.encode(),
                          capture_output=True)
    assert done.returncode == 0 and not done.stderr, (name, done.returncode, done.stderr)
    with open(paths[".csv"], encoding="utf-8-sig", newline="") as f:
        rows = list(csv.DictReader(f))
    return rows, ezdxf.readfile(paths[".dxf"])


def test(name, input_text, folder):
    rows, doc = run(name, input_text, folder)
    msp = doc.modelspace()
    check(doc.dxfversion == "AC1015", f"{name}: version {doc.dxfversion}")
    check(doc.header.get("$INSUNITS") == 6, f"{name}: $INSUNITS")
    check(not doc.audit().has_errors, f"{name}: ezdxf's audit finds errors")
    points = [(r["点名"], float(r["Y"]), float(r["X"]), r["类型"] == "已知") for r in rows]
    on = lambda layer, kind: [e for e in msp.query(kind) if e.dxf.layer == layer]

    # Every point once, on its layer, within 1 mm (the drawing's x is Y, its y is X).
    for layer, known in (("已知点", True), ("待定点", False)):
        drawn = [(e.dxf.location.x, e.dxf.location.y) for e in on(layer, "POINT")]
        wanted = [(y, x) for _, y, x, k in points if k == known]
        check(len(drawn) == len(wanted), f"{name}: {len(drawn)} POINTs on {layer}, {len(wanted)} wanted")
        for y, x in wanted:
            check(any(math.hypot(px - y, py - x) <= 0.001 for px, py in drawn), f"{name}: no POINT at {y}, {x}")

    # Every name beside its own point: nearer to it than to any other, within a few letters' height.
    texts = on("点名", "TEXT")
    check(len(texts) == len(points), f"{name}: {len(texts)} names")
    for label, y, x, _ in points:
        # A character GBK lacks is written as \\U+XXXX, which ezdxf's readfile leaves as it is.
        found = [t for t in texts if ezdxf.decode_dxf_unicode(t.dxf.text) == label]
        if not check(len(found) == 1, f"{name}: the name {label!r} {len(found)} times"):
            continue
        t = found[0]
        at = t.dxf.align_point if t.dxf.halign or t.dxf.valign else t.dxf.insert
        near = min(points, key=lambda p: math.hypot(at.x - p[1], at.y - p[2]))
        check(near[0] == label and math.hypot(at.x - y, at.y - x) < 4 * t.dxf.height,
              f"{name}: {label!r} is not beside its point")

    # The network: every side once, N spokes from the centre and a ring of N outer sides.
    def key(e):
        ends = []
        for v in (e.dxf.start, e.dxf.end):
            p = min(points, key=lambda p: math.hypot(v.x - p[1], v.y - p[2]))
            check(math.hypot(v.x - p[1], v.y - p[2]) <= 0.001, f"{name}: a line ends away from every point")
            ends.append(p[0])
        return frozenset(ends)

    sides = [key(e) for e in on("三角网", "LINE")]
    n = len(points) - 1
    check(len(sides) == 2 * n and len(set(sides)) == 2 * n, f"{name}: {len(sides)} sides, {len(set(sides))} different")
    degree = {p[0]: sum(p[0] in s for s in sides) for p in points}
    centre = [p for p, d in degree.items() if d == n]
    check(len(centre) == 1 and sorted(degree.values()) == [3] * n + [n], f"{name}: not a central polygon: {degree}")
    ring = [s for s in sides if centre and centre[0] not in s]
    check(len(ring) == n, f"{name}: {len(ring)} outer sides")
    # The starting side: A and the second point of the CSV (B, C, or the point S1 reaches).
    start = [key(e) for e in on("起算边", "LINE")]
    check(start == [frozenset((points[0][0], points[1][0]))], f"{name}: starting side {start}")
    check(all(e.dxf.color == 256 for e in on("起算边", "LINE")) and doc.layers.get("起算边").color == 1,
          f"{name}: the starting side is not red")

    # The ellipses: k from the note, E along phi (90 - phi from the x axis), F/E.
    notes = [t.dxf.text for t in on("注记", "TEXT")]
    factor = [float(m.group(1)) for t in notes for m in [re.fullmatch(r"误差椭圆放大 (\S+) 倍", t)] if m]
    check(sorted(t for t in notes if t.isdigit()) == sorted(str(i) for i in range(1, n + 1)), f"{name}: triangle numbers")
    check(any(t.startswith("中心多边形三角网略图") and re.search(r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d", t) for t in notes),
          f"{name}: the title with the time")
    ellipses = on("误差椭圆", "ELLIPSE")
    wanted = [r for r in rows if r["类型"] == "待定" and float(r["E"]) > 0]
    check(len(ellipses) == len(wanted) and len(factor) == (1 if wanted else 0),
          f"{name}: {len(ellipses)} ellipses for {len(wanted)}, magnification {factor}")
    for r in wanted:
        y, x, e, f, phi = (float(r[k]) for k in ("Y", "X", "E", "F", "φ"))
        found = [el for el in ellipses if math.hypot(el.dxf.center.x - y, el.dxf.center.y - x) <= 0.001]
        if not check(len(found) == 1 and factor, f"{name}: no ellipse at {r['点名']}"):
            continue
        el, k = found[0], factor[0]
        major = el.dxf.major_axis
        check(abs(math.hypot(major.x, major.y) * 1000 / k - e) <= 0.0005 + 1e-9, f"{name}: E of {r['点名']}")
        check(abs(el.dxf.ratio * e - f) <= 0.0005 + 0.0005 * el.dxf.ratio + 1e-9, f"{name}: F of {r['点名']}")
        angle = math.degrees(math.atan2(major.y, major.x))
        check(abs((angle - (90 - phi) + 90) % 180 - 90) <= 0.005 + 1e-9, f"{name}: angle {angle} of {r['点名']}, phi {phi}")
        check(el.dxf.start_param == 0 and abs(el.dxf.end_param - 2 * math.pi) < 1e-12, f"{name}: a whole ellipse")
    return len(points)


with tempfile.TemporaryDirectory() as folder:
    cases = {}
    for case in ("outer", "central", "azimuth"):
        for net in (f"corpus_{case}_worked", f"gen_{case}_12"):
            with open(os.path.join(golden, net + ".in"), encoding="utf-8") as f:
                cases[net] = f.read()
    # Chinese names, one that GBK lacks among them.
    names = {"P1": "张庄", "P2": "李家山", "P3": "王村·北", "P4": "中心点", "P5": "한강"}
    cases["chinese"] = "\n".join(names.get(line, line) for line in cases["corpus_outer_worked"].split("\n"))
    for name, text in cases.items():
        count = test(name, text, folder)
        print(f"{name}: {count} points checked")
for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
