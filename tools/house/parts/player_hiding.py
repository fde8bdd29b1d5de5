"""The hiding places: under the three beds, in the two coffins, in the walk-in wardrobe of room 2,
in the attic's crawl hole and ventilation duct, in a nook among the attic store's crates, and out of
Room 3's window onto the garage roof.

Beds and coffins get a volume beside them that shows their hide button (on the HUD, under
"allBedButtons") while the player stands there, and a place beside them inside that volume where the
player comes out. The under-bed views look around with the swipe and turn to Morva when she bends down.
"""
from kit import (ATTIC, CRAWL_SPACE, GROUND, MORVA, ROOF_WINDOW, UPPER, box_collider, clip, curve, icon, marker, r3,
                 rect, renderer, solid)

BUTTONS = "HUD/allBedButtons"
SOUNDS = "Sounds/SoundEffects"

# bed script, HUD button name, bed path, the volume's centre and size beside it (world).
BEDS = [
    ("bedButton", "bedButton1", "House/UpperFloor/Bedroom/bed1", 1, (2.25, UPPER, 2.0)),
    ("bedButton2", "bedButton2", "House/UpperFloor/Room2/bed2", 2, (2.25, UPPER, 9.5)),
    ("bedButton3", "bedButton3", "House/UpperFloor/Room3/bed3", 3, (13.75, UPPER, 2.0)),
]
# coffin script, HUD button name, coffin path, where the player stands beside it, the volume's size.
COFFINS = [
    ("coffinButton", "coffinButton1", "House/GroundFloor/Hall/houseCoffin", (8.15, GROUND, 6.5), (1.0, 2.2, 2.1)),
    ("coffinButtonBackyard", "coffinButton2", "House/Backyard/backyardCoffin", (13.0, GROUND, 24.8),
     (2.1, 2.2, 1.2)),
]
# The free place in the two rows of discs (from the right edge and the bottom). Only the button of the
# bed or coffin the player stands by shows, so all five share it.
SLOT = (-640, 235)
DISC = 118

# Where a body comes out: its capsule's centre stands this high over the floor.
CENTRE = 1.4

WARDROBE = "Garderob"
WARDROBE_AT = (0.1, UPPER, 6.1)   # its inside runs x 0.1..1.5, z 6.1..7.7 in room 2


def hide_button(name, script, slot, fields):
    x, y = slot
    return {"name": name, "active": False, "components": [
        rect((1, 0), (1, 0), (x, y), (DISC, DISC), safe=True),
        {"type": "Image", "color": [1, 1, 1, 1], "sprite": "ButtonDisc"},
        {"type": "Button"}, {"type": "KeyShortcut", "key": "H"},
        dict({"type": script}, **fields)],
        "children": [icon("IconHide")]}


def controls(name):
    """The controls a hide button puts away and gives back, and its own picture."""
    return {
        "player": "Player", "morva": MORVA, "joystick": "HUD/joystick", "crouchButton": "HUD/crouchButton",
        "soundHolder": SOUNDS, "dropButtonHolder": "HUD/dropButtonHolder", "shootButtonHolder": "HUD/shootButtonHolder",
        "sprayButtonHolder": "HUD/remoteAndSprayButtonParent",
        "sprayButton": "HUD/remoteAndSprayButtonParent/sprayButton", "pickupButton": "HUD/pickUpButton",
        "openDoorButton": "HUD/openDoorButton", "mittenRing": "HUD/mittenRing",
        "hideTexture": "IconHide", "UnhideTexture": "IconUnhide",
        "button": f"{BUTTONS}/{name}/Icon", "btn1": f"{BUTTONS}/{name}"}


def volume(name, centre, size, button):
    return {"name": name, "static": True, "position": r3([centre[0], centre[1] + size[1] / 2, centre[2]]),
            "components": [box_collider(size, trigger=True), {"type": "bedTrigger", "button": button}]}


# ------------------------------------------------------------ the wardrobe

def leaf(name, hinge, yaw_open, toward, script):
    """A wardrobe leaf on its hinge, standing open; its solid collider on the tagged leaf object."""
    half = 0.4 * toward
    return {"name": name, "position": r3(hinge), "rotation": [0, yaw_open, 0], "components": [
        {"type": "BoxCollider", "size": [0.05, 2.95, 0.8], "center": [0, 1.475, half]},
        {"type": "Animation", "clips": ["VgarderobDoorOpen", "VgarderobDoorClose", "HgarderobDoorOpen",
                                        "HgarderobDoorClose"], "playOnEnable": False},
        script],
        "children": [{"name": "Panel", "position": [0, 1.475, half],
                      "components": [renderer("box", [0.05, 2.95, 0.8], "darkwood")]},
                     {"name": "Knob", "position": [0.04, 1.4, 0.72 * toward],
                      "components": [renderer("sphere", [0.05, 0.05, 0.05], "metal")]}]}


def wardrobe():
    x0, y, z0 = WARDROBE_AT
    shared = {"doorButton": "HUD/openDoorButton", "doorV": f"{WARDROBE}/doorV", "doorH": f"{WARDROBE}/doorH",
              "player": "Player"}
    left = dict({"type": "IfgarderobDoorOpens", "gardeDoorH": f"{WARDROBE}/doorH", "gardeDoorsOpen": "WardrobeOpen"},
                **shared)
    right = dict({"type": "IfHgarderobDoorOpens", "gardeDoorV": f"{WARDROBE}/doorV"}, **shared)
    return {"name": WARDROBE, "children": [
        solid("Side", [x0 + 0.7, y + 1.5, z0 + 1.65], [1.4, 3.0, 0.1], "darkwood"),
        solid("Roof", [x0 + 0.7, y + 3.05, z0 + 0.8], [1.4, 0.1, 1.7], "darkwood"),
        solid("Rail", [x0 + 0.7, y + 2.6, z0 + 0.8], [0.04, 0.04, 1.5], "metal", collider=False),
        leaf("doorV", [x0 + 1.4, y, z0 + 0.02], 100, 1, left),
        leaf("doorH", [x0 + 1.4, y, z0 + 1.58], -100, -1, right),
        {"name": "CloseVolume", "static": True, "position": r3([x0 + 0.55, y + 1.2, z0 + 0.8]),
         "components": [box_collider([0.6, 2.4, 1.0], trigger=True),
                        dict({"type": "triggerCloseGarderobdoor", "gardeDoorsClose": "WardrobeClose"},
                             **{k: v for k, v in shared.items()})]},
        {"name": "gardeTrigger", "static": True, "position": r3([x0 + 2.0, y + 1.2, z0 + 0.8]),
         "components": [box_collider([0.9, 2.4, 1.6], trigger=True), {"type": "gardeTrigger", "morva": MORVA}]},
    ]}


def leaf_clips():
    def swing(yaw_from, yaw_to):
        return clip(0.45, curve(rotation=[[0, 0, yaw_from, 0], [0.45, 0, yaw_to, 0]]))
    return {"VgarderobDoorOpen": swing(0, 100), "VgarderobDoorClose": swing(100, 0),
            "HgarderobDoorOpen": swing(0, -100), "HgarderobDoorClose": swing(-100, 0)}


# ------------------------------------------------------------ crawl spaces

def crawl_spaces():
    y = ATTIC
    # The crawl hole: the volume inside the attic's low tunnel along its west wall.
    x0, x1, z0, z1, head = CRAWL_SPACE
    tunnel = {"name": "crawlHoleTrigger", "static": True, "position": r3([(x0 + x1) / 2, y + head / 2, (z0 + z1) / 2]),
              "components": [box_collider([x1 - x0 - 0.1, head - 0.1, z1 - z0 - 0.2], trigger=True),
                             {"type": "crawlHoleTrigger", "morva": MORVA, "morvaEyes": MORVA + "/MorvaEye",
                              "crouchButton": "HUD/crouchButton"}]}
    # The ventilation duct: a metal duct on the store's floor, open at both ends.
    duct = {"name": "ventilDuct", "children": [
        solid("DuctRoof", [14.2, y + 2.05, 3.0], [1.5, 0.06, 4.0], "metal"),
        solid("DuctWallW", [13.42, y + 1.0, 3.0], [0.06, 2.0, 4.0], "metal"),
        solid("DuctWallE", [14.98, y + 1.0, 3.0], [0.06, 2.0, 4.0], "metal"),
        {"name": "crawlVentilTrumma", "static": True, "position": r3([14.2, y + 0.95, 3.0]),
         "components": [box_collider([1.2, 1.9, 3.2], trigger=True),
                        {"type": "crawlVentilTrumma", "morva": MORVA, "morvaEyes": MORVA + "/MorvaEye",
                         "crouchButton": "HUD/crouchButton"}]}]}
    # A nook among the store's crates, just big enough to crouch in.
    crates = [solid(f"Crate{i + 1}", c, s, "wood") for i, (c, s) in enumerate([
        ([14.4, y + 1.1, 10.6], [0.9, 2.2, 0.9]), ([15.4, y + 1.1, 9.9], [1.0, 2.2, 0.8]),
        ([13.9, y + 1.1, 11.5], [0.3, 2.2, 0.8])])]
    nook = {"name": "crateNook", "children": crates + [
        {"name": "hideTrigger", "static": True, "position": r3([15.3, y + 0.95, 11.2]),
         "components": [box_collider([1.0, 1.9, 1.2], trigger=True),
                        {"type": "hideTrigger", "morva": MORVA, "morvaEye": MORVA + "/MorvaEye"}]}]}
    return [tunnel, duct, nook]


# ------------------------------------------------------------ the window

def window():
    y = UPPER
    z, width, sill, top = ROOF_WINDOW
    inside, outside = (15.3, y + 1.7, z), (16.9, y + 1.5, z)
    cam = lambda name, pos, clip: {"name": name, "active": False, "position": r3(pos), "rotation": [10, 90, 0],
                                   "components": [{"type": "Camera", "fieldOfView": 65, "farClipPlane": 35, "depth": 2},
                                                  {"type": "AudioListener"},
                                                  {"type": "Animation", "clips": [clip], "playOnEnable": False}]}
    # The frame's top bar carries the window's tag for the door ray; it sits above a crouching
    # player's head, so one can still step out under it.
    bar = 0.25
    return {"name": "RoofWindow", "children": [
        {"name": "window", "tag": "window", "static": True, "position": r3([16.0, y + top - bar / 2, z]),
         "components": [box_collider([0.12, bar, width]),
                        {"type": "Animation", "clips": ["WindowOpenClose"], "playOnEnable": False},
                        {"type": "PlayerWindowController", "player": "Player", "morva": MORVA,
                         "window": "RoofWindow/window", "camIndoor": "RoofWindow/camIndoor",
                         "camOutdoor": "RoofWindow/camOutdoor", "PlayerOutPos": r3([16.9, y + 0.05 + CENTRE, z]),
                         "PlayerInPos": r3([15.2, y + CENTRE, z]), "crouchButton": "HUD/crouchButton",
                         "holeCollider": "RoofWindow/holeCollider", "SoundOut": "Sounds/Sound1",
                         "SoundIn": "Sounds/Sound2"}],
         "children": [{"name": "Frame", "components": [renderer("box", [0.1, bar, width], "darkwood")]},
                      {"name": "Sash", "position": [0, -0.02, -width / 2], "children": [
                          {"name": "Glass", "position": [0, -bar / 2, width / 2], "components": [
                              {"type": "MeshRenderer", "mesh": "box", "size": [0.03, 0.3, width - 0.06],
                               "materials": [{"shader": "transparent", "color": [0.6, 0.7, 0.8, 0.25]}]}]}]}]},
        cam("camIndoor", inside, "CamInToOut"),
        cam("camOutdoor", outside, "CamOutToIn"),
        {"name": "holeCollider", "active": False, "position": r3([16.0, y + (sill + top) / 2, z]),
         "components": [box_collider([0.3, top - sill, width])]},
        {"name": "CanJumpOut", "static": True, "position": r3([15.45, y + 1.0, z]),
         "components": [box_collider([0.8, 2.0, 1.2], trigger=True), {"type": "CanJumpOut", "player": "Player"}]},
        {"name": "CanJumpIn", "static": True, "position": r3([16.7, y + 1.0, z]),
         "components": [box_collider([0.8, 2.0, 1.2], trigger=True), {"type": "CanJumpIn", "player": "Player"}]},
    ]}


def window_clips():
    y = UPPER
    z = ROOF_WINDOW[0]
    return {
        # The sash swings aside and back while the player climbs.
        "WindowOpenClose": clip(2.0, curve("Sash", rotation=[[0, 0, 0, 0], [0.4, 0, -80, 0], [1.6, 0, -80, 0],
                                                             [2.0, 0, 0, 0]])),
        # Through the window onto the roof, looking back down the roof's slope.
        "CamInToOut": clip(2.1, curve(
            position=[[0, 15.3, y + 1.7, z], [1.0, 15.9, y + 1.2, z], [2.1, 16.9, y + 1.5, z]],
            rotation=[[0, 10, 90, 0], [1.0, 25, 90, 0], [2.1, 5, 180, 0]])),
        "CamOutToIn": clip(1.75, curve(
            position=[[0, 16.9, y + 1.5, z], [0.9, 16.1, y + 1.2, z], [1.75, 15.2, y + 1.7, z]],
            rotation=[[0, 10, -90, 0], [0.9, 25, -90, 0], [1.75, 5, 0, 0]])),
    }


# ------------------------------------------------------------ parts interface

def objects():
    return [wardrobe(), window()] + crawl_spaces()


def assets():
    sounds = {
        "BedNer": {"synth": "noise", "seconds": 0.9, "lowpass": 900, "volume": 0.35, "attack": 0.1, "release": 0.6,
                   "seed": 71},
        "BedUpp": {"synth": "noise", "seconds": 0.7, "lowpass": 1200, "volume": 0.35, "attack": 0.05, "release": 0.5,
                   "seed": 72},
        "CoffinIn": {"layers": [{"synth": "creak", "seconds": 0.8, "volume": 0.5},
                                {"synth": "thump", "seconds": 0.3, "volume": 0.5}]},
        "CoffinOut": {"synth": "creak", "seconds": 0.9, "volume": 0.5},
        "WardrobeClose": {"synth": "thump", "seconds": 0.35, "volume": 0.6},
        "WardrobeOpen": {"synth": "creak", "seconds": 0.6, "volume": 0.5},
        "UnderBedCaught": {"layers": [{"synth": "thump", "seconds": 0.4, "volume": 0.9},
                                      {"synth": "noise", "seconds": 0.4, "lowpass": 1500, "volume": 0.5, "seed": 73}]},
    }
    clips = dict(leaf_clips(), **window_clips())
    return {"sound": sounds, "clip": clips,
            "sprite": {"IconHide": {"texture": "ui/icon_hide.png"}, "IconUnhide": {"texture": "ui/icon_unhide.png"}}}


def adjust(scene, find, component):
    objects = scene["objects"]
    hud = find(objects, "HUD")
    buttons = find(hud["children"], "allBedButtons") if hud else None
    if buttons is not None:
        # Up from the first morning: each button inside shows only while its volume holds the player.
        buttons.pop("active", None)

    # The beds: the under-bed view looks around with the swipe and turns to her when she finds the player.
    for i, (script, name, path, n, beside) in enumerate(BEDS):
        bed = find(objects, path)
        cam = find(objects, f"{path}/BedCam{n}")
        if bed is None or cam is None:
            continue
        eye_components = [c for c in cam["components"] if c["type"] == "Camera"]
        cam["components"] = [c for c in cam["components"] if c["type"] != "Camera"]
        cam.setdefault("children", []).append({"name": "BedEye", "components": eye_components + [{"type": "AudioListener"}]})
        component(cam, "CameraFollowExample").update({
            "player": f"{path}/BedCam{n}", "playerHead": f"{path}/BedCam{n}/BedEye",
            "playerActive": f"{path}/BedCam{n}", "senseHolder": "SensitivityHolder"})
        component(cam, "bedEyes" if n == 1 else f"bedEyes{n}").update({"morva": MORVA, "speed": 2.0})
        component(cam, "soundEffectsBeds")["PCaught"] = "UnderBedCaught"
        where = f"{name}Pos"
        objects.append(marker(where, [beside[0], beside[1] + CENTRE, beside[2]], yaw=0))
        objects.append(volume(f"{name}Trigger", beside, (1.0, 2.4, 2.0), f"{BUTTONS}/{name}"))
        fields = dict(controls(name), underBed=f"{path}/BedCam{n}", underBedCam=f"{path}/BedCam{n}",
                      playerPosition=where)
        if buttons is not None:
            buttons.setdefault("children", []).append(hide_button(name, script, SLOT, fields))

    # The coffins: the lid shuts over the player and opens again on the way out.
    for i, (script, name, path, beside, size) in enumerate(COFFINS):
        coffin = find(objects, path)
        if coffin is None:
            continue
        component(find(objects, f"{path}/CoffinCam"), "coffinEyes")
        where = f"{name}Pos"
        objects.append(marker(where, [beside[0], beside[1] + CENTRE, beside[2]]))
        objects.append(volume(f"{name}Trigger", beside, size, f"{BUTTONS}/{name}"))
        fields = dict(controls(name), inCoffin=f"{path}/CoffinCam", coffinLock=f"{path}/Lid", lockRotXNer=0,
                      lockRotXUpp=-25, playerPosition=where)
        if buttons is not None:
            buttons.setdefault("children", []).append(hide_button(name, script, SLOT, fields))

    sounds = find(objects, SOUNDS)
    if sounds is not None:
        component(sounds, "soundEffects").update({"bedNer": "BedNer", "bedUpp": "BedUpp", "inCoffin": "CoffinIn",
                                                   "OutCoffin": "CoffinOut"})

    # The scripts that end a day or a capture put the buttons away.
    paths = {f"bedButton{n}": f"{BUTTONS}/bedButton{n}" for n in (1, 2, 3)}
    controller = find(objects, "GameController")
    if controller is not None:
        component(controller, "endDay").update(dict(paths, coffinButton1=f"{BUTTONS}/coffinButton1",
                                                    coffinButton2=f"{BUTTONS}/coffinButton2"))
        component(controller, "playerCaughtUnderBed").update(paths)
    player = find(objects, "Player")
    if player is not None:
        component(player, "playerCaught").update(dict(paths, CoffinButton1=f"{BUTTONS}/coffinButton1",
                                                      CoffinButton2=f"{BUTTONS}/coffinButton2"))
        component(player, "openDoors")["winController"] = "RoofWindow/window"

