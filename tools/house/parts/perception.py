"""What Morva perceives and how she sounds: her eye with its field-of-view camera and the close-view
volume, her ear volumes where the player makes noise, the noise-marker template, the prison cell's
camera trap (camera volume, noise makers, blinking lamp with its beep, the volume at the cell door),
her voice, her floor and gravel footsteps, and the hunt and teddy music.

The longer sounds (music, laugh, murmurs) are written by tools/sounds/morva_sounds.py into
content/sounds; the short ones are synthesised from the descriptions below.
"""
from kit import ATTIC, BASEMENT, GROUND, MORVA, UPPER, box_collider, clip, curve, r3, source, walk

HER_LAYER = 10      # the eye's line test skips her own body
MARKER = "template:TempNavObjects"
CAMERA_VOLUME = {"center": [-2.0, -1.7, 1.2], "size": [4.4, 2.2, 2.8]}  # the cell, away from its door


def sounds():
    def step(seed, freq):
        return {"layers": [{"synth": "thump", "seconds": 0.18, "frequency": freq, "frequencyEnd": freq * 0.6,
                            "volume": 0.6, "release": 0.15},
                           {"synth": "noise", "seconds": 0.08, "lowpass": 1800, "volume": 0.25, "release": 0.07,
                            "seed": seed}]}

    def crunch(seed):
        return {"layers": [{"synth": "noise", "seconds": 0.22, "lowpass": 3500, "volume": 0.45, "attack": 0.01,
                            "release": 0.18, "seed": seed},
                           {"synth": "thump", "seconds": 0.12, "frequency": 70, "volume": 0.3, "release": 0.1}]}

    out = {f"MorvaStepFloor{i}": step(30 + i, 90 + 12 * i) for i in range(1, 4)}
    out.update({f"MorvaStepGravel{i}": crunch(40 + i) for i in range(1, 4)})
    out.update({
        "CamBeep": {"synth": "tone", "seconds": 0.12, "frequency": 1760, "wave": "square", "volume": 0.35,
                    "attack": 0.005, "release": 0.03},
        "FloorCreak": {"synth": "creak", "seconds": 0.8, "frequency": 85, "volume": 0.8, "lowpass": 2500},
        "StairCreak": {"synth": "creak", "seconds": 1.0, "frequency": 60, "volume": 0.9, "lowpass": 2000},
        "MorvaHuntMusic": {"file": "MorvaHuntMusic.wav"},
        "TeddyMusicBox": {"file": "TeddyMusicBox.wav"},
        "MorvaLaugh": {"file": "MorvaLaugh.wav"},
        "MorvaMurmur": {"file": "MorvaMurmur.wav"},
        "MorvaGiggle": {"file": "MorvaGiggle.wav"},
        "MorvaHiss": {"file": "MorvaHiss.wav"},
    })
    return out


def assets():
    return {"sound": sounds(),
            "texture": {"CamLampRed": {"generate": "metal", "seed": 3, "size": 16, "tint": [1.0, 0.12, 0.08]},
                        "CamLampGrey": {"generate": "metal", "seed": 3, "size": 16, "tint": [0.3, 0.3, 0.3]}},
            "clip": {
                # The cell door stands open into the cell until the camera slams it.
                "prisondoorClose": clip(0.6, curve(rotation=[[0, 0, 90, 0], [0.6, 0, 0, 0]])),
                "prisondoorOpen": clip(1.2, curve(rotation=[[0, 0, 0, 0], [1.2, 0, 90, 0]])),
            }}


def templates():
    # A noise marker: only its place matters; no solid collider, so nothing bumps into it.
    return [{"name": "TempNavObjects", "tag": "noiseobject"}]


def ear(name, center, size, creak):
    """A volume where the player makes noise: she hears it and runs there."""
    return {"name": name, "static": True, "position": r3(center),
            "components": [box_collider(size, trigger=True), source(spatial=True),
                           {"type": "MorvaHear", "Morva": "MorvaParent", "spawnObject": MARKER,
                            "PlayerLjud": creak}]}


def noise_maker(i, pos):
    """A tin hanging in the cell; shown by the camera, it falls and clatters on the floor."""
    return {"name": f"noiceObject{i}", "active": False, "position": r3(pos),
            "components": [{"type": "MeshRenderer", "mesh": "cylinder", "size": [0.12, 0.16, 0.12],
                            "materials": [{"texture": "metal", "color": [0.5, 0.5, 0.52]}]},
                           box_collider([0.14, 0.18, 0.14], trigger=True),
                           {"type": "Rigidbody", "mass": 0.3},
                           {"type": "noiceObjectFalls", "spawnObject": MARKER}]}


def objects():
    y = BASEMENT
    return [
        # Where the player makes noise: the stairs and, in the hall, the creaking boards (below).
        ear("MorvaHearHallStairs", [9.25, GROUND + 1.2, 5.7], [1.4, 2.4, 1.2], "StairCreak"),
        ear("MorvaHearCellarStairs", [1.05, (BASEMENT + GROUND) / 2 + 1.2, 8.9], [1.4, 2.6, 1.4], "StairCreak"),
        ear("MorvaHearAtticStairs", [6.95, (UPPER + ATTIC) / 2 + 1.2, 2.7], [1.4, 2.6, 1.4], "StairCreak"),
        # The cell's noise makers, hanging above its floor.
        {"name": "prisonNoiseMakers", "children": [
            noise_maker(i + 1, p) for i, p in enumerate([(0.8, y + 2.6, 0.8), (4.2, y + 2.6, 3.0),
                                                         (1.2, y + 2.6, 3.0), (3.8, y + 2.6, 0.9)])]},
        {"name": "MorvaHuntMusicHolder", "components": [source("MorvaHuntMusic", loop=True, volume=0),
                                                        {"type": "fadeUpDownMorvaHunt"}]},
        {"name": "teddyMusicHolder", "components": [source("TeddyMusicBox", loop=True, volume=0),
                                                    {"type": "fadeUpDownTeddyMusic"}]},
    ]


# ---------------------------------------------------------------- adjustments

def morva_senses(scene, find, component):
    her = find(scene["objects"], MORVA)
    # Her eye: the camera is only her field of view (switched off: it draws nothing).
    # 60 degrees high is about 90 across on a wide screen; she sees at most 28 m (800 squared).
    eye = find(scene["objects"], MORVA + "/MorvaEye")
    component(eye, "Camera").update({"enabled": False, "fieldOfView": 60, "nearClipPlane": 0.1,
                                     "farClipPlane": 30})
    component(eye, "EnemyEye").update({"myTransform": MORVA + "/MorvaEye", "target": "Player",
                                       "morva": MORVA, "playerCrouch": "HUD/crouchButton"})
    her["children"] += [
        # Right beside her, where her eye does not look.
        {"name": "morvaSeePlayerTrigger", "position": [0, 1.0, 0],
         "components": [box_collider([2.6, 2.0, 2.6], trigger=True),
                        {"type": "morvaSeePlayerTrigger", "morva": MORVA}]},
        # Her voice moves with her.
        {"name": "morvaSounds", "position": [0, 1.6, 0], "components": [
            source(spatial=True),
            {"type": "MorvaSounds", "Glaugh": ["MorvaMurmur", "MorvaGiggle", "MorvaHiss"], "skratt": "MorvaLaugh"}]}]
    # Her footsteps, on the object with her clips; the "Walk" clip's footfalls call step().
    holder = find(scene["objects"], MORVA + "/animationHolder")
    component(holder, "AudioSource").update({"volume": 1.0, "spatial": True})
    component(holder, "MorvaFootstep").update({
        "footstepMorva": [f"MorvaStepFloor{i}" for i in range(1, 4)],
        "footstepGrusMorva": [f"MorvaStepGravel{i}" for i in range(1, 4)]})
    # What her controller needs from this part.
    component(her, "EnemyAIMorva").update({"morvaSounds": MORVA + "/morvaSounds",
                                           "MorvaHuntMusicHolder": "MorvaHuntMusicHolder",
                                           "teddyMusicHolder": "teddyMusicHolder"})
    # The eye's line test looks past her own body.
    for o, _ in walk(find(scene["objects"], "MorvaParent")):
        o["layer"] = HER_LAYER


def creaking_boards(scene, find):
    for group_path, center, size in [("House/GroundFloor/Hall/KnarrandeGolv", [8.0, GROUND + 1.2, 2.0], [1.8, 2.4, 1.2]),
                                     ("House/GroundFloor/Hall/KnarrandeGolvExtreme", [8.2, GROUND + 1.2, 4.0],
                                      [2.8, 2.4, 1.6])]:
        boards = find(scene["objects"], group_path)
        if boards:
            boards["children"].append(ear("MorvaHear", center, size, "FloorCreak"))


def prison_cell(scene, find, component):
    cell = "House/Basement/PrisonCell"
    y = BASEMENT
    camera = find(scene["objects"], cell + "/cameraSee")
    lamp = find(scene["objects"], cell + "/camLamp")
    door = find(scene["objects"], cell + "/prisonDoor")
    bars = find(scene["objects"], cell + "/prisonGaller")
    if not (camera and lamp and door):
        return
    # The door stands open into the cell (as the plan hangs it); the camera's clip slams it.
    component(door, "Animation").update({"clips": ["prisondoorClose", "prisondoorOpen"], "playOnEnable": False})
    component(door, "prisonDoorOpenClose")
    # The bars are the door's leaf: in the doorway only a closing collider stays, off until the cell is shut.
    if bars:
        for bar in bars.get("children", []):
            bar["active"] = False
        bars.setdefault("components", []).append(
            {"type": "BoxCollider", "size": [1.4, 3.0, 0.1], "center": [2.5, y + 1.5, 4.0], "enabled": False})
    # The lamp blinks grey and red on its own material and beeps on red.
    lamp["components"][0]["materials"] = [{"texture": "CamLampGrey", "color": [1, 1, 1],
                                           "emission": [0.25, 0.03, 0.03]}]
    component(lamp, "AudioSource").update({"volume": 1.0, "spatial": True})
    component(lamp, "camLampBlink").update({"red": "CamLampRed", "grey": "CamLampGrey", "pipljud": "CamBeep"})
    # The camera watches the cell from its corner; it fires once per game.
    camera["active"] = True
    camera["static"] = True  # fixed in its corner: its volume never pairs with the walls
    camera["components"].append({"type": "BoxCollider", "isTrigger": True, **CAMERA_VOLUME})
    camera["components"].append({
        "type": "cameraSeeTrigger",
        "noiceObject1": "prisonNoiseMakers/noiceObject1", "noiceObject2": "prisonNoiseMakers/noiceObject2",
        "noiceObject3": "prisonNoiseMakers/noiceObject3", "noiceObject4": "prisonNoiseMakers/noiceObject4",
        "Morva": "MorvaParent", "player": "Player", "doorTrigger": cell + "/prisonDoorTrigger",
        "cameraAlarm": cell + "/camLamp", "prisonDoor": cell + "/prisonDoor"})
    # Outside the cell door: she finds the player locked in, or the player walks out here.
    cell_obj = find(scene["objects"], cell)
    cell_obj["children"].append({
        "name": "prisonDoorTrigger", "active": False, "static": True, "position": r3([2.5, y + 1.3, 4.8]),
        "components": [box_collider([1.8, 2.6, 1.0], trigger=True),
                       {"type": "morvaClosePrisondoor", "morva": "MorvaParent", "noiceObjects": "prisonNoiseMakers",
                        "camSound": cell + "/camLamp"}]})


def adjust(scene, find, component):
    morva_senses(scene, find, component)
    creaking_boards(scene, find)
    prison_cell(scene, find, component)
