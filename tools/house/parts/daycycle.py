"""The day cycle: the day start on the game controller with the screen it fades (black screen, day titles,
stick and buttons), the sounds and musics it starts, the in-bed view with its clips of getting up and the
placement groups it fills; the capture on the player, the day end and the door reset on the game controller,
and the clips and holders they play on."""
from kit import (ATTIC, BASEMENT, CAMERA, GROUND, LINE_Y, UPPER, clip, curve, group, image, r3, rect, solid, source,
                 teddy, text, ui)

DOORS = {  # resetDay field -> object path in the house
    "door1": "House/GroundFloor/door1", "door2": "House/UpperFloor/Room3/door2",
    "door3": "House/GroundFloor/door3", "door4": "House/UpperFloor/Nursery/door4",
    "door5": "House/GroundFloor/Bathroom/door5", "door6": "House/GroundFloor/door6",
    "door7": "House/GroundFloor/Hall/wardrobe/door7", "door8": "House/GroundFloor/Hall/wardrobe/door8",
    "door9": "House/Attic/atticWardrobe/door9", "door10": "House/Attic/door10",
    "loda1": "House/GroundFloor/Kitchen/Drawers/loda1", "loda2": "House/GroundFloor/Kitchen/Drawers/loda2",
    "loda3": "House/GroundFloor/Kitchen/Drawers/loda3", "loda4": "House/GroundFloor/Kitchen/Drawers/loda4",
    "loda5": "House/GroundFloor/Utility/Drawers/loda5", "loda6": "House/GroundFloor/Utility/Drawers/loda6",
    "loda7": "House/GroundFloor/Utility/Drawers/loda7", "loda8": "House/GroundFloor/Utility/Drawers/loda8",
    "loda9": "House/UpperFloor/Bedroom/Nightstand/loda9", "loda10": "House/UpperFloor/Room2/Dresser/loda10",
    "loda11": "House/UpperFloor/Room3/Desk/loda11", "loda12": "House/UpperFloor/Room3/Desk/loda12",
    "kylDoor": "House/GroundFloor/Kitchen/kylskap/kylDoor",
    **{f"kitchenDoor{i}": f"House/GroundFloor/Kitchen/KitchenCupboards/kitchenDoor{i}" for i in range(1, 7)},
    "vitrinDoor1": "House/GroundFloor/LivingRoom/weaponCabinet/vitrinDoor1",
    "vitrinDoor2": "House/GroundFloor/LivingRoom/weaponCabinet/vitrinDoor2",
    "vitrinDoor3": "House/GroundFloor/Hall/glassCabinet/vitrinDoor3",
    "vitrinDoor4": "House/GroundFloor/Hall/glassCabinet/vitrinDoor4",
}

DAY_TITLES = [("day1", "Day 1"), ("day2", "Day 2"), ("day3", "Day 3"), ("day4", "Day 4"),
              ("day5", "Day 5"), ("day6", "Day 6"), ("day5LastDay", "Day 5\nThe last day")]


def hud():
    """The screen the day start fades: black screen, day titles, crosshair, stick and buttons, messages."""
    centre = ((0.5, 0.5), (0.5, 0.5))
    full = ((0, 0), (1, 1))
    titles = [ui(f"{field}Text", rect(*centre, (0, 60), (900, 200)),
                 text(label, 84, (0.62, 0.05, 0.04, 0.0)))
              for field, label in DAY_TITLES]
    return {"name": "HUD", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortOrder": 10}], "children": [
        ui("swipe", rect(*full), {"type": "TouchLookArea"}),
        ui("BlackScreen", rect(*full), image((0, 0, 0, 1), raycastTarget=False)),
        # The fourth morning's blood over the view.
        ui("bloodscreenDay4", rect(*full), image((0.5, 0.0, 0.0, 0.35), raycastTarget=False), active=False),
        *titles,
        ui("mittPrick", rect(*centre, (0, 0), (6, 6)), image((0.9, 0.9, 0.9, 0.7), raycastTarget=False),
           active=False),
        ui("joystick", rect((0, 0), (0, 0), (190, 190), (260, 260)), {"type": "TouchStick", "knob": "./Stick"},
           active=False, children=[
               ui("Ring", rect(*centre, (0, 0), (240, 240)), image((1, 1, 1, 0), raycastTarget=False)),
               ui("Stick", rect(*centre, (0, 0), (110, 110)), image((1, 1, 1, 0), raycastTarget=False))]),
        ui("crouchButton", rect((1, 0), (1, 0), (-150, 170), (130, 130)), image((0.3, 0.3, 0.3, 0.6)),
           {"type": "Button"}, active=False, children=[ui("Label", rect(*full), text("Crouch", 24))]),
        ui("optionButton", rect((1, 1), (1, 1), (-70, -70), (90, 90)), image((0.3, 0.3, 0.3, 0.6)),
           {"type": "Button"}, active=False, children=[ui("Label", rect(*full), text("II", 30))]),
        ui("allBedButtons", rect(*full), active=False),
        ui("haveToLeaveText", rect((0.5, 1), (0.5, 1), (0, -90), (800, 70)),
           text("You have to get out of this house.", 34), active=False),
        ui("MorvaMessage", rect((0.5, 1), (0.5, 1), (0, -150), (800, 70)),
           text("Practice: Morva cannot end your game.", 28), active=False),
        ui("playerGetExtraDay", rect(*centre, (0, LINE_Y), (900, 90)),
           {"type": "Text", "text": "The picture is whole. You have one more day.", "fontSize": 36,
            "color": [0.9, 0.8, 0.5, 1], "alignment": "MiddleCenter", "enabled": False},
           {"type": "MorvaGoneText", "text": "HUD/playerGetExtraDay"}),
    ]}


def bed_rig():
    """The in-bed camera with the clips of lying in bed and getting up."""
    return {"name": "PlayerCamInBed", "position": r3([1.2, UPPER + 0.95, 1.4]), "rotation": [-80, 0, 0],
            "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 35, "depth": 1},
                           {"type": "AudioListener"},
                           {"type": "Animation", "clips": ["PlayerInBed", "PlayerInBed2", "PlayerInBed3"]}]}


def bed_clip(yaw_end, sway):
    return clip(10.0, curve(
        position=[[0, 1.2, UPPER + 0.95, 1.4], [6, 1.2, UPPER + 1.05, 1.5], [10, 1.5, UPPER + 1.35, 1.9]],
        rotation=[[0, -80, 0, 0], [3, -70, sway, 0], [6, -40, -sway, 0], [10, 5, yaw_end, 0]]))


def sounds():
    """The title sting, the bed sheets, the ambience and the two musics."""
    return {
        "TitleSting": {"layers": [
            {"synth": "tone", "seconds": 2.5, "frequency": 55, "frequencyEnd": 48, "wave": "saw", "volume": 0.5,
             "attack": 0.02, "release": 2.0},
            {"synth": "noise", "seconds": 1.5, "lowpass": 900, "volume": 0.3, "attack": 0.01, "release": 1.2,
             "seed": 3}]},
        "BedSheets": {"synth": "noise", "seconds": 2.0, "lowpass": 1500, "volume": 0.25, "attack": 0.3,
                      "release": 1.2, "seed": 9},
        "Ambience": {"layers": [
            {"synth": "noise", "seconds": 8.0, "lowpass": 300, "volume": 0.25, "seed": 21},
            {"synth": "tone", "seconds": 8.0, "frequency": 41, "volume": 0.12}]},
        "HouseMusic": {"layers": [
            {"synth": "tone", "seconds": 12.0, "frequency": 65.4, "volume": 0.25, "attack": 2, "release": 3},
            {"synth": "tone", "seconds": 12.0, "frequency": 77.8, "volume": 0.15, "attack": 4, "release": 3},
            {"synth": "tone", "seconds": 12.0, "frequency": 98.0, "volume": 0.10, "attack": 6, "release": 2}]},
        "NightmareMusic": {"layers": [
            {"synth": "tone", "seconds": 12.0, "frequency": 61.7, "wave": "saw", "volume": 0.18, "attack": 2,
             "release": 3},
            {"synth": "tone", "seconds": 12.0, "frequency": 65.4, "wave": "saw", "volume": 0.18, "attack": 3,
             "release": 3},
            {"synth": "noise", "seconds": 12.0, "lowpass": 200, "volume": 0.2, "seed": 5}]},
    }


# Places for the placement groups' items: (x, y, z) on the floors.
ITEM_SPOTS = [
    (2.0, GROUND + 0.8, 11.4), (4.8, GROUND + 0.5, 5.4), (0.6, GROUND + 1.2, 4.2), (13.0, GROUND + 1.1, 0.5),
    (14.5, GROUND + 0.7, 10.5), (7.5, GROUND + 0.05, 6.4), (19.0, GROUND + 0.95, 7.2),
    (0.5, UPPER + 0.6, 3.4), (4.5, UPPER + 0.95, 11.6), (12.5, UPPER + 0.8, 0.5), (14.5, UPPER + 0.8, 10.5),
    (8.0, UPPER + 0.05, 11.2), (1.0, BASEMENT + 0.5, 1.5), (12.0, BASEMENT + 0.1, 2.0),
    (4.5, BASEMENT + 0.9, 11.0), (14.0, BASEMENT + 0.1, 10.8), (3.0, ATTIC + 0.05, 6.0), (13.0, ATTIC + 0.05, 10.0),
    (8.0, GROUND + 0.05, 24.0), (16.0, GROUND + 0.7, 26.0), (2.0, GROUND + 1.25, 26.0), (21.0, GROUND + 0.05, 2.0),
    (3.0, GROUND + 0.5, 3.2), (1.2, UPPER + 0.7, 9.5), (10.5, GROUND + 0.05, 10.5), (7.5, BASEMENT + 0.05, 1.0),
]
GROUP_SIZES = [7, 5, 6, 7, 7]


def placement_groups():
    groups = []
    for g, size in enumerate(GROUP_SIZES, start=1):
        for i in range(size):
            name = f"OP{g}" if i == 0 else f"OP{g}_{i + 1}"
            x, y, z = ITEM_SPOTS[(g * 5 + i * 3) % len(ITEM_SPOTS)]
            groups.append({"name": name, "active": False, "position": r3([x, y, z]), "children": [
                solid("Item", [0, 0.06, 0], [0.18, 0.12, 0.12], "metal", static=False)]})
    return group("PlacementGroups", groups)


def day_start():
    """The day start on the game controller: what it fades, moves and switches on each morning."""
    fields = {f: f"HUD/{f}Text" for f, _ in DAY_TITLES}
    fields.update({f"{f}Text": f"HUD/{f}Text" for f, _ in DAY_TITLES})
    fields.update({f"OP{g}" if i == 0 else f"OP{g}_{i + 1}": f"PlacementGroups/OP{g}" + ("" if i == 0 else f"_{i + 1}")
                   for g, size in enumerate(GROUP_SIZES, start=1) for i in range(size)})
    start = {
        "type": "startNewDay", "fadeTextSpeed": 1, "blackScreenTexture": "HUD/BlackScreen",
        "bloodOnBed": "bloodOnBed", "bloodscreenDay4": "HUD/bloodscreenDay4",
        "animationHolder": "PlayerCamInBed", "playerInBed": "PlayerCamInBed", "Player": "Player",
        "playerCam": CAMERA, "clipPlaneHolder": CAMERA, "joystick": "HUD/joystick",
        "joystickTexture": "HUD/joystick/Stick", "joystickRingTexture": "HUD/joystick/Ring",
        "crouchButton": "HUD/crouchButton", "optionButton": "HUD/optionButton",
        "allBedButtons": "HUD/allBedButtons", "mittPrick": "HUD/mittPrick",
        "Morva": "MorvaParent/Morva", "MorvaEye": "MorvaParent/Morva/MorvaEye",
        "MorvaEyeColor": "MorvaParent/Morva/MorvaEyeColor", "doorRoom2": "doorRoom2",
        "gameController": "GameController", "soundHolder": "Sounds/TitleSting", "soundHolder2": "Sounds/Sound1",
        "musicHolder": "Sounds/musicHolder", "musicHolderNightmare": "Sounds/musicHolderNightmare",
        "kliverUrBedLjud": "Sounds/kliverUrBedLjud", "haveToLeaveText": "HUD/haveToLeaveText",
        "KnarrandeGolv": "KnarrandeGolv", "KnarrandeGolvExtreme": "KnarrandeGolvExtreme",
        "savedValue": "SensitivityHolder", "tavla": "tavla", "tavelBitPlace1": "tavelBitPlace1",
        "tavelBitPlace2": "tavelBitPlace2", "tavelBitPlace3": "tavelBitPlace3",
        "playerGetExtraDay": "HUD/playerGetExtraDay", "Teddy": "template:Teddy", "TeddyPos": "TeddyPos",
        "MorvaMessage": "HUD/MorvaMessage", "bloodHanging": "bloodHanging", "rats": "rats",
    }
    start.update(fields)
    return start


def objects():
    """The game controller, the sounds, the screen, the bed's view and the placement groups."""
    return [
        {"name": "GameController", "components": [day_start(), {"type": "playerDead"}, {"type": "setGameQuality"}]},
        {"name": "SensitivityHolder", "components": [{"type": "saveSensitivityData"}]},
        {"name": "Sounds", "children": [
            {"name": "TitleSting", "components": [source(on_enable=False), {"type": "SoundEffectsPlayerInBed",
                                                                  "startText": "TitleSting"}]},
            {"name": "Sound1", "components": [source("Ambience", loop=True, on_enable=True, volume=0.6),
                                              {"type": "backgroundSound"}]},
            {"name": "musicHolder", "active": False,
             "components": [source("HouseMusic", loop=True, on_enable=True, volume=0.5)]},
            {"name": "musicHolderNightmare", "active": False,
             "components": [source("NightmareMusic", loop=True, on_enable=True, volume=0.5)]},
            {"name": "kliverUrBedLjud", "active": False,
             "components": [source("BedSheets", loop=False, on_enable=True, volume=0.7)]},
        ]},
        hud(),
        bed_rig(),
        placement_groups(),
        {"name": "bloodHanging", "active": False, "position": r3([8.0, GROUND + 2.4, 5.0]),
         "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.6, 1.0, 0.02],
                         "materials": [{"shader": "transparent", "color": [0.4, 0.02, 0.02, 0.9]}]}]},
    ]


def templates():
    # The teddy a new day puts back in the nursery.
    return [teddy("Teddy", [0, 0, 0], body=True)]


def assets():
    # Getting up: three ways of looking round from the pillow. Dying: the view falls over sideways to the
    # floor; at speed -50 it snaps back upright.
    return {"sound": sounds(), "clip": {
        "PlayerInBed": bed_clip(90, 8), "PlayerInBed2": bed_clip(60, 14), "PlayerInBed3": bed_clip(120, 4),
        "PlayerDie": clip(1.2, curve(position=[[0, 0, 0, 0], [1.2, 0, -1.5, 0.2]],
                                     rotation=[[0, 0, 0, 0], [0.8, -20, 0, 60], [1.2, -25, 0, 80]]))}}


def adjust(scene, find, component):
    objects = scene["objects"]
    camera = find(objects, CAMERA)
    if camera is not None:
        anim = component(camera, "Animation")
        clips = anim.setdefault("clips", [])
        if "PlayerDie" not in clips:
            clips.append("PlayerDie")

    player = find(objects, "Player")
    if player is not None:
        component(player, "openDoors")
        component(player, "playerCaught").update({
            "morva": "MorvaParent/Morva", "morvaEye": "MorvaParent/Morva/MorvaEye", "playerEye": "Player/Head",
            "speed": 3, "joystick": "HUD/joystick", "swipe": "HUD/swipe", "duckaKnapp": "HUD/crouchButton",
            "playerHukaKnapp": "HUD/crouchButton", "optionButton": "HUD/optionButton",
            "footstepScriptHolder": CAMERA, "player": "Player", "dooropener": "Player", "seeHolder": "Player",
            "MainCam": CAMERA, "soundHolder": "Sounds/SoundEffects", "gameController": "GameController"})

    controller = find(objects, "GameController")
    if controller is None:
        return
    component(controller, "InventoryController")
    component(controller, "morvaRestart")
    component(controller, "resetDay").update(DOORS)
    common = {
        "blackScreenTexture": "HUD/BlackScreen", "daysCountHolder": "GameController",
        "playerBedAnim": "PlayerCamInBed", "playerInBedCam": "PlayerCamInBed", "Morva": "MorvaParent/Morva",
        "Player": "Player", "PlayerStartPos": "PlayerStartPos", "MorvaStartPos": "MorvaStartPos",
        "playerCam": CAMERA, "joystick": "HUD/joystick", "joystickTexture": "HUD/joystick/Stick",
        "joystickRingTexture": "HUD/joystick/Ring", "crouchButton": "HUD/crouchButton",
        "optionButton": "HUD/optionButton", "mittPrick": "HUD/mittPrick", "DoorHolder": "Player",
        "PickUpHolder": "Player", "soundHolder2": "Sounds/Sound1", "teddyMusicHolder": "teddyMusicHolder",
        "morvaHuntMusicHolder": "MorvaHuntMusicHolder", "bastuSteamHolder": "House/Basement/Sauna/bastuSteamHolder",
    }
    component(controller, "endDay").update(dict(common, **{
        "gameController": "GameController", "playerHead": "Player/Head", "swipe": "HUD/swipe",
        "furnitureHolder": "GameController", "Sound1": "Sounds/Sound1", "Sound2": "Sounds/Sound2",
        "cameraSee": "House/Basement/PrisonCell/cameraSee",
        "prisonDoorTrigger": "House/Basement/PrisonCell/prisonDoorTrigger",
        "prisonDoor": "House/Basement/PrisonCell/prisonDoor", "prisonGaller": "House/Basement/PrisonCell/prisonGaller"}))
    component(controller, "playerCaughtUnderBed").update(dict(common, **{
        "furnitureHolder": "GameController", "allBedButtons": "HUD/allBedButtons",
        "bedCam1Holder": "House/UpperFloor/Bedroom/bed1/BedCam1",
        "bedCam2Holder": "House/UpperFloor/Room2/bed2/BedCam2",
        "bedCam3Holder": "House/UpperFloor/Room3/bed3/BedCam3",
        "bedCam1": "House/UpperFloor/Bedroom/bed1/BedCam1", "bedCam2": "House/UpperFloor/Room2/bed2/BedCam2",
        "bedCam3": "House/UpperFloor/Room3/bed3/BedCam3"}))
