"""The house's shared toolkit: its measures, the builders of its objects, and the helpers every part
of tools/house uses to find and change what is already in the scene.

The plan (build_house.py) and every part import from here; nothing here knows a room or a script.
"""
import math


# Storeys: the top of each floor slab. Slabs are 0.2 m thick, rooms 3.3 m high
# (the player's 2.76 m capsule needs room to step up under a ceiling).
BASEMENT, GROUND, UPPER, ATTIC = -3.5, 0.0, 3.5, 7.0
SLAB = 0.2
ROOM_H = 3.3
CAPSULE_CENTRE = 1.38  # the standing player's capsule centre over the floor (half its 2.76 m height)
ATTIC_H = 3.0
WALL = 0.2
DOOR_W, DOOR_H = 1.3, 3.1  # the player capsule is 2.76 m tall and steps up 0.3
# Room 3's window onto the garage roof, along the east wall: centre z, width, sill, top (metres).
ROOF_WINDOW = (4.3, 1.1, 0.25, 2.35)
# The attic's crawl space along its west wall: x from, x to, z from, z to, headroom (metres);
# a crouching player (1.8 m) fits under its roof, a standing one not.
CRAWL_SPACE = (0.1, 1.3, 6.5, 9.5, 2.0)
# The floor that breaks in the doorway from the living room to the kitchen, over the cellar corridor: x from,
# x to, z from, z to (metres). The ground floor's slab is open there.
BREAKING_FLOOR = (3.9, 5.1, 5.35, 6.65)
# The caved-in driveway before the garage: x from, x to, z from, z to, depth (metres). A landing
# counts as deadly after 0.5 s in the air, and the player falls faster than free fall: the roof's
# 3.5 m alone is not enough.
DRIVEWAY_PIT = (16.1, 23.0, -3.0, 0.0, 5.0)
# The wall safe on the bedroom's east wall, right of the shelf: the wall's face (x), its middle along the wall
# (z), its floor, and its width, height and depth (metres). Its floor sits at the eye height of a player standing
# by the bed, so what lies inside is in view once the door swings open.
SAFE_X, SAFE_Z, SAFE_FLOOR = 6.0 - WALL / 2, 3.12, UPPER + 2.151
SAFE_W, SAFE_H, SAFE_D = 0.5, 0.42, 0.3

# Surface looks: generated texture and tint. The patterns carry their own colour, so a tint is a
# multiplier on it: kept near 0.5..1 so that a dim lamp still shows the surface.
LOOK = {
    "wallpaper": ("wallpaper", [0.94, 0.82, 0.68]),
    "wallpaper2": ("wallpaper", [0.65, 0.71, 0.61]),
    "plaster": ("plaster", [1.00, 1.00, 0.95]),
    "concrete": ("concrete", [0.77, 0.77, 0.78]),
    "floorboards": ("wood", [0.71, 0.51, 0.34]),
    "darkwood": ("wood", [0.85, 0.58, 0.37]),
    "wood": ("wood", [0.94, 0.68, 0.44]),
    "gravel": ("gravel", [0.85, 0.82, 0.75]),
    "grass": ("grass", [0.42, 0.56, 0.31]),
    "metal": ("metal", [0.94, 0.95, 0.99]),
    "rust": ("metal", [0.77, 0.51, 0.34]),
    "fabric": ("fabric", [0.94, 0.85, 0.77]),
    "bedding": ("fabric", [1.00, 1.00, 1.00]),
    "brick": ("concrete", [0.85, 0.46, 0.34]),
    "tiles": ("plaster", [1.00, 1.00, 1.00]),
}


def r3(v):
    """A vector rounded to 0.1 mm, as the scene file writes positions and sizes."""
    return [round(float(x), 4) for x in v]


def material(look, shader=None, alpha=None):
    """The material of one of the LOOK surfaces; `alpha` for see-through shaders."""
    tex, col = LOOK[look]
    m = {"texture": tex, "color": col + ([alpha] if alpha is not None else [])}
    if shader:
        m["shader"] = shader
    return m


def renderer(shape, size, look, **kw):
    """A mesh renderer: a box, sphere, cylinder or plane of `size` (metres) in a LOOK surface."""
    comp = {"type": "MeshRenderer", "mesh": shape, "size": r3(size), "materials": [material(look, **kw)]}
    return comp


def box_collider(size, trigger=False):
    """A box collider of `size`; `trigger`: a volume that reports who enters instead of stopping them."""
    c = {"type": "BoxCollider", "size": r3(size)}
    if trigger:
        c["isTrigger"] = True
    return c


def solid(name, center, size, look, tag=None, rotation=None, collider=True, static=True, shape="box", extra=None):
    """A visible box (or other shape) with a matching solid collider."""
    o = {"name": name, "position": r3(center)}
    if rotation:
        o["rotation"] = r3(rotation)
    if static:
        o["static"] = True
    if tag:
        o["tag"] = tag
    comps = [renderer(shape, size, look)]
    if collider:
        comps.append(box_collider(size))
    if extra:
        comps.extend(extra)
    o["components"] = comps
    return o


def marker(name, pos, yaw=0.0, tag=None, active=True):
    """A named place (patrol point, start pose). Empty: only its pose matters."""
    o = {"name": name, "position": r3(pos)}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    return o


def group(name, children, **kw):
    """An empty object holding `children`; `kw` adds its other fields (position, rotation, static, active)."""
    o = {"name": name}
    o.update(kw)
    o["children"] = children
    return o


# ---------------------------------------------------------------- geometry

def subtract(rect, hole):
    """Rectangles (x0, x1, z0, z1) covering rect minus hole."""
    x0, x1, z0, z1 = rect
    hx0, hx1, hz0, hz1 = hole
    if hx1 <= x0 or hx0 >= x1 or hz1 <= z0 or hz0 >= z1:
        return [rect]
    hx0, hx1, hz0, hz1 = max(hx0, x0), min(hx1, x1), max(hz0, z0), min(hz1, z1)
    out = []
    if hz0 > z0:
        out.append((x0, x1, z0, hz0))
    if hz1 < z1:
        out.append((x0, x1, hz1, z1))
    if hx0 > x0:
        out.append((x0, hx0, hz0, hz1))
    if hx1 < x1:
        out.append((hx1, x1, hz0, hz1))
    return out


def slab(name, rect, top, look, tag=None, holes=(), thickness=SLAB, numbered=True):
    """A horizontal slab over `rect` (x0, x1, z0, z1) with its top at `top`, in as many boxes as the holes
    leave; the boxes are named name_1, name_2... (`numbered` False: all of them `name`)."""
    rects = [rect]
    for h in holes:
        rects = [piece for r in rects for piece in subtract(r, h)]
    parts = []
    for i, (x0, x1, z0, z1) in enumerate(rects):
        parts.append(solid(f"{name}{'' if len(rects) == 1 or not numbered else '_' + str(i + 1)}",
                           [(x0 + x1) / 2, top - thickness / 2, (z0 + z1) / 2],
                           [x1 - x0, thickness, z1 - z0], look, tag=tag))
    return parts


def floor(rect, top, look, holes=()):
    """A storey's floor: tagged "golv" (its footsteps), every piece named "Golv" (where Morva's reach, grown on
    the stairs, shrinks back)."""
    return slab("Golv", rect, top, look, tag="golv", holes=holes, numbered=False)


def wall(name, axis, at, start, end, bottom, height, look, openings=(), thickness=WALL):
    """A wall along `axis` ("x" or "z") at coordinate `at`, from start to end.

    openings: (centre, width, sill, top) along the wall; sill 0 is a doorway.
    """
    pieces = []
    cuts = sorted(openings)
    cursor = start

    def piece(a, b, y0, y1, label):
        if b - a < 1e-3 or y1 - y0 < 1e-3:
            return
        mid = (a + b) / 2
        cy = bottom + (y0 + y1) / 2
        if axis == "x":
            center, size = [mid, cy, at], [b - a, y1 - y0, thickness]
        else:
            center, size = [at, cy, mid], [thickness, y1 - y0, b - a]
        pieces.append(solid(f"{name}_{label}{len(pieces) + 1}", center, size, look))

    for centre, width, sill, top in cuts:
        a, b = centre - width / 2, centre + width / 2
        piece(cursor, a, 0, height, "w")
        piece(a, b, top, height, "lintel")
        piece(a, b, 0, sill, "sill")
        cursor = b
    piece(cursor, end, 0, height, "w")
    return pieces


def window_glass(name, axis, at, centre, width, bottom, sill, top):
    """The see-through pane of a window opening in a wall along `axis` (see wall()), solid to walk into."""
    y = bottom + (sill + top) / 2
    if axis == "x":
        center, size = [centre, y, at], [width, top - sill, 0.03]
    else:
        center, size = [at, y, centre], [0.03, top - sill, width]
    return {"name": name, "position": r3(center), "static": True,
            "components": [{"type": "MeshRenderer", "mesh": "box", "size": r3(size),
                            "materials": [{"shader": "transparent", "color": [0.45, 0.55, 0.65, 0.25]}]},
                           box_collider(size)]}


def stairs(name, x0, x1, z_bottom, z_top, y_bottom, y_top, look="darkwood"):
    """A staircase: solid steps as drawn, with a ramp over their noses to walk on.

    Each step collides up to the ramp's height at its lower edge, so from the side the
    staircase is the solid block it looks like, and the feet glide up the ramp on top.
    """
    run = z_top - z_bottom
    rise = y_top - y_bottom
    length = math.hypot(run, rise)
    angle = math.degrees(math.atan2(rise, abs(run)))
    pitch = -angle if run > 0 else angle
    cx = (x0 + x1) / 2
    ramp = {"name": "StairColliderC", "static": True, "tag": "golv",  # on it Morva's reach grows
            "position": r3([cx, (y_bottom + y_top) / 2 - 0.05, (z_bottom + z_top) / 2]),
            "rotation": r3([pitch, 0, 0]),
            "components": [box_collider([x1 - x0, 0.1, length])]}
    steps = []
    count = max(2, int(round(rise / 0.2)))
    for i in range(count):
        t0, t1 = i / count, (i + 1) / count
        za, zb = z_bottom + run * t0, z_bottom + run * t1
        top = y_bottom + rise * t1
        step = {"name": f"Step{i + 1}", "static": True, "tag": "golv",
                "position": r3([cx, (y_bottom + top) / 2, (za + zb) / 2]),
                "components": [renderer("box", [x1 - x0, top - y_bottom, abs(zb - za)], look)]}
        solid_h = rise * t0 - 0.02  # just under the ramp at the step's lower edge
        if solid_h > 0.05:
            step["components"].append({"type": "BoxCollider", "size": r3([x1 - x0, solid_h, abs(zb - za)]),
                                       "center": r3([0, y_bottom + solid_h / 2 - (y_bottom + top) / 2, 0])})
        steps.append(step)
    return group(name, [ramp] + steps, static=True)


def light(name, pos, intensity=1.0, rng=6.0, color=(1.0, 0.82, 0.6), kind="point", rotation=None):
    """A light; `rotation` turns a directional one (pitch, yaw, roll: it shines along its forward axis)."""
    o = {"name": name, "position": r3(pos),
         "components": [{"type": "Light", "lightType": kind, "color": list(color),
                         "intensity": intensity, "range": rng}]}
    if rotation:
        o["rotation"] = list(rotation)
    return o


def lamp(name, pos, intensity=0.9, rng=6.5):
    """A ceiling lamp: a small shade and its light."""
    return {"name": name, "position": r3(pos), "children": [
        {"name": "Shade", "static": True,
         "components": [{"type": "MeshRenderer", "mesh": "cylinder", "size": [0.35, 0.2, 0.35],
                         "materials": [{"texture": "fabric", "color": [0.8, 0.7, 0.5],
                                        "emission": [0.5, 0.4, 0.25]}]}]},
        light("Light", [0, -0.2, 0], intensity, rng)]}


# ------------------------------------------------------------ doors, furniture

def door(name, hinge, yaw, tag, width=DOOR_W, height=DOOR_H, look="darkwood", thickness=0.05, active=True):
    """A door placeholder: a pivot at the hinge with a leaf, a trigger volume and an obstacle.

    The leaf runs from the hinge along the door's right: +x at yaw 0, -z at yaw 90, +z at yaw -90,
    so the hinge sits on the jamb the leaf starts from and the closed leaf fills its doorway.
    """
    leaf = {"name": "Leaf", "position": r3([width / 2, height / 2, 0]),
            "components": [renderer("box", [width, height, thickness], look),
                           box_collider([width, height, thickness])]}
    o = {"name": name, "tag": tag, "position": r3(hinge), "rotation": [0, yaw, 0],
         "children": [leaf,
                      # Fixed at the pivot (the clips turn the hinge): static, so it never pairs with the walls.
                      {"name": "Trigger", "static": True, "position": r3([width / 2, height / 2, 0]),
                       "components": [box_collider([width, height, 1.2], trigger=True)]}]}
    if not active:
        o["active"] = False
    return o


def drawer(name, pos, yaw, tag, size=(0.5, 0.18, 0.45), look="wood"):
    """A drawer placeholder: a tagged solid box the door part turns into a sliding drawer."""
    return {"name": name, "tag": tag, "position": r3(pos), "rotation": [0, yaw, 0],
            "components": [renderer("box", size, look), box_collider(size)]}


def teddy(name, pos, body=False):
    """The teddy, an item to carry: the tagged object carries the collider the item ray hits; `body` gives it a
    rigid body (the copy a drop makes falls)."""
    o = {"name": name, "tag": "teddy", "position": r3(pos), "children": [
        solid("Body", [0, 0.15, 0], [0.26, 0.3, 0.2], "fabric", collider=False, static=False, shape="sphere"),
        solid("Head", [0, 0.38, 0], [0.18, 0.18, 0.18], "fabric", collider=False, static=False, shape="sphere")],
        "components": [{"type": "BoxCollider", "center": [0, 0.24, 0], "size": [0.28, 0.48, 0.22]}]}
    if body:
        o["components"].append({"type": "Rigidbody", "mass": 0.4})
    return o


def item_shape(shape, size, colour):
    """The renderer of a carriable item: a shape of `size` painted `colour`, glowing faintly so it is found in the
    dark."""
    return {"type": "MeshRenderer", "mesh": shape, "size": r3(size), "materials": [paint(colour, glow=0.12)]}


def loose(row, name, surface, active=True, yaw=0):
    """The item lying in the house, from its row of the items part's table (tag, hand model, template field, have-flag,
    name text, template name, shape, size, colour) with its bottom at `surface`: the tagged object carries the solid
    collider a ray hits. `yaw` turns it about the vertical."""
    tag, _hand, _tmpl, _flag, _text, _proto, shape, size, colour = row
    x, y, z = surface
    o = {"name": name, "tag": tag, "position": r3([x, y + size[1] / 2, z]),
         "components": [item_shape(shape, size, colour), box_collider(size)]}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    if not active:
        o["active"] = False
    return o


def dart(name, surface, active=True):
    """A dart for the crossbow lying with its bottom at `surface`."""
    x, y, z = surface
    o = {"name": name, "tag": "arrow", "position": r3([x, y + 0.02, z]),
         "components": [item_shape("box", [0.3, 0.03, 0.03], [0.7, 0.65, 0.2]), box_collider([0.3, 0.04, 0.04])]}
    if not active:
        o["active"] = False
    return o


def shell(name, surface):
    """A shotgun shell standing with its bottom at `surface`."""
    x, y, z = surface
    return {"name": name, "tag": "ammo", "position": r3([x, y + 0.03, z]),
            "components": [item_shape("cylinder", [0.05, 0.06, 0.05], [0.75, 0.15, 0.1]),
                           box_collider([0.06, 0.06, 0.06])]}


def bed(name, pos, yaw, prefix, look_side=1):
    """A bed with space under it to hide in, and its hiding camera and look-at point.

    The look-at point, where Morva stands to look under the bed, is 1.5 m to the bed's side
    (`look_side` 1: its +x side, -1: its -x side), in the room.
    """
    frame = [
        solid("Frame", [0, 0.45, 0], [1.0, 0.12, 2.0], "darkwood", static=False),
        solid("Mattress", [0, 0.6, 0], [0.95, 0.18, 1.9], "bedding", static=False),
        solid("Headboard", [0, 0.7, -0.98], [1.0, 1.0, 0.06], "darkwood", static=False),
        solid("Leg1", [-0.45, 0.2, -0.95], [0.08, 0.4, 0.08], "darkwood", static=False),
        solid("Leg2", [0.45, 0.2, -0.95], [0.08, 0.4, 0.08], "darkwood", static=False),
        solid("Leg3", [-0.45, 0.2, 0.95], [0.08, 0.4, 0.08], "darkwood", static=False),
        solid("Leg4", [0.45, 0.2, 0.95], [0.08, 0.4, 0.08], "darkwood", static=False),
        {"name": f"BedCam{prefix}", "active": False, "position": [0, 0.2, 0],
         "components": [{"type": "Camera", "fieldOfView": 70, "farClipPlane": 30, "depth": 2}]},
        marker(f"bedtargetTemp{prefix}", [1.5 * look_side, 0.0, 0.0]),
    ]
    return {"name": name, "position": r3(pos), "rotation": [0, yaw, 0], "children": frame}


def table(name, pos, size=(1.6, 0.75, 0.9), look="wood"):
    """A table of `size` (width, height, depth) standing on `pos`: a top and four legs."""
    w, h, d = size
    parts = [solid("Top", [0, h - 0.03, 0], [w, 0.06, d], look, static=False)]
    for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        parts.append(solid(f"Leg{i + 1}", [sx * (w / 2 - 0.05), (h - 0.06) / 2, sz * (d / 2 - 0.05)],
                           [0.06, h - 0.06, 0.06], look, static=False))
    return {"name": name, "position": r3(pos), "children": parts}


def cabinet(name, pos, size, look="darkwood", yaw=0, children=()):
    """A solid cabinet of `size` standing on `pos`, with its doors or drawers as `children`."""
    o = solid(name, [pos[0], pos[1] + size[1] / 2, pos[2]], size, look, static=True)
    if yaw:
        o["rotation"] = [0, yaw, 0]
    if children:
        o["children"] = list(children)
    return o


def coffin(name, pos, yaw):
    """A coffin to hide in: the box, its lid and the view from inside."""
    return {"name": name, "position": r3(pos), "rotation": [0, yaw, 0], "children": [
        solid("Box", [0, 0.3, 0], [0.8, 0.6, 2.1], "darkwood", static=True),
        solid("Lid", [0, 0.63, 0], [0.82, 0.06, 2.12], "darkwood", static=False),
        {"name": "CoffinCam", "active": False, "position": [0, 0.35, 0],
         "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 10, "depth": 2}]}]}


def paint(colour, glow=None, emission=None):
    """A plain painted surface of that colour. `glow` (a fraction) lights it faintly in its own colour, so small
    things stay visible in the dim rooms; `emission` lights it in another colour."""
    m = {"texture": "plaster", "color": list(colour)}
    if glow is not None:
        m["emission"] = [round(c * glow, 3) for c in colour]
    elif emission:
        m["emission"] = list(emission)
    return m


# ------------------------------------------------------------ screen objects

def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5), safe=False):
    """A screen rectangle; `safe` keeps it inside the screen's safe area (clear of notches and rounded corners)."""
    r = {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
         "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}
    if safe:
        r["insideSafeArea"] = True
    return r


def ui(name, rect_comp, *comps, active=True, children=()):
    """A screen object: its rectangle, then its other components."""
    o = {"name": name, "components": [rect_comp] + list(comps)}
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


# The band of passing texts above the crosshair, narrow enough to stay clear of the touch controls at 4:3:
# (position over the screen's centre, size) of the item names, the hints, and the line of messages above them.
NAME_BAND = ((0, 60), (560, 60))
HINT_BAND = ((0, 130), (620, 60))
LINE_Y = 210


def icon(sprite):
    """A button's picture, drawn inside its disc; touches pass through it to the button."""
    return {"name": "Icon", "components": [rect((0.17, 0.17), (0.83, 0.83)),
                                           image((1, 1, 1, 1), sprite=sprite, raycastTarget=False)]}


def image(color, **kw):
    """An image component of `color`; `kw` adds its sprite or raycastTarget."""
    c = {"type": "Image", "color": list(color)}
    c.update(kw)
    return c


def text(string, size=32, color=(0.9, 0.85, 0.8, 1), align="MiddleCenter"):
    """A text component."""
    return {"type": "Text", "text": string, "fontSize": size, "color": list(color), "alignment": align}


# ------------------------------------------------------------ finding and changing objects

def find(objects, path):
    """The object at "A/B/C" in a list of object definitions, or None."""
    head, _, rest = path.partition("/")
    for o in objects:
        if o["name"] == head:
            return o if not rest else find(o.get("children", []), rest)
    return None


def component(obj, type_name):
    """The component of that type on an object definition (added when missing)."""
    for c in obj.setdefault("components", []):
        if c["type"] == type_name:
            return c
    c = {"type": type_name}
    obj["components"].append(c)
    return c


def take(obj, type_name):
    """Removes the component of that type from an object definition and returns it (None when it has none)."""
    for c in list(obj.get("components", [])):
        if c["type"] == type_name:
            obj["components"].remove(c)
            return c
    return None


def walk(o, path=""):
    """Every object below and including `o`, with its path."""
    here = f"{path}/{o['name']}" if path else o["name"]
    yield o, here
    for c in o.get("children", []):
        yield from walk(c, here)


def walk_house(scene):
    """Every object of the house (the plan's "House" root and all below it), with its path."""
    for root in scene["objects"]:
        if root["name"] == "House":
            yield from walk(root)


# ------------------------------------------------------------ clips

def clip(length, *curves, wrap="once", events=None):
    """An animation clip of `length` seconds, played "once" or as a "loop"; `events`: [{"time", "call"}]."""
    c = {"length": length, "wrap": wrap, "curves": list(curves)}
    if events:
        c["events"] = events
    return c


def curve(path=None, **keys):
    """One curve of a clip: "position" and/or "rotation" keys ([[time, x, y, z], ...]) of the child at `path`
    below the animated object (None: the object itself)."""
    return dict({"path": path} if path else {}, **keys)


# ------------------------------------------------------------ sounds

def source(clip=None, loop=False, volume=1.0, spatial=False, on_enable=None):
    """An audio source. `spatial`: heard from where it stands (else everywhere alike); `on_enable`: plays its
    clip whenever its object is switched on (None leaves the field out, which means it does not)."""
    s = {"type": "AudioSource", "clip": clip, "loop": loop}
    if on_enable is not None:
        s["playOnEnable"] = on_enable
    s.update({"volume": volume, "spatial": spatial})
    return s


# ------------------------------------------------------------ paths the parts share

CAMERA = "Player/Head/Main Camera"          # the player's view, in the head
HAND = CAMERA + "/Hand"                     # the held item's models, under the view
MORVA = "MorvaParent/Morva"                 # her body, which carries her controller
