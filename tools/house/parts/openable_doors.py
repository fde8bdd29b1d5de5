"""Doors, drawers, cupboards and lids, and the door button that works them.

Every door gets its family script (by its closed tag and its place in the day reset), the clips
of its kind (swinging its "Hinge" child, or sliding a drawer's "Box"), its sounds on its own
source, a solid leaf, a trigger volume on the door object itself (so the door script hears who
stands in the doorway) and, for doors, a navigation obstacle on the leaf that cuts the navmesh
while the door stands open. The attic door and the back door lock themselves again.

Also here: the player's door ray and the on-screen door button with its hints, the garage door,
the microwave, the car's bonnet, boot lid, glove box and loose door, the secret door and its
button, the picture lever and the bookshelf, the crow's cage door and the crow, a grate, the
cell door's pins, sparkles and hiding volume, the sliding door with its pressure plate, and the
wood shed in the backyard with an old door pair, a two-way door and a locker.

Every door's leaf is hung on its "Hinge" here (the clips of both the player's doors and Morva's swing it).
"""
from kit import (BASEMENT, CAMERA, GROUND, HINT_BAND, UPPER, box_collider, clip, component, curve, r3, rect, renderer,
                 source, take, text, walk_house)
from kit import door as plan_door

# The day reset's doors and drawers (resetDay field -> path), from parts/daycycle.py.
from parts.daycycle import DOORS as RESET_DOORS

# Script by the door's closed tag.
SCRIPT_BY_TAG = {
    "innerdoorClosed": "OpenCloseDoors", "smalldoorClosed": "OpenCloseSmallDoors",
    "garde1Closed": "OpenCloseGarde1", "kylClosed": "OpenCloseKyl",
    "kitchenDoor1Closed": "OpenCloseKitchenDoor1", "kitchenDoor2Closed": "OpenCloseKitchenDoor2",
    "loda1Closed": "OpenCloseLoda1", "loda2Closed": "OpenCloseLoda2",
    "vitrindoorRclosed": "openCloseVitrindoorR", "vitrindoorLclosed": "openCloseVitrindoorL",
    "vitrindoorVRLclosed": "openCloseVitrindoorVRL", "vitrindoorVRRclosed": "openCloseVitrindoorVRR",
}

# Doors the plan hangs locked that open as an ordinary door once unlocked, by path: the tag they take then,
# which picks their script.
UNLOCKS_TO = {"House/Basement/SteelRoom/steelDoor": "innerdoorClosed"}

# Doors that lock again after every opening (only Morva gets through), by path.
RELOCKING = {"House/Attic/atticDoor": "OpenCloseDoorVind", "House/GroundFloor/backDoor": "OpenCloseBackdoor"}

# Clips each script needs (the first pair it plays itself; the rest others play on it: "InnerdoorOpen_d3" is
# Morva forcing a locked door).
CLIPS = {
    "OpenCloseDoors": ["InnerdoorOpen_d2", "InnerdoorClose_d2", "InnerdoorLocked", "InnerdoorLocked_d2", "InnerdoorOpen_d3"],
    "OpenCloseSmallDoors": ["SmallDoorOpen_d1", "SmallDoorClose_d1", "SmallDoorLocked"],
    "OpenCloseDoorVind": ["InnerdoorOpen_d3", "InnerdoorClose_d3", "InnerdoorLocked_d2"],
    "OpenCloseBackdoor": ["BackDoorOpen", "BackDoorClose", "BackDoorLocked", "InnerdoorLocked_d2", "InnerdoorOpen_d3"],
    "OpenCloseGarde1": ["Garde1Open_d1", "Garde1Close_d1"],
    "OpenCloseKyl": ["KylOpen", "KylClose"],
    "OpenCloseKitchenDoor1": ["KitchenDoor1Open", "KitchenDoor1Close"],
    "OpenCloseKitchenDoor2": ["KitchenDoor2Open", "KitchenDoor2Close"],
    "OpenCloseLoda1": ["Loda1Open", "Loda1Close"],
    "OpenCloseLoda2": ["Loda2Open", "Loda2Close"],
    "openCloseVitrindoorR": ["VitrindoorHallOpen", "VitrindoorHallClose"],
    "openCloseVitrindoorL": ["VitrindoorHallLOpen", "VitrindoorHallLClose"],
    "openCloseVitrindoorVRL": ["VitrindoorVRLOpen", "VitrindoorVRLClose"],
    "openCloseVitrindoorVRR": ["VitrindoorVRROpen", "VitrindoorVRRClose"],
    "openCloseMotorhuv": ["motorhuvOpen", "motorhuvClose"],
    "openCloseBaklucka": ["bakluckaOpen", "bakluckaClose"],
    "OpenCloseOldDoor": ["InnerdoorOpen", "InnerdoorClose"],
    "OpenCloseLeftOldDoor": ["InnerdoorLeftOpen", "InnerdoorLeftClose"],
    "OpenCloseDoorV": ["InnerDoorHOpen", "InnerDoorHClose", "InnerDoorVOpen", "InnerDoorVClose", "InnerDoorVSmash"],
    "lockerdoorscript": ["LockerDoorOpen", "LockerDoorClose"],
}

# Sound fields by script.
SOUNDS = {
    "OpenCloseDoors": {"doorOpen": "DoorOpen", "doorClose": "DoorClose", "doorLockedLjud": "DoorLocked",
                       "doorUnLockedLjud": "DoorUnlock"},
    "OpenCloseSmallDoors": {"doorOpen": "DoorOpen", "doorClose": "DoorClose", "doorLockedLjud": "DoorLocked"},
    "OpenCloseDoorVind": {"doorOpen": "DoorOpen", "doorClose": "DoorClose", "doorLockedLjud": "DoorLocked"},
    "OpenCloseBackdoor": {"doorOpen": "DoorOpen", "doorClose": "DoorClose", "doorLockedLjud": "DoorLocked"},
    "OpenCloseGarde1": {"doorLjud": "CupboardOpen", "doorLjud2": "CupboardClose"},
    "OpenCloseKyl": {"doorLjud": "FridgeDoor"},
    "OpenCloseKitchenDoor1": {"doorLjud": "CupboardOpen"},
    "OpenCloseKitchenDoor2": {"doorLjud": "CupboardOpen"},
    "OpenCloseLoda1": {"LodaUt": "DrawerOut", "LodaIn": "DrawerIn"},
    "OpenCloseLoda2": {"LodaUt": "DrawerOut", "LodaIn": "DrawerIn"},
    "openCloseVitrindoorR": {"doorLjud": "GlassDoor"}, "openCloseVitrindoorL": {"doorLjud": "GlassDoor"},
    "openCloseVitrindoorVRL": {"doorLjud": "GlassDoor"}, "openCloseVitrindoorVRR": {"doorLjud": "GlassDoor"},
    "openCloseMotorhuv": {"doorOpen": "LidOpen", "doorClose": "LidClose"},
    "openCloseBaklucka": {"doorOpen": "LidOpen", "doorClose": "LidClose"},
    "OpenCloseDoorV": {"doorOpen": "DoorOpen", "doorClose": "DoorClose", "doorDeadLjud": "DoorSmash"},
    "lockerdoorscript": {"doorOpen": "CupboardOpen"},
}

# Scripts whose leaf carries an obstacle (Innerdoor; obs too where Practice switches it off).
WITH_OBSTACLE = {"OpenCloseDoors", "OpenCloseSmallDoors", "OpenCloseDoorVind", "OpenCloseBackdoor",
                 "OpenCloseKyl", "OpenCloseGarde1", "OpenCloseKitchenDoor1", "openCloseVitrindoorR",
                 "openCloseVitrindoorL", "openCloseVitrindoorVRL", "openCloseVitrindoorVRR", "OpenCloseDoorV"}
WITH_OBS = {"OpenCloseDoors", "OpenCloseSmallDoors", "OpenCloseDoorVind"}


# ---------------------------------------------------------------- clips and sounds

def _swing(length, angle, axis=1, opening=True, path="Hinge"):
    rot = [0, 0, 0]
    rot[axis] = angle
    closed, opened = [0, 0, 0, 0], [length] + rot
    keys = [[0] + rot, [length, 0, 0, 0]] if not opening else [closed, opened]
    return clip(length, curve(path, rotation=keys))


def _rattle(length, angle, path="Hinge"):
    keys = [[0, 0, 0, 0], [length * 0.25, 0, -angle, 0], [length * 0.5, 0, 0, 0], [length * 0.75, 0, -angle, 0],
            [length, 0, 0, 0]]
    return clip(length, curve(path, rotation=keys))


def _slide(length, out, opening=True, path="Box"):
    keys = [[0, 0, 0, 0], [length, 0, 0, out]] if opening else [[0, 0, 0, out], [length, 0, 0, 0]]
    return clip(length, curve(path, position=keys))


def clips():
    """Clip lengths fit inside each family's wait, so a door stands still when it takes its new tag."""
    out = {
        # Doors (1.0 s wait): the leaf swings 100 degrees in 0.9 s.
        "InnerdoorClose_d2": _swing(0.9, -100, opening=False),
        "InnerdoorClose_d3": _swing(0.8, -100, opening=False),
        "SmallDoorClose_d1": _swing(0.9, -100, opening=False),
        "SmallDoorLocked": _rattle(0.5, 2),
        "BackDoorOpen": _swing(0.8, -100),
        "BackDoorClose": _swing(0.9, -100, opening=False),
        "BackDoorLocked": _rattle(0.6, 2),
        # Cupboards, the fridge and the wardrobe (0.5 s wait). The wardrobe's opening clip is with the
        # other door clips Morva plays, in the enemy part.
        "Garde1Close_d1": _swing(0.45, -110, opening=False),
        "KylOpen": _swing(0.45, -100), "KylClose": _swing(0.45, -100, opening=False),
        "KitchenDoor1Open": _swing(0.45, -100), "KitchenDoor1Close": _swing(0.45, -100, opening=False),
        "KitchenDoor2Open": _swing(0.45, 100), "KitchenDoor2Close": _swing(0.45, 100, opening=False),
        # Drawers slide out 0.35 m.
        "Loda1Open": _slide(0.4, 0.35), "Loda1Close": _slide(0.4, 0.35, opening=False),
        "Loda2Open": _slide(0.4, 0.3), "Loda2Close": _slide(0.4, 0.3, opening=False),
        # Glass cabinets (1.0 s wait).
        "VitrindoorHallOpen": _swing(0.8, 100), "VitrindoorHallClose": _swing(0.8, 100, opening=False),
        "VitrindoorHallLOpen": _swing(0.8, -100), "VitrindoorHallLClose": _swing(0.8, -100, opening=False),
        "VitrindoorVRLOpen": _swing(0.8, 100), "VitrindoorVRLClose": _swing(0.8, 100, opening=False),
        "VitrindoorVRROpen": _swing(0.8, -100), "VitrindoorVRRClose": _swing(0.8, -100, opening=False),
        # The car's lids lift about their hinge's x axis.
        "motorhuvOpen": _swing(0.9, -55, axis=0), "motorhuvClose": _swing(0.9, -55, axis=0, opening=False),
        "bakluckaOpen": _swing(0.9, 60, axis=0), "bakluckaClose": _swing(0.9, 60, axis=0, opening=False),
        "handskfackOpen": _swing(0.5, 70, axis=0),
        # Old doors (2.0 s wait), the two-way door and the locker.
        "InnerdoorOpen": _swing(1.8, -95), "InnerdoorClose": _swing(1.8, -95, opening=False),
        "InnerdoorLeftOpen": _swing(1.8, 95), "InnerdoorLeftClose": _swing(1.8, 95, opening=False),
        "InnerDoorHOpen": _swing(0.8, -95), "InnerDoorHClose": _swing(0.8, -95, opening=False),
        "InnerDoorVOpen": _swing(0.8, 95), "InnerDoorVClose": _swing(0.8, 95, opening=False),
        "InnerDoorVSmash": clip(0.6, curve("Hinge", rotation=[[0, 0, 0, 0], [0.6, -80, 0, 10]],
                                           position=[[0, 0, 0, 0], [0.6, 0, -1.2, 0.6]])),
        "LockerDoorOpen": _swing(0.6, -100), "LockerDoorClose": _swing(0.6, -100, opening=False),
        # Mechanisms.
        "garageportOpen": clip(2.5, curve("Panel", position=[ [0, 0, 0, 0], [2.5, 0, 2.45, 0]])),
        "MicroDoorOpen": _swing(0.5, -100),
        "SecretDoorOpenLittle": _swing(1.0, -12),
        "SecretDoorOpen": _swing(1.5, -95),
        "Tavelspak": _swing(0.4, -60, axis=0),
        "BookShelfMove": _slide(2.0, 1.0, path="Shelf"),
        "BurDoorOpen": _swing(0.6, -110),
        "GallerHole": clip(0.8, curve("Hinge", position=[ [0, 0, 0, 0], [0.8, 0.7, 0, 0.2]])),
        "prisondoorLocked": _rattle(0.4, 1.5, path=None),  # the cell door itself
        "sprintAnim": clip(0.6, curve(position=[[0, 0, 0, 0], [0.6, 0, 0.25, 0]])),
    }
    return out


def sounds():
    def creak(seconds, freq, volume=0.7):
        return {"synth": "creak", "seconds": seconds, "frequency": freq, "volume": volume, "lowpass": 2200}

    def thump(freq, volume=0.8, seconds=0.35):
        return {"layers": [{"synth": "thump", "seconds": seconds, "frequency": freq, "frequencyEnd": freq * 0.4,
                            "volume": volume},
                           {"synth": "noise", "seconds": 0.12, "lowpass": 1500, "volume": 0.25, "release": 0.1,
                            "seed": 51}]}

    def rattle(seed):
        return {"layers": [{"synth": "noise", "seconds": 0.5, "lowpass": 2500, "volume": 0.45, "attack": 0.01,
                            "release": 0.1, "seed": seed},
                           {"synth": "tone", "seconds": 0.5, "frequency": 18, "wave": "square", "volume": 0.3}]}

    out = {
        "DoorOpen": creak(0.8, 70), "DoorClose": thump(90), "DoorLocked": rattle(52),
        "DoorUnlock": {"layers": [{"synth": "tone", "seconds": 0.15, "frequency": 900, "frequencyEnd": 500,
                                   "wave": "square", "volume": 0.2, "release": 0.1}, creak(0.8, 70, 0.6)]},
        "CupboardOpen": {"synth": "creak", "seconds": 1.0, "frequency": 120, "volume": 0.45, "seed": 329},
        "CupboardClose": thump(160, 0.5, 0.2),
        "FridgeDoor": {"layers": [{"synth": "noise", "seconds": 0.35, "lowpass": 900, "volume": 0.4,
                                   "release": 0.25, "seed": 53}, thump(120, 0.4, 0.2)]},
        "DrawerOut": {"synth": "noise", "seconds": 0.4, "lowpass": 1800, "volume": 0.4, "attack": 0.02,
                      "release": 0.1, "seed": 54},
        "DrawerIn": {"layers": [{"synth": "noise", "seconds": 0.35, "lowpass": 1600, "volume": 0.4, "seed": 55},
                                thump(140, 0.4, 0.15)]},
        "GlassDoor": {"layers": [creak(0.5, 200, 0.35),
                                 {"synth": "tone", "seconds": 0.3, "frequency": 2600, "wave": "triangle",
                                  "volume": 0.08, "release": 0.25}]},
        "LidOpen": creak(0.9, 55, 0.6), "LidClose": thump(70, 0.9),
        "DoorSmash": {"layers": [thump(60, 1.0, 0.6), {"synth": "noise", "seconds": 0.8, "lowpass": 5000,
                                                        "volume": 0.7, "release": 0.6, "seed": 56}]},
        "GaragePort": {"layers": [{"synth": "noise", "seconds": 2.5, "lowpass": 600, "volume": 0.5, "seed": 57},
                                  creak(2.5, 45, 0.4)]},
        "MicroDoor": {"synth": "tone", "seconds": 0.4, "frequency": 1200, "frequencyEnd": 800, "wave": "square",
                      "volume": 0.2, "release": 0.2},
        "BakluckaLocked": rattle(58), "BrokenCarDoor": thump(50, 1.0, 0.7),
        "ButtonClick": {"synth": "thump", "seconds": 0.08, "frequency": 800, "frequencyEnd": 300, "volume": 0.5},
        "BookShelf": {"layers": [{"synth": "noise", "seconds": 2.0, "lowpass": 500, "volume": 0.6, "seed": 59},
                                 creak(2.0, 40, 0.5)]},
        "CrowAttack": {"layers": [{"synth": "tone", "seconds": 0.5, "frequency": 1400, "frequencyEnd": 700,
                                   "wave": "saw", "volume": 0.35, "release": 0.2},
                                  {"synth": "noise", "seconds": 0.3, "lowpass": 6000, "volume": 0.3, "seed": 60}]},
        "CageDoor": creak(0.6, 260, 0.5), "MoveGrate": {"synth": "noise", "seconds": 0.8, "lowpass": 3500,
                                                        "volume": 0.5, "seed": 61},
        "SlidingDoor": {"layers": [{"synth": "noise", "seconds": 2.0, "lowpass": 700, "volume": 0.5, "seed": 62},
                                   {"synth": "tone", "seconds": 2.0, "frequency": 55, "volume": 0.2}]},
        "PlateClick": thump(300, 0.6, 0.15),
    }
    # A layer is one synth voice: mixes of mixes are flattened.
    for name, d in out.items():
        if "layers" in d:
            flat = []
            for layer in d["layers"]:
                flat += layer["layers"] if "layers" in layer else [layer]
            d["layers"] = flat
    return out


def assets():
    return {"clip": clips(), "sound": sounds()}


# ---------------------------------------------------------------- helpers

def hinge_door(o):
    """The leaf under a "Hinge" child; the trigger volume moves onto the door object. Returns the leaf."""
    kids = o.setdefault("children", [])
    hinge = next((c for c in kids if c["name"] == "Hinge"), None)
    leaf = next((c for c in kids if c["name"] == "Leaf"), None)
    if hinge is None:
        hinge = {"name": "Hinge", "children": [leaf] if leaf else []}
        if leaf:
            kids.remove(leaf)
        kids.insert(0, hinge)
    leaf = next(c for c in hinge["children"] if c["name"] == "Leaf")
    trig = next((c for c in kids if c["name"] == "Trigger"), None)
    if trig is not None:
        kids.remove(trig)
        box = trig["components"][0]
        component(o, "BoxCollider").update({"isTrigger": True, "size": box["size"], "center": trig["position"]})
    return leaf


def drawer_box(o):
    """A drawer's box moves under its holder, so one clip serves every drawer."""
    if any(c["name"] == "Box" for c in o.get("children", [])):
        return
    shape = take(o, "MeshRenderer")
    solid = take(o, "BoxCollider")
    size = shape["size"]
    o.setdefault("children", []).append({"name": "Box", "components": [shape, solid]})
    component(o, "BoxCollider").update({"isTrigger": True, "size": r3([size[0] + 0.2, size[1] + 0.2, size[2] + 0.6]),
                                   "center": [0, 0, round(size[2] / 2, 4)]})


def hinged(o, hinge_at, leaf_name="Leaf"):
    """Moves an object's own shape under Hinge/Leaf, with the hinge at `hinge_at` (local)."""
    shape = take(o, "MeshRenderer")
    solid = take(o, "BoxCollider")
    leaf = {"name": leaf_name, "position": r3([-v for v in hinge_at]), "components": [c for c in (shape, solid) if c]}
    o.setdefault("children", []).insert(0, {"name": "Hinge", "position": r3(hinge_at), "children": [leaf]})
    return leaf


def setup_door(o, path, script, clips_extra=()):
    is_drawer = script.startswith("OpenCloseLoda")
    if is_drawer:
        drawer_box(o)
        leaf = None
    elif any(c["name"] in ("Leaf", "Hinge") for c in o.get("children", [])):
        leaf = hinge_door(o)
    else:
        leaf = None
    anim = component(o, "Animation")
    anim["playOnEnable"] = False
    anim["clips"] = list(dict.fromkeys(CLIPS[script] + list(clips_extra)))
    for c in list(o["components"]):  # the script of its kind replaces any earlier guess
        if c["type"].startswith(("OpenClose", "openClose")) and c["type"] != script:
            o["components"].remove(c)
    fields = component(o, script)
    fields.update(SOUNDS.get(script, {}))
    if not any(c["type"] == "AudioSource" for c in o["components"]):
        o["components"].append(source(volume=0.9, spatial=True))
    if leaf is not None and script in WITH_OBSTACLE:
        size = next(c for c in leaf["components"] if c["type"] == "BoxCollider")["size"]
        component(leaf, "NavMeshObstacle").update({"carving": False, "size": r3([size[0], size[1], max(size[2], 0.2)])})
        fields["Innerdoor"] = f"{path}/Hinge/Leaf"
        if script in WITH_OBS:
            fields["obs"] = f"{path}/Hinge/Leaf"
    return fields


# ---------------------------------------------------------------- the doors of the house

def bedroom_door(scene, find):
    """The bedroom's own door onto the landing (the doorway at x 6, z 4.65..5.95)."""
    bedroom = find(scene["objects"], "House/UpperFloor/Bedroom")
    if bedroom and not find(bedroom["children"], "bedroomDoor"):
        bedroom["children"].append(plan_door("bedroomDoor", [6.0, UPPER, 4.65], -90, "innerdoorClosed"))


def doors(scene, find):
    reset_paths = {p: f for f, p in RESET_DOORS.items()}
    for o, path in list(walk_house(scene)):
        tag = UNLOCKS_TO.get(path, o.get("tag"))
        if path in RELOCKING:
            setup_door(o, path, RELOCKING[path])
            continue
        field = reset_paths.get(path)
        if tag in SCRIPT_BY_TAG and (field or "Hinge" in [c["name"] for c in o.get("children", [])]
                                     or "Leaf" in [c["name"] for c in o.get("children", [])]):
            setup_door(o, path, SCRIPT_BY_TAG[tag])


def car(scene, find):
    base = "House/Garage/car"
    car_obj = find(scene["objects"], base)
    if not car_obj:
        return
    bonnet = find(scene["objects"], base + "/motorhuv")
    if bonnet:
        bonnet["static"] = False
        hinged(bonnet, [0, 0, -0.55])
        component(bonnet, "BoxCollider").update({"isTrigger": True, "size": [1.9, 1.0, 1.5], "center": [0, 0.3, 0]})
        setup_door(bonnet, base + "/motorhuv", "openCloseMotorhuv")
    boot = find(scene["objects"], base + "/baklucka")
    if boot:
        hinged(boot, [0, 0, 0.25])
        component(boot, "BoxCollider").update({"isTrigger": True, "size": [1.9, 1.0, 1.0], "center": [0, 0.3, 0]})
        setup_door(boot, base + "/baklucka", "openCloseBaklucka")
    kids = car_obj["children"]
    kids.append({"name": "handskfack", "tag": "handskfack", "position": [0.81, 1.05, 0.5],
                 "components": [{"type": "Animation", "playOnEnable": False, "clips": ["handskfackOpen"]}],
                 "children": [{"name": "Hinge", "position": [0, -0.1, 0], "children": [
                     {"name": "Lid", "position": [0.0, 0.1, 0], "components": [
                         renderer("box", [0.04, 0.2, 0.35], "metal"), box_collider([0.04, 0.2, 0.35])]}]}]})
    kids.append({"name": "brokenCarDoor", "tag": "brokencardoor", "position": [-0.83, 1.0, -0.2],
                 "components": [renderer("box", [0.05, 0.7, 1.0], "rust"), box_collider([0.05, 0.7, 1.0]),
                                {"type": "Rigidbody", "mass": 25, "isKinematic": True},
                                {"type": "destroyCarDoor"}]})
    sensor = find(kids, "carFrontSensor")
    if sensor:
        component(sensor, "carFrontSensor")


def garage_door(scene, find):
    garage = find(scene["objects"], "House/Garage")
    if not garage:
        return
    garage["children"].append({
        "name": "garageDoor", "position": r3([19.5, GROUND, 0.0]),
        "components": [{"type": "Animation", "playOnEnable": False, "clips": ["garageportOpen"]}],
        "children": [{"name": "Panel", "children": [
            {"name": "Door", "position": [0, 1.3, 0], "components": [renderer("box", [4.0, 2.6, 0.08], "metal"),
                                                                    box_collider([4.0, 2.6, 0.08])]},
            # The handle the player works: it goes when the door rolls up.
            {"name": "garageportHandle", "tag": "garageport", "position": [0, 1.0, 0.09],
             "components": [renderer("box", [3.0, 0.25, 0.08], "rust"), box_collider([3.0, 0.25, 0.08])]}]}]})


def kitchen(scene, find):
    micro = find(scene["objects"], "House/GroundFloor/Kitchen/microwave")
    if micro:
        micro.setdefault("children", []).append({
            "name": "microDoor", "tag": "microdoor", "position": [-0.25, 0, -0.18],
            "components": [{"type": "Animation", "playOnEnable": False, "clips": ["MicroDoorOpen"]}],
            "children": [{"name": "Hinge", "children": [{"name": "Leaf", "position": [0.2, 0, -0.02], "components": [
                renderer("box", [0.38, 0.26, 0.03], "metal"), box_collider([0.38, 0.26, 0.03])]}]}]})
        micro.setdefault("children", []).append({
            "name": "microSparks", "active": False, "position": [0, 0, 0],
            "components": [{"type": "MeshRenderer", "mesh": "sphere", "size": [0.2, 0.2, 0.2],
                            "materials": [{"color": [1, 0.8, 0.3], "emission": [1.5, 1.1, 0.4]}]}]})


def living_room(scene, find):
    living = find(scene["objects"], "House/GroundFloor/LivingRoom")
    if not living:
        return
    kids = living["children"]
    shelf = find(kids, "bookshelf")
    if shelf:
        # The bookshelf slides aside when the picture's lever is pulled.
        kids.remove(shelf)
        shelf_pos = shelf["position"]
        kids.append({"name": "bokhylla", "position": r3([shelf_pos[0], 0, 0]),
                     "components": [{"type": "Animation", "playOnEnable": False, "clips": ["BookShelfMove"]},
                                    source(volume=0.9, spatial=True)],
                     "children": [{"name": "Shelf", "position": r3([0, shelf_pos[1], shelf_pos[2]]),
                                   "components": [c for c in shelf["components"]]}]})
    kids.append({"name": "tavelspak", "tag": "tavelspak", "position": r3([3.75, GROUND + 1.3, 0.14]),
                 "components": [{"type": "Animation", "playOnEnable": False, "clips": ["Tavelspak"]}],
                 "children": [{"name": "Hinge", "children": [{"name": "Lever", "position": [0, 0.08, 0], "components": [
                     renderer("box", [0.05, 0.18, 0.05], "metal"), box_collider([0.05, 0.18, 0.06])]}]}]})
    kids.append({"name": "secretDoor", "position": r3([5.86, GROUND, 4.55]), "rotation": [0, -90, 0],
                 "components": [{"type": "Animation", "playOnEnable": False,
                                 "clips": ["SecretDoorOpenLittle", "SecretDoorOpen"]}, source(volume=0.9, spatial=True)],
                 "children": [{"name": "Hinge", "children": [{"name": "Panel", "position": [0.45, 1.0, 0],
                                                              "components": [
                     renderer("box", [0.9, 2.0, 0.05], "wallpaper2"), box_collider([0.9, 2.0, 0.05])]}]},
                     {"name": "secretDoorSound", "active": False, "components": [
                         {"type": "AudioSource", "clip": "DoorOpen", "playOnEnable": True, "volume": 0.9}]}]})
    kids.append({"name": "secretDoorButton", "tag": "secretdoorbutton", "position": r3([5.87, GROUND + 1.2, 5.75]),
                 "components": [renderer("box", [0.04, 0.08, 0.08], "metal"), box_collider([0.05, 0.1, 0.1])]})
    base = "House/GroundFloor/LivingRoom"
    kids.append({"name": "secretDoorTrigger", "static": True, "active": False, "position": r3([5.3, GROUND + 1.2, 5.0]),
                 "components": [box_collider([1.0, 2.4, 1.2], trigger=True),
                                {"type": "openSecretDoorTrigger", "door": f"{base}/secretDoor",
                                 "doorljud": f"{base}/secretDoor/secretDoorSound",
                                 "doorTrigger": f"{base}/secretDoorTrigger"}]})


def backyard(scene, find):
    cage = find(scene["objects"], "House/Backyard/crowCage")
    if cage:
        cage["children"].append({
            "name": "BurDoor", "tag": "burdoor", "position": [-0.3, 0.3, -0.42],
            "components": [{"type": "Animation", "playOnEnable": False, "clips": ["BurDoorOpen"]}],
            "children": [{"name": "Hinge", "children": [{"name": "Bars", "position": [0.3, 0.3, 0], "components": [
                renderer("box", [0.6, 0.6, 0.03], "rust"), box_collider([0.6, 0.6, 0.03])]}]}]})
        cage["children"].append({
            "name": "Crow", "tag": "playersteal", "position": [0.15, 1.35, 0.1],
            "components": [renderer("sphere", [0.22, 0.22, 0.32], "fabric"), box_collider([0.22, 0.22, 0.32]),
                           {"type": "CrowControl"}]})
    # A wood shed: the old door pair, the two-way door inside it and a locker.
    yard = find(scene["objects"], "House/Backyard")
    if not yard:
        return
    y = GROUND

    def leaf_door(name, tag, hinge, yaw, width, look="darkwood"):
        return {"name": name, "tag": tag, "position": r3(hinge), "rotation": [0, yaw, 0], "children": [
            {"name": "Hinge", "children": [{"name": "Leaf", "position": r3([width / 2, 1.4, 0]), "components": [
                renderer("box", [width, 2.8, 0.05], look), box_collider([width, 2.8, 0.05])]}]}],
            "components": [box_collider([width, 2.8, 1.2], trigger=True) | {"center": r3([width / 2, 1.4, 0])}]}

    shed = {"name": "woodShed", "position": r3([18.0, y, 24.0]), "children": [
        {"name": "WallBack", "static": True, "position": [0, 1.5, 2.0],
         "components": [renderer("box", [4.0, 3.0, 0.15], "darkwood"), box_collider([4.0, 3.0, 0.15])]},
        {"name": "WallL", "static": True, "position": [-2.0, 1.5, 0.5],
         "components": [renderer("box", [0.15, 3.0, 3.0], "darkwood"), box_collider([0.15, 3.0, 3.0])]},
        {"name": "WallR", "static": True, "position": [2.0, 1.5, 0.5],
         "components": [renderer("box", [0.15, 3.0, 3.0], "darkwood"), box_collider([0.15, 3.0, 3.0])]},
        {"name": "Roof", "static": True, "position": [0, 3.05, 0.5],
         "components": [renderer("box", [4.3, 0.1, 3.2], "darkwood"), box_collider([4.3, 0.1, 3.2])]},
        {"name": "doorStop", "position": [0, 0, -1.0],
         "components": [{"type": "NavMeshObstacle", "carving": False, "size": [2.6, 2.8, 1.4], "center": [0, 1.4, 0]},
                        {"type": "enableDisableCarve"}]},
        leaf_door("oldDoorRight", "doorClosed", [-1.3, 0, -1.0], 0, 1.3),
        leaf_door("oldDoorLeft", "doorLeftClosed", [1.3, 0, -1.0], 180, 1.3),
        {"name": "FrontL", "static": True, "position": [-1.65, 1.5, -1.0],
         "components": [renderer("box", [0.7, 3.0, 0.15], "darkwood"), box_collider([0.7, 3.0, 0.15])]},
        {"name": "FrontR", "static": True, "position": [1.65, 1.5, -1.0],
         "components": [renderer("box", [0.7, 3.0, 0.15], "darkwood"), box_collider([0.7, 3.0, 0.15])]},
        leaf_door("twoWayDoor", "innerdoorHClosed", [-1.9, 0, 0.6], 0, 1.0),
        {"name": "twoWayDoorStop", "position": [-1.4, 0, 0.6]},
        leaf_door("locker", "Untagged", [1.4, 0, 1.55], 180, 0.5, look="metal"),
    ]}
    yard["children"].append(shed)
    base = "House/Backyard/woodShed"
    for name, script in [("oldDoorRight", "OpenCloseOldDoor"), ("oldDoorLeft", "OpenCloseLeftOldDoor"),
                         ("twoWayDoor", "OpenCloseDoorV"), ("locker", "lockerdoorscript")]:
        o = find(shed["children"], name)
        fields = setup_door(o, f"{base}/{name}", script)
        if script.startswith("OpenCloseOld"):
            fields["doorStop"] = f"{base}/doorStop"
        elif script == "OpenCloseDoorV":
            fields["doorStop"] = f"{base}/twoWayDoorStop"


def basement(scene, find):
    cell = "House/Basement/PrisonCell"
    door = find(scene["objects"], cell + "/prisonDoor")
    if door:
        # The door's own volume (she opens the cell from here); its leaf is solid once it is shut.
        trig = next((c for c in door.get("children", []) if c["name"] == "Trigger"), None)
        if trig:
            door["children"].remove(trig)
            component(door, "BoxCollider").update({"isTrigger": True, "size": trig["components"][0]["size"],
                                              "center": trig["position"]})
        anim = component(door, "Animation")
        anim["clips"] = list(dict.fromkeys(anim.get("clips", []) + ["prisondoorLocked"]))
        component(door, "Rigidbody").update({"isKinematic": True, "mass": 60})
        door["components"].append(source(volume=0.9, spatial=True))
        cell_obj = find(scene["objects"], cell)
        pins = []
        for i, z in ((1, 0.3), (2, 2.8)):
            pins.append({"name": f"Sprint{i}", "position": r3([1.8, BASEMENT + z, 4.06]),
                         "components": [renderer("cylinder", [0.05, 0.2, 0.05], "metal"),
                                        box_collider([0.06, 0.2, 0.06]),
                                        {"type": "Rigidbody", "isKinematic": True, "mass": 0.2},
                                        {"type": "Animation", "playOnEnable": False, "clips": ["sprintAnim"]},
                                        {"type": "sprintScript", "sparcle1": f"{cell}/Sparkle{i}"}]})
            pins.append({"name": f"Sparkle{i}", "active": False, "position": r3([1.8, BASEMENT + z, 4.12]),
                         "components": [{"type": "MeshRenderer", "mesh": "sphere", "size": [0.08, 0.08, 0.08],
                                         "materials": [{"color": [1, 1, 0.7], "emission": [2.0, 1.8, 0.9]}]}]})
        pins.append({"name": "prisonHideTrigger", "static": True, "position": r3([2.5, BASEMENT + 1.2, 1.5]),
                     "components": [box_collider([3.6, 2.4, 2.6], trigger=True),
                                    {"type": "closePrisonDoorSimple", "morva": "MorvaParent"}]})
        pins.append({"name": "prisonGallerColliders", "position": r3([2.5, BASEMENT + 1.5, 4.0]),
                     "components": [box_collider([1.4, 3.0, 0.1])], "active": False})
        cell_obj["children"] += pins
        component(door, "prisonDoorOpenClose").update({
            "doorOpen": "DoorOpen", "doorClose": "DoorClose", "doorLockedLjud": "DoorLocked",
            "sprint1": f"{cell}/Sprint1", "sprint2": f"{cell}/Sprint2",
            "sparcle1": f"{cell}/Sparkle1", "sparcle2": f"{cell}/Sparkle2",
            "galler": f"{cell}/prisonGaller", "gallerColliders": f"{cell}/prisonGallerColliders",
            "doorTrigger": f"{cell}/prisonDoorTrigger", "camSeeTrigger": f"{cell}/cameraSee",
            "camSound": f"{cell}/camLamp", "morva": "MorvaParent"})
    # A grate over a hole low in the corridor's east wall.
    basement_obj = find(scene["objects"], "House/Basement")
    if basement_obj:
        basement_obj["children"].append({
            "name": "gallerHole", "tag": "gallerhole", "position": r3([15.88, BASEMENT + 0.1, 6.0]),
            "rotation": [0, -90, 0],
            "components": [{"type": "Animation", "playOnEnable": False, "clips": ["GallerHole"]}],
            "children": [{"name": "Hinge", "children": [{"name": "Grate", "position": [0, 0.35, 0], "components": [
                renderer("box", [0.7, 0.6, 0.04], "rust"), box_collider([0.7, 0.6, 0.05])]}]}]})
    # The sliding door in the steel room, held open by the pressure plate (or the iron weight on it).
    steel = find(scene["objects"], "House/Basement/SteelRoom")
    if not steel:
        return
    y = BASEMENT
    plate = find(steel["children"], "pressurePlate")
    steel["children"] += [
        {"name": "SlideWallL", "static": True, "position": r3([13.85, y + 1.65, 11.0]),
         "components": [renderer("box", [1.3, 3.3, 0.15], "concrete"), box_collider([1.3, 3.3, 0.15])]},
        {"name": "SlideWallR", "static": True, "position": r3([15.85, y + 1.65, 11.0]),
         "components": [renderer("box", [0.3, 3.3, 0.15], "concrete"), box_collider([0.3, 3.3, 0.15])]},
        {"name": "SlideLintel", "static": True, "position": r3([15.1, y + 3.2, 11.0]),
         "components": [renderer("box", [1.2, 0.2, 0.15], "concrete"), box_collider([1.2, 0.2, 0.15])]},
        {"name": "pressurePlateDoor", "position": r3([15.1, y + 1.55, 10.85]),
         "components": [renderer("box", [1.2, 3.1, 0.08], "metal"), box_collider([1.2, 3.1, 0.08]),
                        source("SlidingDoor", loop=True, volume=0.8, spatial=True),
                        {"type": "doorSlide", "closedX": 15.1, "openX": 13.85}]},
    ]
    if plate:
        plate["static"] = False
        plate.setdefault("children", []).append({
            "name": "PlateVolume", "position": [0, 0.6, 0],
            "components": [box_collider([0.8, 1.2, 0.8], trigger=True),
                           {"type": "tryckplatta", "slideDoor": "House/Basement/SteelRoom/pressurePlateDoor",
                            "soundHolder": "House/Basement/SteelRoom/pressurePlateDoor",
                            "standOnPlatta": "GameController", "tryckplattaLjud": "PlateClick"}]})


def player(scene, find):
    p = find(scene["objects"], "Player")
    if not p:
        return
    if not any(c["type"] == "AudioSource" for c in p["components"]):
        p["components"].append({"type": "AudioSource", "volume": 1.0, "spatial": False})
    component(p, "openDoors").update({
        "doorRay": CAMERA, "openDoorButton": "HUD/openDoorButton",
        "needCarkeyText": "HUD/needCarkeyText", "garageportLockedText": "HUD/garageportLockedText",
        "garageportAnimHolder": "House/Garage/garageDoor", "carSensorFront": "House/Garage/car/carFrontSensor",
        "checkPcrouch": "HUD/crouchButton", "footstepScriptHolder": CAMERA, "bloodScreenHolder": "GameController",
        "secretDoor": "House/GroundFloor/LivingRoom/secretDoor",
        "secretDoorTrigger": "House/GroundFloor/LivingRoom/secretDoorTrigger",
        "tavelspak": "House/GroundFloor/LivingRoom/tavelspak", "bokhylla": "House/GroundFloor/LivingRoom/bokhylla",
        "Crow": "House/Backyard/crowCage/Crow", "microSparks": "House/GroundFloor/Kitchen/microwave/microSparks",
        "gameController": "GameController",
        "doorLockedLjud": "DoorLocked", "microDoor": "MicroDoor", "garagePortSound": "GaragePort",
        "bakluckaLocked": "BakluckaLocked", "brokenCarDoor": "BrokenCarDoor", "secretDoorButton": "ButtonClick",
        "bokhyllaLjud": "BookShelf", "crowAttack": "CrowAttack", "burDoor": "CageDoor", "moveGaller": "MoveGrate"})
    hud = find(scene["objects"], "HUD")
    hud["children"] += [
        {"name": "openDoorButton", "active": False, "components": [
            # Beside the take button rather than under it: both show when an item lies in an open drawer.
            rect([1, 0], [1, 0], [-460, 510], [130, 130]), {"type": "Image", "color": [0.25, 0.22, 0.2, 0.7]},
            {"type": "Button"}, {"type": "KeyShortcut", "key": "E"},
            {"type": "pressOpenDoor", "doorScriptHolder": "Player"}],
         "children": [{"name": "Label", "components": [rect([0, 0], [1, 1], [0, 0], [0, 0]), text("Open  [E]", 22)]}]},
        {"name": "needCarkeyText", "active": False, "components": [
            rect([0.5, 0.5], [0.5, 0.5], *HINT_BAND), text("You need the car key.", 32)]},
        {"name": "garageportLockedText", "active": False, "components": [
            rect([0.5, 0.5], [0.5, 0.5], *HINT_BAND), text("The garage door is padlocked.", 32)]},
    ]
    gc = find(scene["objects"], "GameController")
    if gc:
        component(gc, "haveObjects")


def adjust(scene, find, component):
    bedroom_door(scene, find)
    doors(scene, find)
    car(scene, find)
    garage_door(scene, find)
    kitchen(scene, find)
    living_room(scene, find)
    backyard(scene, find)
    basement(scene, find)
    player(scene, find)
