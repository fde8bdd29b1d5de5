"""The game overs played in the house after the last day, and the cradle.

Four set pieces, inactive until their game over plays: the basement (Morva
over the player, two cameras), the guillotine, the car in the garage and the
bear trap in the yard (its own camera, listener and screen). The game-over
title and the blood overlays on the HUD. In the nursery the cradle's volume,
the figure that appears over it and the volumes that hide the figure again."""
import math

from kit import BASEMENT, GROUND, UPPER, clip, curve, image, r3, rect, renderer, source, text, ui

SETS = "GameOverSets"
HUD_TITLE = "HUD/gameOverText"
CAR = "House/Garage/car"
CAR_AT = (20.5, GROUND, 4.0)


def look(frm, at):
    """[pitch, yaw, 0] that turns a camera at `frm` to face `at` (positive pitch looks down)."""
    dx, dy, dz = (at[i] - frm[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def camera(name, pos, at, listener=True, depth=2, fov=60):
    comps = [{"type": "Camera", "fieldOfView": fov, "farClipPlane": 40, "depth": depth}]
    if listener:
        comps.append({"type": "AudioListener"})
    return {"name": name, "active": False, "position": r3(pos), "rotation": look(pos, at), "components": comps}


def sound(name, clip, loop=False, volume=1.0, active=False):
    o = {"name": name, "components": [source(clip, loop, volume, on_enable=True)]}
    if not active:
        o["active"] = False
    return o


def figure(name, pos, yaw=0.0, clips=(), clip=None, active=True, lying=False, look_="fabric", tint=(0.15, 0.12, 0.12)):
    """A person made of simple parts; with clips, the parts move under an Animation on it."""
    body = {"name": "Body", "position": [0, 0.85, 0],
            "components": [{"type": "MeshRenderer", "mesh": "cylinder", "size": [0.5, 1.7, 0.4],
                            "materials": [{"texture": look_, "color": list(tint)}]}]}
    head = {"name": "Head", "position": [0, 1.8, 0], "components": [renderer("sphere", [0.28, 0.32, 0.28], "plaster")]}
    arm = {"name": "Arm", "position": [0.3, 1.45, 0], "children": [
        {"name": "Forearm", "position": [0, -0.35, 0], "components": [renderer("box", [0.1, 0.7, 0.1], "fabric")]}]}
    o = {"name": name, "position": r3(pos), "rotation": [90 if lying else 0, yaw, 0], "children": [body, head, arm]}
    if clips:
        anim = {"type": "Animation", "clips": list(clips), "playOnEnable": bool(clip)}
        if clip:
            anim["clip"] = clip
        o["components"] = [anim]
    if not active:
        o["active"] = False
    return o


# ------------------------------------------------------------ the set pieces

def basement_set():
    b = BASEMENT
    player_at = (3.6, b + 0.2, 6.0)
    return {"name": "endscene1", "active": False, "children": [
        figure("LyingPlayer", player_at, yaw=90, lying=True, tint=(0.3, 0.3, 0.35)),
        camera("cam1", (6.5, b + 1.7, 6.4), (3.2, b + 0.6, 6.0)),
        camera("cam2", (3.0, b + 0.35, 5.7), (4.2, b + 1.9, 6.1), fov=70),
        figure("morvaOverPlayer", (4.2, b, 6.0), yaw=-90, clips=["GameOverBasement"], clip="GameOverBasement",
               active=False),
    ]}


def guillotine_set():
    b = BASEMENT
    block = (4.5, b + 0.9, 10.5)
    return {"name": "endScene2", "active": False, "children": [
        figure("PlayerOnBlock", (4.5, b + 0.85, 11.3), yaw=180, lying=True, tint=(0.3, 0.3, 0.35)),
        camera("GuillotineCam", (6.9, b + 1.7, 9.0), block),
        figure("MorvaAtLever", (5.4, b, 10.0), yaw=-58, clips=["Idle_Knife", "VurnePullGiljotin"]),
        sound("giljoSoundHolder", "GuillotineDrop"),
    ]}


def car_set():
    g = GROUND
    return {"name": "PlayerendScene3", "active": False, "children": [
        figure("TiedPlayer", (22.6, g, 4.0), yaw=-90, tint=(0.3, 0.3, 0.35)),
        camera("GarageCam", (17.6, g + 1.7, 7.3), (22.0, g + 0.9, 4.0)),
        sound("carEngineStart", "CarStart"),
        sound("carEngineSound", "CarEngine", loop=True, volume=0.7),
        sound("carReverseSound", "CarReverse"),
        sound("carForwardSound", "CarForward"),
        sound("carCrashSound", "CarCrash"),
        sound("morvaLaughSound", "MorvaLaugh"),
    ]}


def yard_set():
    g = GROUND
    trap_at = (6.0, g, 18.0)
    jaws = [{"name": "Base", "components": [renderer("cylinder", [0.5, 0.05, 0.5], "metal")]},
            {"name": "Jaws", "position": [0, 0.12, 0], "components": [renderer("box", [0.45, 0.2, 0.08], "metal")]}]
    organic = [{"name": "Base", "components": [renderer("cylinder", [0.5, 0.05, 0.5], "rust")]},
               {"name": "Teeth", "position": [0, 0.12, 0], "components": [renderer("box", [0.45, 0.2, 0.3], "plaster")]}]
    full = ((0, 0), (1, 1))
    centre = ((0.5, 0.5), (0.5, 0.5))
    canvas = {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortOrder": 30}],
              "children": [
                  ui("BlackScreen", rect(*full), image((0, 0, 0, 0), raycastTarget=False)),
                  ui("gameOverText", rect(*centre, (0, 40), (900, 260)), active=False, children=[
                      ui("gameOverTexture", rect(*full), image((0.45, 0.02, 0.02, 0.85), raycastTarget=False)),
                      ui("Title", rect(*full), text("GAME OVER", 110, (0.95, 0.9, 0.85, 1)))])]}
    base = f"{SETS}/GameOverScene4"
    return {"name": "GameOverScene4", "active": False, "components": [{
        "type": "GameOverScene4", "gameController": "GameController", "Morva": f"{base}/MorvaInYard",
        "vindSound": f"{base}/vindSound", "smack": "Smack", "MorvaSound": "MorvaLaugh", "playerLand": "PlayerLand",
        "blackScreenTexture": f"{base}/Canvas/BlackScreen", "gameOverText": f"{base}/Canvas/gameOverText",
        "gameOverTexture": f"{base}/Canvas/gameOverText/gameOverTexture",
        "Beartrap": f"{base}/Beartrap", "BeartrapNM": f"{base}/BeartrapNM"}],
        "children": [
            camera("YardCam", (3.8, g + 1.3, 14.6), (6.6, g + 0.6, 18.6), depth=3),
            figure("MorvaInYard", (10.0, g, 21.5), yaw=-145, clips=["GameOverScene4"]),
            figure("DraggedPlayer", (6.0, g + 0.2, 18.7), yaw=0, lying=True, tint=(0.3, 0.3, 0.35)),
            {"name": "Beartrap", "active": False, "position": r3(trap_at), "children": jaws},
            {"name": "BeartrapNM", "active": False, "position": r3(trap_at), "children": organic},
            sound("vindSound", "YardWind", loop=True, volume=0.6, active=True),
            canvas,
        ]}


def cradle_figure():
    """The pale figure that rises over the cradle once the teddy is laid in it."""
    ghost = {"shader": "transparent", "color": [0.85, 0.88, 0.95, 0.0]}
    hair = {"shader": "transparent", "color": [0.1, 0.08, 0.08, 0.0]}
    return {"name": "veyla", "active": False, "position": r3([14.5, UPPER + 0.2, 10.5]), "rotation": [0, -90, 0],
            "components": [{"type": "veylaAppear", "fadeSpeed": 20, "veylaTexture": "veyla/veylaBody",
                            "veylaHairTexture": "veyla/veylaHair", "particleSys": "veyla/Mist"}],
            "children": [
                {"name": "veylaBody", "position": [0, 0.8, 0],
                 "components": [{"type": "MeshRenderer", "mesh": "cylinder", "size": [0.42, 1.6, 0.34],
                                 "materials": [ghost]}]},
                {"name": "veylaHair", "position": [0, 1.72, -0.03],
                 "components": [{"type": "MeshRenderer", "mesh": "sphere", "size": [0.3, 0.38, 0.3],
                                 "materials": [hair]}]},
                {"name": "Mist", "position": [0, 0.3, 0],
                 "components": [{"type": "ParticleSystem", "emissionRate": 12}]},
            ]}


def objects():
    return [{"name": SETS, "children": [basement_set(), guillotine_set(), car_set(), yard_set()]},
            cradle_figure(),
            # Leaving the nursery, or reaching the stairs, the figure is gone.
            {"name": "deactivateVeylaDoor", "static": True, "position": r3([10.4, UPPER + 1.0, 10.2]),
             "components": [{"type": "BoxCollider", "size": [0.8, 2.0, 1.2], "isTrigger": True},
                            {"type": "deactivateVeyla", "veyla": "veyla"}]},
            {"name": "deactivateVeylaStairs", "static": True, "position": r3([7.0, UPPER + 1.0, 5.5]),
             "components": [{"type": "BoxCollider", "size": [1.6, 2.0, 1.2], "isTrigger": True},
                            {"type": "deactivateVeyla", "veyla": "veyla"}]}]


# ------------------------------------------------------------ clips and sounds

def assets():
    b, g = BASEMENT, GROUND
    blade_top = [4.5, b + 2.0, 10.5]
    blade_down = [4.5, b + 0.95, 10.5]
    x, y, z = CAR_AT
    clips = {
        # She leans over the player and reaches down.
        "GameOverBasement": clip(1.5, curve(rotation=[[0, 0, -90, 0], [1.5, 35, -90, 0]]),
                                 curve("Arm", rotation=[[0, 0, 0, 0], [1.5, -70, 0, 0]])),
        "Idle_Knife": clip(2.0, curve("Arm", rotation=[[0, -100, 0, 0], [1.0, -95, 0, 5], [2.0, -100, 0, 0]]),
                           wrap="loop"),
        "VurnePullGiljotin": clip(0.6, curve("Arm", rotation=[[0, -100, 0, 0], [0.6, -10, 0, 0]])),
        "giljotinOn": clip(0.3, curve(position=[[0] + blade_top, [0.3] + blade_down])),
        # The car backs away from the wall, then drives at it.
        "CarReverse": clip(4.0, curve(position=[[0, x, y, z], [4.0, x - 2.2, y, z]])),
        "CarForward": clip(0.6, curve(position=[[0, x - 2.2, y, z], [0.6, x + 1.1, y, z]])),
        # Morva drags herself to the trap and strikes.
        "GameOverScene4": clip(26.0, curve(position=[[0, 10.0, g, 21.5], [15.0, 6.8, g, 19.3], [26.0, 6.8, g, 19.3]]),
                               curve("Arm", rotation=[[0, 0, 0, 0], [25.0, -120, 0, 0], [25.7, 10, 0, 0],
                                                      [26.0, 10, 0, 0]])),
    }
    sounds = {
        "GuillotineDrop": {"layers": [
            {"synth": "noise", "seconds": 0.3, "lowpass": 2500, "volume": 0.6, "attack": 0.001, "release": 0.25,
             "seed": 41},
            {"synth": "thump", "seconds": 0.4, "volume": 0.9}]},
        "CarStart": {"layers": [
            {"synth": "noise", "seconds": 1.2, "lowpass": 600, "volume": 0.5, "attack": 0.05, "release": 0.4,
             "seed": 42},
            {"synth": "tone", "seconds": 1.2, "frequency": 30, "frequencyEnd": 55, "wave": "saw", "volume": 0.4}]},
        "CarEngine": {"layers": [
            {"synth": "tone", "seconds": 2.0, "frequency": 48, "wave": "saw", "volume": 0.35},
            {"synth": "noise", "seconds": 2.0, "lowpass": 300, "volume": 0.2, "seed": 43}]},
        "CarReverse": {"synth": "tone", "seconds": 4.0, "frequency": 52, "frequencyEnd": 60, "wave": "saw",
                       "volume": 0.4, "attack": 0.2, "release": 0.5},
        "CarForward": {"synth": "tone", "seconds": 1.0, "frequency": 55, "frequencyEnd": 110, "wave": "saw",
                       "volume": 0.6, "attack": 0.05, "release": 0.3},
        "CarCrash": {"layers": [
            {"synth": "noise", "seconds": 1.4, "lowpass": 4000, "volume": 0.9, "attack": 0.001, "release": 1.2,
             "seed": 44},
            {"synth": "thump", "seconds": 0.6, "volume": 1.0}]},
        "YardWind": {"synth": "noise", "seconds": 6.0, "lowpass": 400, "volume": 0.35, "seed": 45},
        "Smack": {"layers": [{"synth": "thump", "seconds": 0.3, "volume": 1.0},
                             {"synth": "noise", "seconds": 0.15, "lowpass": 1800, "volume": 0.5, "seed": 46}]},
        "PlayerLand": {"synth": "thump", "seconds": 0.5, "volume": 0.8},
    }
    return {"clip": clips, "sound": sounds}


# ------------------------------------------------------------ wiring

def adjust(scene, find, component):
    objects = scene["objects"]
    hud = find(objects, "HUD")
    if hud is not None:
        full = ((0, 0), (1, 1))
        centre = ((0.5, 0.5), (0.5, 0.5))
        # The blood overlays sit just over the view, under every control.
        overlays = [ui(name, rect(*full), image(color, raycastTarget=False), active=False)
                    for name, color in (("bloodScreen", (0.45, 0.0, 0.0, 0.0)),
                                        ("bloodScreenHit", (0.55, 0.0, 0.0, 0.0)),
                                        ("bloodScreenBiten", (0.35, 0.05, 0.0, 0.0)))]
        hud["children"][1:1] = overlays
        hud["children"] += [
            ui("bloodscreenEnd", rect(*full), image((0.4, 0.0, 0.0, 0.35), raycastTarget=False), active=False),
            # The title draws over the black screen; its picture fades before the menu loads.
            ui("gameOverText", rect(*centre, (0, 40), (900, 260)), active=False, children=[
                ui("gameOverTexture", rect(*full), image((0.45, 0.02, 0.02, 0.85), raycastTarget=False)),
                ui("Title", rect(*full), text("GAME OVER", 110, (0.95, 0.9, 0.85, 1)))]),
        ]

    controller = find(objects, "GameController")
    if controller is not None:
        component(controller, "playerInBeartrap").update({
            "bloodScreen": "HUD/bloodScreen", "bloodScreenTexture": "HUD/bloodScreen",
            "bloodScreenHit": "HUD/bloodScreenHit", "bloodScreenHitTexture": "HUD/bloodScreenHit",
            "bloodScreenBiten": "HUD/bloodScreenBiten", "bloodScreenBitenTexture": "HUD/bloodScreenBiten"})
        component(controller, "playerDead").update({
            "gameController": "GameController", "blackScreenTexture": "HUD/BlackScreen",
            "gameOverText": HUD_TITLE, "gameOverTexture": HUD_TITLE + "/gameOverTexture",
            "cam1": f"{SETS}/endscene1/cam1", "cam2": f"{SETS}/endscene1/cam2",
            "endscene1": f"{SETS}/endscene1", "endScene2": f"{SETS}/endScene2",
            "PlayerendScene3": f"{SETS}/PlayerendScene3", "GameOverScene4": f"{SETS}/GameOverScene4",
            "player": "Player", "morva": "MorvaParent/Morva", "playerInBed": "PlayerCamInBed",
            "morvaOverPlayer": f"{SETS}/endscene1/morvaOverPlayer",
            "morvaOverPlayerAnim": f"{SETS}/endscene1/morvaOverPlayer",
            "MorvaEndPos": {"position": r3([2.4, BASEMENT + 0.05, 6.2]), "rotation": [0, 90, 0]},
            "cellarDoor": "House/GroundFloor/Kitchen/cellarDoor", "bloodscreenEnd": "HUD/bloodscreenEnd",
            "musicHolder": "Sounds/musicHolder", "musicHolderNM": "Sounds/musicHolderNightmare",
            "BGnoiceHolder": "Sounds/Sound1",
            **{f: f"{SETS}/PlayerendScene3/{f}" for f in ("carEngineSound", "carEngineStart", "carCrashSound",
                                                          "carReverseSound", "carForwardSound", "morvaLaughSound")},
            "giljoAnimHolder": "House/Basement/GuillotineRoom/guillotineBlade",
            "giljoSoundHolder": f"{SETS}/endScene2/giljoSoundHolder",
            "morvaAnimHolder": f"{SETS}/endScene2/MorvaAtLever",
            "morvaInCar": CAR + "/morvaInCar", "Motorhuv": CAR + "/motorhuv", "Car": CAR,
            "carSensors": CAR + "/carFrontSensor",
            "CarStartPos": {"position": r3(list(CAR_AT)), "rotation": [0, 90, 0]}})

    blade = find(objects, "House/Basement/GuillotineRoom/guillotineBlade")
    if blade is not None:
        anim = component(blade, "Animation")
        anim.setdefault("clips", [])
        if "giljotinOn" not in anim["clips"]:
            anim["clips"].append("giljotinOn")
        anim["playOnEnable"] = False

    car = find(objects, CAR)
    if car is not None:
        anim = component(car, "Animation")
        anim["playOnEnable"] = False
        anim["clips"] = sorted(set(anim.get("clips", [])) | {"CarReverse", "CarForward"})
        if find(car.get("children", []), "morvaInCar") is None:
            seat = figure("morvaInCar", (-0.4, 0.25, -0.2), active=False)
            car.setdefault("children", []).append(seat)

    trigger = find(objects, "House/UpperFloor/Nursery/cradle/CradleTrigger")
    if trigger is not None:
        component(trigger, "teddyInVagga").update({
            "veyla": "veyla", "teddyTexture": "House/UpperFloor/Nursery/Teddy", "gameController": "GameController",
            "morva": "MorvaParent/Morva", "MorvaStartPos": "Navigation/MorvaStartPos"})
