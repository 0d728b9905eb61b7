#!/usr/bin/env python3
"""Checks a curve plot drawn as vectors against the curve it plots.

    plot_check.py svg PLOT.svg CURVES.csv
    plot_check.py pgm PAGE.pgm CURVES.csv

CURVES.csv is the output of `velox performance --csv` for the plotted case: the flows and
the design and actual pressures of its points. The SVG is read back as XML; the PGM is a
page rendered by pdftoppm -gray. Both are checked for the frame, the grid lines at every
tenth between its sides, and a marker at every point where the plot's scales put it (a
circle on the design curve, a square on the actual curve), circles round and squares square.
Prints what fails and exits 1; exits 0 when everything holds.
"""
import csv
import re
import sys
import xml.etree.ElementTree as ET

failures = []


def fail(text):
    failures.append(text)


def curve_fractions(csv_file):
    """The points as fractions of the axes: (x, y of the design, y of the actual)."""
    with open(csv_file, newline="") as f:
        rows = list(csv.DictReader(f))  # one row per point, of one case
    flows = [float(r["flow_ICFM"]) for r in rows]
    design = [float(r["designPressure_psia"]) for r in rows]
    actual = [float(r["actualPressure_psia"]) for r in rows]
    xmin, xmax = min(flows), max(flows)
    ymin, ymax = min(design + actual), max(design + actual)
    return [((x - xmin) / (xmax - xmin), (d - ymin) / (ymax - ymin), (a - ymin) / (ymax - ymin))
            for x, d, a in zip(flows, design, actual)]


# ---- SVG ----

def path_points(d):
    """The points of a path: every on-curve point, and each Bezier segment sampled."""
    tokens = re.findall(r"[MLCZ]|-?[0-9.]+(?:e-?[0-9]+)?", d)
    pts, i, cur, cmd = [], 0, None, None
    while i < len(tokens):
        t = tokens[i]
        if t in "MLCZ":
            cmd = t
            i += 1
            continue
        if cmd in ("M", "L"):
            cur = (float(tokens[i]), float(tokens[i + 1]))
            pts.append(cur)
            i += 2
        elif cmd == "C":
            c = [float(v) for v in tokens[i:i + 6]]
            p0, p1, p2, p3 = cur, (c[0], c[1]), (c[2], c[3]), (c[4], c[5])
            for k in range(1, 21):
                s = k / 20
                pts.append(tuple((1 - s) ** 3 * a + 3 * (1 - s) ** 2 * s * b +
                                 3 * (1 - s) * s * s * e + s ** 3 * g
                                 for a, b, e, g in zip(p0, p1, p2, p3)))
            cur = p3
            i += 6
        else:
            i += 1
    return pts


def bbox(pts):
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


def check_svg(svg_file, fractions):
    root = ET.parse(svg_file).getroot()  # fails on a file that is not well-formed XML
    ns = "{http://www.w3.org/2000/svg}"
    lines = {"black": [], "grey": []}
    circles, squares = [], []
    for p in root.iter(ns + "path"):
        style, d = p.get("style", ""), p.get("d", "")
        if "stroke:none" in style or "fill:none" not in style or not d:
            continue
        colour = "grey" if "stroke:rgb(60%,60%,60%)" in style else "black"
        pts = path_points(d)
        if "C" in d:
            circles.append(bbox(pts))
        elif "Z" in d and len(pts) == 5:
            squares.append(bbox(pts))
        elif len(pts) == 2:
            lines[colour].append(pts)
    vertical = lambda ls: sorted(p[0][0] for p in ls if abs(p[0][0] - p[1][0]) < 1e-6)
    horizontal = lambda ls: sorted(p[0][1] for p in ls if abs(p[0][1] - p[1][1]) < 1e-6)
    fv, fh = vertical(lines["black"]), horizontal(lines["black"])
    if len(fv) != 2 or len(fh) != 2:
        fail(f"svg: expected a frame of two vertical and two horizontal lines, got {fv} {fh}")
        return
    left, right, top, bottom = fv[0], fv[1], fh[0], fh[1]
    gv, gh = vertical(lines["grey"]), horizontal(lines["grey"])
    want_v = [left + (right - left) * k / 10 for k in range(1, 10)]
    want_h = [bottom - (bottom - top) * k / 10 for k in range(1, 10)]
    if len(gv) != 9 or any(abs(a - b) > 0.01 for a, b in zip(gv, want_v)):
        fail(f"svg: vertical grid lines at {gv}, expected {want_v}")
    if len(gh) != 9 or any(abs(a - b) > 0.01 for a, b in zip(gh, sorted(want_h))):
        fail(f"svg: horizontal grid lines at {gh}, expected {sorted(want_h)}")

    radius = 4 * (right - left) / 400  # 4 of the viewport's 400 pixels
    def centre(b):
        return (b[0] + b[2]) / 2, (b[1] + b[3]) / 2

    def find(markers, x, y, what):
        for b in markers:
            cx, cy = centre(b)
            if abs(cx - x) < 0.05 and abs(cy - y) < 0.05:
                return b
        fail(f"svg: no {what} at ({x:.2f}, {y:.2f}); {what}s at "
             f"{[tuple(round(v, 2) for v in centre(b)) for b in markers]}")
        return None

    for i, (fx, fd, fa) in enumerate(fractions, 1):
        x = left + fx * (right - left)
        c = find(circles, x, bottom - fd * (bottom - top), "circle")
        if c and (abs((c[2] - c[0]) / 2 - radius) > 0.05 or abs((c[3] - c[1]) / 2 - radius) > 0.05):
            fail(f"svg: circle of point {i} is {c[2] - c[0]:.2f} x {c[3] - c[1]:.2f}, "
                 f"expected a diameter of {2 * radius:.2f} both ways")
        s = find(squares, x, bottom - fa * (bottom - top), "square")
        if s and (abs(s[2] - s[0] - 2 * radius) > 0.05 or abs(s[3] - s[1] - 2 * radius) > 0.05):
            fail(f"svg: square of point {i} is {s[2] - s[0]:.2f} x {s[3] - s[1]:.2f}, "
                 f"expected sides of {2 * radius:.2f}")


# ---- a rendered page ----

def read_pgm(name):
    with open(name, "rb") as f:
        data = f.read()
    m = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    w, h = int(m.group(1)), int(m.group(2))
    pixels = data[m.end():]
    return w, h, lambda x, y: pixels[y * w + x] if 0 <= x < w and 0 <= y < h else 255


def runs(indices):
    """The middles of runs of consecutive numbers."""
    groups = []
    for i in indices:
        if groups and i == groups[-1][-1] + 1:
            groups[-1].append(i)
        else:
            groups.append([i])
    return [(g[0] + g[-1]) / 2 for g in groups]


def check_page(pgm_file, fractions):
    w, h, px = read_pgm(pgm_file)
    dark = lambda x, y: px(x, y) < 110
    white = lambda x, y: px(x, y) > 235
    near_dark = lambda x, y, r=1: any(dark(x + i, y + j) for i in range(-r, r + 1)
                                      for j in range(-r, r + 1))
    row_counts = [sum(dark(x, y) for x in range(w)) for y in range(h)]
    col_counts = [sum(dark(x, y) for y in range(h)) for x in range(w)]
    rows = runs([y for y in range(h) if row_counts[y] > 0.8 * max(row_counts)])
    cols = runs([x for x in range(w) if col_counts[x] > 0.8 * max(col_counts)])
    if len(rows) != 2 or len(cols) != 2:
        fail(f"page: expected the frame's two rows and two columns, got rows {rows} columns {cols}")
        return
    top, bottom = rows
    left, right = cols
    if right - left < 0.4 * w:
        fail(f"page: the frame is only {right - left} of {w} pixels wide")
    for x, y in [(left, top), (right, top), (left, bottom), (right, bottom)]:
        if not near_dark(round(x), round(y)):
            fail(f"page: no frame corner at ({x}, {y})")
    radius = 4 * (right - left) / 400
    centres = [(left + fx * (right - left), bottom - fy * (bottom - top))
               for fx, fd, fa in fractions for fy in (fd, fa)]
    # Outside the corners the page is empty, but for a marker drawn whole on a corner.
    for x, y in [(left - 4, top - 4), (right + 4, top - 4), (right + 4, bottom + 4)]:
        if any(abs(x - cx) < 2 * radius and abs(y - cy) < 2 * radius for cx, cy in centres):
            continue
        if not white(round(x), round(y)):
            fail(f"page: ({x}, {y}) outside the frame is not white")

    inner = range(round(top) + 4, round(bottom) - 3)
    def grid_share(x):
        return sum(not white(x, y) for y in inner) / len(inner)
    for k in range(1, 10):
        x = round(left + (right - left) * k / 10)
        share = max(grid_share(x + i) for i in (-1, 0, 1))
        if share < 0.9:
            fail(f"page: vertical grid line {k} at x {x} covers only {share:.0%} of the plot")
        between = grid_share(round(left + (right - left) * (k + 0.5) / 10))
        if k < 9 and between > 0.15:
            fail(f"page: between grid lines {k} and {k + 1} {between:.0%} is not white")
        y = round(bottom - (bottom - top) * k / 10)
        across = range(round(left) + 4, round(right) - 3)
        share = max(sum(not white(x2, y + i) for x2 in across) / len(across) for i in (-1, 0, 1))
        if share < 0.9:
            fail(f"page: horizontal grid line {k} at y {y} covers only {share:.0%} of the plot")

    for i, (fx, fd, fa) in enumerate(fractions, 1):
        x = round(left + fx * (right - left))
        for what, fy in (("circle", fd), ("square", fa)):
            y = round(bottom - fy * (bottom - top))
            if not near_dark(x, y):
                fail(f"page: no marker centre of the {what} of point {i} at ({x}, {y})")
            # A marker on the frame is drawn whole: its outline beyond the frame too.
            for edge, beyond in ((fx == 0, (x - radius, y)), (fx == 1, (x + radius, y)),
                                 (fy == 0, (x, y + radius)), (fy == 1, (x, y - radius))):
                if edge and not near_dark(round(beyond[0]), round(beyond[1]), 2):
                    fail(f"page: the {what} of point {i} on the frame is cut: no outline at "
                         f"({beyond[0]:.0f}, {beyond[1]:.0f})")
            # The outline above and below the centre at the radius (where the frame does not
            # clip it or run through), and nothing dark between: a grid line may run through
            # the middle.
            if not left + 2 < x < right - 2:
                continue
            for sign in (-1, 1):
                ring = round(y + sign * radius)
                if top + 2 < ring < bottom - 2 and not near_dark(x, ring, 2):
                    fail(f"page: the {what} of point {i} has no outline at ({x}, {ring})")
                inside = round(y + sign * radius / 2)
                if top + 2 < inside < bottom - 2 and px(x, inside) < 120:
                    fail(f"page: the {what} of point {i} is not hollow at ({x}, {inside})")


def main():
    kind, picture, curves = sys.argv[1:4]
    fractions = curve_fractions(curves)
    if kind == "svg":
        check_svg(picture, fractions)
    else:
        check_page(picture, fractions)
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
