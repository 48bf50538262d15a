#!/usr/bin/env python3
"""Writes scenes/Level_01.json to scenes/Level_16.json: one structure of blocks per level.

Each level holds the ground, the battle rig and the structure: a `ModelContrller` whose
children are the groups (`HitBoxContrller`), whose children are the blocks (`HitBox`).
Every block starts fixed (kinematic). Groups are bands of layers of one part of the
structure, listed bottom to top, so a released band brings down what stands on it.

Run from anywhere: python3 tools/make_levels.py
"""

import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "scenes")

# Where the structure stands: the cannon of the battle rig sits near the origin and looks
# along +Z, so the structure's front face is this far away.
STRUCTURE_Z = 20.0
BLOCK_LAYER = 8          # the explosion layer of the projectiles
BLOCK_MASS = 30.0
MIN_GROUP = 10           # a group needs more than 7 fixed blocks to stand at all
RIG_FILE = "templates/battle_rig.json"
PROJECTILE_FILE = "templates/projectiles.json"
RIG_TEMPLATE = "BattleRig"
EPS = 1e-4


class Part:
    """A set of blocks that stands together: a tower, a wall, a stack."""

    def __init__(self, name):
        self.name = name
        self.blocks = []  # (x, y, z, sx, sy, sz, row)
        self.slices = 1   # split into this many slices along x before banding (wide solid parts)

    def box(self, x, y, z, sx=1.0, sy=1.0, sz=1.0, row=None):
        """A block whose bottom face centre is at (x, y, z)."""
        if row is None:
            row = int(round(y / sy)) if sy > 0 else 0
        self.blocks.append((x, y + sy / 2.0, z, sx, sy, sz, row))
        return self

    def grid(self, x0, y0, z0, nx, ny, nz, sx=1.0, sy=1.0, sz=1.0, hollow=False, row0=0):
        """nx by ny by nz blocks from the bottom-left-front corner (x0, y0, z0)."""
        for j in range(ny):
            for i in range(nx):
                for k in range(nz):
                    if hollow and 0 < i < nx - 1 and 0 < k < nz - 1:
                        continue
                    self.box(x0 + (i + 0.5) * sx, y0 + j * sy, z0 + (k + 0.5) * sz, sx, sy, sz, row=row0 + j)
        return self


class Level:
    def __init__(self, title, palette, group_size=16):
        self.title = title
        self.palette = palette
        self.group_size = group_size
        self.parts = []
        self.platforms = []  # static props: (x, y, z, sx, sy, sz) centre and size

    def part(self, name):
        p = Part(name)
        self.parts.append(p)
        return p

    def platform(self, x, top, z, sx, sz):
        self.platforms.append((x, top / 2.0, z, sx, top, sz))


def bands(part, target):
    """Splits a part into groups of whole rows, bottom up, each with at least MIN_GROUP
    blocks and rows above the lowest (so a group can check itself)."""
    rows = {}
    for b in part.blocks:
        rows.setdefault(b[6], []).append(b)
    order = sorted(rows)
    groups, current = [], []
    rows_in = 0
    for r in order:
        current.extend(rows[r])
        rows_in += 1
        if len(current) >= target and rows_in >= 2:
            groups.append(current)
            current, rows_in = [], 0
    if current:
        if groups and len(current) < MIN_GROUP:
            groups[-1].extend(current)
        else:
            groups.append(current)
    return groups


def overlaps(a, b):
    for axis in range(3):
        lo_a, hi_a = a[axis] - a[axis + 3] / 2, a[axis] + a[axis + 3] / 2
        lo_b, hi_b = b[axis] - b[axis + 3] / 2, b[axis] + b[axis + 3] / 2
        if hi_a <= lo_b + EPS or hi_b <= lo_a + EPS:
            return False
    return True


def check_overlaps(boxes, title):
    for i in range(len(boxes)):
        for j in range(i + 1, len(boxes)):
            if overlaps(boxes[i], boxes[j]):
                sys.exit(f"{title}: blocks {i} and {j} overlap: {boxes[i][:6]} {boxes[j][:6]}")


def num(v):
    r = round(v, 4)
    return int(r) if r == int(r) else r


def vec(*v):
    return [num(x) for x in v]


def block_object(name, b, color, group_path):
    x, y, z, sx, sy, sz, _ = b
    return {
        "name": name,
        "layer": BLOCK_LAYER,
        "position": vec(x, y, z),
        "scale": vec(sx, sy, sz),
        "components": [
            {"type": "MeshRenderer", "mesh": "Box", "color": color},
            {"type": "BoxCollider"},
            {"type": "Rigidbody", "mass": BLOCK_MASS, "isKinematic": True},
            {"type": "HitBox", "enabled": False},
        ],
    }


def shade(hex_color, factor):
    h = hex_color.lstrip("#")
    rgb = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
    rgb = [max(0, min(255, int(c * factor))) for c in rgb]
    return "#" + "".join(f"{c:02x}" for c in rgb)


def build(number, level):
    structure_path = "Structure"
    groups_json, all_paths, group_paths = [], [], []
    boxes = []
    g_index = 0
    pieces = []
    for part in level.parts:
        if part.slices <= 1:
            pieces.append(part)
            continue
        xs = sorted(b[0] for b in part.blocks)
        lo, hi = xs[0], xs[-1] + EPS
        for n in range(part.slices):
            piece = Part(f"{part.name}{n + 1}")
            a, b = lo + (hi - lo) * n / part.slices, lo + (hi - lo) * (n + 1) / part.slices
            piece.blocks = [blk for blk in part.blocks if a <= blk[0] < b]
            pieces.append(piece)
    for part in pieces:
        for band in bands(part, level.group_size):
            g_index += 1
            gname = f"G{g_index:02d}_{part.name}"
            gpath = f"{structure_path}/{gname}"
            color = level.palette[(g_index - 1) % len(level.palette)]
            children, paths = [], []
            for n, b in enumerate(sorted(band, key=lambda b: (b[1], b[0], b[2]))):
                bname = f"B{len(all_paths) + 1:03d}"
                # A slight shade per block keeps the faces of a wall readable.
                c = shade(color, 0.92 + 0.16 * ((n * 7) % 5) / 4.0)
                children.append(block_object(bname, b, c, gpath))
                paths.append(f"{gpath}/{bname}")
                all_paths.append(f"{gpath}/{bname}")
                boxes.append(b)
            groups_json.append({
                "name": gname,
                "components": [{
                    "type": "HitBoxContrller",
                    "mHitbox": [{"ref": p} for p in paths],
                    "mModelContrller": {"ref": structure_path},
                }],
                "children": children,
            })
            group_paths.append(gpath)
    check_overlaps(boxes + [p + (None,) for p in level.platforms], level.title)
    for g in groups_json:
        if len(g["components"][0]["mHitbox"]) < MIN_GROUP:
            sys.exit(f"{level.title}: group {g['name']} is too small")

    structure = {
        "name": "Structure",
        "position": vec(0, 0, STRUCTURE_Z),
        "components": [{
            "type": "ModelContrller",
            "mHitbox": [{"ref": p} for p in all_paths],
            "mHitBoxContrller": [{"ref": p} for p in group_paths],
        }],
        "children": groups_json,
    }
    platforms = []
    for n, (x, y, z, sx, sy, sz) in enumerate(level.platforms):
        platforms.append({
            "name": f"Platform_{n + 1}",
            "position": vec(x, y, z + STRUCTURE_Z),
            "scale": vec(sx, sy, sz),
            "components": [
                {"type": "MeshRenderer", "mesh": "Box", "color": "#8d8f94"},
                {"type": "BoxCollider"},
            ],
        })
    ground = {
        "name": "Ground",
        "position": [0, -0.5, 20],
        "scale": [120, 1, 120],
        "components": [
            {"type": "MeshRenderer", "mesh": "Box", "color": level.ground, "castShadows": False},
            {"type": "BoxCollider"},
        ],
    }
    objects = [ground]
    includes = []
    if os.path.exists(os.path.join(SCENES, RIG_FILE)):
        includes = [RIG_FILE, PROJECTILE_FILE]
        objects.append({"prefab": RIG_TEMPLATE})
    objects += platforms + [structure]
    doc = {}
    if includes:
        doc["include"] = includes
    doc["objects"] = objects
    path = os.path.join(SCENES, f"Level_{number:02d}.json")
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    return len(all_paths), len(group_paths)


# ---- the sixteen structures ----

def first_wall():
    lv = Level("First wall", ["#e07a5f", "#f2cc8f"], group_size=12)
    lv.part("Wall").grid(-3, 0, 0, 6, 5, 1)
    return lv


def twin_towers():
    lv = Level("Twin towers", ["#3d85c6", "#9fc5e8"], group_size=10)
    lv.part("Left").grid(-4, 0, 0, 2, 6, 2)
    lv.part("Right").grid(2, 0, 0, 2, 6, 2)
    return lv


def pyramid():
    lv = Level("Pyramid", ["#f1c232", "#e69138"], group_size=14)
    p = lv.part("Pyramid")
    base = 9
    for row in range(base):
        n = base - row
        for i in range(n):
            p.box(-n / 2.0 + 0.5 + i, row, 0.5, row=row)
    return lv


def arch():
    lv = Level("Arch", ["#a64d79", "#d5a6bd"], group_size=12)
    left, right, top = lv.part("LeftPier"), lv.part("RightPier"), lv.part("Span")
    left.grid(-4, 0, 0, 2, 7, 1)
    right.grid(2, 0, 0, 2, 7, 1)
    for x in (-3.5, -2.5, -1.5, 1.5, 2.5, 3.5):
        top.box(x, 7, 0.5, row=7)
    for i in range(7):
        top.box(-3 + i, 8, 0.5, row=8)
    for i in range(5):
        top.box(-2 + i, 9, 0.5, row=9)
    return lv


def bridge():
    lv = Level("Bridge", ["#6aa84f", "#b6d7a8", "#38761d"], group_size=14)
    lv.part("WestPier").grid(-5, 0, 0, 2, 4, 2)
    lv.part("EastPier").grid(3, 0, 0, 2, 4, 2)
    deck = lv.part("Deck")
    deck.grid(-6.5, 4, 0, 13, 1, 2, row0=4)
    for i in range(13):
        if i % 2 == 0:
            deck.box(-6 + i, 5, 0.5, row=5)
            deck.box(-6 + i, 5, 1.5, row=5)
    return lv


def platform_stacks():
    lv = Level("Stacks on platforms", ["#cc0000", "#ea9999", "#990000"], group_size=12)
    lv.platform(-5.5, 1.0, 1.0, 3.6, 2.6)
    lv.platform(0.0, 2.5, 1.0, 2.6, 2.6)
    lv.platform(5.5, 1.5, 1.0, 3.6, 2.6)
    lv.part("West").grid(-7, 1.0, 0, 3, 4, 2)
    lv.part("Middle").grid(-1, 2.5, 0, 2, 6, 2)
    lv.part("East").grid(4, 1.5, 0, 3, 5, 2)
    return lv


def tower_behind_wall():
    lv = Level("Tower behind a wall", ["#674ea7", "#b4a7d6", "#8e7cc3"], group_size=16)
    lv.part("Wall").grid(-5, 0, 0, 10, 4, 1)
    lv.part("Tower").grid(-1.5, 0, 4, 3, 8, 3)
    return lv


def ziggurat():
    lv = Level("Ziggurat", ["#b45f06", "#f6b26b", "#783f04"], group_size=16)
    p = lv.part("Ziggurat")
    p.slices = 3
    sizes = [7, 7, 5, 5, 3, 3, 1]
    for row, n in enumerate(sizes):
        p.grid(-n / 2.0, row, 3.5 - n / 2.0, n, 1, n, row0=row)
    return lv


def castle_keeps():
    lv = Level("Castle with keeps", ["#999999", "#cccccc", "#666666"], group_size=16)
    for name, x, z in (("KeepFrontWest", -5, 0), ("KeepFrontEast", 3, 0), ("KeepBackWest", -5, 8), ("KeepBackEast", 3, 8)):
        lv.part(name).grid(x, 0, z, 2, 7, 2)
    front = lv.part("FrontWall").grid(-3, 0, 0.5, 6, 4, 1)
    back = lv.part("BackWall").grid(-3, 0, 8.5, 6, 4, 1)
    lv.part("WestWall").grid(-4.5, 0, 2, 1, 4, 6)
    lv.part("EastWall").grid(3.5, 0, 2, 1, 4, 6)
    for i in range(0, 6, 2):
        front.box(-2.5 + i, 4, 1.0, row=4)
        back.box(-2.5 + i, 4, 9.0, row=4)
    return lv


def colonnade():
    lv = Level("Temple", ["#f3f3f3", "#d9d2e9", "#c9daf8"], group_size=24)
    cols = lv.part("Columns")
    for c in range(8):
        cols.grid(-7.5 + 2 * c, 0, 0, 1, 6, 2)
    roof = lv.part("Roof")
    roof.grid(-7.5, 6, 0, 15, 2, 2, row0=6)
    for r, n in enumerate((13, 11, 9, 7, 5, 3, 1)):
        roof.grid(-n / 2.0, 8 + r, 0, n, 1, 2, row0=8 + r)
    return lv


def great_pyramid():
    lv = Level("Great pyramid", ["#ffd966", "#f1c232", "#bf9000"], group_size=20)
    p = lv.part("Pyramid")
    p.slices = 3
    base = 9
    for row in range(base):
        n = base - row
        p.grid(-n / 2.0, row, 4.5 - n / 2.0, n, 1, n, row0=row)
    return lv


def fortress_wall():
    lv = Level("Fortress wall", ["#45818e", "#a2c4c9", "#134f5c"], group_size=20)
    lv.part("WestTower").grid(-8.5, 0, 0, 3, 9, 3, hollow=True)
    lv.part("WestWall").grid(-5.5, 0, 1, 4, 6, 2)
    lv.part("GateTower").grid(-1.5, 0, 0, 3, 10, 3, hollow=True)
    lv.part("EastWall").grid(1.5, 0, 1, 4, 6, 2)
    lv.part("EastTower").grid(5.5, 0, 0, 3, 9, 3, hollow=True)
    return lv


def skyline():
    lv = Level("Skyline", ["#0b5394", "#6fa8dc", "#cfe2f3"], group_size=24)
    for name, x, z, h in (("Tower1", -8, 0, 7), ("Tower2", -4.5, 2, 11), ("Tower3", -1, 0, 14),
                          ("Tower4", 2.5, 2, 10), ("Tower5", 6, 0, 8)):
        lv.part(name).grid(x, 0, z, 2, h, 3)
    return lv


def aqueduct():
    lv = Level("Aqueduct", ["#a61c00", "#e6b8af", "#dd7e6b"], group_size=20)
    for n, x in enumerate((-6, -2, 2, 6)):
        lv.part(f"Pier{n + 1}").grid(x - 1, 0, 0, 2, 5, 2)
    lv.part("LowerSpan").grid(-7, 5, 0, 14, 1, 2, row0=5)
    for n, x in enumerate((-4, 0, 4)):
        lv.part(f"Upper{n + 1}").grid(x - 1, 6, 0, 2, 3, 2, row0=6)
    channel = lv.part("Channel")
    channel.grid(-5, 9, 0, 10, 1, 2, row0=9)
    channel.grid(-5, 10, 0, 10, 1, 1, row0=10)
    return lv


def citadel():
    lv = Level("Citadel", ["#38761d", "#93c47d", "#274e13"], group_size=24)
    for name, x, z in (("TowerFW", -8, 0), ("TowerFE", 6, 0), ("TowerBW", -8, 10), ("TowerBE", 6, 10)):
        lv.part(name).grid(x, 0, z, 2, 8, 2)
    lv.part("FrontWall").grid(-6, 0, 0.5, 12, 5, 1)
    lv.part("BackWall").grid(-6, 0, 10.5, 12, 5, 1)
    lv.part("WestWall").grid(-7.5, 0, 2, 1, 5, 8)
    lv.part("EastWall").grid(6.5, 0, 2, 1, 5, 8)
    lv.part("Keep").grid(-2, 0, 4, 4, 10, 4, hollow=True)
    return lv


def grand_castle():
    lv = Level("Grand castle", ["#7f6000", "#ffe599", "#bf9000", "#f9cb9c"], group_size=30)
    for name, x, z in (("TowerFW", -9, 0), ("TowerFE", 6, 0), ("TowerBW", -9, 11), ("TowerBE", 6, 11)):
        lv.part(name).grid(x, 0, z, 3, 8, 3, hollow=True)
    front = lv.part("FrontWall").grid(-6, 0, 1, 12, 5, 1)
    for i in range(0, 12, 2):
        front.box(-5.5 + i, 5, 1.5, row=5)
    lv.part("BackWall").grid(-6, 0, 12, 12, 5, 1)
    lv.part("WestWall").grid(-8.5, 0, 3, 1, 5, 8)
    lv.part("EastWall").grid(7.5, 0, 3, 1, 5, 8)
    lv.part("Keep").grid(-2, 0, 5, 4, 10, 4, hollow=True)
    return lv


# Easiest first: the levels grow from about 30 blocks to several hundred.
LEVELS = [first_wall, pyramid, arch, twin_towers, bridge, platform_stacks, tower_behind_wall, ziggurat,
          aqueduct, castle_keeps, colonnade, great_pyramid, skyline, fortress_wall, citadel, grand_castle]

GROUNDS = ["#7fb069", "#8fbc6a", "#a7c957", "#6a994e", "#83a95c", "#94b373", "#7aa35c", "#c2b280",
           "#8fae6b", "#9dbf77", "#d8c78e", "#7ea565", "#8aab6f", "#b5a36b", "#6f9a57", "#98b46e"]


def main():
    os.makedirs(SCENES, exist_ok=True)
    for n, make in enumerate(LEVELS, start=1):
        lv = make()
        lv.ground = GROUNDS[n - 1]
        blocks, groups = build(n, lv)
        print(f"Level_{n:02d}: {lv.title}: {blocks} blocks in {groups} groups")


if __name__ == "__main__":
    main()
