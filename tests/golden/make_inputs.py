#!/usr/bin/env python3
"""Writes the golden transcripts' inputs: what quorvel-console reads on
standard input for each case. Run once; the .in files are kept as data.

  gen_*       generated polygons (random shape, a few seconds of noise) in the
              three starting cases
  corpus_*    every file of the fuzzer's seed corpus, as one computation
  session_*   several computations in one run of the program
The .out files are what the program printed for each .in.
"""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def dms(deg):
    units = round(deg * 3600 * 10000)  # 1/10000 second
    d, rest = divmod(units, 3600 * 10000)
    m, rest = divmod(rest, 60 * 10000)
    s, f = divmod(rest, 10000)
    return f"{d}.{m:02d}{s:02d}{f:04d}"


def polygon(rng, n):
    """Outer points clockwise (azimuth from O increasing) around O."""
    xo, yo = rng.uniform(2e3, 4e6), rng.uniform(2e3, 5e5)
    steps = [rng.uniform(0.7, 1.3) for _ in range(n)]
    total = sum(steps)
    az = rng.uniform(0, 360)
    pts = []
    for k in range(n):
        r = rng.uniform(600, 1400)
        pts.append((xo + r * math.cos(math.radians(az)), yo + r * math.sin(math.radians(az))))
        az += 360 * steps[k] / total
    return (xo, yo), pts


def angle_at(p, q, r):
    """Angle at p between the directions to q and to r, degrees."""
    a1 = math.atan2(q[1] - p[1], q[0] - p[0])
    a2 = math.atan2(r[1] - p[1], r[0] - p[0])
    d = abs(math.degrees(a1 - a2)) % 360
    return min(d, 360 - d)


def azimuth(p, q):
    return math.degrees(math.atan2(q[1] - p[1], q[0] - p[0])) % 360


def generated(rng, n, case, noise):
    o, q = polygon(rng, n)
    coord = lambda v: f"{v:.3f}"
    r = [str(n)]
    value = lambda t: r.extend([t, ""])
    value(coord(q[0][0]))
    value(coord(q[0][1]))
    if case == "outer":
        value(coord(q[1][0])); value(coord(q[1][1])); value("0"); value("0")
        names = [f"Q{j}" for j in range(2, n)] + ["O", "A"]
    elif case == "central":
        value("0"); value("0"); value(coord(o[0])); value(coord(o[1]))
        names = [f"Q{j}" for j in range(1, n)] + ["C"]
    else:
        value("0"); value("0"); value("0"); value("0")
        ta = rng.uniform(0, 360)
        qa = (azimuth(q[0], q[1]) - ta) % 360
        value(dms(ta)); value(dms(qa))
        value(f"{math.dist(q[0], q[1]):.4f}")
        names = [f"Q{j}" for j in range(1, n)] + ["O", "A"]
    r.extend(names)
    for i in range(1, n + 1):
        p0, p1 = q[i - 1], q[i % n]
        for true in (angle_at(p0, o, p1), angle_at(p1, o, p0), angle_at(o, p0, p1)):
            value(dms(true + rng.uniform(-noise, noise) / 3600))
    r.extend([""] * (n + 1 if case == "azimuth" else n))
    return r


def write(name, text):
    with open(os.path.join(HERE, name + ".in"), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    rng = random.Random(20261212)
    for case in ("outer", "central", "azimuth"):
        for n, noise in ((3, 2.0), (4, 3.0), (9, 3.0), (12, 5.0), (40, 1.5)):
            write(f"gen_{case}_{n}", "1\n" + "\n".join(generated(rng, n, case, noise)) + "\n2\n")
    corpus = os.path.join(ROOT, "fuzz", "corpus")
    for file in sorted(os.listdir(corpus)):
        with open(os.path.join(corpus, file), encoding="utf-8", newline="") as f:
            text = f.read()
        if not text.endswith("\n"):
            text += "\n"
        # Replies run out into end of input, which answers as Cancel.
        write("corpus_" + os.path.splitext(file)[0], "1\n" + text)
    # A fault, then a clean computation, then an unknown command, in one run.
    clean = generated(rng, 5, "outer", 2.0)
    write("session_fault_then_clean",
          "1\n" + "\n".join(["x"]) + "\n1\n" + "\n".join(clean) + "\n3\n1\n"
          + "\n".join(generated(rng, 6, "azimuth", 2.0)) + "\n2\n")


if __name__ == "__main__":
    sys.exit(main())
