"""Morva: her body and clips, her agent, colliders and probes, her controller and what it talks to
in the house (patrol points, look-at points of the hiding places, bear traps, door clips, stairs)."""
from kit import CAMERA, GROUND, MORVA, clip, curve, marker, r3, renderer, walk_house
from parts.openable_doors import UNLOCKS_TO

HOLDER = MORVA + "/animationHolder"

# Doors her probe reacts to; each gets the clips of its kind on a hinge child.
DOOR_TAGS = ("innerdoorClosed", "innerdoorLocked", "steeldoorLocked", "bastudoorLocked", "smalldoorClosed",
             "garde1Closed")
DOOR_CLIPS = ["InnerdoorOpen_d2", "InnerdoorLocked_d2", "InnerdoorOpen_d3", "InnerdoorLocked", "SmallDoorOpen_d1",
              "Garde1Open_d1"]

# The door script that retags a door while it swings open, by the door's closed tag.
DOOR_SCRIPTS = {"innerdoorClosed": "OpenCloseDoors", "smalldoorClosed": "OpenCloseSmallDoors",
                "garde1Closed": "OpenCloseGarde1"}

BEDS = [("House/UpperFloor/Bedroom/bed1", 1), ("House/UpperFloor/Room2/bed2", 2), ("House/UpperFloor/Room3/bed3", 3)]
HOUSE_COFFIN = "House/GroundFloor/Hall/houseCoffin"
BACKYARD_COFFIN = "House/Backyard/backyardCoffin"
CAR = "House/Garage/car"


def clips():
    """Simple clips: she is a figure that stands, walks, looks around, bends down and strikes."""
    body, head, arm = "Body", "Head", "ArmR"
    return {
        "idle": clip(2.0, curve(body, position=[[0, 0, 0.85, 0], [1, 0, 0.87, 0], [2, 0, 0.85, 0]]),
                     curve(head, rotation=[[0, 0, 0, 0], [2, 0, 0, 0]]), wrap="loop"),
        # Her footfalls call step() on her footsteps' script (from parts/perception.py).
        "Walk": clip(1.0, curve(body, position=[[0, 0, 0.85, 0], [0.25, 0, 0.9, 0], [0.5, 0, 0.85, 0],
                                                [0.75, 0, 0.9, 0], [1, 0, 0.85, 0]],
                                rotation=[[0, 0, -4, 0], [0.5, 0, 4, 0], [1, 0, -4, 0]]),
                     curve(arm, rotation=[[0, -20, 0, 0], [0.5, 20, 0, 0], [1, -20, 0, 0]]), wrap="loop",
                     events=[{"time": 0.25, "call": "step"}, {"time": 0.75, "call": "step"}]),
        "Look": clip(3.0, curve(head, rotation=[[0, 0, 0, 0], [0.8, 0, 60, 0], [1.6, 0, -60, 0], [3, 0, 0, 0]]),
                     curve(body, position=[[0, 0, 0.85, 0], [3, 0, 0.85, 0]]), wrap="loop"),
        "lookBed": clip(1.2, curve(body, position=[[0, 0, 0.85, 0], [1.2, 0, 0.45, 0.25]],
                                   rotation=[[0, 0, 0, 0], [1.2, 70, 0, 0]]),
                        curve(head, rotation=[[0, 0, 0, 0], [1.2, 15, 0, 0]])),
        "Hit": clip(0.9, curve(arm, rotation=[[0, 0, 0, 0], [0.4, -150, 0, 0], [0.6, 40, 0, 0], [0.9, 0, 0, 0]])),
        "Hit_d1": clip(0.9, curve(arm, rotation=[[0, 0, 0, 0], [0.5, -160, 0, 0], [0.65, 50, 0, 0], [0.9, 0, 0, 0]]),
                       curve(body, rotation=[[0, 0, 0, 0], [0.6, 15, 0, 0], [0.9, 0, 0, 0]])),
        # Door clips swing the door's hinge; a locked door only rattles. She pushes a door open hard:
        # it is out of her probe's way by the next step (a door still in it would stop her again). The
        # wardrobe's also fits the 0.5 s wait of its own door script.
        "InnerdoorOpen_d2": clip(0.8, curve("Hinge", rotation=[[0, 0, 0, 0], [0.02, 0, -75, 0], [0.8, 0, -100, 0]])),
        "InnerdoorOpen_d3": clip(0.6, curve("Hinge", rotation=[[0, 0, 0, 0], [0.02, 0, -80, 0], [0.6, 0, -100, 0]])),
        "SmallDoorOpen_d1": clip(0.6, curve("Hinge", rotation=[[0, 0, 0, 0], [0.02, 0, -75, 0], [0.6, 0, -100, 0]])),
        "Garde1Open_d1": clip(0.45, curve("Hinge", rotation=[[0, 0, 0, 0], [0.02, 0, -80, 0], [0.45, 0, -110, 0]])),
        "InnerdoorLocked_d2": clip(0.5, curve("Hinge", rotation=[[0, 0, 0, 0], [0.12, 0, -2, 0], [0.25, 0, 0, 0],
                                                                 [0.37, 0, -2, 0], [0.5, 0, 0, 0]])),
        "InnerdoorLocked": clip(0.5, curve("Hinge", rotation=[[0, 0, 0, 0], [0.25, 0, -1, 0], [0.5, 0, 0, 0]])),
    }


def assets():
    return {"clip": clips(),
            "sound": {"PCaught": {"layers": [{"synth": "thump", "seconds": 0.35, "volume": 0.9},
                                             {"synth": "noise", "seconds": 0.25, "lowpass": 900, "volume": 0.4,
                                              "seed": 11}]}}}


def templates():
    trap = [{"name": "Base", "components": [renderer("cylinder", [0.5, 0.05, 0.5], "metal")]},
            {"name": "JawA", "position": [0, 0.06, 0.12], "components": [renderer("box", [0.45, 0.08, 0.03], "metal")]},
            {"name": "JawB", "position": [0, 0.06, -0.12], "components": [renderer("box", [0.45, 0.08, 0.03], "metal")]}]
    organic = [{"name": "Base", "components": [renderer("cylinder", [0.5, 0.05, 0.5], "rust")]},
               {"name": "Teeth", "position": [0, 0.07, 0], "components": [renderer("box", [0.45, 0.1, 0.3], "plaster")]}]
    return [{"name": "bearTrap", "tag": "beartrap", "children": trap},
            {"name": "bearTrapOrganic", "tag": "beartrap", "children": organic}]


def objects():
    fields = {
        "morvaEye": MORVA + "/MorvaEye", "morvaLock": MORVA + "/MorvaLock", "animationHolder": HOLDER,
        "morvaEyeColor": MORVA + "/MorvaEyeColor", "doorRay": MORVA + "/doorRay", "checkGround": MORVA + "/checkGround",
        "player": "Player", "Player": "Player", "playerPos": CAMERA,
        "gameController": "GameController", "optionButton": "HUD/optionButton", "allBedButtons": "HUD/allBedButtons",
        "playerHukaKnapp": "HUD/crouchButton",
        # The crouch button is its own panel: a catch hides it, the next morning shows it again.
        "playerHukaKnappParent": "HUD/crouchButton", "playerSounds": "Sounds/SoundEffects",
        "bearTrap": "template:bearTrap", "bearTrapOrganic": "template:bearTrapOrganic",
        "bearTrapSP": MORVA + "/bearTrapSP",
        "speed": 2.5, "attackDistance": 4.0,
    }
    for i in range(1, 17):
        fields[f"nav{i}"] = f"Navigation/Nav{i}"
    her = {
        "name": "Morva", "position": r3([7.5, GROUND + 0.05, 8.5]), "rotation": [0, 180, 0], "tag": "morva",
        "components": [
            {"type": "NavMeshAgent", "speed": 1.2, "angularSpeed": 240, "acceleration": 8, "stoppingDistance": 0,
             "radius": 0.3, "height": 1.8},
            {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
            # Her close trigger: a player who lingers here is turned to and taken.
            {"type": "SphereCollider", "isTrigger": True, "radius": 1.1, "center": [0, 1.0, 0]},
            dict({"type": "EnemyAIMorva", "enabled": False}, **fields),
        ],
        "children": [
            {"name": "animationHolder", "components": [
                {"type": "Animation", "playOnEnable": True, "clip": "idle",
                 "clips": ["idle", "Walk", "Look", "lookBed", "Hit", "Hit_d1"], "speeds": {"Walk": 0.9}}],
             "children": [
                 {"name": "Body", "position": [0, 0.85, 0],
                  "components": [{"type": "MeshRenderer", "mesh": "cylinder", "size": [0.5, 1.7, 0.4],
                                  "materials": [{"texture": "fabric", "color": [0.15, 0.12, 0.12]}]}]},
                 {"name": "Head", "position": [0, 1.8, 0],
                  "components": [renderer("sphere", [0.28, 0.32, 0.28], "plaster")]},
                 {"name": "ArmR", "position": [0.3, 1.45, 0],
                  "children": [{"name": "Forearm", "position": [0, -0.35, 0],
                                "components": [renderer("box", [0.1, 0.7, 0.1], "fabric")]}]},
             ]},
            {"name": "MorvaEyeColor", "position": [0, 1.82, 0.13],
             "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.18, 0.04, 0.02],
                             "materials": [{"color": [0.588, 0.588, 0.588, 1], "emission": [0.2, 0.0, 0.0]}]}]},
            {"name": "MorvaEye", "position": [0, 1.8, 0.1], "components": [{"type": "EnemyEye"}]},
            # Her door probe looks 3 m ahead at waist height; her ground probe looks down.
            {"name": "doorRay", "position": [0, 1.0, 0.35]},
            {"name": "checkGround", "position": [0, 1.0, 0]},
            {"name": "bearTrapSP", "position": [0, 0.02, -0.9]},
            {"name": "MorvaLock", "active": False, "position": [0, 1.82, 0.15],
             "components": [renderer("box", [0.3, 0.08, 0.03], "fabric")]},
        ]}
    return [{"name": "MorvaParent", "children": [her]}]


def _doors(scene):
    for o, path in walk_house(scene):
        if o.get("tag") in DOOR_TAGS and any(c["name"] == "Leaf" for c in o.get("children", [])):
            yield o, path


def adjust(scene, find, component):
    her = find(scene["objects"], MORVA)
    brain = component(her, "EnemyAIMorva")

    # Doors she meets play the clips of her door table on their hinge (which the door part hangs the leaf on).
    for door, path in _doors(scene):
        component(door, "Animation").update({"playOnEnable": False, "clips": DOOR_CLIPS})
        closed = UNLOCKS_TO.get(path, door["tag"])
        if closed in DOOR_SCRIPTS:
            component(door, DOOR_SCRIPTS[closed])

    # Beds: look-at points (made by the plan), their views and under-bed sounds.
    for path, n in BEDS:
        bed = find(scene["objects"], path)
        if not bed:
            continue
        brain[f"bedtargetTemp{n}"] = f"{path}/bedtargetTemp{n}"
        cam = find(scene["objects"], f"{path}/BedCam{n}")
        if cam:
            component(cam, "bedEyes" if n == 1 else f"bedEyes{n}")
            brain[f"bedCam{n}"] = f"{path}/BedCam{n}"
        bed["children"].append({"name": f"soundHolder{n}", "position": [0, 0.2, 0], "components": [
            {"type": "AudioSource", "volume": 1.0, "spatial": True},
            {"type": "soundEffectsBeds", "PCaught": "PCaught"}]})
        brain[f"soundHolder{n}"] = f"{path}/soundHolder{n}"

    # Coffins and the car: where she stands to look, where the player is put when pulled out.
    for path, look, place, lid, head, view in [
            (HOUSE_COFFIN, "coffintargetTemp4", "PlayerCoffinPos", "coffinLock", "coffinHead1", "CoffinCam"),
            (BACKYARD_COFFIN, "coffintargetTempBY", "PlayerCoffinBYPos", "coffinLockBY", "coffinHead2", "CoffinCam")]:
        coffin = find(scene["objects"], path)
        if not coffin:
            continue
        coffin["children"] += [marker(look, [1.4, 0.0, 0.0]), marker(place, [0.9, 0.05, 0.6])]
        brain[look] = f"{path}/{look}"
        brain[place] = f"{path}/{place}"
        if find(scene["objects"], f"{path}/Lid"):
            brain[lid] = f"{path}/Lid"
        if find(scene["objects"], f"{path}/{view}"):
            brain[head] = f"{path}/{view}"
    car = find(scene["objects"], CAR)
    if car:
        car["children"] += [marker("cartargetTemp", [-2.0, 0.0, 0.0]), marker("PlayerCarPos", [-1.6, 0.05, 0.8])]
        brain["cartargetTemp"] = f"{CAR}/cartargetTemp"
        brain["PlayerCarPos"] = f"{CAR}/PlayerCarPos"

    # The scripts on the game controller that her catch and her tidying call.
    controller = find(scene["objects"], "GameController")
    for script in ("playerCaughtUnderBed", "furnitureControlls", "playerInBeartrap", "checkTheCar"):
        component(controller, script)
