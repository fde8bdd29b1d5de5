"""The exit door in the hall and its locks: the padlock with its bar, two planks nailed on hinges, the cable by the
door and the cable in the cellar with the two lamps over the door (red until cut) and the cut cables; the code
padlock, the battery lock and the lever lock (inactive until the difficulty's set-up places them); five places for
the code note and five for a battery (inactive); CheckExitDoor on the game controller."""
from kit import ATTIC, BASEMENT, CAMERA, GROUND, MORVA, UPPER, box_collider, clip, curve, loose, paint, r3
from parts.player_items import BY_TAG

HALL = "House/GroundFloor/Hall"
LOCKS = HALL + "/exitDoorLocks"
CELLAR = "House/Basement/cellarCable"
# The door leaf spans x 7.4..8.6 in the south wall; the wall's inner face is at z 0.1.
FACE = 0.1

# Reachable places, one of each chosen by the item placement group (surface points).
NOTE_PLACES = [(13.1, GROUND, 4.4), (2.0, UPPER, 10.0), (11.5, ATTIC, 3.5), (13.0, BASEMENT, 6.0),
               (18.5, GROUND, 9.5)]
BATTERY_PLACES = [(12.0, GROUND, 4.6), (7.6, UPPER, 6.0), (3.5, ATTIC, 6.5), (8.6, BASEMENT, 6.4),
                  (4.5, GROUND, 17.5)]


def part(name, pos, size, colour, tag=None, shape="box", collider=True, body=False, active=True, extra=()):
    """A lock piece; `body` gives it a kinematic rigid body that a removal lets fall."""
    o = {"name": name, "position": r3(pos),
         "components": [{"type": "MeshRenderer", "mesh": shape, "size": r3(size), "materials": [paint(colour, glow=0.1)]}]}
    if tag:
        o["tag"] = tag
    if collider:
        o["components"].append(box_collider(size))
    if body:
        o["components"].append({"type": "Rigidbody", "mass": 1.0, "isKinematic": True})
    o["components"].extend(extra)
    if not active:
        o["active"] = False
    return o


def anim(clip_names):
    return {"type": "Animation", "playOnEnable": False, "clips": list(clip_names)}


def plank(name, y, hinge_x):
    # Nailed at the far end: the first blow frees it to swing on that nail, a second takes the nail out.
    return part(name, [8.0, GROUND + y, FACE + 0.05], [1.5, 0.15, 0.04], [0.5, 0.36, 0.22], tag="planka",
                body=True, extra=[{"type": "HingeJoint", "anchor": r3([hinge_x, 0, 0]), "axis": [0, 0, 1]}])


def cable(name, pos, height, tag):
    return part(name, pos, [0.05, height, 0.05], [0.1, 0.25, 0.85], tag=tag)


def cut_cable(name, pos, height):
    # Two ends hanging apart where the cable was cut.
    x, y, z = pos
    gap = 0.12
    half = (height - gap) / 2
    return {"name": name, "active": False, "position": r3(pos), "children": [
        part("Upper", [0, (gap + half) / 2, 0], [0.05, half, 0.05], [0.1, 0.25, 0.85], collider=False),
        part("Lower", [0.03, -(gap + half) / 2, 0], [0.05, half, 0.05], [0.1, 0.25, 0.85], collider=False)]}


def lamp(name, x):
    return part(name, [x, GROUND + 3.2, FACE + 0.04], [0.12, 0.12, 0.08], [1, 0, 0], shape="sphere", collider=False)


def hall_locks():
    fy = FACE
    code = {"name": "extraLock", "active": False, "children": [
        # The hasp the code padlock holds shut; it swings open when the lock drops.
        part("DdoorLock", [8.45, GROUND + 1.45, fy + 0.03], [0.06, 0.2, 0.03], [0.45, 0.45, 0.48],
             collider=False, extra=[anim(["DlockAnim"])]),
        part("Dpadlock", [8.45, GROUND + 1.3, fy + 0.07], [0.1, 0.12, 0.05], [0.3, 0.5, 0.3], tag="dpadlock",
             body=True)]}
    battery = {"name": "extraLockHard", "active": False, "children": [
        part("BatteryLock", [6.9, GROUND + 1.2, fy + 0.06], [0.18, 0.26, 0.1], [0.25, 0.25, 0.3],
             tag="batteryholder", extra=[anim(["BatteryLockOpen"])]),
        part("batteryOnPlace", [6.9, GROUND + 1.2, fy + 0.12], [0.08, 0.14, 0.05], [0.2, 0.3, 0.7],
             collider=False, active=False),
        part("batterySpak", [6.9, GROUND + 1.45, fy + 0.06], [0.03, 0.16, 0.03], [0.7, 0.1, 0.1],
             collider=False, extra=[anim(["BattSpakOK", "BattSpakNotOK"])])]}
    lever = {"name": "extraLockExtreme", "active": False, "children": [
        part("Spak", [6.5, GROUND + 1.0, fy + 0.08], [0.05, 0.3, 0.05], [0.35, 0.35, 0.38], tag="spak",
             extra=[anim(["Spak"])]),
        part("extremeLockOn", [6.5, GROUND + 1.3, fy + 0.03], [0.08, 0.08, 0.03], [0.9, 0.1, 0.1], collider=False),
        part("extremeLockOff", [6.5, GROUND + 1.3, fy + 0.03], [0.08, 0.08, 0.03], [0.1, 0.9, 0.1],
             collider=False, active=False)]}
    return {"name": "exitDoorLocks", "children": [
        part("Bom", [8.0, GROUND + 1.1, fy + 0.04], [1.5, 0.1, 0.06], [0.4, 0.28, 0.18], body=True),
        part("hanglock", [8.45, GROUND + 1.05, fy + 0.1], [0.09, 0.11, 0.04], [0.7, 0.7, 0.75], tag="hanglock",
             body=True),
        plank("plank1", 1.75, -0.7),
        plank("plank2", 0.5, 0.7),
        cable("blueKabel", [7.15, GROUND + 2.2, fy + 0.03], 1.6, "bluekabel"),
        cut_cable("avklipptKabel", [7.15, GROUND + 2.2, fy + 0.03], 1.6),
        lamp("LampaDoor1", 7.8),
        lamp("LampaDoor2", 8.2),
        code, battery, lever]}


def places(prefix, tag, spots):
    row = BY_TAG[tag]
    return [{"name": f"{prefix}{i + 1}", "active": False,
             "children": [loose(row, row[5], spot)]} for i, spot in enumerate(spots)]


def clips():
    return {
        "DlockAnim": clip(0.5, curve(rotation=[[0, 0, 0, 0], [0.5, 0, 0, -100]])),
        "BatteryLockOpen": clip(0.6, curve(rotation=[[0, 0, 0, 0], [0.6, -70, 0, 0]])),
        "BattSpakOK": clip(0.4, curve(rotation=[[0, 0, 0, 0], [0.4, 0, 0, 60]])),
        "BattSpakNotOK": clip(0.4, curve(rotation=[[0, 0, 0, 0], [0.1, 0, 0, 15], [0.2, 0, 0, -10], [0.4, 0, 0, 0]])),
        "Spak": clip(0.5, curve(rotation=[[0, 0, 0, 0], [0.5, 80, 0, 0]])),
    }


def sounds():
    return {
        "ExitDoorOpen": {"layers": [
            {"synth": "creak", "seconds": 1.6, "frequency": 110, "volume": 0.6, "seed": 251},
            {"synth": "thump", "seconds": 0.3, "frequency": 70, "frequencyEnd": 40, "volume": 0.6, "release": 0.25}]},
        "CutCable": {"layers": [
            {"synth": "noise", "seconds": 0.08, "lowpass": 8000, "volume": 0.5, "release": 0.06, "seed": 253},
            {"synth": "thump", "seconds": 0.06, "frequency": 900, "frequencyEnd": 500, "volume": 0.3}]},
        "ExitDoorLocked": {"layers": [
            {"synth": "thump", "seconds": 0.1, "frequency": 220, "frequencyEnd": 120, "volume": 0.5},
            {"synth": "noise", "seconds": 0.15, "lowpass": 3000, "volume": 0.25, "release": 0.1, "seed": 257}]},
        "PlaceBattery": {"synth": "thump", "seconds": 0.12, "frequency": 420, "frequencyEnd": 260, "volume": 0.4},
        "LeverPull": {"layers": [
            {"synth": "creak", "seconds": 0.35, "frequency": 260, "volume": 0.4, "seed": 259},
            {"synth": "thump", "seconds": 0.1, "frequency": 300, "frequencyEnd": 150, "volume": 0.5}]},
    }


def assets():
    return {"clip": clips(), "sound": sounds()}


def objects():
    return [{"name": "ExitDoorPlaces", "children": places("padlockCodePL", "dpadlockCode", NOTE_PLACES) +
             places("battery", "battery", BATTERY_PLACES)}]


def adjust(scene, find, component):
    objects = scene["objects"]
    hall = find(objects, HALL)
    hall["children"].append(hall_locks())
    # The ray aims at the door's leaf.
    find(objects, HALL + "/ExitDoor/Leaf")["tag"] = "exitdoor"

    basement = find(objects, "House/Basement")
    # On the corridor's north wall, between its two doorways.
    at = [9.5, BASEMENT + 1.5, 8.0 - 0.1 - 0.03]
    basement["children"].append({"name": "cellarCable", "children": [
        cable("blueKabelCellar", at, 2.2, "bluekabelcellar"), cut_cable("avklipptKabelCellar", at, 2.2)]})

    component(find(objects, "Sounds/SoundEffects"), "soundEffects")["exitDoorOpen"] = "ExitDoorOpen"

    door = {
        "extraLock": LOCKS + "/extraLock", "extraLockHard": LOCKS + "/extraLockHard",
        "extraLockExtreme": LOCKS + "/extraLockExtreme",
        **{f"padlockCodePL{i}": f"ExitDoorPlaces/padlockCodePL{i}" for i in range(1, 6)},
        **{f"battery{i}": f"ExitDoorPlaces/battery{i}" for i in range(1, 6)},
        "CantopenDoorYetText": "HUD/CantopenDoorYetText",
        "Morva": MORVA, "MorvaSkin": MORVA + "/animationHolder/Body", "MorvaBone": MORVA + "/animationHolder",
        "player": "Player", "footstepScriptHolder": CAMERA,
        "swipe": "HUD/swipe", "joystick": "HUD/joystick", "crouchButton": "HUD/crouchButton",
        "dooropener": "Player", "seeHolder": "Player", "soundHolder": "Sounds/SoundEffects",
        "blackScreenTexture": "HUD/BlackScreen",
    }
    hud = find(objects, "HUD")
    for name in ("trapButton", "trapBar"):
        if find(hud["children"], name) is not None:
            door[name] = "HUD/" + name
    if find(hud["children"], "trapBar/removeBar") is not None:
        door["removeBar"] = "HUD/trapBar/removeBar"
    component(find(objects, "GameController"), "CheckExitDoor").update(door)

    # The item ray works the locks: their parts and sounds.
    pickup = component(find(objects, "Player"), "PickUp")
    pickup.update({
        "Bom": LOCKS + "/Bom", "LampaDoor1": LOCKS + "/LampaDoor1", "LampaDoor2": LOCKS + "/LampaDoor2",
        "avklipptKabel": LOCKS + "/avklipptKabel", "avklipptKabelCellar": CELLAR + "/avklipptKabelCellar",
        "DdoorLock": LOCKS + "/extraLock/DdoorLock", "batterySpak": LOCKS + "/extraLockHard/batterySpak",
        "batteryOnPlace": LOCKS + "/extraLockHard/batteryOnPlace",
        "extremeLockOn": LOCKS + "/extraLockExtreme/extremeLockOn",
        "extremeLockOff": LOCKS + "/extraLockExtreme/extremeLockOff"})
    for field, sound in (("klippKabel", "CutCable"), ("taBortPlanka", "PlankOff"), ("doorLocked", "ExitDoorLocked"),
                         ("placeBattery", "PlaceBattery"), ("drarIspak", "LeverPull")):
        if pickup.get(field) is None:
            pickup[field] = sound
