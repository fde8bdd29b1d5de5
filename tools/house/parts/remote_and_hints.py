"""The remote-controlled small door in the living room and the game's passing texts (after the player, item
and door parts, before the touch layout): the small door with its lock (open and closed models, the collider
that covers it, the lamp and the lock's sound), the volume by it and the remote's use button; the "get
closer" text; the door opener by the garage door with the view's ray for it; the book and key counters in
the top left with the "all books" sign; the one-time "you need to get out" volume in the hall with its
sinking text; the strange key, the crowbar and the gas can at one of their places; the pictures of the
handle and the iron lump, and the boarded-up door in the cellar with the crowbar's picture on it."""
from kit import (ATTIC, BASEMENT, CAMERA, GROUND, HINT_BAND, LINE_Y, UPPER, box_collider, door, loose, paint, r3, rect,
                 text)
from parts.openable_doors import setup_door
from parts.player_items import BY_TAG

LIVING = "House/GroundFloor/LivingRoom"
DOOR = LIVING + "/remoteDoor"
LOCK = LIVING + "/remoteDoorLock"
REMOTE_BUTTON = "HUD/remoteAndSprayButtonParent/useRemoteButton"
PLACES = "House/RandomPlaces"

# The small door: a hatch in the living room's east wall, hinge (x, y, z), opening 0.6 x 0.7 m.
DOOR_HINGE = (5.86, GROUND + 0.5, 1.0)
DOOR_W, DOOR_H = 0.6, 0.7

# The strange key's, the crowbar's and the gas can's candidate places (surface points).
KEY_PLACES = [(2.5, BASEMENT + 0.0, 10.0), (13.5, UPPER + 0.0, 10.5), (6.5, ATTIC + 0.0, 9.5)]
KOFOT_PLACES = [(7.5, BASEMENT + 0.0, 7.4), (22.3, GROUND + 0.0, 1.0), (14.5, ATTIC + 0.0, 2.0)]
DUNK_PLACES = [(6.0, GROUND + 0.0, 14.0), (22.3, GROUND + 0.0, 7.3), (-3.0, GROUND + 0.0, 20.0),
               (15.5, BASEMENT + 0.0, 4.6)]

# Canvas heights: the sinking texts start 14.15 (14.27) above their holder, so the holder sits that much
# under the band's message line (kit.LINE_Y); the counters sit in the top left corner.
TEXT_COLOUR = [0.95, 0.92, 0.8, 1]
HINT_COLOUR = [0.95, 0.55, 0.45, 1]


# ---------------------------------------------------------------- the remote-controlled door

def remote_door():
    """The hatch, tagged locked; the door part's small-door script works it once the remote unlocks it."""
    o = door("remoteDoor", DOOR_HINGE, -90, "smalldoorLocked", width=DOOR_W, height=DOOR_H, look="darkwood")
    fields = setup_door(o, DOOR, "OpenCloseSmallDoors")
    # A dark cubby behind the hatch.
    back = {"name": "Cubby", "position": r3([DOOR_W / 2, DOOR_H / 2, -0.035]),
            "components": [{"type": "MeshRenderer", "mesh": "box", "size": r3([DOOR_W - 0.04, DOOR_H - 0.04, 0.01]),
                            "materials": [paint([0.08, 0.07, 0.06])]}]}
    o["children"].append(back)
    return o, fields


def remote_lock():
    """On the wall beside the hatch's free edge: the bolt (closed and open models), the box over it that the
    rays see ("remoteLock"), the lamp above and the lock's sound."""
    x, y, z = DOOR_HINGE[0], DOOR_HINGE[1] + DOOR_H / 2, DOOR_HINGE[2] + DOOR_W + 0.09
    return {"name": "remoteDoorLock", "position": r3([x, y, z]), "children": [
        {"name": "lockBody", "static": True, "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.06, 0.16, 0.12],
                                              "materials": [paint([0.35, 0.35, 0.38])]}]},
        # The bolt reaches across the hatch's edge while locked, and is drawn back once open.
        {"name": "lockClosed", "position": [-0.02, 0, -0.1], "components": [
            {"type": "MeshRenderer", "mesh": "box", "size": [0.04, 0.04, 0.12], "materials": [paint([0.7, 0.7, 0.72])]}]},
        {"name": "lockOpen", "active": False, "position": [-0.02, 0, 0.0], "components": [
            {"type": "MeshRenderer", "mesh": "box", "size": [0.04, 0.04, 0.12], "materials": [paint([0.7, 0.7, 0.72])]}]},
        {"name": "lockCollider", "tag": "remoteLock", "position": [-0.01, 0, -0.04],
         "components": [box_collider([0.1, 0.22, 0.26])]},
        {"name": "lockLamp", "position": [-0.02, 0.14, 0], "components": [
            {"type": "MeshRenderer", "mesh": "sphere", "size": [0.045, 0.045, 0.045],
             "materials": [paint([1.0, 0.0, 0.0])]}]},
        {"name": "lockSound", "active": False, "components": [
            {"type": "AudioSource", "clip": "RemoteLockOpen", "playOnEnable": True, "loop": False, "volume": 0.9,
             "spatial": True}]},
    ]}


def remote_lock_trigger():
    """The room in front of the hatch: from here the remote reaches the lock."""
    return {"name": "remoteLockTrigger", "static": True, "position": r3([5.25, GROUND + 1.3, 1.3]),
            "components": [box_collider([1.3, 2.6, 2.0], trigger=True), {"type": "remoteLocktrigger"}]}


# ---------------------------------------------------------------- the door opener

def door_opener():
    """A door-opener switch on the garage wall beside the garage door."""
    return {"name": "doorOpener", "tag": "dooropener", "position": r3([17.2, GROUND + 1.3, 0.14]),
            "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.14, 0.2, 0.05],
                            "materials": [paint([0.85, 0.75, 0.2], emission=[0.1, 0.09, 0.02])]},
                           box_collider([0.14, 0.2, 0.06])],
            "children": [{"name": "Button", "static": True, "position": [0, 0.02, -0.03], "components": [
                {"type": "MeshRenderer", "mesh": "cylinder", "size": [0.05, 0.02, 0.05],
                 "materials": [paint([0.6, 0.1, 0.1])]}]}]}


# ---------------------------------------------------------------- the cellar's boarded-up door

def plank_door():
    """A door nailed shut with two planks at the corridor's west end, the crowbar's picture hung on it."""
    x, z = 0.14, 6.0
    plank = lambda name, y, tilt: {"name": name, "position": r3([0.05, y, 0]), "rotation": [tilt, 0, 0],
                                   "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.04, 0.14, 1.5],
                                                   "materials": [{"texture": "wood", "color": [0.6, 0.45, 0.3]}]}]}
    return {"name": "plankaDoorHolder", "position": r3([x, BASEMENT, z]), "children": [
        {"name": "Leaf", "position": [0, 1.5, 0], "components": [
            {"type": "MeshRenderer", "mesh": "box", "size": [0.05, 3.0, 1.2],
             "materials": [{"texture": "wood", "color": [0.55, 0.38, 0.25]}]}, box_collider([0.05, 3.0, 1.2])]},
        plank("plank1", 1.1, 12), plank("plank2", 2.0, -10),
        {"name": "crowbarBild", "position": [0.09, 1.55, 0], "children": [
            {"name": "Card", "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.01, 0.3, 0.42],
                                             "materials": [paint([0.9, 0.88, 0.8])]}]},
            {"name": "Shaft", "position": [0.01, 0, 0.02], "rotation": [35, 0, 0], "components": [
                {"type": "MeshRenderer", "mesh": "box", "size": [0.01, 0.03, 0.32], "materials": [paint([0.6, 0.1, 0.1])]}]},
            {"name": "Hook", "position": [0.01, 0.09, -0.12], "components": [
                {"type": "MeshRenderer", "mesh": "box", "size": [0.01, 0.09, 0.03], "materials": [paint([0.6, 0.1, 0.1])]}]}]},
    ]}


# ---------------------------------------------------------------- the random places

def crowbar(name, surface):
    x, y, z = surface
    return {"name": name, "active": False, "position": r3([x, y + 0.02, z]), "rotation": [0, 30, 0], "children": [
        {"name": "Shaft", "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.7, 0.03, 0.03],
                                          "materials": [paint([0.55, 0.1, 0.08], emission=[0.06, 0.01, 0.01])]}]},
        {"name": "Hook", "position": [0.36, 0.03, 0.03], "rotation": [0, 40, 0], "components": [
            {"type": "MeshRenderer", "mesh": "box", "size": [0.1, 0.03, 0.03],
             "materials": [paint([0.55, 0.1, 0.08], emission=[0.06, 0.01, 0.01])]}]}]}


def random_places():
    keys = [loose(BY_TAG["specialkey"], f"keyPlace{i + 1}", p, active=False) for i, p in enumerate(KEY_PLACES)]
    bars = [crowbar(f"kofotPlace{i + 1}", p) for i, p in enumerate(KOFOT_PLACES)]
    cans = [loose(BY_TAG["gascan"], f"dunkPlace{i + 1}", p, active=False) for i, p in enumerate(DUNK_PLACES)]
    key_fields = {f"keyPlace{i + 1}": f"{PLACES}/keyPlace{i + 1}" for i in range(3)}
    bar_fields = {f"kofotPlace{i + 1}": f"{PLACES}/kofotPlace{i + 1}" for i in range(3)}
    can_fields = {f"dunkPlace{i + 1}": f"{PLACES}/dunkPlace{i + 1}" for i in range(4)}
    return {"name": "RandomPlaces", "components": [
        dict({"type": "RandomKeyPlace"}, **key_fields), dict({"type": "RandomKofotPlace"}, **bar_fields),
        dict({"type": "RandomDunkPlace"}, **can_fields)], "children": keys + bars + cans}


# ---------------------------------------------------------------- the HUD

def sinking_text(name, string, script):
    """A text that sinks from 14.15 above its holder: the holder puts it on the band's message line."""
    return {"name": name + "Holder", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, LINE_Y - 14), (0, 0))], "children": [
        {"name": name, "active": False,
         "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 14.15), (800, 60)), text(string, 30, TEXT_COLOUR), {"type": script}]}]}


def counters():
    """The books found and the keys held, small in the top left corner (under the black of the day titles)."""
    label = lambda name, s, y: {"name": name, "components": [rect((0, 1), (0, 1), (70, y), (110, 36), safe=True),
                                                           text(s, 22, [0.85, 0.82, 0.75, 0.85], "MiddleLeft")]}
    value = lambda name, s, y: {"name": name, "components": [rect((0, 1), (0, 1), (180, y), (100, 36), safe=True),
                                                           text(s, 22, [0.95, 0.92, 0.8, 0.95], "MiddleLeft")]}
    return {"name": "counters", "components": [rect((0, 0), (1, 1))], "children": [
        label("booksLabel", "Books", -40), value("bookCounter", "0 / 8", -40),
        label("keysLabel", "Keys", -76),
        {"name": "keyCounterParent", "components": [rect((0, 1), (0, 1), (180, -76), (100, 36), safe=True)], "children": [
            {"name": "keyCount", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                 "anchoredPosition": [0, 0], "sizeDelta": [0, 0], "pivot": [0.5, 0.5]},
                                                text("0", 22, [0.95, 0.92, 0.8, 0.95], "MiddleLeft")]}]},
    ]}


def pictures():
    """The handle's and the iron lump's pictures, high in the middle, shown with their pieces."""
    pic = lambda name, colour: {"name": name, "active": False, "components": [
        rect((0.5, 1), (0.5, 1), (0, -200), (64, 64)), {"type": "Image", "color": list(colour), "raycastTarget": False}]}
    return [pic("handleBild", [0.6, 0.6, 0.65, 0.9]), pic("ironKlumpBild", [0.3, 0.3, 0.32, 0.9])]


def hud_texts():
    return [
        {"name": "needToGetCloserText", "active": False,
         "components": [rect((0.5, 0.5), (0.5, 0.5), *HINT_BAND), text("Get closer to the lock.", 30, HINT_COLOUR)]},
        {"name": "remoteTextHolder", "components": [
            rect((0, 0), (0, 0), (0, 0), (0, 0)),
            {"type": "remoteTextScript", "needToGetCloserText": "HUD/needToGetCloserText"}]},
        sinking_text("needToGetOutText", "You need to get out of here.", "TextInactivate"),
        sinking_text("allaBooksSkylt", "You have found all the books.", "TextInactive2"),
    ]


# ---------------------------------------------------------------- the scene

def sounds():
    return {
        "RemoteClick": {"layers": [
            {"synth": "thump", "seconds": 0.05, "frequency": 1800, "frequencyEnd": 900, "volume": 0.35},
            {"synth": "noise", "seconds": 0.04, "lowpass": 8000, "volume": 0.15, "release": 0.03, "seed": 91}]},
        "RemoteLockOpen": {"layers": [
            {"synth": "thump", "seconds": 0.15, "frequency": 260, "frequencyEnd": 120, "volume": 0.6},
            {"synth": "tone", "seconds": 0.3, "frequency": 880, "wave": "sine", "volume": 0.2, "attack": 0.01,
             "release": 0.25},
            {"synth": "noise", "seconds": 0.12, "lowpass": 4000, "volume": 0.2, "release": 0.1, "seed": 93}]},
    }


def assets():
    return {"sound": sounds()}


def objects():
    return []


def adjust(scene, find, component):
    objects = scene["objects"]
    # The day end (which drops the held remote) hides the remote's button.
    component(find(objects, "GameController"), "endDay")["remoteButton"] = REMOTE_BUTTON

    # The small door in the living room's wall, the lock and its volume beside it.
    living = find(objects, LIVING)
    hatch, _fields = remote_door()
    living["children"] += [hatch, remote_lock(), remote_lock_trigger()]

    # The door opener by the garage door, and the strange key, crowbar and can at their places.
    garage = find(objects, "House/Garage")
    garage["children"].append(door_opener())
    basement = find(objects, "House/Basement")
    basement["children"].append(plank_door())
    house = find(objects, "House")
    house["children"].append(random_places())

    # The hall before the exit door: the first visit says what the game is about.
    hall = find(objects, "House/GroundFloor")
    hall["children"].append({"name": "needToGetOutTrigger", "static": True, "position": r3([8.0, GROUND + 1.3, 1.6]),
                             "components": [box_collider([3.6, 2.6, 2.4], trigger=True),
                                            {"type": "NeedToGetOuttrigger",
                                             "needToGetOutText": "HUD/needToGetOutTextHolder/needToGetOutText"}]})

    # The HUD: the counters go under the black screen, so the day titles cover them.
    hud = find(objects, "HUD")
    kids = hud["children"]
    at = next((i for i, c in enumerate(kids) if c["name"] == "BlackScreen"), 0)
    kids[at:at] = [counters()] + pictures()
    kids += hud_texts()
    component(find(objects, "HUD/counters/bookCounter"), "CountBooks").update({
        "bookText": "HUD/counters/bookCounter", "allaBooksSkylt": "HUD/allaBooksSkyltHolder/allaBooksSkylt"})
    component(find(objects, "HUD/counters/keyCounterParent"), "CountKeys")["keyCounterParent"] = \
        "HUD/counters/keyCounterParent"

    # The remote's button works the lock; its click handler is registered in code.
    button = find(objects, REMOTE_BUTTON)
    component(button, "UseRemote").update({
        "doorLock": LIVING + "/remoteLockTrigger", "lamp": LOCK + "/lockLamp",
        "doorLockCollider": LOCK + "/lockCollider", "lockSound": LOCK + "/lockSound", "door": DOOR,
        "doorLockOpen": LOCK + "/lockOpen", "doorLockClosed": LOCK + "/lockClosed",
        "soundHolder": "Sounds/SoundEffects", "needToGetCloserText": "HUD/needToGetCloserText",
        "remoteTextHolder": "HUD/remoteTextHolder", "btn1": REMOTE_BUTTON})
    component(find(objects, "Sounds/SoundEffects"), "soundEffects")["remoteClick"] = "RemoteClick"

    # The view's ray for the door opener shows the door button.
    camera = find(objects, CAMERA)
    camera.setdefault("children", []).append({"name": "yellowRay1"})
    # It runs before the door ray, which shows the same button for a door's (untagged) leaf in the same frame.
    player = find(objects, "Player")
    doors_at = next(i for i, c in enumerate(player["components"]) if c["type"] == "openDoors")
    player["components"].insert(doors_at, {"type": "SeeDooropener", "yellowRay1": CAMERA + "/yellowRay1",
                                           "hitDoorButton": "HUD/openDoorButton"})

    # The pictures and the plank door.
    component(find(objects, "GameController"), "haveObjects").update({
        "handleBild": "HUD/handleBild", "ironKlumpBild": "HUD/ironKlumpBild",
        "plankaDoorHolder": "House/Basement/plankaDoorHolder",
        "crowbarBild": "House/Basement/plankaDoorHolder/crowbarBild"})
