"""Rooms and the openings between them, so that the renderer draws only the rooms the camera can see.

Each room is a box that takes in its walls, its floor slab and the slab above it, so that neighbouring
rooms' boxes overlap in the wall or slab between them. The openings are found in the built house: the
parts of that shared wall or slab (or of a room's outer wall) that no fixed, opaque, axis-aligned box
fills are doorways, windows and stair holes, and each becomes a portal. Door leaves and glass never
close an opening (a door may stand open; glass is seen through).
"""
from kit import ATTIC, ATTIC_H, BASEMENT, GROUND, SLAB, UPPER, WALL, r3

# The rooms of the plan: name, x from, x to, z from, z to (inside the walls' centre lines), storey's
# floor top and the top of the slab over it (metres).
ROOMS = [
    ("PrisonCell", 0, 5, 0, 4, BASEMENT, GROUND),
    ("Sauna", 5, 10, 0, 4, BASEMENT, GROUND),
    ("SpiderNest", 10, 16, 0, 4, BASEMENT, GROUND),
    ("BasementCorridor", 0, 16, 4, 8, BASEMENT, GROUND),
    ("GuillotineRoom", 0, 8, 8, 12, BASEMENT, GROUND),
    ("SteelRoom", 8, 16, 8, 12, BASEMENT, GROUND),
    ("LivingRoom", 0, 6, 0, 6, GROUND, UPPER),
    ("Kitchen", 0, 6, 6, 12, GROUND, UPPER),
    ("Hall", 6, 10, 0, 12, GROUND, UPPER),
    ("Utility", 10, 16, 0, 6, GROUND, UPPER),
    ("Bathroom", 10, 16, 6, 12, GROUND, UPPER),
    ("Garage", 16, 23, 0, 8, GROUND, UPPER),
    ("Bedroom", 0, 6, 0, 6, UPPER, ATTIC),
    ("Room2", 0, 6, 6, 12, UPPER, ATTIC),
    ("UpperCorridor", 6, 10, 0, 12, UPPER, ATTIC),
    ("Room3", 10, 16, 0, 6, UPPER, ATTIC),
    ("Nursery", 10, 16, 6, 12, UPPER, ATTIC),
    ("AtticWest", 0, 8, 0, 12, ATTIC, ATTIC + ATTIC_H + SLAB),
    ("AtticEast", 8, 16, 0, 6, ATTIC, ATTIC + ATTIC_H + SLAB),
    ("AtticStore", 8, 16, 6, 12, ATTIC, ATTIC + ATTIC_H + SLAB),
]
ROOT = "Rooms"
CELL = 0.05  # metres: the grid the openings are found on
SHELL = 0.2  # a room's wall, floor and ceiling: the outermost 0.2 m of its box
FILLS = 0.45  # a box closes a cell when it reaches through this share of the shell


def room_box(x0, x1, z0, z1, floor_top, slab_top):
    h = WALL / 2
    return [x0 - h, floor_top - SLAB, z0 - h], [x1 + h, slab_top, z1 + h]


def blockers(scene):
    """World boxes of the house's fixed opaque boxes that stand square to the axes: marked static
    themselves, and neither they nor any object above them carries anything that could move them (a
    script, a body, an animation) or hide them."""
    fixed = {"MeshRenderer", "BoxCollider"}
    out = []

    def visit(o, offset):
        if o.get("active", True) is False or o.get("scale") or any(o.get("rotation", [0, 0, 0])):
            return
        if any(c.get("type") not in fixed for c in o.get("components", [])):
            return
        pos = [offset[i] + o.get("position", [0, 0, 0])[i] for i in range(3)]
        for c in o.get("components", []):
            if c["type"] != "MeshRenderer" or c.get("mesh") != "box" or not o.get("static", False):
                continue
            if any(m.get("shader") == "transparent" for m in c.get("materials", [])):
                continue
            size = c.get("size", [1, 1, 1])
            out.append(([pos[i] - size[i] / 2 for i in range(3)], [pos[i] + size[i] / 2 for i in range(3)]))
        for child in o.get("children", []):
            visit(child, pos)

    for root in scene["objects"]:
        if root["name"] == "House":
            visit(root, [0, 0, 0])
    return out


def inside(lo, hi, p):
    return all(lo[i] <= p[i] <= hi[i] for i in range(3))


def face_openings(boxes, walls, r, axis, side):
    """Openings in room r's face across `axis` (0 x, 1 y, 2 z) on its low (-1) or high (+1) side, as
    (other room or None, rectangle lows, rectangle highs) with the rectangle on the shell's middle."""
    lo, hi = boxes[r]
    a, b = [i for i in range(3) if i != axis]
    shell = (lo[axis], lo[axis] + SHELL) if side < 0 else (hi[axis] - SHELL, hi[axis])
    beyond = lo[axis] - CELL if side < 0 else hi[axis] + CELL
    na, nb = max(1, round((hi[a] - lo[a]) / CELL)), max(1, round((hi[b] - lo[b]) / CELL))
    closed = [bytearray(nb) for _ in range(na)]
    # The face's edge lies in the walls and slabs across it, whose own faces tell their openings.
    edge = round(SHELL / 2 / CELL)
    for i in range(na):
        for j in range(nb):
            if min(i, j, na - 1 - i, nb - 1 - j) < edge:
                closed[i][j] = 1
    for wlo, whi in walls:
        reach = min(whi[axis], shell[1]) - max(wlo[axis], shell[0])
        if reach < FILLS * SHELL:
            continue
        i0 = max(0, int((wlo[a] - lo[a]) / CELL + 0.5 - 1e-6))
        i1 = min(na, int((whi[a] - lo[a]) / CELL + 0.5 - 1e-6))
        j0 = max(0, int((wlo[b] - lo[b]) / CELL + 0.5 - 1e-6))
        j1 = min(nb, int((whi[b] - lo[b]) / CELL + 0.5 - 1e-6))
        for i in range(i0, i1):
            row = closed[i]
            row[j0:j1] = b"\x01" * max(0, j1 - j0)
    # Who is beyond each cell: a neighbouring room or the outside (-1).
    target = [[-1] * nb for _ in range(na)]
    for o, (olo, ohi) in enumerate(boxes):
        if o == r or not (olo[axis] <= beyond <= ohi[axis]):
            continue
        i0, i1 = max(0, int((olo[a] - lo[a]) / CELL)), min(na, int((ohi[a] - lo[a]) / CELL + 1))
        j0, j1 = max(0, int((olo[b] - lo[b]) / CELL)), min(nb, int((ohi[b] - lo[b]) / CELL + 1))
        for i in range(i0, i1):
            for j in range(j0, j1):
                p = [0, 0, 0]
                p[axis], p[a], p[b] = beyond, lo[a] + (i + 0.5) * CELL, lo[b] + (j + 0.5) * CELL
                if inside(olo, ohi, p):
                    target[i][j] = o
    # Open cells in 4-connected pieces with the same room beyond; each piece's bounding rectangle.
    seen = [bytearray(nb) for _ in range(na)]
    out = []
    mid = (shell[0] + shell[1]) / 2
    for i in range(na):
        for j in range(nb):
            if closed[i][j] or seen[i][j]:
                continue
            t = target[i][j]
            stack, seen[i][j] = [(i, j)], 1
            ia, ib, ja, jb = i, i, j, j
            while stack:
                ci, cj = stack.pop()
                ia, ib, ja, jb = min(ia, ci), max(ib, ci), min(ja, cj), max(jb, cj)
                for ni, nj in ((ci + 1, cj), (ci - 1, cj), (ci, cj + 1), (ci, cj - 1)):
                    if 0 <= ni < na and 0 <= nj < nb and not closed[ni][nj] and not seen[ni][nj] \
                            and target[ni][nj] == t:
                        seen[ni][nj] = 1
                        stack.append((ni, nj))
            # One cell more on every side: the grid may cut an opening's edge.
            rlo, rhi = [0, 0, 0], [0, 0, 0]
            rlo[axis] = rhi[axis] = mid
            rlo[a], rhi[a] = max(lo[a], lo[a] + (ia - 1) * CELL), min(hi[a], lo[a] + (ib + 2) * CELL)
            rlo[b], rhi[b] = max(lo[b], lo[b] + (ja - 1) * CELL), min(hi[b], lo[b] + (jb + 2) * CELL)
            out.append((None if t < 0 else t, rlo, rhi))
    return out


def portal(name, axis, rlo, rhi, front, back):
    """A portal object: the rectangle lies in the object's local X and Y, so it is turned to face `axis`."""
    centre = [(rlo[i] + rhi[i]) / 2 for i in range(3)]
    extent = [rhi[i] - rlo[i] for i in range(3)]
    if axis == 0:
        rotation, size = [0, 90, 0], [extent[2], extent[1]]
    elif axis == 1:
        rotation, size = [90, 0, 0], [extent[0], extent[2]]
    else:
        rotation, size = [0, 0, 0], [extent[0], extent[1]]
    comp = {"type": "VisibilityPortal", "size": r3(size), "front": f"{ROOT}/{front}"}
    if back:
        comp["back"] = f"{ROOT}/{back}"
    o = {"name": name, "position": r3(centre), "components": [comp]}
    if any(rotation):
        o["rotation"] = rotation
    return o


def adjust(scene, find, component):
    boxes = [room_box(*room[1:]) for room in ROOMS]
    names = [room[0] for room in ROOMS]
    walls = blockers(scene)
    rooms, portals, counts = [], [], {}
    for r, (lo, hi) in enumerate(boxes):
        rooms.append({"name": names[r], "position": r3([(lo[i] + hi[i]) / 2 for i in range(3)]),
                      "components": [{"type": "VisibilityRoom", "size": r3([hi[i] - lo[i] for i in range(3)])}]})
        near = [w for w in walls if all(w[0][i] < hi[i] + CELL and w[1][i] > lo[i] - CELL for i in range(3))]
        for axis in range(3):
            for side in (-1, 1):
                for other, rlo, rhi in face_openings(boxes, near, r, axis, side):
                    if other is not None and other < r:
                        continue  # found from the other room already
                    back = None if other is None else names[other]
                    label = f"{names[r]}-{back or 'Outside'}"
                    counts[label] = counts.get(label, 0) + 1
                    portals.append(portal(f"{label}{counts[label]}", axis, rlo, rhi, names[r], back))
    scene["objects"].append({"name": ROOT, "children": rooms + [{"name": "Portals", "children": portals}]})
