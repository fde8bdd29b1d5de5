"""The day cycle: the capture on the player, the day end and the door reset on
the game controller, and the clips and holders they play on."""
from kit import CAMERA, GROUND, door, r3, solid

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

def assets():
    # The view falls over sideways to the floor; at speed -50 it snaps back upright.
    return {"clip": {"PlayerDie": {"length": 1.2, "wrap": "once", "curves": [{
        "position": [[0, 0, 0, 0], [1.2, 0, -1.5, 0.2]],
        "rotation": [[0, 0, 0, 0], [0.8, -20, 0, 60], [1.2, -25, 0, 80]]}]}}}


def adjust(scene, find, component):
    objects = scene["objects"]
    # The hall's glass cabinet, whose two doors the day reset closes too.
    hall = find(objects, "House/GroundFloor/Hall")
    if hall is not None and find(hall["children"], "glassCabinet") is None:
        hall["children"].append({"name": "glassCabinet", "position": r3([9.5, GROUND, 0.45]), "children": [
            solid("Body", [0, 0.9, 0], [1.2, 1.8, 0.45], "darkwood"),
            door("vitrinDoor3", [-0.6, 0.2, 0.24], 0, "vitrindoorLclosed", width=0.6, height=1.5),
            door("vitrinDoor4", [0.6, 0.2, 0.24], 180, "vitrindoorRclosed", width=0.6, height=1.5)]})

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
