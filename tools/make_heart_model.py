#!/usr/bin/env python3
"""Generates the heart model: a closed, puffed heart, broad side in the y-z plane (lobes
up, point down), thickness along x.

  resources/heart.obj   one object: 2,666 positions, texture coordinates and normals
                        (equal indices at every corner), 5,328 triangles
  resources/heart.mtl   its one material

Usage: make_heart_model.py [PROJECT_ROOT]      writes both files
       make_heart_model.py --check [PROJECT_ROOT]  exits 1 unless they are up to date

The surface is a sphere of 37 rings of 72 corners between two poles, stretched over
concentric copies of a heart outline: the poles sit at the middle of the two broad
sides, ring k follows the outline shrunk to sin(theta_k) of its size and lies at
x = cos(theta_k) times the half thickness, so every cross-section is half an ellipse.
Normals are the area-weighted mean of the face normals around each corner.

Output is deterministic; the mesh cache (resources 183 and 184) is built from it by
vestrelle-meshcache at scale 0.3.
"""
import math
import os
import sys

RINGS = 37
SEGMENTS = 72
CACHE_SCALE = 0.3
# Extents of the heart at the cache scale: (low, high) along x, y and z.
EXTENTS = ((-9.07, 8.92), (-21.20, 20.41), (-22.45, 22.47))
# The outline is shrunk towards this point of the outline plane (z, y); the outline is
# star-shaped around it, so the shrunk copies nest without crossing.
OUTLINE_CENTRE = (0.0, -1.0)
OUTLINE_SAMPLES = 7200
# Harmonics kept in the rounded profile of the inner rings.
SMOOTH_HARMONICS = 3


def outline_point(t):
    """The heart curve in (z, y): t = 0 is the dip between the lobes, t = pi the point."""
    z = 16.0 * math.sin(t) ** 3
    y = 13.0 * math.cos(t) - 5.0 * math.cos(2 * t) - 2.0 * math.cos(3 * t) - math.cos(4 * t)
    return z, y


def resampled_outline():
    """SEGMENTS points of the outline, evenly spaced by arc length, starting at the dip."""
    dense = [outline_point(2.0 * math.pi * i / OUTLINE_SAMPLES) for i in range(OUTLINE_SAMPLES + 1)]
    lengths = [0.0]
    for a, b in zip(dense, dense[1:]):
        lengths.append(lengths[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
    total = lengths[-1]
    points = []
    k = 0
    for j in range(SEGMENTS):
        target = total * j / SEGMENTS
        while lengths[k + 1] < target:
            k += 1
        f = (target - lengths[k]) / (lengths[k + 1] - lengths[k])
        a, b = dense[k], dense[k + 1]
        points.append((a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1])))
    return points


def check_star_shaped(points):
    """The polar angle around OUTLINE_CENTRE must turn one way only."""
    cz, cy = OUTLINE_CENTRE
    angles = [math.atan2(z - cz, y - cy) for z, y in points]
    for a, b in zip(angles, angles[1:] + angles[:1]):
        step = (b - a) % (2.0 * math.pi)
        if not 0.0 < step < math.pi:
            raise SystemExit("outline is not star-shaped around its centre")


def radial_profile(points):
    """Distance from OUTLINE_CENTRE as a function of the polar angle around it, smoothed
    to its first harmonics: a rounded heart without the dip and the point."""
    cz, cy = OUTLINE_CENTRE
    dense = [outline_point(2.0 * math.pi * i / OUTLINE_SAMPLES) for i in range(OUTLINE_SAMPLES)]
    polar = sorted((math.atan2(z - cz, y - cy) % (2.0 * math.pi), math.hypot(z - cz, y - cy))
                   for z, y in dense)
    coefficients = []
    for n in range(SMOOTH_HARMONICS + 1):
        a = b = 0.0
        for (angle, radius), (next_angle, _) in zip(polar, polar[1:] + [(polar[0][0] + 2.0 * math.pi, 0)]):
            step = next_angle - angle
            a += radius * math.cos(n * angle) * step
            b += radius * math.sin(n * angle) * step
        scale = 1.0 / (2.0 * math.pi) if n == 0 else 1.0 / math.pi
        coefficients.append((a * scale, b * scale))

    def smooth(angle):
        return sum(a * math.cos(n * angle) + b * math.sin(n * angle)
                   for n, (a, b) in enumerate(coefficients))

    return smooth


def ring_radius(r, smooth, outer):
    """Distance from the centre of a ring corner at size r (0 to 1); grows with r as long
    as the outline is nowhere closer than half the rounded profile."""
    return r * (smooth + r * (outer - smooth))


def check_rings_nest(outline, smooth):
    """Each corner must move outwards from ring to ring, or the rings would fold."""
    cz, cy = OUTLINE_CENTRE
    for z, y in outline:
        angle = math.atan2(z - cz, y - cy)
        outer = math.hypot(z - cz, y - cy)
        radii = [ring_radius(math.sin(math.pi * k / (RINGS + 1)), smooth(angle), outer)
                 for k in range(1, (RINGS + 1) // 2 + 1)]
        if any(b <= a for a, b in zip(radii, radii[1:])):
            raise SystemExit("rings fold near the outline")


def build_surface():
    outline = resampled_outline()
    check_star_shaped(outline)
    smooth = radial_profile(outline)
    check_rings_nest(outline, smooth)
    cz, cy = OUTLINE_CENTRE
    # Raw positions as (x, y, z); the front pole first, the back pole last.
    positions = [(1.0, cy, cz)]
    uvs = [(0.5, 1.0)]
    for k in range(1, RINGS + 1):
        theta = math.pi * k / (RINGS + 1)
        r = math.sin(theta)
        x = math.cos(theta)
        for j, (z, y) in enumerate(outline):
            # Inner rings follow the rounded profile and the rim the true outline, so the
            # dip and the point fade out towards the middle of each broad side.
            angle = math.atan2(z - cz, y - cy)
            outer = math.hypot(z - cz, y - cy)
            radius = ring_radius(r, smooth(angle), outer)
            positions.append((x, cy + radius * math.cos(angle), cz + radius * math.sin(angle)))
            uvs.append((j / SEGMENTS, 1.0 - k / (RINGS + 1)))
    positions.append((-1.0, cy, cz))
    uvs.append((0.5, 0.0))

    def ring(k, j):
        return 1 + (k - 1) * SEGMENTS + j % SEGMENTS

    back = len(positions) - 1
    triangles = []
    for j in range(SEGMENTS):
        triangles.append((0, ring(1, j), ring(1, j + 1)))
    for k in range(1, RINGS):
        for j in range(SEGMENTS):
            a, b = ring(k, j), ring(k, j + 1)
            c, d = ring(k + 1, j + 1), ring(k + 1, j)
            triangles.append((a, d, c))
            triangles.append((a, c, b))
    for j in range(SEGMENTS):
        triangles.append((back, ring(RINGS, j + 1), ring(RINGS, j)))
    return positions, uvs, triangles


def fit_to_extents(positions):
    """Maps each axis linearly so that the model at the cache scale spans EXTENTS."""
    fitted = [list(p) for p in positions]
    for axis, (low, high) in enumerate(EXTENTS):
        values = [p[axis] for p in positions]
        lo, hi = min(values), max(values)
        target_lo, target_hi = low / CACHE_SCALE, high / CACHE_SCALE
        for p in fitted:
            p[axis] = target_lo + (p[axis] - lo) * (target_hi - target_lo) / (hi - lo)
    return [tuple(p) for p in fitted]


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def signed_volume(positions, triangles):
    total = 0.0
    for a, b, c in triangles:
        pa, pb, pc = positions[a], positions[b], positions[c]
        n = cross(pb, pc)
        total += pa[0] * n[0] + pa[1] * n[1] + pa[2] * n[2]
    return total / 6.0


def vertex_normals(positions, triangles):
    sums = [[0.0, 0.0, 0.0] for _ in positions]
    for tri in triangles:
        pa, pb, pc = (positions[i] for i in tri)
        # The cross product's length is twice the area: an area-weighted sum.
        n = cross(sub(pb, pa), sub(pc, pa))
        for i in tri:
            for axis in range(3):
                sums[i][axis] += n[axis]
    normals = []
    for s in sums:
        length = math.sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2])
        normals.append((s[0] / length, s[1] / length, s[2] / length))
    return normals


def number(value):
    text = "%.4f" % value
    return "0.0000" if text == "-0.0000" else text


def obj_text(positions, uvs, normals, triangles):
    lines = [
        "# Vestrelle model export: heart (tools/make_heart_model.py)",
        "# A closed puffed heart, broad side in the y-z plane, lobes up, point down.",
        "",
        "mtllib heart.mtl",
        "",
        "o Heart",
    ]
    lines += ["v  %s %s %s" % tuple(number(c) for c in p) for p in positions]
    lines += ["# %d vertices" % len(positions), ""]
    lines += ["vn %s %s %s" % tuple(number(c) for c in n) for n in normals]
    lines += ["# %d vertex normals" % len(normals), ""]
    lines += ["vt %s %s 0.0000" % (number(u), number(v)) for u, v in uvs]
    lines += ["# %d texture coords" % len(uvs), ""]
    lines += ["g Heart", "usemtl heart_red", "s 1"]
    for tri in triangles:
        lines.append("f " + " ".join("%d/%d/%d" % (i + 1, i + 1, i + 1) for i in tri))
    lines += ["# %d faces" % len(triangles), ""]
    return "\r\n".join(lines)


def mtl_text():
    lines = [
        "# Vestrelle material export: heart (tools/make_heart_model.py)",
        "",
        "newmtl heart_red",
        "\tNs 16.0000",
        "\tNi 1.5000",
        "\td 1.0000",
        "\tTr 0.0000",
        "\tTf 1.0000 1.0000 1.0000",
        "\tillum 2",
        "\tKa 0.2000 0.0000 0.0000",
        "\tKd 0.8000 0.0000 0.0000",
        "\tKs 0.8000 0.0000 0.0000",
        "\tKe 0.0000 0.0000 0.0000",
        "",
    ]
    return "\r\n".join(lines)


def generate():
    raw, uvs, triangles = build_surface()
    positions = fit_to_extents(raw)
    if signed_volume(positions, triangles) <= 0.0:
        raise SystemExit("faces wind inwards")
    # Normals from the positions as written, so that they match the file exactly.
    written = [tuple(float(number(c)) for c in p) for p in positions]
    normals = vertex_normals(written, triangles)
    return obj_text(written, uvs, normals, triangles), mtl_text()


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    outputs = dict(zip(("heart.obj", "heart.mtl"), generate()))
    stale = []
    for name, text in outputs.items():
        path = os.path.join(root, "resources", name)
        data = text.encode("ascii")
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(name)
            except OSError:
                stale.append(name)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if stale:
        print("out of date: " + ", ".join(stale) + " (run tools/make_heart_model.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
