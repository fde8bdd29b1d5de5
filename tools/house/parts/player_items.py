"""The carriable items (after the player part, whose rig and sound bank it fills in): each one loose in the house (tagged, with its solid collider on the tagged object), as a
hand model under the view, as a template a drop copies and with its name text; the placement groups' escape
items; the item ray on the player with its aiming ring, buttons, texts and drop points; the breaking floor in the
living-room doorway with its plank bridge, and a loose plank in the cellar below it."""
from parts.daycycle import GROUP_SIZES
from kit import (ATTIC, BASEMENT, BREAKING_FLOOR, CAMERA, GROUND, HAND, HINT_BAND, NAME_BAND, SAFE_D, SAFE_FLOOR,
                 SAFE_X, SAFE_Z, UPPER, box_collider, clip, curve, dart, item_shape, loose, r3, rect, shell, source,
                 text)

BREAK = "House/GroundFloor/LivingRoom/breakingFloor"

# What each item looks like: shape, size in metres, colour.
KEYLIKE = ("box", [0.16, 0.03, 0.06], [0.8, 0.7, 0.3])

# tag, hand model, template field, have-flag, name text, template name, shape, size, colour
ITEMS = [
    ("avbitare", "avbitare", "newAvbitare", "haveAvbitare", "AvbitarTongText", "WireCutter",
     "box", [0.22, 0.04, 0.08], [0.75, 0.15, 0.1]),
    ("hammer", "hammare", "newHammare", "haveHammare", "hammerText", "Hammer", "box", [0.3, 0.05, 0.1],
     [0.5, 0.35, 0.2]),
    ("vas", "vas", "newvas", "havevas", None, "Vase", "cylinder", [0.14, 0.28, 0.14], [0.3, 0.45, 0.7]),
    ("vas2", "vas2", "newvas2", "havevas2", None, "Vase2", "cylinder", [0.14, 0.28, 0.14], [0.7, 0.4, 0.3]),
    ("safekey", "safeKey", "newsafeKey", "havesafeKey", "safeKeyText", "SafeKey", *KEYLIKE),
    ("exitkey", "exitKey", "newexitKey", "haveexitKey", "HusnyckelText", "HouseKey", "box", [0.18, 0.03, 0.07],
     [0.85, 0.65, 0.2]),
    ("hanglockkey", "hanglockKey", "newhanglockKey", "havehanglockKey", "hangLockKeyText", "PadlockKey",
     "box", [0.12, 0.03, 0.05], [0.7, 0.7, 0.75]),
    ("dpadlockCode", "padlockCode", "newpadlockCode", "havepadlockCode", "padlockCodeText", "PadlockCode",
     "box", [0.16, 0.01, 0.12], [0.9, 0.88, 0.75]),
    ("armborst", "armborst", "newarmborst", "havearmborst", "CrossbowText", "Crossbow", "box", [0.5, 0.1, 0.3],
     [0.35, 0.22, 0.12]),
    ("weaponkey", "weaponKey", "newweaponKey", "haveweaponKey", "weaponKeyText", "WeaponKey", "box",
     [0.14, 0.03, 0.06], [0.4, 0.4, 0.45]),
    ("screwdriver", "screwdriver", "newscrewdriver", "havescrewdriver", "screwdriverText", "Screwdriver",
     "box", [0.25, 0.04, 0.04], [0.85, 0.7, 0.1]),
    ("plankawalk", "planka", "newplanka", "haveplanka", "plankText", "Plank", "box", [1.6, 0.06, 0.25],
     [0.55, 0.4, 0.26]),
    ("battery", "battery", "newbattery", "havebattery", "batteryText", "Battery", "box", [0.1, 0.16, 0.06],
     [0.2, 0.3, 0.7]),
    ("tb1", "tb1", "newtb1", "havetb1", "tavelbitText", "PicturePiece1", "box", [0.28, 0.02, 0.22],
     [0.6, 0.5, 0.3]),
    ("tb2", "tb2", "newtb2", "havetb2", "tavelbitText", "PicturePiece2", "box", [0.28, 0.02, 0.22],
     [0.5, 0.55, 0.35]),
    ("tb3", "tb3", "newtb3", "havetb3", "tavelbitText", "PicturePiece3", "box", [0.28, 0.02, 0.22],
     [0.55, 0.45, 0.4]),
    ("tb4", "tb4", "newtb4", "havetb4", "tavelbitText", "PicturePiece4", "box", [0.28, 0.02, 0.22],
     [0.45, 0.5, 0.45]),
    ("playhousekey", "playhouseKey", "newplayhouseKey", "haveplayhouseKey", "playhouseKeyText", "ToyHouseKey",
     "box", [0.1, 0.03, 0.05], [0.9, 0.3, 0.5]),
    ("melon", "melon", "newmelon", "havemelon", "melonText", "Melon", "sphere", [0.26, 0.24, 0.26],
     [0.25, 0.5, 0.2]),
    ("teddy", "teddy", "newteddy", "haveteddy", "teddyText", "Teddy", None, None, [0.55, 0.5, 0.45]),
    ("kugg1", "kugg1", "newkugg1", "havekugg1", "cogwheelText", "Cogwheel1", "cylinder", [0.2, 0.04, 0.2],
     [0.6, 0.55, 0.4]),
    ("kugg2", "kugg2", "newkugg2", "havekugg2", "cogwheelText", "Cogwheel2", "cylinder", [0.16, 0.04, 0.16],
     [0.6, 0.5, 0.35]),
    ("message", "message", "newmessage", "havemessage", None, "Message", "box", [0.2, 0.01, 0.15],
     [0.92, 0.9, 0.82]),
    ("brunnsvevpickup", "brunnsvev", "newbrunnsvev", "havebrunnsvev", "winchhandleText", "WinchHandle", "box",
     [0.08, 0.35, 0.06], [0.45, 0.45, 0.5]),
    ("shotgun", "oldShotgun", "newoldShotgun", "haveoldShotgun", "ShotgunText", "Shotgun", "box",
     [0.9, 0.1, 0.12], [0.3, 0.22, 0.15]),
    ("shotgunp1", "gunDel1", "newgunDel1", "havegunDel1", "PartOfShotgunText", "ShotgunPart1", "box",
     [0.45, 0.06, 0.06], [0.3, 0.3, 0.32]),
    ("shotgunp2", "gunDel2", "newgunDel2", "havegunDel2", "PartOfShotgunText", "ShotgunPart2", "box",
     [0.35, 0.1, 0.08], [0.35, 0.22, 0.14]),
    ("shotgunp3", "gunDel3", "newgunDel3", "havegunDel3", "PartOfShotgunText", "ShotgunPart3", "box",
     [0.2, 0.12, 0.06], [0.32, 0.3, 0.3]),
    ("carkey", "carKey", "newcarKey", "havecarKey", "carKeyText", "CarKey", "box", [0.12, 0.03, 0.05],
     [0.15, 0.15, 0.15]),
    ("topplock", "topplock", "newtopplock", "havetopplock", "EnginePartText", "CylinderHead", "box",
     [0.4, 0.1, 0.2], [0.5, 0.5, 0.52]),
    ("carbattery", "carbattery", "newcarbattery", "havecarbattery", "CarBatteryText", "CarBattery", "box",
     [0.3, 0.22, 0.18], [0.12, 0.12, 0.12]),
    ("gascan", "gascan", "newgascan", "havegascan", "GasolineCanText", "GasCan", "box", [0.3, 0.35, 0.15],
     [0.7, 0.1, 0.05]),
    ("wrench", "wrench", "newwrench", "havewrench", "WrenchText", "Wrench", "box", [0.28, 0.03, 0.06],
     [0.6, 0.6, 0.62]),
    ("sparkplug", "sparkplug", "newsparkplug", "havesparkplug", "SparkPlugText", "SparkPlug", "cylinder",
     [0.04, 0.1, 0.04], [0.85, 0.85, 0.8]),
    ("meat", "meat", "newmeat", "havemeat", "MeatText", "Meat", "box", [0.2, 0.08, 0.14], [0.6, 0.15, 0.15]),
    ("specialkey", "specialkey", "newspecialkey", "havespecialkey", "specialKeyText", "SpecialKey", "box",
     [0.2, 0.04, 0.07], [0.6, 0.2, 0.7]),
    ("book", "book", "newbook", "havebook", "bookText", "Book", "box", [0.2, 0.06, 0.28], [0.35, 0.12, 0.1]),
    ("pepperspray", "pepperspray", "newpepperspray", "havepepperspray", "peppersprayText", "PepperSpray",
     "cylinder", [0.06, 0.18, 0.06], [0.8, 0.1, 0.1]),
    ("remotecontrol", "remote", "newremote", "haveremote", "RemoteControlText", "RemoteControl", "box",
     [0.06, 0.03, 0.18], [0.1, 0.1, 0.12]),
    ("birdseed", "birdSeed", "newbirdSeed", "havebirdSeed", "BirdSeedText", "BirdSeed", "box",
     [0.14, 0.2, 0.08], [0.8, 0.7, 0.4]),
    ("freezetrap", "freezeTrap", "newfreezeTrap", "havefreezeTrap", "freezeTrapText", "FreezeTrap", "cylinder",
     [0.35, 0.06, 0.35], [0.6, 0.8, 0.95]),
]
BY_TAG = {row[0]: row for row in ITEMS}

# The items every way out needs; each placement group puts all of them within reach.
ESCAPE = ["avbitare", "hammer", "exitkey", "hanglockkey", "dpadlockCode", "battery", "carkey"]
# Reachable places for them (surface points): tables, counters, shelves and floors of open rooms.
ESCAPE_SPOTS = [
    (3.5, GROUND + 0.75, 8.8), (3.6, GROUND + 0.9, 11.6), (3.0, GROUND + 0.45, 3.2), (11.0, GROUND + 0.925, 11.55),
    (17.4, GROUND + 0.9, 7.2), (12.5, GROUND + 0.0, 4.0), (7.5, GROUND + 0.0, 10.0), (0.4, UPPER + 0.55, 3.4),
    (12.5, UPPER + 0.75, 0.45), (13.0, UPPER + 0.0, 8.0), (7.0, UPPER + 0.0, 6.5), (3.0, ATTIC + 0.0, 6.0),
    (12.0, ATTIC + 0.0, 3.0), (8.0, BASEMENT + 0.0, 6.0), (13.5, BASEMENT + 0.0, 6.5), (4.0, GROUND + 0.0, 18.0),
    (19.0, GROUND + 0.0, 10.0), (2.5, UPPER + 0.0, 10.5), (9.0, GROUND + 0.0, 1.5), (14.0, GROUND + 0.6, 10.5),
]

# Where the other items lie (surface points).
FIXED = {
    # The bedroom shelf at eye height, straight ahead when the player gets up.
    "pepperspray": (5.6, UPPER + 2.01, 2.0), "vas": (5.85, UPPER + 2.01, 2.0), "safekey": (5.75, UPPER + 2.01, 2.4),
    "vas2": (4.2, UPPER + 0.9, 11.6),
    "armborst": (4.0, ATTIC + 0.0, 3.0),
    # In the middle of the bedroom's wall safe (parts/targets.py builds the safe round it).
    "weaponkey": (SAFE_X - SAFE_D / 2, SAFE_FLOOR, SAFE_Z),
    "screwdriver": (12.5, GROUND + 2.0, 0.35), "playhousekey": (2.8, GROUND + 0.9, 11.6),
    "melon": (3.2, GROUND + 0.75, 9.0), "kugg1": (17.0, GROUND + 0.9, 7.0), "kugg2": (12.0, UPPER + 0.75, 0.45),
    "message": (7.6, GROUND + 0.0, 9.4), "brunnsvevpickup": (21.5, GROUND + 0.0, 6.5),
    "shotgunp1": (13.0, BASEMENT + 0.0, 5.5), "shotgunp2": (12.0, ATTIC + 0.0, 4.0),
    "shotgunp3": (16.0, GROUND + 0.66, 26.0), "topplock": (7.5, BASEMENT + 0.5, 0.8),
    "carbattery": (13.5, GROUND + 0.0, 4.5), "wrench": (18.0, GROUND + 0.0, 1.5),
    "sparkplug": (14.3, GROUND + 0.6, 10.3), "meat": (4.6, GROUND + 0.9, 11.6),
    "book": (3.3, GROUND + 0.45, 3.1),
    "remotecontrol": (3.6, GROUND + 0.8, 4.8), "birdseed": (3.0, GROUND + 0.0, 24.0),
    "freezetrap": (10.0, BASEMENT + 0.0, 6.2),
    # Beside the cellar corridor, under the breaking floor: found after the fall.
    "plankawalk": (6.5, BASEMENT + 0.0, 5.0),
    # The work table's assembled gun appears once its parts are delivered.
    "shotgun": (17.6, GROUND + 0.9, 7.1),
}
# Items that lie turned about the vertical (degrees): the weapon-cabinet key across the safe's floor.
TURNED = {"weaponkey": 90}
# The picture pieces: three alternative places (one is switched on per game), four pieces each.
PICTURE_PLACES = [
    [(0.5, GROUND + 1.2, 4.6), (13.0, UPPER + 0.0, 9.0), (2.0, ATTIC + 0.0, 9.0), (19.5, GROUND + 0.0, 6.5)],
    [(5.4, GROUND + 0.7, 5.4), (1.0, UPPER + 0.0, 11.0), (13.0, BASEMENT + 0.0, 7.0), (7.0, GROUND + 0.0, 20.0)],
    [(3.0, GROUND + 0.0, 1.5), (14.8, UPPER + 0.69, 2.0), (8.0, ATTIC + 0.0, 10.0), (11.0, GROUND + 0.0, 1.0)],
]
# Darts and shells lying about.
DARTS = [(4.4, ATTIC + 0.0, 3.2), (17.9, GROUND + 0.9, 7.3)]
SHELLS = [(14.0, GROUND + 0.0, 1.5), (2.0, BASEMENT + 0.0, 6.0)]

NAME_TEXTS = {
    "hangLockKeyText": "Padlock key", "hammerText": "Hammer", "safeKeyText": "Safe key",
    "AvbitarTongText": "Wire cutter", "HusnyckelText": "House key", "padlockCodeText": "Padlock code",
    "CrossbowText": "Crossbow", "TranquilizerDartText": "Tranquilizer dart", "weaponKeyText": "Weapon cabinet key",
    "screwdriverText": "Screwdriver", "plankText": "Plank", "batteryText": "Battery",
    "tavelbitText": "A piece of a picture", "playhouseKeyText": "Playhouse key", "melonText": "Melon",
    "teddyText": "Teddy", "cogwheelText": "Cogwheel", "winchhandleText": "Winch handle",
    "PartOfShotgunText": "Part of a shotgun", "ShotgunText": "Shotgun", "AmmoText": "Shotgun shell",
    "carKeyText": "Car key", "EnginePartText": "Cylinder head", "SparkPlugText": "Spark plug",
    "GasolineCanText": "Gasoline can", "CarBatteryText": "Car battery", "WrenchText": "Wrench", "MeatText": "Meat",
    "specialKeyText": "A strange key", "bookText": "Book", "peppersprayText": "Pepper spray",
    "RemoteControlText": "Remote control", "BirdSeedText": "Bird seed", "emptyBowlText": "An empty bowl",
    "freezeTrapText": "Freeze trap",
}
HINT_TEXTS = {
    "NeedhangLockKeyText": "You need the padlock key.", "NeedhammerText": "You need a hammer.",
    "NeedsafeKeyText": "You need the safe key.", "NeedAvbitarTongText": "You need a wire cutter.",
    "NeedHusnyckelText": "You need the house key.", "NeedpadlockCodeText": "You need the padlock code.",
    "NeedCrossbowText": "You need the crossbow.", "CantopenDoorYetText": "You can't open the door yet.",
    "NeedweaponKeyText": "You need the weapon cabinet key.", "NeedscrewdriverText": "You need a screwdriver.",
    "NeedbatteryText": "You need a battery.", "missinTavelbitarText": "Pieces of the picture are missing.",
    "NeedplayhouseKeyText": "You need the playhouse key.", "cutThingsHereText": "Something could be cut here.",
    "SomethingMissingHereText": "Something is missing here.",
    "somethingInsideMelonText": "There is something inside the melon.",
    "NeedWinchhandleText": "You need a winch handle.", "NeedFindSwitchText": "Find the switch for the motor.",
    "NeedShotgunText": "You need the shotgun.", "ShotgunLoadedText": "The shotgun is already loaded.",
    "NeedcarKeyText": "You need the car key.", "NeedCarBatteryText": "You need a car battery.",
    "NeedGasolineText": "You need gasoline.", "NeedEnginePartText": "An engine part is missing.",
    "NeedWrenchText": "You need a wrench.", "NeedSparkPlugText": "You need a spark plug.",
    "emptyPlateText": "An empty plate.", "NeedSpecialKeyText": "You need a special key.",
    "NeedRemoteControlText": "You need a remote control.", "MaybePutSomethingHereText": "Maybe something goes here.",
    "MaybeUsePlanksText": "Maybe a plank would bridge the hole.",
}


def template(row):
    tag, _hand, _tmpl, _flag, _text, proto, shape, size, colour = row
    return {"name": proto, "tag": tag, "components": [item_shape(shape, size, colour), box_collider(size),
                                                      {"type": "Rigidbody", "mass": 0.5}]}


def hand_model(row):
    """The item held under the view: a smaller copy lower right, shown while held."""
    tag, hand, _tmpl, _flag, _text, _proto, shape, size, colour = row
    scale = min(0.5, 0.11 / max(size))
    o = {"name": hand, "active": False, "position": [0, 0, 0], "rotation": [10, -20, 0],
         "components": [item_shape(shape, [s * scale for s in size], colour)]}
    if tag == "armborst":
        o["children"] = [
            {"name": "ArmborstOladdad", "components": [item_shape("box", [0.16, 0.01, 0.01], [0.6, 0.55, 0.5])]},
            {"name": "Armborstladdad", "active": False,
             "components": [item_shape("box", [0.16, 0.015, 0.015], [0.3, 0.25, 0.2])]},
            {"name": "arrowArmborst", "active": False, "position": [0, 0.015, 0],
             "components": [item_shape("box", [0.02, 0.01, 0.15], [0.7, 0.65, 0.2])]}]
    elif tag == "shotgun":
        o["children"] = [
            {"name": "oldShotgunAnim", "components": [{"type": "Animation", "playOnEnable": False,
                                                       "clips": ["Load", "OpenEmpty"]}],
             "children": [{"name": "Barrel", "position": [0.06, 0.01, 0], "rotation": [0, 0, 90],
                           "components": [item_shape("cylinder", [0.015, 0.12, 0.015], [0.2, 0.2, 0.22])]}]},
            {"name": "ammo", "active": False, "position": [-0.03, 0.02, 0],
             "components": [item_shape("cylinder", [0.015, 0.02, 0.015], [0.75, 0.15, 0.1])]}]
    return o


def teddy_hand():
    return {"name": "teddy", "active": False, "rotation": [10, 160, 0], "children": [
        {"name": "Body", "components": [item_shape("sphere", [0.1, 0.11, 0.08], [0.55, 0.4, 0.28])]},
        {"name": "Head", "position": [0, 0.08, 0], "components": [item_shape("sphere", [0.07, 0.07, 0.07],
                                                                             [0.55, 0.4, 0.28])]}]}


# ---------------------------------------------------------------- the HUD

INK = (0.92, 0.9, 0.85, 1)  # the buttons' captions


def button(name, pos, size, caption, extra=(), active=False, key=None):
    comps = [rect((1, 0), (1, 0), pos, (size, size)), {"type": "Image", "color": [0.25, 0.22, 0.2, 0.7]},
             {"type": "Button"}]
    if key:
        comps.append({"type": "KeyShortcut", "key": key})
    o = {"name": name, "components": comps + list(extra),
         "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)), text(caption, 22, INK)]}]}
    if not active:
        o["active"] = False
    return o


def centre_text(name, string, band, colour, size=30):
    """A passing text in its band above the crosshair (kit.NAME_BAND, kit.HINT_BAND)."""
    pos, extent = band
    return {"name": name, "active": False,
            "components": [rect((0.5, 0.5), (0.5, 0.5), pos, extent), text(string, size, colour)]}


def hud_objects():
    ring = {"name": "mittenRing", "active": False,
            "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (56, 56)),
                           {"type": "Image", "color": [1, 1, 1, 0.75], "sprite": "AimRing", "raycastTarget": False}]}
    names = [centre_text(n, s, NAME_BAND, (0.95, 0.92, 0.8, 1)) for n, s in NAME_TEXTS.items()]
    hints = [centre_text(n, s, HINT_BAND, (0.95, 0.55, 0.45, 1)) for n, s in HINT_TEXTS.items()]
    take = button("pickUpButton", (-150, 340), 140, "Take  [E]",
                  extra=[{"type": "SeeObjects", "handHolder": "Player"}], key="E")
    drop_holder = {"name": "dropButtonHolder", "components": [rect((0, 0), (1, 1))], "children": [
        button("dropObjectButton", (-310, 170), 120, "Drop  [Q]",
               extra=[{"type": "dropObjects", "gameController": "GameController",
                       "btn1": "HUD/dropButtonHolder/dropObjectButton"}], key="Q")]}
    place = button("placeObjectButton", (-310, 340), 130, "Lay plank  [F]",
                   extra=[{"type": "placePlankaHole", "gameController": "GameController",
                           "btn1": "HUD/placeObjectButton"}], key="F")
    remote_spray = {"name": "remoteAndSprayButtonParent", "components": [rect((0, 0), (1, 1))], "children": [
        button("sprayButton", (-460, 170), 110, "Spray", extra=[{"type": "sprayPepper"}]),
        button("useRemoteButton", (-460, 340), 110, "Remote")]}
    shoot_holder = {"name": "shootButtonHolder", "components": [rect((0, 0), (1, 1))], "children": [
        button("shootButton", (-150, 510), 130, "Fire"), button("arrowButton", (-310, 510), 130, "Shoot")]}
    return [ring] + names + hints + [take, drop_holder, place, remote_spray, shoot_holder]


# ------------------------------------------------------------ the breaking floor

def breaking_floor():
    """Four kinematic pieces over the hole, the trigger that breaks them, the hole's trigger with the ghost
    plank and the plank that lies across once laid."""
    x0, x1, z0, z1 = BREAKING_FLOOR
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    w, d = x1 - x0, z1 - z0
    pieces = []
    for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        pieces.append({"name": f"bit{i + 1}", "tag": "golv",
                       "position": r3([sx * w / 4, -0.1, sz * d / 4]),
                       "components": [{"type": "MeshRenderer", "mesh": "box", "size": r3([w / 2 - 0.01, 0.2, d / 2 - 0.01]),
                                       "materials": [{"texture": "wood", "color": [0.4, 0.29, 0.19]}]},
                                      box_collider([w / 2 - 0.01, 0.2, d / 2 - 0.01]),
                                      {"type": "Rigidbody", "mass": 8, "isKinematic": True}]})
    base = BREAK
    return {"name": "breakingFloor", "position": r3([cx, GROUND, cz]), "children": pieces + [
        {"name": "triggerFallFloor", "static": True, "position": [0, 0.4, 0],
         "components": [box_collider([w - 0.2, 0.6, d - 0.2], trigger=True),
                        {"type": "triggerFallFloor", "bit1": base + "/bit1", "bit2": base + "/bit2",
                         "bit3": base + "/bit3", "bit4": base + "/bit4", "soundHolder": "Sounds/SoundEffects",
                         "placePlankTrigger": base + "/placePlankTrigger"}]},
        {"name": "placePlankTrigger", "static": True, "position": [0, 1.3, 0],
         "components": [box_collider([w + 2.0, 2.6, d + 2.2], trigger=True),
                        {"type": "placePlanka", "gameController": "GameController",
                         "highlightPlanka": base + "/highlightPlanka", "PlaceButton": "HUD/placeObjectButton",
                         "text": "HUD/MaybeUsePlanksText"}]},
        # Both lie flush with the floor: the doorway's lintel leaves no room for a raised board.
        {"name": "highlightPlanka", "active": False, "position": [0, -0.025, 0],
         "components": [{"type": "MeshRenderer", "mesh": "box", "size": r3([w + 0.3, 0.06, d + 0.3]),
                         "materials": [{"shader": "transparent", "color": [0.75, 0.9, 1.0, 0.35],
                                        "emission": [0.15, 0.2, 0.25]}]}]},
        {"name": "plankaHole", "tag": "golv", "active": False, "position": [0, -0.03, 0],
         "components": [{"type": "MeshRenderer", "mesh": "box", "size": r3([w + 0.3, 0.06, d + 0.3]),
                         "materials": [{"texture": "wood", "color": [0.55, 0.4, 0.26]}]},
                        box_collider([w + 0.3, 0.06, d + 0.3])]},
    ]}


# ---------------------------------------------------------------- the scene

def sounds():
    return {
        "PickUpObject": {"layers": [
            {"synth": "noise", "seconds": 0.18, "lowpass": 2500, "volume": 0.35, "attack": 0.005, "release": 0.15,
             "seed": 71},
            {"synth": "thump", "seconds": 0.12, "frequency": 160, "frequencyEnd": 90, "volume": 0.3, "release": 0.1}]},
        "PickUpKey": {"layers": [
            {"synth": "tone", "seconds": 0.25, "frequency": 2600, "wave": "triangle", "volume": 0.2, "release": 0.2},
            {"synth": "tone", "seconds": 0.3, "frequency": 3300, "wave": "triangle", "volume": 0.15, "attack": 0.05,
             "release": 0.25},
            {"synth": "noise", "seconds": 0.12, "lowpass": 7000, "volume": 0.15, "release": 0.1, "seed": 73}]},
        "PickUpCrossbow": {"layers": [
            {"synth": "creak", "seconds": 0.4, "frequency": 140, "volume": 0.4, "seed": 75},
            {"synth": "thump", "seconds": 0.15, "frequency": 120, "frequencyEnd": 70, "volume": 0.3}]},
        "PickUpTeddy": {"synth": "tone", "seconds": 0.35, "frequency": 700, "frequencyEnd": 1100, "wave": "square",
                        "volume": 0.12, "attack": 0.03, "release": 0.2},
        "PickUpGascan": {"synth": "noise", "seconds": 0.6, "lowpass": 600, "volume": 0.35, "attack": 0.05,
                         "release": 0.4, "seed": 77},
        "FallFloor": {"layers": [
            {"synth": "noise", "seconds": 0.9, "lowpass": 3000, "volume": 0.8, "attack": 0.002, "release": 0.7,
             "seed": 79},
            {"synth": "creak", "seconds": 0.5, "frequency": 90, "volume": 0.5, "seed": 81},
            {"synth": "thump", "seconds": 0.5, "frequency": 60, "frequencyEnd": 30, "volume": 0.9, "release": 0.4}]},
        "CrossbowLoad": {"layers": [
            {"synth": "creak", "seconds": 0.3, "frequency": 220, "volume": 0.35, "seed": 83},
            {"synth": "thump", "seconds": 0.08, "frequency": 400, "frequencyEnd": 200, "volume": 0.3}]},
        "ShotgunLoad": {"layers": [
            {"synth": "thump", "seconds": 0.1, "frequency": 500, "frequencyEnd": 250, "volume": 0.4},
            {"synth": "noise", "seconds": 0.15, "lowpass": 5000, "volume": 0.25, "release": 0.1, "seed": 85}]},
        "ShotgunEmpty": {"synth": "thump", "seconds": 0.12, "frequency": 320, "frequencyEnd": 180, "volume": 0.35},
        "PickUpLoaded": {"layers": [
            {"synth": "thump", "seconds": 0.1, "frequency": 300, "frequencyEnd": 150, "volume": 0.4},
            {"synth": "thump", "seconds": 0.1, "frequency": 520, "frequencyEnd": 260, "volume": 0.3}]},
    }


def clips():
    # The shotgun breaks open to show its chamber: loaded it closes again, empty it stays open.
    return {
        "Load": clip(0.5, curve(rotation=[[0, 0, 0, 0], [0.2, 25, 0, 0], [0.5, 0, 0, 0]])),
        "OpenEmpty": clip(0.3, curve(rotation=[[0, 0, 0, 0], [0.3, 25, 0, 0]])),
    }


def assets():
    return {"sound": sounds(), "clip": clips(), "sprite": {"AimRing": {"texture": "ui/aim_ring.png"}}}


def templates():
    out = [template(row) for row in ITEMS if row[0] != "teddy"]
    out.append({"name": "Dart", "tag": "arrow",
                "components": [item_shape("box", [0.3, 0.03, 0.03], [0.7, 0.65, 0.2]), box_collider([0.3, 0.04, 0.04]),
                               {"type": "Rigidbody", "mass": 0.1}]})
    return out


def objects():
    loose_items = [loose(BY_TAG[tag], BY_TAG[tag][5], spot, yaw=TURNED.get(tag, 0))
                   for tag, spot in FIXED.items() if tag != "shotgun"]
    loose_items.append(loose(BY_TAG["shotgun"], "Shotgun", FIXED["shotgun"], active=False))
    loose_items += [dart(f"Dart{i + 1}", spot) for i, spot in enumerate(DARTS)]
    loose_items += [shell(f"Shell{i + 1}", spot) for i, spot in enumerate(SHELLS)]
    shelf = {"name": "BedroomShelf", "static": True, "position": r3([5.75, UPPER + 1.99, 2.1]),
             "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.45, 0.04, 1.0],
                             "materials": [{"texture": "wood", "color": [0.42, 0.3, 0.2]}]},
                            box_collider([0.45, 0.04, 1.0])]}
    return [{"name": "Items", "children": loose_items + [shelf]}]


def adjust(scene, find, component):
    objects = scene["objects"]
    hud = find(objects, "HUD")
    hud["children"] += hud_objects()

    # The placement groups: the escape items at new places in each group.
    spot = 0
    for g, size in enumerate(GROUP_SIZES, start=1):
        for i in range(size):
            name = f"OP{g}" if i == 0 else f"OP{g}_{i + 1}"
            op = find(objects, f"PlacementGroups/{name}")
            tags = [t for k, t in enumerate(ESCAPE) if k % size == i]
            x, y, z = ESCAPE_SPOTS[(spot * 7 + g) % len(ESCAPE_SPOTS)]
            spot += 1
            op["position"] = [0, 0, 0]
            op["children"] = [loose(BY_TAG[t], BY_TAG[t][5], (x + 0.3 * k, y, z)) for k, t in enumerate(tags)]

    # The picture pieces at their three alternative places.
    for n, places in enumerate(PICTURE_PLACES, start=1):
        place = find(objects, f"House/GroundFloor/LivingRoom/tavelBitPlace{n}")
        place["position"] = [0, 0, 0]
        place["children"] = [loose(BY_TAG[f"tb{k + 1}"], f"PicturePiece{k + 1}", p) for k, p in enumerate(places)]

    # The breaking floor over the hole the plan leaves in the doorway.
    living = find(objects, "House/GroundFloor/LivingRoom")
    living["children"] = [c for c in living["children"] if c["name"] != "breakingFloor"] + [breaking_floor()]

    # The player: the item ray and its sounds, the view's hand and ray origin, the drop points.
    player = find(objects, "Player")
    player["components"].append(source(on_enable=False))
    player.setdefault("children", []).extend([
        {"name": "dropPoint", "position": [0, 0.15, 0.75]},
        {"name": "dropPointFreezeTrap", "position": [0, -1.3, 0.9]}])
    camera = find(objects, CAMERA)
    hands = [teddy_hand() if row[0] == "teddy" else hand_model(row) for row in ITEMS]
    camera.setdefault("children", []).extend([
        {"name": "SeeRay"},
        {"name": "Hand", "position": [0.2, -0.17, 0.5], "children": hands},
        {"name": "shootRay", "active": False}, {"name": "shootArrowRay", "active": False},
        {"name": "sprayParticle", "active": False}])

    pickup = component(player, "PickUp")
    shared = {"gameController": "GameController", "mittenRing": "HUD/mittenRing", "pickUpButton": "HUD/pickUpButton",
              "dropObjectButton": "HUD/dropButtonHolder/dropObjectButton", "dropPoint": "Player/dropPoint",
              "sprayButton": "HUD/remoteAndSprayButtonParent/sprayButton",
              "useRemoteButton": "HUD/remoteAndSprayButtonParent/useRemoteButton",
              "arrowButton": "HUD/shootButtonHolder/arrowButton", "shootArrowRay": CAMERA + "/shootArrowRay",
              "shootButton": "HUD/shootButtonHolder/shootButton", "shootRay": CAMERA + "/shootRay",
              "oldShotgunAnim": HAND + "/oldShotgun/oldShotgunAnim", "ammo": HAND + "/oldShotgun/ammo"}
    texts = {n: f"HUD/{n}" for n in list(NAME_TEXTS) + list(HINT_TEXTS)}
    pickup.update(shared)
    pickup.update(texts)
    pickup.update({"Morva": "MorvaParent/Morva", "MorvaStartPos": "MorvaStartPos", "SeeRay": CAMERA + "/SeeRay",
                   "layerMask": 256, "soundHolder": "Sounds/SoundEffects",
                   "plockaUppObject": "PickUpObject", "plockaUppNyckel": "PickUpKey",
                   "plockaUppCrossbow": "PickUpCrossbow", "pickUpTeddy": "PickUpTeddy",
                   "pickUpGascan": "PickUpGascan", "newArrow": "template:Dart",
                   "arrowArmborst": HAND + "/armborst/arrowArmborst",
                   "Armborstladdad": HAND + "/armborst/Armborstladdad",
                   "ArmborstOladdad": HAND + "/armborst/ArmborstOladdad",
                   "sprayParticle": CAMERA + "/sprayParticle"})
    pickup.update({row[1]: f"{HAND}/{row[1]}" for row in ITEMS})

    controller = find(objects, "GameController")
    inventory = component(controller, "InventoryController")
    inventory.update(shared)
    inventory.update(texts)
    inventory.update({"Morva": "MorvaParent/Morva", "dropPointFreezeTrap": "Player/dropPointFreezeTrap",
                      "newArrow": "template:Dart", "placeObjectButton": "HUD/placeObjectButton",
                      "highlightedPlanka": BREAK + "/highlightPlanka",
                      "highlightedPlankaTrigger": BREAK + "/placePlankTrigger", "plankaHole": BREAK + "/plankaHole"})
    for row in ITEMS:
        inventory[row[1]] = f"{HAND}/{row[1]}"
        inventory[row[2]] = f"template:{row[5]}"
    component(controller, "checkTheCar")

    # The day ends put the item buttons back.
    for script in ("endDay", "playerCaughtUnderBed"):
        ends = component(controller, script)
        ends.update({"dropButtonHolder": "HUD/dropButtonHolder", "shootButtonHolder": "HUD/shootButtonHolder",
                     "remoteAndSprayButtonParent": "HUD/remoteAndSprayButtonParent"})
    component(controller, "endDay")["sprayButton"] = "HUD/remoteAndSprayButtonParent/sprayButton"
    component(controller, "playerCaughtUnderBed")["dropButton"] = "HUD/dropButtonHolder/dropObjectButton"

    sound_bank = component(find(objects, "Sounds/SoundEffects"), "soundEffects")
    sound_bank.update({"fallFloor": "FallFloor", "crossbowLoad": "CrossbowLoad", "shotgunLoad": "ShotgunLoad",
                       "shotgunEmpty": "ShotgunEmpty", "pickUpLoaded": "PickUpLoaded"})
