"""Seeing the way: dim lights where the rooms were black, so that doorways, stairs and furniture can be made
out while the house stays dark. A lamp at each end of every staircase, cold moonlight just inside the windows,
bare bulbs in the attic, a night-blue sky behind the windows, and the brightness setting applied in the house.

Only lights and the scene's light settings live here; the rooms' own lamps and the moon are part of their plan
in build_house.py."""
from kit import ATTIC, BASEMENT, CAMERA, GROUND, UPPER, light

WARM = (1.0, 0.78, 0.55)   # an old incandescent bulb
MOON = (0.55, 0.65, 0.95)  # moonlight through glass
SKY = [0.08, 0.09, 0.14, 1]  # the night behind the windows

# (name, position, intensity, range, colour)
STAIR_LAMPS = [
    ("HallStairsFoot", [9.3, GROUND + 2.7, 4.2], 0.45, 5.5, WARM),
    ("HallStairsTop", [9.3, UPPER + 2.7, 11.0], 0.45, 5.5, WARM),
    ("CellarStairsTop", [1.0, GROUND + 2.7, 11.4], 0.35, 5.0, WARM),
    ("CellarStairsFoot", [1.0, BASEMENT + 2.7, 6.2], 0.35, 5.0, WARM),
    ("AtticStairsFoot", [6.9, UPPER + 2.7, 5.2], 0.4, 5.0, WARM),
    ("AtticStairsTop", [6.9, ATTIC + 2.2, 0.6], 0.35, 5.0, WARM),
]

# Rooms the plan left without a lamp.
ROOM_GLOWS = [
    ("SpiderNestGlow", [13.0, BASEMENT + 2.6, 2.0], 0.45, 5.5, (0.7, 0.8, 0.65)),
]

# Just inside each window, a little below its top: (name, position).
WINDOW_MOON = [
    ("MoonLivingSouth", [2.5, GROUND + 1.9, 0.7]),
    ("MoonUtilitySouth", [13.0, GROUND + 1.9, 0.7]),
    ("MoonBathNorth", [13.0, GROUND + 1.9, 11.3]),
    ("MoonLivingWest", [0.7, GROUND + 1.9, 3.0]),
    ("MoonBedroomSouth", [3.0, UPPER + 1.9, 0.7]),
    ("MoonRoom3South", [13.0, UPPER + 1.9, 0.7]),
    ("MoonRoom2North", [3.0, UPPER + 1.9, 11.3]),
    ("MoonRoom3East", [15.3, UPPER + 1.9, 3.0]),
    ("MoonAtticGable", [8.0, ATTIC + 1.2, 11.3]),
]

ATTIC_BULBS = [
    ("AtticBulbWest", [3.0, ATTIC + 1.9, 6.0], 0.9, 9.0, WARM),
    ("AtticBulbMiddle", [8.5, ATTIC + 1.9, 8.5], 0.9, 9.0, WARM),
    ("AtticBulbEast", [13.0, ATTIC + 1.9, 3.5], 0.9, 9.0, WARM),
]


def objects():
    lights = [light(n, p, i, rng, c) for n, p, i, rng, c in STAIR_LAMPS + ATTIC_BULBS + ROOM_GLOWS]
    lights += [light(n, p, 0.35, 4.5, MOON) for n, p in WINDOW_MOON]
    return [{"name": "DimLights", "static": True, "children": lights}]


def settings():
    # The fog the darker-house option turns on, and the ambient light: black corners become dark grey, not
    # nothing. Quality 1 is the default level of detail.
    return {"fog": False, "fogColor": [0.02, 0.02, 0.03], "fogStart": 0, "fogEnd": 18,
            "ambient": [0.31, 0.3, 0.32], "quality": 1}


def adjust(scene, find, component):
    # A night sky behind the windows instead of a black void.
    camera = find(scene["objects"], CAMERA)
    if camera:
        component(camera, "Camera").update({"clearFlags": "colour", "backgroundColor": SKY})
    bed_camera = find(scene["objects"], "PlayerCamInBed")
    if bed_camera:
        component(bed_camera, "Camera").update({"clearFlags": "colour", "backgroundColor": SKY})
    # The player's brightness setting, applied in the house.
    component(find(scene["objects"], "GameController"), "setGameBrightness")
