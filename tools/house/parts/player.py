"""The walking player: capsule, head, camera and controller (inactive until the player gets up), its
footsteps and head-bob, the crouch button, the fall zones, the landing zone, the floor under the house
that puts a fallen player back, the storey volumes and the freeze overlay."""
from kit import ATTIC, BASEMENT, CAMERA, CAPSULE_CENTRE, CRAWL_SPACE, GROUND, ROOM_H, UPPER, clip, curve, r3, source

# The head above the capsule's centre.
HEAD = 0.786


def trigger(name, center, size, components, tag=None, active=True):
    """A fixed volume that listens for the player: static, so it never pairs with the walls and floors."""
    o = {"name": name, "static": True, "position": r3(center),
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": r3(size)}] + components}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    return o


def player():
    controller = {
        "type": "FPSControllerNEW", "moveTouchPad": "HUD/joystick", "cameraPivot": "Player/Head",
        "forwardSpeed": 5.0, "backwardSpeed": 4.0, "sidestepSpeed": 5.0,
        # Above gravity (9.81), so a double tap on the stick lifts the player a little.
        "jumpSpeed": 12.0, "inAirMultiplier": 0.25, "rotationSpeed": [50, 25],
        "footstepScriptHolder": CAMERA, "headBobAnimHolder": CAMERA, "soundHolder": "Sounds/SoundEffects",
        "FallsoundHolder": "Sounds/FallWind", "morva": "MorvaParent/Morva", "Player": "Player",
        "checkGround": "Player/checkGround"}
    footsteps = {
        "type": "Footsteps", "headBob": CAMERA,
        "footstepConcrete": [f"StepConcrete{i}" for i in range(1, 4)],
        "footstepConcreteSticky": [f"StepSticky{i}" for i in range(1, 4)],
        "footstepGrus": [f"StepGravel{i}" for i in range(1, 4)],
        "footstepWater": [f"StepWater{i}" for i in range(1, 4)]}
    look = {"type": "CameraFollowExample", "player": "Player", "playerHead": "Player/Head", "playerActive": "Player",
            "senseHolder": "SensitivityHolder"}
    camera = {"name": "Main Camera", "tag": "MainCamera",
              "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 35}, {"type": "AudioListener"},
                             source(on_enable=False), footsteps, look,
                             {"type": "Animation", "playOnEnable": False,
                              "clips": ["HeadBobAnimation", "HeadBobAnimation2", "HeadBobAnimation3", "playerHurt"]}]}
    return {"name": "Player", "active": False, "tag": "Player", "position": r3([2.4, UPPER + CAPSULE_CENTRE, 2.0]),
            "rotation": [0, 90, 0],
            "components": [controller,
                           {"type": "CharacterController", "height": 2.76, "radius": 0.4, "slopeLimit": 45,
                            "stepOffset": 0.3},
                           {"type": "InputController", "footstepScriptHolder": CAMERA},
                           {"type": "pushRigidbody", "pushPower": 2.0},
                           {"type": "playerResetFloor", "player": "Player", "playerResetPos": "playerResetPos",
                            "Sound1": "Sounds/Sound1", "Sound2": "Sounds/Sound2"},
                           {"type": "playerCaught"},
                           # The item ray's flags: the prison camera and the day end write them.
                           {"type": "PickUp"}],
            "children": [
                {"name": "Head", "position": [0, HEAD, 0], "children": [camera]},
                # Inside the capsule whether standing or crouched, so the probe never sees the capsule itself.
                {"name": "checkGround", "position": [0, -0.8, 0]}]}


def zones():
    """Where falls are armed and land, the floor under the house, the storeys, the attic."""
    roof_top = UPPER
    return [
        # The garage roof outside the upper floor's east window: from here a fall can kill.
        trigger("FallZoneGarageRoof", [19.55, roof_top + 0.8, 4.0], [6.9, 1.6, 8.0],
                [{"type": "stratFallTimer", "player": "Player", "Sound1": "Sounds/Sound1", "Sound2": "Sounds/Sound2"}]),
        # The gravel behind the garage, where a jump off the roof lands.
        trigger("LandingZone", [20.0, GROUND + 0.5, 10.0], [8.0, 1.0, 4.0],
                [{"type": "playerLandBR", "soundHolder": "Sounds/SoundEffects"}]),
        # Far below every floor: whoever falls out of the house is put back in the hall.
        trigger("ResetFloor", [9.0, BASEMENT - 4.0, 12.0], [80.0, 1.0, 80.0], [], tag="resetfloor"),
        {"name": "playerResetPos", "position": r3([8.0, GROUND + CAPSULE_CENTRE + 0.05, 3.0])},
        # Under the attic crawl space's roof there is no standing up: the crouch button hides there.
        trigger("AtticLowCeiling", [(CRAWL_SPACE[0] + CRAWL_SPACE[1]) / 2, ATTIC + CRAWL_SPACE[4] / 2,
                                    (CRAWL_SPACE[2] + CRAWL_SPACE[3]) / 2],
                [CRAWL_SPACE[1] - CRAWL_SPACE[0], CRAWL_SPACE[4], CRAWL_SPACE[3] - CRAWL_SPACE[2]],
                [{"type": "hideCrouchButton", "crouchButton": "HUD/crouchButton"}]),
        # The first step into the attic's far end wakes the bats; the trigger goes with it.
        trigger("batsTrigger", [12.0, ATTIC + 1.0, 9.5], [3.0, 2.0, 2.0],
                [{"type": "resetFloorTrigger", "bats": "bats", "triggerHolder": "batsTrigger"}]),
        {"name": "bats", "active": False, "position": r3([12.5, ATTIC + 1.9, 10.5]), "children": [
            {"name": f"Bat{i + 1}", "position": r3([0.4 * i - 0.8, -0.05 * (i % 2), 0.3 * (i % 3)]),
             "components": [{"type": "MeshRenderer", "mesh": "sphere", "size": [0.12, 0.08, 0.1],
                             "materials": [{"texture": "fabric", "color": [0.08, 0.07, 0.07]}]}]}
            for i in range(5)]},
        # Which storey the player is on.
        {"name": "MapFloor", "components": [{"type": "checkMapFloor"}, {"type": "checkplayerPos"}]},
        trigger("FloorGround", [8.0, GROUND + ROOM_H / 2, 6.0], [16.0, ROOM_H, 12.0],
                [{"type": "floor1Trigger", "mapHolder": "MapFloor"}]),
        trigger("FloorUpper", [8.0, UPPER + ROOM_H / 2, 6.0], [16.0, ROOM_H, 12.0],
                [{"type": "floor2Trigger", "mapHolder": "MapFloor"}]),
        trigger("FloorBasement", [8.0, BASEMENT + ROOM_H / 2, 6.0], [16.0, ROOM_H, 12.0],
                [{"type": "floor3Trigger", "mapHolder": "MapFloor"}]),
    ]


def objects():
    return [player()] + zones()


def bob_clip(sway, dip, length, limp=0.0):
    """A walking head-bob of one stride pair: the camera sways and dips, with a footfall at each dip."""
    half = length / 2
    keys = [[0, 0, 0, 0], [half / 2, sway, -dip - limp, 0], [half, 0, 0, 0], [half * 1.5, -sway, -dip, 0],
            [length, 0, 0, 0]]
    roll = [[0, 0, 0, 0], [half / 2, 0, 0, -sway * 20], [half, 0, 0, 0], [half * 1.5, 0, 0, sway * 20],
            [length, 0, 0, 0]]
    return clip(length, curve(position=[[round(v, 4) for v in k] for k in keys],
                              rotation=[[round(v, 4) for v in k] for k in roll]), wrap="loop",
                events=[{"time": round(half / 2, 4), "call": "step"}, {"time": round(half * 1.5, 4), "call": "step"}])


def clips():
    return {
        "HeadBobAnimation": bob_clip(0.025, 0.035, 1.0),
        # Day 2: heavier, as if tired; day 3 on: a limp on one foot.
        "HeadBobAnimation2": bob_clip(0.035, 0.05, 1.1),
        "HeadBobAnimation3": bob_clip(0.03, 0.04, 1.2, limp=0.03),
        "playerHurt": clip(0.6, curve(
            position=[[0, 0, 0, 0], [0.1, 0.02, -0.08, 0], [0.3, -0.01, -0.03, 0], [0.6, 0, 0, 0]],
            rotation=[[0, 0, 0, 0], [0.1, 6, 4, -8], [0.3, -2, -2, 3], [0.6, 0, 0, 0]])),
    }


def step_sound(kind, seed):
    if kind == "concrete":
        return {"layers": [
            {"synth": "thump", "seconds": 0.12, "frequency": 95 + seed * 7, "frequencyEnd": 50, "volume": 0.5,
             "release": 0.1},
            {"synth": "noise", "seconds": 0.08, "lowpass": 2200, "volume": 0.25, "release": 0.07, "seed": seed}]}
    if kind == "sticky":
        return {"layers": [
            {"synth": "noise", "seconds": 0.22, "lowpass": 700, "volume": 0.35, "attack": 0.02, "release": 0.15,
             "seed": 40 + seed},
            {"synth": "tone", "seconds": 0.18, "frequency": 260 + seed * 20, "frequencyEnd": 120, "wave": "square",
             "volume": 0.08, "attack": 0.03, "release": 0.12}]}
    if kind == "gravel":
        return {"synth": "noise", "seconds": 0.2, "lowpass": 5200, "volume": 0.4, "attack": 0.005,
                "release": 0.16, "seed": 60 + seed}
    return {"layers": [
        {"synth": "noise", "seconds": 0.3, "lowpass": 1300, "volume": 0.35, "attack": 0.01, "release": 0.25,
         "seed": 80 + seed},
        {"synth": "tone", "seconds": 0.15, "frequency": 700 + seed * 60, "frequencyEnd": 300, "volume": 0.08,
         "release": 0.12}]}


def sounds():
    out = {}
    for kind, prefix in [("concrete", "StepConcrete"), ("sticky", "StepSticky"), ("gravel", "StepGravel"),
                         ("water", "StepWater")]:
        for i in range(1, 4):
            out[f"{prefix}{i}"] = step_sound(kind, i)
    out.update({
        "FallWind": {"synth": "noise", "seconds": 6.0, "lowpass": 650, "volume": 0.7, "attack": 0.4,
                     "release": 1.0, "seed": 17},
        "LandThud": {"layers": [
            {"synth": "thump", "seconds": 0.6, "frequency": 70, "frequencyEnd": 32, "volume": 1.0, "release": 0.5},
            {"synth": "noise", "seconds": 0.35, "lowpass": 900, "volume": 0.5, "release": 0.3, "seed": 23}]},
        "LandGravel": {"layers": [
            {"synth": "thump", "seconds": 0.35, "frequency": 80, "frequencyEnd": 40, "volume": 0.8, "release": 0.3},
            {"synth": "noise", "seconds": 0.3, "lowpass": 5000, "volume": 0.45, "release": 0.25, "seed": 29}]},
        "CrouchDown": {"synth": "noise", "seconds": 0.3, "lowpass": 1500, "volume": 0.35, "attack": 0.05,
                       "release": 0.2, "seed": 31},
        "StandUp": {"synth": "noise", "seconds": 0.38, "lowpass": 1900, "volume": 0.35, "attack": 0.08,
                    "release": 0.22, "seed": 37},
        "IceBreak": {"layers": [
            {"synth": "noise", "seconds": 0.7, "lowpass": 9000, "volume": 0.7, "attack": 0.001, "release": 0.6,
             "seed": 41},
            {"synth": "tone", "seconds": 0.25, "frequency": 2400, "frequencyEnd": 700, "wave": "triangle",
             "volume": 0.25, "release": 0.2}]},
        "OutdoorWind": {"synth": "noise", "seconds": 8.0, "lowpass": 420, "volume": 0.3, "seed": 43},
        # Laid over Morva's catch sting in nightmare mode: a falling shriek of detuned saws.
        "PCaughtNightmare": {"layers": [
            {"synth": "tone", "seconds": 0.9, "frequency": 880, "frequencyEnd": 220, "wave": "saw", "volume": 0.35,
             "attack": 0.01, "release": 0.5},
            {"synth": "tone", "seconds": 0.9, "frequency": 932, "frequencyEnd": 233, "wave": "saw", "volume": 0.25,
             "attack": 0.01, "release": 0.5},
            {"synth": "noise", "seconds": 0.6, "lowpass": 3000, "volume": 0.3, "release": 0.4, "seed": 47}]},
    })
    return out


def assets():
    return {"sound": sounds(), "clip": clips(),
            "sprite": {"CrouchStand": {"texture": "ui/crouch_stand.png"},
                       "CrouchDown": {"texture": "ui/crouch_down.png"}}}


def adjust(scene, find, component):
    hud = find(scene["objects"], "HUD")
    # The crouch button runs playerCrawl, which swaps the standing and crouching figure on its icon (drawn on the
    # button's disc by the touch layout).
    button = find(hud["children"], "crouchButton")
    component(button, "playerCrawl").update({
        "player": "Player", "playerHead": "Player/Head", "morvaParent": "MorvaParent", "morva": "MorvaParent/Morva",
        "soundHolder": "Sounds/SoundEffects", "standTexture": "CrouchStand", "crouchTexture": "CrouchDown",
        "button": "HUD/crouchButton/Icon", "btn1": "HUD/crouchButton"})
    # The icy overlay of the freeze trap, over the 3D view and under the controls.
    hud["children"].insert(1, {"name": "FreezeScreen", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
         "sizeDelta": [0, 0], "pivot": [0.5, 0.5]},
        {"type": "Image", "color": [0.72, 0.86, 1.0, 0.0], "raycastTarget": False}]})

    sounds = find(scene["objects"], "Sounds")
    sounds["children"] += [
        {"name": "SoundEffects", "components": [{"type": "soundEffects", "hukaSig": "CrouchDown", "stand": "StandUp",
                                                  "landSound": "LandThud", "landBRSound": "LandGravel",
                                                  "PCaught": "PCaught", "PCaughtNightmare": "PCaughtNightmare"}]},
        {"name": "FallWind", "components": [source(loop=True, on_enable=False, volume=0.0),
                                             {"type": "playerFallingSound", "fallWindSound": "FallWind"}]},
        {"name": "Sound2", "components": [source("OutdoorWind", loop=True, on_enable=True, volume=0.0),
                                           {"type": "backgroundSound"}]},
        {"name": "IceBreak", "components": [source(on_enable=False), {"type": "IceBreakSound", "iceBreak": "IceBreak"}]},
    ]

    component(find(scene["objects"], "GameController"), "PlayerFreeze").update({
        "FreezeScreen": "HUD/FreezeScreen", "Morva": "MorvaParent/Morva", "footstepScriptHolder": CAMERA,
        "player": "Player", "playerHead": "Player/Head", "MorvaEye": "MorvaParent/Morva/MorvaEye",
        "crawlButtonParent": "HUD/crouchButton", "joystick": "HUD/joystick", "allBedButtons": "HUD/allBedButtons",
        "iceBreakSoundHolder": "Sounds/IceBreak"})
