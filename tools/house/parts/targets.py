"""The locks and mechanisms the player works with the held item (the item ray's targets): the wall safe in the
bedroom beside the shelf, opened with the safe key, with the weapon-cabinet key inside; the padlock on the garage
door's handle; the well's crank place, crank, winch, rope and bucket with the crank button and its creak; the picture frame in the living room that takes the four pieces; the spot on the plank laid over
the hole; the vent plate held by two screws in the bedroom's west wall, with a dart in the niche behind it; the seed bowl on
the crow's cage; the attic fan spinning in front of the
north window, stopped by cutting its cable; the sounds of the targets on the item ray."""
from kit import (ATTIC, BASEMENT, CAMERA, HAND, SAFE_D, SAFE_FLOOR, SAFE_H, SAFE_W, SAFE_X, SAFE_Z, UPPER, WALL,
                 box_collider, clip, curve, dart, r3, shell, source)

BEDROOM = "House/UpperFloor/Bedroom"
STEEL = {"texture": "plaster", "color": [0.32, 0.34, 0.36], "emission": [0.03, 0.03, 0.035]}
DARK = {"texture": "plaster", "color": [0.12, 0.12, 0.13]}


def panel(name, center, size, material):
    return {"name": name, "static": True, "position": r3(center),
            "components": [{"type": "MeshRenderer", "mesh": "box", "size": r3(size), "materials": [material]},
                           box_collider(size)]}


def wall_safe():
    """The safe's body (open at the front) and its door, hinged on the side towards the bed's wall; the tagged door
    carries the collider the ray hits and plays "safeDoorOpen" itself."""
    back = SAFE_X - 0.02
    front = SAFE_X - SAFE_D
    mid_x = (back + front) / 2
    cy = SAFE_FLOOR + SAFE_H / 2
    t = 0.02
    body = [
        panel("SafeBack", [back, cy, SAFE_Z], [0.04, SAFE_H + 2 * t, SAFE_W + 2 * t], DARK),
        panel("SafeFloor", [mid_x, SAFE_FLOOR - t / 2, SAFE_Z], [SAFE_D, t, SAFE_W + 2 * t], STEEL),
        panel("SafeTop", [mid_x, SAFE_FLOOR + SAFE_H + t / 2, SAFE_Z], [SAFE_D, t, SAFE_W + 2 * t], STEEL),
        panel("SafeSideL", [mid_x, cy, SAFE_Z - SAFE_W / 2 - t / 2], [SAFE_D, SAFE_H, t], STEEL),
        panel("SafeSideR", [mid_x, cy, SAFE_Z + SAFE_W / 2 + t / 2], [SAFE_D, SAFE_H, t], STEEL),
    ]
    door_size = [0.04, SAFE_H + 2 * t, SAFE_W + 2 * t]
    door = {"name": "SafeDoor", "tag": "safedoor",
            "position": r3([front - 0.02, cy, SAFE_Z - SAFE_W / 2 - t]),
            "components": [{"type": "BoxCollider", "center": r3([0, 0, door_size[2] / 2]), "size": r3(door_size)},
                           {"type": "Animation", "clips": ["safeDoorOpen"]}],
            "children": [
                {"name": "Leaf", "position": r3([0, 0, door_size[2] / 2]), "components": [
                    {"type": "MeshRenderer", "mesh": "box", "size": r3(door_size), "materials": [STEEL]}]},
                {"name": "Dial", "position": r3([-0.03, 0.05, door_size[2] * 0.7]), "rotation": [0, 0, 90],
                 "components": [{"type": "MeshRenderer", "mesh": "cylinder", "size": [0.09, 0.02, 0.09],
                                 "materials": [{"texture": "plaster", "color": [0.75, 0.72, 0.6]}]}]},
                {"name": "Handle", "position": r3([-0.04, -0.06, door_size[2] * 0.85]),
                 "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.04, 0.12, 0.025],
                                 "materials": [{"texture": "plaster", "color": [0.6, 0.6, 0.62]}]}]}]}
    return {"name": "WallSafe", "children": body + [door]}


LIVING = "House/GroundFloor/LivingRoom"


def garage_padlock():
    """A padlock through the garage door's handle: the padlock key drops it and the door can roll up. Its collider is
    a little larger than the lock, so that the ray finds it easily."""
    return {"name": "garagePadlock", "tag": "hanglockgarage", "position": r3([1.2, 1.0, 0.2]),
            "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.09, 0.11, 0.04],
                            "materials": [{"texture": "plaster", "color": [0.75, 0.62, 0.25],
                                           "emission": [0.06, 0.05, 0.02]}]},
                           box_collider([0.14, 0.16, 0.08]), {"type": "Rigidbody", "isKinematic": True, "mass": 0.4}],
            "children": [{"name": "Shackle", "position": [0, 0.07, 0], "components": [
                {"type": "MeshRenderer", "mesh": "box", "size": [0.06, 0.05, 0.015],
                 "materials": [{"texture": "plaster", "color": [0.7, 0.7, 0.72]}]}]}]}


def picture_frame(tavla):
    """The four pieces wait hidden in the quarters of the frame (the ray's target, tagged by the plan), and a volume
    in front of it puts the carried pieces in."""
    colours = [(0.55, 0.3, 0.25), (0.3, 0.45, 0.35), (0.35, 0.35, 0.55), (0.6, 0.55, 0.35)]
    for k, (dx, dy) in enumerate([(-0.28, 0.21), (0.28, 0.21), (-0.28, -0.21), (0.28, -0.21)]):
        tavla["children"].append(
            {"name": f"tb{k + 1}Ram", "active": False, "position": r3([dx, dy, 0.035]),
             "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.52, 0.38, 0.01],
                             "materials": [{"texture": "plaster", "color": list(colours[k]),
                                            "emission": [round(c * 0.1, 3) for c in colours[k]]}]}]})
    base = f"{LIVING}/tavla"
    tavla["children"].append(
        {"name": "tavelbitTrigger", "static": True, "position": [0, -0.6, 0.9],
         "components": [box_collider([1.6, 2.0, 1.4], trigger=True),
                        {"type": "tavelbitTrigger", "gameController": "GameController",
                         **{f"tb{k}Ram": f"{base}/tb{k}Ram" for k in range(1, 5)},
                         **{f"tb{k}Hand": f"{HAND}/tb{k}" for k in range(1, 5)},
                         "dropObjectButton": "HUD/dropButtonHolder/dropObjectButton", "mittenRing": "HUD/mittenRing",
                         "soundHolder": "Sounds/SoundEffects"}]})


WELL = "House/Backyard/well"
METAL = {"texture": "plaster", "color": [0.35, 0.36, 0.38], "emission": [0.03, 0.03, 0.03]}
WOOD = {"texture": "wood", "color": [0.45, 0.32, 0.2]}
ROPE = {"texture": "plaster", "color": [0.6, 0.52, 0.36]}


def mesh(name, position, shape, size, material, rotation=None, fixed=False):
    """A shape with no collider. `fixed`: it never moves, so it is drawn with the house's static parts."""
    o = {"name": name, "position": r3(position),
         "components": [{"type": "MeshRenderer", "mesh": shape, "size": r3(size), "materials": [material]}]}
    if rotation:
        o["rotation"] = rotation
    if fixed:
        o["static"] = True
    return o


def hidden(o):
    o["active"] = False
    return o


def well(group):
    """The winch between the posts turns on its axis (the local z axis of the crank and the winch runs along the
    posts); the rope hangs from it with the bucket down the shaft, and the marker at the top stops it."""
    group["children"] += [
        # Where the handle fits: the item ray's target until the handle is in.
        {"name": "crankPlace", "tag": "brunn", "position": [0.82, 1.6, 0],
         "components": [{"type": "MeshRenderer", "mesh": "cylinder", "size": [0.08, 0.08, 0.08], "materials": [METAL]},
                        box_collider([0.12, 0.2, 0.2])]},
        # The fitted handle, turned while the crank button is held.
        {"name": "brunnsvev", "tag": "brunnsvev", "active": False, "position": [0.85, 1.6, 0], "rotation": [0, 90, 0],
         "components": [box_collider([0.36, 0.36, 0.08])],
         "children": [mesh("Arm", [0, 0.12, 0], "box", [0.05, 0.28, 0.04], METAL),
                      mesh("Grip", [0, 0.25, 0.06], "box", [0.04, 0.04, 0.14], WOOD)]},
        {"name": "winch", "position": [0, 1.6, 0], "rotation": [0, 90, 0],
         "children": [mesh("Drum", [0, 0, 0], "cylinder", [0.16, 1.3, 0.16], WOOD, rotation=[90, 0, 0]),
                      mesh("Band", [0, 0.08, 0], "box", [0.17, 0.02, 0.3], METAL)]},
        # The rope's forward axis points down the shaft; winding moves it (and the bucket) back up. The line
        # seen from the drum down into the shaft's dark mouth stays put while the bucket rises along it.
        mesh("ropeLine", [0, 1.21, 0], "cylinder", [0.02, 0.62, 0.02], ROPE, fixed=True),
        mesh("shaftMouth", [0, 0.903, 0], "cylinder", [1.1, 0.01, 1.1], DARK, fixed=True),
        {"name": "rope", "position": [0, 1.52, 0], "rotation": [90, 0, 0],
         "children": [{"name": "wellBucket", "tag": "stoprope", "position": [0, 0, 2.2],
                       "components": [box_collider([0.28, 0.28, 0.3]),
                                      {"type": "Rigidbody", "isKinematic": True, "mass": 2}],
                       "children": [mesh("Pail", [0, 0, 0], "cylinder", [0.28, 0.3, 0.28], METAL,
                                         rotation=[90, 0, 0])]}]},
        {"name": "stopRope", "static": True, "position": [0, 1.3, 0],
         "components": [box_collider([0.6, 0.1, 0.6], trigger=True),
                        {"type": "stopRopeTrigger", "vevaHolder": f"{WELL}/brunnsvevsHolder", "vev": f"{WELL}/brunnsvev",
                         "vevButton": "HUD/brunnsVevButton", "brunnsLjud": f"{WELL}/brunnsLjud"}]},
        {"name": "brunnsLjud", "position": [0.85, 1.6, 0],
         "components": [source(volume=0.9, spatial=True),
                        {"type": "vevarBrunnLjud", "vevLjud": "CrankCreak"}]},
        {"name": "brunnsvevsHolder",
         "components": [{"type": "playerVevar", "layerMask": 256, "doorRay": CAMERA,
                         "brunnsVevButton": "HUD/brunnsVevButton", "winch": f"{WELL}/winch", "rope": f"{WELL}/rope",
                         "brunnsLjud": f"{WELL}/brunnsLjud"}]},
    ]


def crank_button():
    """Held, the crank turns (on a desktop the E key held does the same)."""
    return {"name": "brunnsVevButton", "active": False,
            "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [0, 0],
                            "sizeDelta": [110, 110], "pivot": [0.5, 0.5]},
                           {"type": "Image", "color": [1, 1, 1, 1]},
                           {"type": "vevaBrunnsVev", "vevHolder": f"{WELL}/brunnsvevsHolder",
                            "brunnsLjud": f"{WELL}/brunnsLjud", "key": "E"}]}


# The vent in the bedroom's west wall (x = 0), low by the nightstand.
VENT = (WALL / 2, UPPER + 0.45, 4.6)


def vent_plate():
    """A vent box on the wall, open at the front: the plate is a kinematic body over its mouth, its two screws are
    the item ray's targets, and the dart lies inside on the box's floor until the plate falls."""
    x, y, z = VENT
    w, h = 0.42, 0.3
    d, t = 0.22, 0.02  # the box's depth from the wall, its sheet
    front = x + d
    screws = [{"name": f"Screw{k}", "tag": f"screw{k}", "position": r3([0.02, 0, dz]),
               "components": [{"type": "MeshRenderer", "mesh": "cylinder", "size": [0.035, 0.02, 0.035],
                               "materials": [{"texture": "plaster", "color": [0.8, 0.8, 0.82],
                                              "emission": [0.08, 0.08, 0.08]}]},
                              box_collider([0.03, 0.05, 0.05]), {"type": "Animation", "clips": [f"Screw{k}Open"]}]}
              for k, dz in ((1, -w / 2 + 0.04), (2, w / 2 - 0.04))]
    plate = {"name": "ventPlate", "position": r3([front + 0.012, y, z]),
             "components": [{"type": "MeshRenderer", "mesh": "box", "size": r3([0.02, h, w]), "materials": [METAL]},
                            box_collider([0.02, h, w]), {"type": "Rigidbody", "isKinematic": True, "mass": 1.5},
                            {"type": "skruvplatta", "Screw1": f"{BEDROOM}/ventPlate/Screw1",
                             "Screw2": f"{BEDROOM}/ventPlate/Screw2"}],
             "children": screws + [mesh(f"Slot{i}", [0.012, -0.09 + 0.06 * i, 0], "box", [0.004, 0.02, 0.3], DARK)
                                   for i in range(4)]}
    box = [
        panel("ventBoxTop", [x + d / 2, y + h / 2 + t / 2, z], [d, t, w + 2 * t], METAL),
        panel("ventBoxBottom", [x + d / 2, y - h / 2 - t / 2, z], [d, t, w + 2 * t], METAL),
        panel("ventBoxSideS", [x + d / 2, y, z - w / 2 - t / 2], [d, h, t], METAL),
        panel("ventBoxSideN", [x + d / 2, y, z + w / 2 + t / 2], [d, h, t], METAL)]
    for part in box:
        part.pop("static", None)  # not baked into the floor's walk mesh
    niche = {"name": "ventNiche", "static": True, "position": r3([x + 0.005, y, z]),
             "components": [{"type": "MeshRenderer", "mesh": "box", "size": r3([0.01, h, w]), "materials": [DARK]}]}
    inside = dart("ventDart", (x + d / 2, y - h / 2, z))
    inside["rotation"] = [0, 90, 0]  # across the box
    return box + [niche, plate, inside]


def attic_fan():
    """The fan's blades turn in front of the window; its collider bars the way until the cable is cut."""
    x, z = 8.0, 11.5
    blades = [mesh(f"Blade{k}", [0, 0, 0], "box", [0.9, 0.12, 0.02], METAL, rotation=[0, 0, 60 * k]) for k in range(3)]
    return {"name": "atticFan", "children": [
        mesh("Stand", [x, ATTIC + 0.5, z], "box", [0.08, 1.0, 0.08], METAL, fixed=True),
        mesh("Foot", [x, ATTIC + 0.02, z], "box", [0.5, 0.04, 0.5], METAL, fixed=True),
        {"name": "fan", "position": r3([x, ATTIC + 1.3, z + 0.05]),
         "components": [{"type": "Animation", "clip": "FanSpinn", "clips": ["FanSpinn"], "playOnEnable": True}],
         "children": blades + [mesh("Hub", [0, 0, 0], "cylinder", [0.14, 0.08, 0.14], DARK, rotation=[90, 0, 0])]},
        {"name": "fanCollider", "static": True, "position": r3([x, ATTIC + 1.0, z]),
         "components": [box_collider([1.3, 2.0, 0.4])]},
        # The cable from the fan to the socket by the window: the wire cutter's target.
        {"name": "KabelVind", "tag": "bluekabelvind", "position": r3([x + 0.8, ATTIC + 0.03, z + 0.2]),
         "components": [{"type": "MeshRenderer", "mesh": "box", "size": [1.5, 0.03, 0.03],
                         "materials": [{"texture": "plaster", "color": [0.15, 0.25, 0.8], "emission": [0.02, 0.04, 0.12]}]},
                        box_collider([1.5, 0.06, 0.08])]},
        {"name": "avklipptKabelVind", "active": False, "position": r3([x + 0.8, ATTIC + 0.03, z + 0.2]),
         "children": [mesh("End1", [-0.4, 0, 0], "box", [0.65, 0.03, 0.03],
                           {"texture": "plaster", "color": [0.15, 0.25, 0.8]}),
                      mesh("End2", [0.45, 0, 0.05], "box", [0.6, 0.03, 0.03],
                           {"texture": "plaster", "color": [0.15, 0.25, 0.8]})]}]}


CELL = "House/Basement/PrisonCell"


def prison_camera(cell, see):
    """The camera in the cell's corner, which the hammer breaks: the whole camera is the ray's target, and the broken
    one hangs in its place afterwards. Its watching volume stays on the see-trigger beside it."""
    at = see["position"]
    lens = {"texture": "plaster", "color": [0.05, 0.05, 0.06], "emission": [0.02, 0.02, 0.04]}
    cell["children"] += [
        {"name": "kamera", "tag": "camera", "static": True, "position": at,
         "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.2, 0.15, 0.3], "materials": [METAL]},
                        box_collider([0.26, 0.22, 0.36])],
         "children": [mesh("Lens", [0, -0.01, 0.17], "cylinder", [0.08, 0.05, 0.08], lens, rotation=[90, 0, 0])]},
        {"name": "kameraBroken", "active": False, "position": at, "rotation": [25, 0, 15],
         "children": [mesh("Body", [0, -0.06, 0], "box", [0.2, 0.15, 0.24], METAL),
                      mesh("Cracked", [0.03, -0.02, 0.12], "box", [0.12, 0.08, 0.04], DARK),
                      mesh("Wire", [0, 0.06, -0.1], "box", [0.015, 0.12, 0.015], DARK)]}]


STEEL_ROOM = "House/Basement/SteelRoom"
BOLT_KNOB = (-0.08, 0.05, 0.0)  # the knob on the bolt, in the lock's frame


def steel_door_bolt():
    """A slide bolt high on the corridor side of the steel door, out of the hand's reach: a dart (or a shot) draws
    it. The keeper on the frame carries the bolt's script and goes once the bolt is drawn; the bar and its knob
    slide back and stay."""
    x, y, z = 12.45, BASEMENT + 2.75, 8.0 - WALL / 2 - 0.05
    lock = f"{STEEL_ROOM}/skjutLock"
    return {"name": "skjutLock", "position": r3([x, y, z]), "children": [
        {"name": "Skjutplatta", "tag": "skjutplatta", "position": [0.2, 0, 0],
         "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.08, 0.12, 0.07], "materials": [METAL]},
                        box_collider([0.1, 0.14, 0.08]),
                        {"type": "BoxCollider", "isTrigger": True, "size": [0.5, 0.3, 0.3]},
                        source(volume=0.9, spatial=True),
                        {"type": "SkjutplattaDoor", "steelDoor": f"{STEEL_ROOM}/steelDoor",
                         "lockDel1": f"{lock}/skjutBolt", "lockDel2": f"{lock}/skjutKnob", "unlockLjud": "BoltDrawn"}]},
        {"name": "skjutBolt", "position": [0, 0, 0],
         "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.4, 0.05, 0.05], "materials": [METAL]},
                        {"type": "Animation", "clips": ["skjutPlatta"]}]},
        {"name": "skjutKnob", "position": list(BOLT_KNOB),
         "components": [{"type": "MeshRenderer", "mesh": "cylinder", "size": [0.03, 0.07, 0.03], "materials": [DARK]},
                        {"type": "Animation", "clips": ["skjutPlattaDel1"]}]},
        {"name": "skjutBoltRail", "static": True, "position": [-0.1, 0, 0.02],
         "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.45, 0.09, 0.02], "materials": [DARK]}]}]}


def toy_house():
    """On the toy house's front: the mount the two cogs fit on (the ray's target; the fitted cogs wait hidden on it),
    and the hatch beside it, hinged on its left, that swings open once both cogs turn."""
    x, y, z = 4.5, 0.25, 1.25   # the front face's centre (the toy house sits on the living-room floor)
    cog = {"texture": "plaster", "color": [0.72, 0.6, 0.3], "emission": [0.06, 0.05, 0.02]}
    return [
        {"name": "cogMount", "tag": "stortkugg", "position": r3([x - 0.15, y + 0.05, z + 0.015]),
         "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.24, 0.24, 0.02], "materials": [DARK]},
                        box_collider([0.26, 0.26, 0.05])],
         "children": [
             hidden(mesh("kugg1inPlace", [-0.04, 0.03, 0.02], "cylinder", [0.2, 0.03, 0.2], cog, rotation=[90, 0, 0])),
             hidden(mesh("kugg2inPlace", [0.07, -0.07, 0.025], "cylinder", [0.14, 0.03, 0.14], cog, rotation=[90, 0, 0]))]},
        mesh("hatchHole", [x + 0.16, y + 0.02, z + 0.005], "box", [0.17, 0.21, 0.01], DARK, fixed=True),
        {"name": "playHouseLucka", "position": r3([x + 0.065, y + 0.02, z + 0.015]),
         "components": [{"type": "Animation", "clips": ["openToyLock"]}],
         "children": [mesh("Leaf", [0.095, 0, 0], "box", [0.19, 0.23, 0.015], WOOD),
                      mesh("Knob", [0.16, 0, 0.015], "sphere", [0.025, 0.025, 0.025], METAL)]}]


GUILLOTINE_ROOM = "House/Basement/GuillotineRoom"
# The false panel on the guillotine room's north wall, and where it slides to along the wall.
FAKE_WALL = (2.4, BASEMENT + 1.2, 12.0 - WALL / 2 - 0.03)
FAKE_WALL_SLIDE = 1.05


def book_place():
    """A bare wall shelf with a gap where a book belongs, and beside it a false panel of the wall that slides aside
    along the wall when the book goes in, showing the dark recess behind it."""
    x, y, z = FAKE_WALL
    concrete = {"texture": "concrete", "color": [0.62, 0.6, 0.57]}
    return [
        {"name": "bookPlace", "tag": "bookplace", "position": r3([1.2, BASEMENT + 1.3, 12.0 - WALL / 2 - 0.12]),
         "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.5, 0.03, 0.22], "materials": [WOOD]},
                        box_collider([0.5, 0.3, 0.24])],
         "children": [
             mesh("BookEndL", [-0.23, 0.12, 0], "box", [0.03, 0.22, 0.2], WOOD, fixed=True),
             mesh("BookEndR", [0.23, 0.12, 0], "box", [0.03, 0.22, 0.2], WOOD, fixed=True),
             hidden(mesh("bookInPlace", [0, 0.15, 0], "box", [0.06, 0.28, 0.2],
                         {"texture": "plaster", "color": [0.35, 0.12, 0.1]}))]},
        mesh("secretRecess", [x, y, z + 0.025], "box", [0.95, 1.95, 0.005], DARK, fixed=True),
        {"name": "secretWall", "position": r3([x, y, z]),
         "components": [{"type": "MeshRenderer", "mesh": "box", "size": [1.0, 2.0, 0.05], "materials": [concrete]},
                        box_collider([1.0, 2.0, 0.05]), {"type": "Animation", "clips": ["fakeWallMove"]}]}]


ATTIC_TUNNEL = (0.7, 9.45)  # the low tunnel's north mouth along the attic's west wall (x, z)
TUNNEL_FLAP = [1.1, 1.9, 0.05]


def tunnel_lock():
    """A wooden flap hung from its top edge across the tunnel's north mouth: crawling into it swings it out and lets
    the player through, and it is gone a while later."""
    x, z = ATTIC_TUNNEL
    w, h, t = TUNNEL_FLAP
    return {"name": "tunnelLock", "position": r3([x, ATTIC + 1.97, z]),
            "components": [{"type": "BoxCollider", "center": r3([0, -h / 2, 0]), "size": r3(TUNNEL_FLAP)},
                           {"type": "BoxCollider", "isTrigger": True, "center": r3([0, -h / 2, -0.3]),
                            "size": r3([w - 0.05, h - 0.1, 0.6])},
                           {"type": "Rigidbody", "isKinematic": True, "mass": 3},
                           source(volume=0.9, spatial=True),
                           {"type": "Animation", "clips": ["TunnelLock"]},
                           {"type": "moveTunnellock", "ObjectLjud": "FlapSwing"}],
            "children": [mesh("Flap", [0, -h / 2, 0], "box", TUNNEL_FLAP, WOOD),
                         mesh("Latch", [0.4, -h + 0.25, -0.04], "box", [0.12, 0.05, 0.03], METAL)]}


BACKYARD = "House/Backyard"
# The fuse box on the house's north outside wall, between the back door and the kitchen window.
FUSE_BOX = (8.0, 0.8, 12.0 + WALL / 2)   # the middle of its floor, against the wall
FUSE_W, FUSE_H, FUSE_D = 0.5, 0.4, 0.18


def fuse_box():
    """An open metal box on the wall with a shell left inside; its front is a plate held by four screws, a kinematic
    body that falls once they are all out."""
    x, y, z = FUSE_BOX
    t = 0.02
    front = z + FUSE_D
    cy = y + FUSE_H / 2
    body = [
        panel("FuseFloor", [x, y - t / 2, z + FUSE_D / 2], [FUSE_W + 2 * t, t, FUSE_D], STEEL),
        panel("FuseTop", [x, y + FUSE_H + t / 2, z + FUSE_D / 2], [FUSE_W + 2 * t, t, FUSE_D], STEEL),
        panel("FuseSideW", [x - FUSE_W / 2 - t / 2, cy, z + FUSE_D / 2], [t, FUSE_H, FUSE_D], STEEL),
        panel("FuseSideE", [x + FUSE_W / 2 + t / 2, cy, z + FUSE_D / 2], [t, FUSE_H, FUSE_D], STEEL),
        mesh("FuseBack", [x, cy, z + 0.005], "box", [FUSE_W, FUSE_H, 0.01], DARK, fixed=True)]
    screws = [{"name": f"Screw{k + 1}", "tag": f"screwout{k + 1}", "position": r3([dx, dy, 0.02]),
               "components": [{"type": "MeshRenderer", "mesh": "cylinder", "size": [0.035, 0.02, 0.035],
                               "materials": [{"texture": "plaster", "color": [0.8, 0.8, 0.82],
                                              "emission": [0.08, 0.08, 0.08]}]},
                              box_collider([0.05, 0.05, 0.03]), {"type": "Animation", "clips": ["ELscrew"]}]}
              for k, (dx, dy) in enumerate([(-0.21, 0.17), (0.21, 0.17), (-0.21, -0.17), (0.21, -0.17)])]
    plate_size = [FUSE_W + 0.06, FUSE_H + 0.06, 0.02]
    plate = {"name": "fusePlate", "position": r3([x, cy, front + 0.01]),
             "components": [{"type": "MeshRenderer", "mesh": "box", "size": r3(plate_size), "materials": [METAL]},
                            box_collider(plate_size), {"type": "Rigidbody", "isKinematic": True, "mass": 1.5},
                            {"type": "skruvplattaOutside",
                             **{f"Screw{k}": f"{BACKYARD}/fuseBox/fusePlate/Screw{k}" for k in range(1, 5)}}],
             "children": screws + [mesh("Warning", [0, 0.02, 0.011], "box", [0.12, 0.1, 0.002],
                                        {"texture": "plaster", "color": [0.9, 0.75, 0.1],
                                         "emission": [0.08, 0.06, 0.01]})]}
    return {"name": "fuseBox", "children": body + [plate, shell("fuseShell", (x, y, z + FUSE_D / 2))]}


# The attic cupboard built against the south wall (x from its west side to its east side, z of its front).
CUPBOARD_X0, CUPBOARD_X1, CUPBOARD_FRONT, CUPBOARD_H = 13.0, 14.2, 0.7, 1.6


def attic_cupboard():
    """A cupboard in the attic locked with the special key: the lock on its door turns, the door swings out, and a
    dart lies on its floor."""
    x0, x1, zf, h = CUPBOARD_X0, CUPBOARD_X1, CUPBOARD_FRONT, CUPBOARD_H
    w, z0 = x1 - x0, WALL / 2
    d = zf - z0
    dark_wood = {"texture": "wood", "color": [0.3, 0.2, 0.13]}
    base = "House/Attic/atticCupboard"
    body = [
        panel("CupboardSideW", [x0 - 0.02, ATTIC + h / 2, z0 + d / 2], [0.04, h, d], dark_wood),
        panel("CupboardSideE", [x1 + 0.02, ATTIC + h / 2, z0 + d / 2], [0.04, h, d], dark_wood),
        panel("CupboardTop", [(x0 + x1) / 2, ATTIC + h + 0.02, z0 + d / 2], [w + 0.08, 0.04, d], dark_wood)]
    lock = {"name": "vind2Lock", "tag": "vind2lock", "position": r3([w - 0.12, 1.0, 0.035]),
            "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.09, 0.14, 0.03],
                            "materials": [{"texture": "plaster", "color": [0.7, 0.6, 0.3], "emission": [0.05, 0.04, 0.01]}]},
                           box_collider([0.1, 0.16, 0.04]),
                           source(volume=0.9, spatial=True),
                           {"type": "Animation", "clips": ["vind2LockOpen"]}],
            "children": [mesh("Keyhole", [0, -0.02, 0.016], "box", [0.015, 0.04, 0.004], DARK),
                         hidden(mesh("specialkeyInPlace", [0, -0.02, 0.04], "box", [0.02, 0.03, 0.06], METAL))]}
    door = {"name": "vind2Door", "position": r3([x0, ATTIC, zf + 0.02]),
            "components": [{"type": "BoxCollider", "center": r3([w / 2, h / 2, 0]), "size": r3([w, h, 0.04])},
                           source(volume=0.9, spatial=True),
                           {"type": "Animation", "clips": ["vind2DoorOpen"]}],
            "children": [mesh("Leaf", [w / 2, h / 2, 0], "box", [w, h, 0.04], WOOD), lock]}
    for part in body:
        part.pop("static", None)  # not baked into the attic floor's walk mesh: she never walks into the corner
    return {"name": "atticCupboard", "children": body + [door, dart("vind2Dart", ((x0 + x1) / 2, ATTIC, z0 + d / 2))]}, base


def guillotine_room(room, component, player):
    guillotine(room)
    component(player, "PickUp").update({
        "giljoCutArea": f"{GUILLOTINE_ROOM}/giljoCutArea", "melonInPlace": f"{GUILLOTINE_ROOM}/melonInPlace",
        "giljotin": f"{GUILLOTINE_ROOM}/giljotin", "placeMelon": "MelonPlaced"})


def guillotine(room):
    """The dark cut mark on the guillotine's block is the ray's target (the melon put there, the plan's, waits hidden
    on it), and the guillotine's own object keeps whether a melon lies under the blade."""
    room["children"] += [
        {"name": "giljoCutArea", "tag": "giljocutarea", "position": r3([4.5, BASEMENT + 0.815, 10.5]),
         "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.5, 0.03, 0.3],
                         "materials": [{"texture": "plaster", "color": [0.25, 0.05, 0.04]}]},
                        box_collider([0.5, 0.06, 0.32])]},
        {"name": "giljotin", "position": r3([4.5, BASEMENT + 1.2, 10.5]), "components": [{"type": "giljotinTrigger"}]}]


NEST = "House/Basement/SpiderNest"


def spider_plate(nest):
    """Over the empty plate by the spider's nest, the spot the ray finds (gone once the meat is down), and the meat
    that then lies on the plate."""
    plate = next((c for c in nest["children"] if c["name"] == "spiderFoodPlate"), None)
    if plate is None:
        return False
    x, y, z = plate["position"]
    meat = {"texture": "plaster", "color": [0.6, 0.15, 0.15], "emission": [0.05, 0.01, 0.01]}
    nest["children"] += [
        {"name": "spiderPlateSpot", "tag": "platevind", "position": r3([x, y + 0.05, z]),
         "components": [box_collider([0.42, 0.08, 0.42])]},
        hidden(mesh("meatOnPlate", [x, y + 0.06, z], "box", [0.2, 0.08, 0.14], meat))]
    return True


def lock_motor():
    """A lock motor high on the steel room's east wall beside the sliding door, with a cable running up from it:
    it is worked by a switch elsewhere, and the hand can do nothing with it."""
    x, y, z = 16.0 - WALL / 2 - 0.06, BASEMENT + 2.3, 11.4
    return {"name": "lockMotor", "tag": "lockmotor", "position": r3([x, y, z]),
            "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.12, 0.25, 0.35], "materials": [METAL]},
                           box_collider([0.14, 0.27, 0.37])],
            "children": [mesh("Cable", [0.02, 0.3, 0.1], "box", [0.02, 0.4, 0.02], DARK, fixed=True),
                         mesh("Lamp", [-0.065, 0.06, -0.11], "sphere", [0.03, 0.03, 0.03],
                              {"texture": "plaster", "color": [0.2, 0.8, 0.2], "emission": [0.1, 0.5, 0.1]}, fixed=True)]}


# The gun box on the living room's south wall, west of the window: its west side, floor, width, height, depth.
GUN_BOX = (1.0, 1.2, 0.8, 0.55, 0.25)


def gun_box():
    """A steel box on the wall for the guns, opened with the weapon-cabinet key; its door, hinged on the west side,
    is the ray's target and swings out itself; a shell lies inside."""
    x0, y0, w, h, d = GUN_BOX
    z0 = WALL / 2
    t = 0.02
    cx, cz, cy = x0 + w / 2, z0 + d / 2, y0 + h / 2
    body = [
        panel("GunBoxFloor", [cx, y0 - t / 2, cz], [w + 2 * t, t, d], STEEL),
        panel("GunBoxTop", [cx, y0 + h + t / 2, cz], [w + 2 * t, t, d], STEEL),
        panel("GunBoxSideW", [x0 - t / 2, cy, cz], [t, h, d], STEEL),
        panel("GunBoxSideE", [x0 + w + t / 2, cy, cz], [t, h, d], STEEL)]
    leaf = [w + 2 * t, h + 2 * t, 0.03]
    door = {"name": "gunBoxDoor", "tag": "vapenskopdoor", "position": r3([x0 - t, cy, z0 + d + 0.015]),
            "components": [{"type": "BoxCollider", "center": r3([leaf[0] / 2, 0, 0]), "size": r3(leaf)},
                           {"type": "Animation", "clips": ["VapenDoorOpen"]}],
            "children": [mesh("Leaf", [leaf[0] / 2, 0, 0], "box", leaf, STEEL),
                         mesh("Keyhole", [leaf[0] - 0.08, 0, 0.016], "box", [0.02, 0.05, 0.005], DARK)]}
    for part in body:
        part.pop("static", None)  # not baked into the floor's walk mesh: it hangs on the wall above her path
    back = mesh("GunBoxBack", [cx, cy, z0 + 0.005], "box", [w, h, 0.01], DARK, fixed=True)
    return {"name": "gunBox", "children": body + [back, door, shell("gunBoxShell", (cx, y0, cz))]}


def sounds():
    return {
        "MeatDown": {"layers": [
            {"synth": "thump", "seconds": 0.12, "frequency": 150, "frequencyEnd": 90, "volume": 0.4},
            {"synth": "noise", "seconds": 0.2, "lowpass": 1200, "volume": 0.2, "release": 0.15, "seed": 333}]},
        "MelonPlaced": {"layers": [
            {"synth": "thump", "seconds": 0.18, "frequency": 120, "frequencyEnd": 70, "volume": 0.5},
            {"synth": "noise", "seconds": 0.15, "lowpass": 1500, "volume": 0.2, "release": 0.1, "seed": 331}]},
        "SpecialLockTurn": {"layers": [
            {"synth": "thump", "seconds": 0.08, "frequency": 1100, "frequencyEnd": 700, "volume": 0.35},
            {"synth": "noise", "seconds": 0.3, "lowpass": 5000, "volume": 0.2, "release": 0.2, "seed": 327}]},
        "FlapSwing": {"layers": [
            {"synth": "creak", "seconds": 0.8, "frequency": 140, "volume": 0.45, "seed": 325},
            {"synth": "thump", "seconds": 0.12, "frequency": 160, "frequencyEnd": 90, "volume": 0.3}]},
        "BoltDrawn": {"layers": [
            {"synth": "noise", "seconds": 0.35, "lowpass": 3000, "volume": 0.35, "attack": 0.02, "release": 0.1,
             "seed": 319},
            {"synth": "thump", "seconds": 0.12, "frequency": 420, "frequencyEnd": 200, "volume": 0.45}]},
        "CameraSmash": {"layers": [
            {"synth": "thump", "seconds": 0.15, "frequency": 220, "frequencyEnd": 90, "volume": 0.5},
            {"synth": "noise", "seconds": 0.45, "lowpass": 9000, "volume": 0.35, "release": 0.35, "seed": 317}]},
        "PlankOff": {"layers": [
            {"synth": "thump", "seconds": 0.25, "frequency": 140, "frequencyEnd": 70, "volume": 0.7, "release": 0.2},
            {"synth": "creak", "seconds": 0.4, "frequency": 180, "volume": 0.4, "seed": 255}]},
        "SeedPoured": {"synth": "noise", "seconds": 0.7, "lowpass": 7000, "volume": 0.3, "attack": 0.05,
                       "release": 0.4, "seed": 313},
        "CrankCreak": {"layers": [
            {"synth": "creak", "seconds": 0.9, "frequency": 95, "volume": 0.5, "seed": 307},
            {"synth": "noise", "seconds": 0.9, "lowpass": 900, "volume": 0.15, "release": 0.3, "seed": 309}]},
        "CrankFitted": {"layers": [
            {"synth": "thump", "seconds": 0.12, "frequency": 300, "frequencyEnd": 180, "volume": 0.4},
            {"synth": "noise", "seconds": 0.1, "lowpass": 5000, "volume": 0.2, "release": 0.08, "seed": 311}]},
        "PadlockOff": {"layers": [
            {"synth": "thump", "seconds": 0.08, "frequency": 900, "frequencyEnd": 500, "volume": 0.35},
            {"synth": "noise", "seconds": 0.2, "lowpass": 6000, "volume": 0.25, "release": 0.15, "seed": 305}]},
        "PiecePlaced": {"layers": [
            {"synth": "thump", "seconds": 0.1, "frequency": 420, "frequencyEnd": 260, "volume": 0.35},
            {"synth": "tone", "seconds": 0.3, "frequency": 660, "wave": "triangle", "volume": 0.1, "release": 0.25}]},
        "SafeLocked": {"layers": [
            {"synth": "thump", "seconds": 0.12, "frequency": 260, "frequencyEnd": 160, "volume": 0.45},
            {"synth": "noise", "seconds": 0.1, "lowpass": 4000, "volume": 0.2, "release": 0.08, "seed": 301}]},
        "SafeOpen": {"layers": [
            {"synth": "tone", "seconds": 0.2, "frequency": 1800, "wave": "triangle", "volume": 0.15, "release": 0.15},
            {"synth": "creak", "seconds": 0.9, "frequency": 110, "volume": 0.45, "seed": 303}]},
    }


def clips():
    def once(length, **keys):
        return clip(length, curve(**keys))

    # The safe's door swings out towards the room; an undone screw turns out of its hole.
    screw = once(0.8, rotation=[[0, 0, 0, 0], [0.8, 720, 0, 0]])
    return {"safeDoorOpen": once(1.2, rotation=[[0, 0, 0, 0], [1.2, 0, -105, 0]]),
            "Screw1Open": screw, "Screw2Open": screw, "ELscrew": screw,
            "VapenDoorOpen": once(1.0, rotation=[[0, 0, 0, 0], [1.0, 0, -100, 0]]),
            # The special key turns in the cupboard's lock; the cupboard's door swings out into the attic.
            "vind2LockOpen": once(0.4, rotation=[[0, 0, 0, 0], [0.4, 0, 0, -90]]),
            "vind2DoorOpen": once(1.2, rotation=[[0, 0, 0, 0], [0.4, 0, 0, 0], [1.2, 0, -100, 0]]),
            # The tunnel's flap swings out and up on its top edge.
            "TunnelLock": once(0.7, rotation=[[0, 0, 0, 0], [0.7, -85, 0, 0]]),
            # The false wall slides aside along the wall (keys in the room's frame).
            "fakeWallMove": once(1.6, position=[[0, *FAKE_WALL],
                                                [1.6, FAKE_WALL[0] + FAKE_WALL_SLIDE, FAKE_WALL[1], FAKE_WALL[2]]]),
            # The toy house's hatch swings out on its left hinge.
            "openToyLock": once(0.8, rotation=[[0, 0, 0, 0], [0.8, 0, -110, 0]]),
            # The drawn bolt slides out of its keeper, and its knob with it.
            "skjutPlatta": once(0.5, position=[[0, 0, 0, 0], [0.5, -0.3, 0, 0]]),
            "skjutPlattaDel1": once(0.5, position=[[0, *BOLT_KNOB], [0.5, BOLT_KNOB[0] - 0.3, BOLT_KNOB[1], BOLT_KNOB[2]]]),
            "FanSpinn": clip(0.5, curve(rotation=[[0, 0, 0, 0], [0.25, 0, 0, 180], [0.5, 0, 0, 360]]), wrap="loop")}


def assets():
    return {"sound": sounds(), "clip": clips()}


def adjust(scene, find, component):
    objects = scene["objects"]
    # The day end puts the crank's hold button away with the other buttons.
    component(find(objects, "GameController"), "endDay")["brunnsvevButton"] = "HUD/brunnsVevButton"
    bedroom = find(objects, BEDROOM)
    bedroom["children"].append(wall_safe())
    bedroom["children"] += vent_plate()

    # The padlock on the garage door's handle.
    garage_door = find(objects, "House/Garage/garageDoor/Panel")
    if garage_door is not None:
        garage_door["children"].append(garage_padlock())

    # The picture frame takes its pieces.
    tavla = find(objects, f"{LIVING}/tavla")
    if tavla is not None:
        picture_frame(tavla)
    component(find(objects, "Sounds/SoundEffects"), "soundEffects")["tavelbit"] = "PiecePlaced"

    # The plank laid over the hole lets the player walk across: its spot stops the plank catching the capsule.
    plank = find(objects, "House/GroundFloor/LivingRoom/breakingFloor/plankaHole")
    if plank is not None:
        plank.setdefault("children", []).append(
            {"name": "plankaHitSpot", "static": True, "position": [0, 0.3, 0],
             "components": [box_collider([1.0, 0.5, 1.0], trigger=True), {"type": "plankaHitSpot"}]})

    # The well and its crank button.
    well_group = find(objects, WELL)
    if well_group is not None:
        well(well_group)
        find(objects, "HUD")["children"].append(crank_button())

    # The attic fan in front of the north window, and a plank nailed across the store room's doorway: the
    # hammer knocks it loose and it becomes a plank to carry.
    attic = find(objects, "House/Attic")
    if attic is not None:
        attic["children"].append(attic_fan())
        attic["children"].append(tunnel_lock())
        cupboard, base = attic_cupboard()
        attic["children"].append(cupboard)
        component(find(objects, "Player"), "PickUp").update({
            "specialkeyLock": f"{base}/vind2Door/vind2Lock", "specialkeyDoor": f"{base}/vind2Door",
            "specialkeyInPlace": f"{base}/vind2Door/vind2Lock/specialkeyInPlace",
            "vind2Lockopen": "SpecialLockTurn", "vind2Dooropen": "CupboardOpen"})
        attic["children"].append(
            {"name": "atticPlank", "tag": "plankavind", "position": r3([12.0, ATTIC + 1.1, 6.0 - WALL / 2 - 0.03]),
             "components": [{"type": "MeshRenderer", "mesh": "box", "size": [1.2, 0.16, 0.04],
                             "materials": [{"texture": "wood", "color": [0.55, 0.4, 0.26]}]},
                            box_collider([1.2, 0.16, 0.04]), {"type": "Rigidbody", "isKinematic": True, "mass": 1.5}]})

    # The cell's camera, broken with the hammer.
    cell = find(objects, CELL)
    see = find(objects, f"{CELL}/cameraSee")
    if cell is not None and see is not None:
        prison_camera(cell, see)
        component(find(objects, "Player"), "PickUp").update({
            "kamera": f"{CELL}/kamera", "kameraBroken": f"{CELL}/kameraBroken", "kameraSeeTrigger": f"{CELL}/cameraSee",
            "galler": f"{CELL}/prisonGaller", "gallerColliders": f"{CELL}/prisonGallerColliders",
            "hitCam": "CameraSmash"})

    # The steel door is bolted shut from the corridor until a dart draws the bolt.
    steel_room = find(objects, STEEL_ROOM)
    if steel_room is not None and find(objects, f"{STEEL_ROOM}/steelDoor") is not None:
        steel_room["children"].append(steel_door_bolt())
        steel_room["children"].append(lock_motor())

    # The toy house's cog mount and hatch.
    living = find(objects, LIVING)
    if living is not None and find(objects, f"{LIVING}/toyHouse") is not None:
        living["children"] += toy_house()
        living["children"].append(gun_box())
        component(find(objects, "Player"), "PickUp").update({
            "kugg1inPlace": f"{LIVING}/cogMount/kugg1inPlace", "kugg2inPlace": f"{LIVING}/cogMount/kugg2inPlace",
            "playHouseLucka": f"{LIVING}/playHouseLucka", "vapenDoorOpen": "SafeOpen"})

    # The book's place and the false wall in the guillotine room.
    guillotine = find(objects, GUILLOTINE_ROOM)
    if guillotine is not None:
        guillotine["children"] += book_place()
        guillotine_room(guillotine, component, find(objects, "Player"))
        component(find(objects, "Player"), "PickUp").update({
            "secretWall": f"{GUILLOTINE_ROOM}/secretWall", "bookInPlace": f"{GUILLOTINE_ROOM}/bookPlace/bookInPlace"})

    # The fuse box outside, its plate held by four screws.
    backyard = find(objects, BACKYARD)
    if backyard is not None:
        backyard["children"].append(fuse_box())
        component(find(objects, "Player"), "PickUp")["skruvPlattaOutside"] = f"{BACKYARD}/fuseBox/fusePlate"

    # The plate by the spider's nest takes the meat.
    nest = find(objects, NEST)
    if nest is not None and spider_plate(nest):
        component(find(objects, "Player"), "PickUp").update({"meatOnPlate": f"{NEST}/meatOnPlate", "meatPlate": "MeatDown"})

    pickup = component(find(objects, "Player"), "PickUp")
    pickup.update({"safeDoordoorLocked": "SafeLocked", "safeDoorOpen": "SafeOpen", "klippKabel": "PadlockOff", "taBortPlanka": "PlankOff",
                   "skruvPlatta": f"{BEDROOM}/ventPlate", "crow": "House/Backyard/crowCage/Crow",
                   "fillSeed": "SeedPoured", "fan": "House/Attic/atticFan/fan",
                   "fanCollider": "House/Attic/atticFan/fanCollider", "KabelVind": "House/Attic/atticFan/KabelVind",
                   "avklipptKabelVind": "House/Attic/atticFan/avklipptKabelVind", "doorRayHolder": "Player", "placebrunnsvev": "CrankFitted",
                   "brunnsvevInPlace": f"{WELL}/brunnsvev", "brunnsvevsHolder": f"{WELL}/brunnsvevsHolder"})
