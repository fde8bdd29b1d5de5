#!/usr/bin/env python3
"""Builds content/scenes/Scene.json, the house, from the compact plan below and the parts in parts/.

The plan is the house's geometry only: rooms as boxes with openings, slabs (floors and ceilings with
holes for stairs), walls along X or Z with door and window openings, stairs as ramps with steps drawn
on them, the furniture, and the named places the game's scripts expect. What makes it a game (scripts,
the screen, sounds, clips) is wired by the parts, one per subsystem, in name order: each adds its
objects and assets, then adjusts what is there (see parts/__init__.py). The builders they share are in
kit.py. Edit the plan or a part and run this script; never hand-edit Scene.json.

    python3 tools/house/build_house.py            # writes content/scenes/Scene.json
    python3 tools/house/build_house.py --check    # exits 1 when Scene.json is stale
"""
import inspect
import json
import os
import sys

from kit import (ATTIC, ATTIC_H, BASEMENT, BREAKING_FLOOR, CAPSULE_CENTRE, CRAWL_SPACE, DOOR_H, DOOR_W, DRIVEWAY_PIT,
                 GROUND, ROOF_WINDOW, ROOM_H, SLAB, UPPER, WALL, bed, box_collider, cabinet, coffin, component, door,
                 drawer, find, floor, group, lamp, light, marker, r3, renderer, slab, solid, stairs, table, teddy,
                 wall, window_glass)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "scenes", "Scene.json")


# --------------------------------------------------------------- the plan: the basement

def basement():
    return group("Basement", basement_corridor() + [prison_cell(), sauna(), spider_nest(), guillotine_room(),
                                                    steel_room()], static=True)


def basement_corridor():
    """The floor and the outer walls, and the corridor z 4..8 between the south rooms (cell, sauna, nest)
    and the north rooms (guillotine, steel room), with the walls between the rooms."""
    y = BASEMENT
    parts = floor((0, 16, 0, 12), y, "concrete")
    parts += wall("WallSouth", "x", 0, 0, 16, y, ROOM_H, "concrete")
    parts += wall("WallNorth", "x", 12, 0, 16, y, ROOM_H, "concrete")
    parts += wall("WallWest", "z", 0, 0, 12, y, ROOM_H, "concrete")
    parts += wall("WallEast", "z", 16, 0, 12, y, ROOM_H, "concrete")
    parts += wall("WallCorridorS", "x", 4, 0, 16, y, ROOM_H, "concrete",
                  openings=[(2.5, 1.4, 0, DOOR_H), (7.5, DOOR_W, 0, DOOR_H), (13, DOOR_W, 0, DOOR_H)])
    parts += wall("WallCorridorN", "x", 8, 2, 16, y, ROOM_H, "concrete",
                  openings=[(5, DOOR_W, 0, DOOR_H), (12, 1.2, 0, DOOR_H)])
    parts += wall("WallCellSauna", "z", 5, 0, 4, y, ROOM_H, "concrete")
    parts += wall("WallSaunaNest", "z", 10, 0, 4, y, ROOM_H, "concrete")
    parts += wall("WallGuillotineSteel", "z", 8, 8, 12, y, ROOM_H, "concrete")
    parts.append(light("CorridorLight", [8, y + 2.7, 6], 0.6, 7, (0.9, 0.8, 0.6)))
    return parts


def prison_cell():
    """The cell in the south-west corner: bars and a barred door onto the corridor, a cot, a camera."""
    y = BASEMENT
    return group("PrisonCell", [
        group("prisonGaller", [solid(f"Bar{i + 1}", [1.85 + i * 0.15, y + 1.1, 4.0], [0.04, 2.2, 0.04], "rust",
                                     static=True) for i in range(10)]),
        door("prisonDoor", [1.8, y, 4.0], 90, "Untagged", width=1.4, look="rust"),  # open until the camera slams it
        # Where the camera watches the cell from (the camera itself is the hammer's target, built with it).
        {"name": "cameraSee", "active": False, "position": r3([4.5, y + 2.7, 0.4]), "components": []},
        {"name": "camLamp", "position": r3([4.5, y + 2.85, 0.4]),
         "components": [{"type": "MeshRenderer", "mesh": "sphere", "size": [0.06, 0.06, 0.06],
                         "materials": [{"color": [0.5, 0.5, 0.5], "emission": [0.6, 0.05, 0.05]}]}]},
        solid("Cot", [1.0, y + 0.3, 1.5], [0.8, 0.15, 1.9], "fabric"),
        light("CellLight", [2.5, y + 2.7, 2], 0.35, 4, (0.8, 0.3, 0.25)),
    ])


def sauna():
    """The sauna between the cell and the nest: benches, the stove, the lever beside its door."""
    y = BASEMENT
    return group("Sauna", [
        door("bastuDoor", [6.85, y, 4.0], 0, "innerdoorClosed", look="wood"),
        solid("BenchLow", [7.5, y + 0.45, 0.8], [4.6, 0.1, 0.8], "wood"),
        solid("BenchHigh", [7.5, y + 0.9, 0.35], [4.6, 0.1, 0.5], "wood"),
        solid("Stove", [9.3, y + 0.4, 3.3], [0.6, 0.8, 0.6], "rust"),
        {"name": "bastuSteamHolder", "active": False, "position": r3([7.5, y + 1.5, 2])},
        solid("bastuLever", [5.3, y + 1.2, 4.3], [0.08, 0.4, 0.08], "metal"),
        light("SaunaLight", [7.5, y + 2.6, 2], 0.5, 5, (1.0, 0.6, 0.3)),
    ])


def spider_nest():
    """The south-east room: the nest high in its corner, the food plate and where the spider sits."""
    y = BASEMENT
    return group("SpiderNest", [
        {"name": "spiderNest", "static": True, "position": r3([14.5, y + 2.4, 1.0]),
         "components": [renderer("sphere", [1.2, 0.8, 1.2], "fabric")]},
        solid("spiderFoodPlate", [12, y + 0.02, 2], [0.4, 0.04, 0.4], "metal"),
        marker("spiderPos", [13.5, y, 2.0]),
    ])


def guillotine_room():
    """The north-west room: the guillotine's frame, blade and block, a melon on the block."""
    y = BASEMENT
    return group("GuillotineRoom", [
        solid("GuillotineFrameL", [4.0, y + 1.2, 10.5], [0.12, 2.4, 0.12], "darkwood"),
        solid("GuillotineFrameR", [5.0, y + 1.2, 10.5], [0.12, 2.4, 0.12], "darkwood"),
        solid("guillotineBlade", [4.5, y + 2.0, 10.5], [0.9, 0.3, 0.04], "metal", static=False),
        solid("guillotineBlock", [4.5, y + 0.4, 10.5], [1.0, 0.8, 0.4], "darkwood"),
        # The melon laid under the blade, shown once the player puts one there.
        {"name": "melonInPlace", "position": r3([4.5, y + 0.9, 10.5]),
         "components": [renderer("sphere", [0.25, 0.25, 0.25], "grass")], "active": False},
        light("GuillotineLight", [4.5, y + 2.7, 10], 0.4, 5),
    ])


def steel_room():
    """The north-east room behind the steel door: the sliding plate, the pressure plate, the rats. (The door the
    plate holds open is the door part's.)"""
    y = BASEMENT
    return group("SteelRoom", [
        # Bolted from the corridor side until a dart draws the bolt; then it opens as any inner door.
        door("steelDoor", [11.4, y, 8.0], 0, "innerdoorLocked", width=1.2, look="metal"),
        solid("slidingPlate", [12, y + 1.0, 8.12], [1.2, 0.3, 0.02], "metal", static=False),
        solid("pressurePlate", [12, y + 0.02, 10], [0.8, 0.04, 0.8], "metal"),
        solid("slidingPuzzle", [15.85, y + 1.4, 9], [0.05, 0.6, 0.6], "metal"),
        group("rats", [solid(f"Rat{i + 1}", [9 + i * 0.7, y + 0.06, 11.3], [0.25, 0.12, 0.1], "fabric",
                             collider=False, static=False) for i in range(3)], active=False),
        light("SteelLight", [12, y + 2.7, 10], 0.4, 5),
    ])


# --------------------------------------------------------------- the plan: the ground floor

SOUTH_WINDOWS = [(2.5, 1.2, 0.9, 2.2), (13, 1.2, 0.9, 2.2)]  # the ground floor's: centre x, width, sill, top


def ground_floor():
    return group("GroundFloor", ground_floor_walls() + [hall(), living_room(), kitchen(), utility_room(), bathroom()]
                 + ground_floor_doors(), static=True)


def ground_floor_walls():
    """The floor (open over the cellar stairs in the kitchen and under the breaking floor in the living room's
    doorway), the outer walls with the front door's and the
    back door's doorways, and the hall x 6..10 between the living room and kitchen (west) and the utility
    room and bathroom (east)."""
    y = GROUND
    parts = floor((0, 16, 0, 12), y, "floorboards", holes=[(0.3, 1.7, 6.8, 11.0), BREAKING_FLOOR])
    parts += wall("WallSouth", "x", 0, 0, 16, y, ROOM_H, "wallpaper",
                  openings=[(8, 1.2, 0, DOOR_H)] + SOUTH_WINDOWS)
    parts += wall("WallNorth", "x", 12, 0, 16, y, ROOM_H, "wallpaper",
                  openings=[(3, DOOR_W, 0, DOOR_H), (13, 1.2, 0.9, 2.2)])
    parts += wall("WallWest", "z", 0, 0, 12, y, ROOM_H, "wallpaper", openings=[(3, 1.2, 0.9, 2.2)])
    parts += wall("WallEast", "z", 16, 0, 12, y, ROOM_H, "wallpaper", openings=[(3, DOOR_W, 0, DOOR_H)])
    parts += wall("WallHallW", "z", 6, 0, 12, y, ROOM_H, "wallpaper2",
                  openings=[(3, 1.6, 0, DOOR_H), (9, DOOR_W, 0, DOOR_H)])
    parts += wall("WallHallE", "z", 10, 0, 12, y, ROOM_H, "wallpaper2",
                  openings=[(3, DOOR_W, 0, DOOR_H), (11.2, DOOR_W, 0, DOOR_H)])
    parts += wall("WallLivingKitchen", "x", 6, 0, 6, y, ROOM_H, "wallpaper", openings=[(4.5, 1.4, 0, DOOR_H)])
    parts += wall("WallUtilityBath", "x", 6, 10, 16, y, ROOM_H, "tiles")
    parts += [window_glass(f"Window{i + 1}", "x", 0, c, w, y, s, t) for i, (c, w, s, t) in enumerate(SOUTH_WINDOWS)]
    return parts


def hall():
    """The hall: the exit door (its locks are the exit door part's), the stairs up, the wardrobe and a coffin,
    the creaking boards, and the glass cabinet by the exit door."""
    y = GROUND
    return group("Hall", [
        door("ExitDoor", [7.4, y, 0.0], 0, "Untagged", width=1.2, look="darkwood"),
        stairs("HallStairs", 8.6, 10.0 - WALL / 2, 5.0, 10.5, y, UPPER),
        {"name": "StairProbe", "position": r3([9.3, y, 4.6])},
        hall_wardrobe(),
        coffin("houseCoffin", [7.2, y, 6.5], 0),
        group("KnarrandeGolv", [solid(f"Board{i + 1}", [7.5 + i * 0.5, y + 0.005, 2.0], [0.45, 0.01, 1.2],
                                      "floorboards", collider=False) for i in range(3)]),
        group("KnarrandeGolvExtreme", [solid(f"Board{i + 1}", [7.0 + i * 0.6, y + 0.005, 4.0], [0.5, 0.01, 1.6],
                                             "floorboards", collider=False) for i in range(5)], active=False),
        lamp("HallLamp", [8, y + 2.8, 3]),
        lamp("HallLamp2", [7.5, y + 2.8, 9]),
        group("glassCabinet", [
            solid("Body", [0, 0.9, 0], [1.2, 1.8, 0.45], "darkwood"),
            door("vitrinDoor3", [-0.6, 0.2, 0.24], 0, "vitrindoorLclosed", width=0.6, height=1.5),
            door("vitrinDoor4", [0.6, 0.2, 0.24], 180, "vitrindoorRclosed", width=0.6, height=1.5),
        ], position=r3([9.5, y, 0.45])),
    ])


def hall_wardrobe():
    """The wardrobe at the hall's north end: two doors and the view from inside."""
    return group("wardrobe", [
        solid("Body", [0, 1.1, 0], [1.4, 2.2, 0.1], "darkwood"),
        solid("Top", [0, 2.2, 0.3], [1.4, 0.06, 0.7], "darkwood"),
        door("door7", [-0.7, 0, 0.65], 0, "garde1Closed", width=0.7, height=2.1),
        door("door8", [0.7, 0, 0.65], 180, "garde1Closed", width=0.7, height=2.1),
        {"name": "WardrobeCam", "active": False, "position": [0, 1.5, 0.3],
         "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 20, "depth": 2}]},
    ], position=r3([7.0, GROUND, 10.6]), rotation=[0, 0, 0])


def living_room():
    """The living room, south-west: the picture and its pieces' places, the weapon cabinet, the bookshelf and
    books, the safe, the toy house, the sofa and table, the floor that breaks."""
    y = GROUND
    return group("LivingRoom", [
        # The picture hangs east of the south window, clear of it, with its lever beside it.
        # Its frame is the target the picture pieces are put into.
        group("tavla", [dict(solid("Frame", [0, 0, 0], [1.2, 0.9, 0.05], "darkwood", static=False), tag="tavelbitar")],
              position=r3([4.6, y + 1.7, 0.15]), active=False),
        *[marker(f"tavelBitPlace{i + 1}", p, active=False)
          for i, p in enumerate([[0.6, y + 0.4, 5.5], [5.4, y + 0.9, 0.5], [3.0, y + 0.05, 3.0]])],
        weapon_cabinet(),
        cabinet("bookshelf", [0.3, y, 4.2], [0.4, 2.2, 1.6], look="wood"),
        group("books", [solid(f"book{i + 1}", [0.45, y + 0.5 + (i % 4) * 0.5, 3.6 + (i // 4) * 0.9],
                              [0.2, 0.3, 0.06], "fabric", static=False) for i in range(8)]),
        solid("safe", [5.4, y + 0.35, 5.4], [0.7, 0.7, 0.6], "metal"),
        solid("toyHouse", [4.5, y + 0.25, 1.0], [0.6, 0.5, 0.5], "wood"),
        solid("Sofa", [3.0, y + 0.4, 4.8], [2.2, 0.8, 0.9], "fabric"),
        table("CoffeeTable", [3.0, y, 3.2], size=(1.0, 0.45, 0.6)),
        group("breakingFloor", [solid("Cover", [0, -0.01, 0], [1.0, 0.02, 1.0], "floorboards", collider=False)],
              position=r3([1.5, y, 2.5])),
        lamp("LivingLamp", [3, y + 2.8, 3]),
    ])


def weapon_cabinet():
    """The glass-fronted weapon cabinet against the living room's west wall, its two doors."""
    return cabinet("weaponCabinet", [0.35, GROUND, 1.2], [0.5, 2.0, 1.2], children=[
        door("vitrinDoor1", [0.27, 0.2, -0.6], -90, "vitrindoorVRLclosed", width=0.6, height=1.6, look="darkwood"),
        door("vitrinDoor2", [0.27, 0.2, 0.6], 90, "vitrindoorVRRclosed", width=0.6, height=1.6, look="darkwood"),
    ])


def kitchen():
    """The kitchen, north-west: the cellar stairs and their door, the counter, fridge, cupboards and drawers,
    the dining table and chairs."""
    y = GROUND
    return group("Kitchen", [
        stairs("CellarStairs", 0.3 + WALL / 2, 1.7, 11.0, 6.8, BASEMENT, y),
        cabinet("Counter", [3.6, y, 11.6], [3.0, 0.9, 0.6], look="wood"),
        cabinet("kylskap", [5.55, y, 11.6], [0.7, 1.9, 0.7], look="metal",
                children=[door("kylDoor", [-0.35, 0, 0.36], 0, "kylClosed", width=0.7, height=1.85,
                               look="metal", thickness=0.04)]),
        kitchen_cupboards(),
        solid("microwave", [2.2, y + 1.05, 11.6], [0.5, 0.3, 0.35], "metal"),
        # Drawers of the first kind ("loda1Closed") slide out 0.35 m, of the second 0.3 m; the day reset closes
        # loda1, 2, 11 and 12 as the first kind and the rest as the second.
        group("Drawers", [drawer(f"loda{i + 1}", [2.6 + i * 0.55, y + 0.75, 11.25], 0,
                                 "loda1Closed" if i < 2 else "loda2Closed") for i in range(4)]),
        group("furniture", [table("DiningTable", [3.5, y, 8.8])] + [
            solid(f"Chair{i + 1}", [x, y + 0.45, z], [0.45, 0.9, 0.45], "wood", static=False)
            for i, (x, z) in enumerate([(2.7, 8.0), (4.3, 8.0), (2.7, 9.6), (4.3, 9.6)])]),
        door("cellarDoor", [1.8, y, 6.3], -90, "innerdoorClosed", width=1.4),
        lamp("KitchenLamp", [3.5, y + 2.8, 9]),
    ])


def kitchen_cupboards():
    """The row of six wall cupboards over the counter, their doors opening left and right by turns."""
    return group("KitchenCupboards", [
        door(f"kitchenDoor{i + 1}", [1.8 + i * 0.6, GROUND + 1.6, 11.7], 180 if i % 2 else 0,
             "kitchenDoor1Closed" if i < 4 else "kitchenDoor2Closed", width=0.55, height=0.7, look="wood",
             thickness=0.03)
        for i in range(6)])


def utility_room():
    """The utility room, south-east: the door into the garage, shelves and a row of drawers."""
    y = GROUND
    return group("Utility", [
        door("garageDoorInner", [15.9, y, 2.35], -90, "innerdoorClosed"),
        solid("Shelves", [13, y + 1.0, 0.35], [3.0, 2.0, 0.5], "wood"),
        group("Drawers", [drawer(f"loda{i + 5}", [11.0 + i * 0.55, y + 0.75, 0.55], 180, "loda2Closed")
                          for i in range(4)]),
        lamp("UtilityLamp", [13, y + 2.8, 3]),
    ])


def bathroom():
    """The bathroom, north-east: the tub, the sink, its door from the hall."""
    y = GROUND
    return group("Bathroom", [
        solid("Tub", [14.5, y + 0.3, 10.5], [1.6, 0.6, 0.8], "tiles"),
        solid("Sink", [11.0, y + 0.85, 11.6], [0.6, 0.15, 0.45], "tiles"),
        door("door5", [10.0, y, 11.85], 90, "smalldoorClosed"),
        light("BathLight", [13, y + 2.7, 9], 0.5, 5, (0.85, 0.9, 1.0)),
    ])


def ground_floor_doors():
    """The doors from the hall into the living room, the kitchen and the utility room, and the back door."""
    y = GROUND
    return [door("door1", [6.0, y, 3.8], 90, "innerdoorClosed", width=1.6),
            door("door6", [6.0, y, 8.35], -90, "smalldoorClosed"),
            door("door3", [10.0, y, 3.65], 90, "innerdoorClosed"),
            door("backDoor", [2.35, y, 12.0], 0, "innerdoorLocked")]  # it locks again behind whoever opens it


# --------------------------------------------------------------- the plan: the upper floor

def upper_floor():
    return group("UpperFloor", upper_floor_walls() + [bedroom(), room2(), room3(), nursery(), upper_corridor()],
                 static=True)


def upper_floor_walls():
    """The floor (open over the hall stairs, with headroom at their foot), the outer walls, and the corridor
    x 6..10 between the bedroom and room 2 (west) and room 3 and the nursery (east)."""
    y = UPPER
    parts = floor((0, 16, 0, 12), y, "floorboards", holes=[(8.6, 10.0, 3.3, 10.5)])
    parts += wall("WallSouth", "x", 0, 0, 16, y, ROOM_H, "wallpaper",
                  openings=[(3, 1.2, 0.9, 2.2), (13, 1.2, 0.9, 2.2)])
    parts += wall("WallNorth", "x", 12, 0, 16, y, ROOM_H, "wallpaper", openings=[(3, 1.2, 0.9, 2.2)])
    parts += wall("WallWest", "z", 0, 0, 12, y, ROOM_H, "wallpaper")
    # Room 3's window over the garage roof: low and wide enough for a crouching player (1.8 m) to
    # step out and back in over its sill, too low to walk through standing (2.76 m).
    parts += wall("WallEast", "z", 16, 0, 12, y, ROOM_H, "wallpaper", openings=[ROOF_WINDOW])
    parts += wall("WallCorridorW", "z", 6, 0, 12, y, ROOM_H, "wallpaper2",
                  openings=[(5.3, DOOR_W, 0, DOOR_H), (9, DOOR_W, 0, DOOR_H)])
    parts += wall("WallCorridorE", "z", 10, 0, 12, y, ROOM_H, "wallpaper2",
                  openings=[(1.9, DOOR_W, 0, DOOR_H), (11.2, DOOR_W, 0, DOOR_H)])
    parts += wall("WallBedRoom2", "x", 6, 0, 6, y, ROOM_H, "wallpaper")
    parts += wall("WallRoom3Nursery", "x", 6, 10, 16, y, ROOM_H, "wallpaper2")
    return parts


def bedroom():
    """The player's bedroom, south-west: the bed the day starts in, the nightstand, the blood of day four."""
    y = UPPER
    return group("Bedroom", [
        bed("bed1", [1.2, y, 2.0], 0, 1),
        marker("PlayerStartPos", [2.4, y + CAPSULE_CENTRE + 0.02, 2.0], yaw=90),  # the capsule's centre, by the bed
        {"name": "bloodOnBed", "active": False, "position": r3([1.2, y + 0.7, 2.2]),
         "components": [{"type": "MeshRenderer", "mesh": "plane", "size": [0.7, 1, 0.9],
                         "materials": [{"shader": "transparent", "color": [0.45, 0.02, 0.02, 0.85]}]}]},
        cabinet("Nightstand", [0.4, y, 3.4], [0.5, 0.55, 0.45], look="wood",
                children=[drawer("loda9", [0, 0.15, 0.25], 0, "loda2Closed", size=(0.4, 0.15, 0.4))]),
        lamp("BedroomLamp", [3, y + 2.8, 3], 0.7),
    ])


def room2():
    """Room 2, north-west: its door from the corridor, a bed and a dresser."""
    y = UPPER
    return group("Room2", [
        door("doorRoom2", [6.0, y, 8.35], -90, "innerdoorClosed"),
        bed("bed2", [1.2, y, 9.5], 0, 2),
        cabinet("Dresser", [4.5, y, 11.6], [1.2, 0.9, 0.5], look="wood",
                children=[drawer("loda10", [0, 0.0, 0.26], 0, "loda2Closed", size=(1.0, 0.2, 0.4))]),
        lamp("Room2Lamp", [3, y + 2.8, 9], 0.6),
    ])


def room3():
    """Room 3, south-east: a bed against the east wall, its door, the desk, the window onto the garage roof."""
    y = UPPER
    return group("Room3", [
        bed("bed3", [14.8, y, 2.0], 0, 3, look_side=-1),  # against the east wall: she looks from the west
        door("door2", [10.0, y, 2.55], 90, "innerdoorClosed"),
        cabinet("Desk", [12.5, y, 0.45], [1.4, 0.75, 0.6], look="wood",
                children=[drawer("loda11", [0.3, 0.1, 0.31], 0, "loda1Closed"),
                          drawer("loda12", [-0.3, 0.1, 0.31], 0, "loda1Closed")]),
        lamp("Room3Lamp", [13, y + 2.8, 3], 0.6),
        # Morva does not climb out of windows: the opening is cut out of her navmesh.
        {"name": "RoofWindowNavBlock", "position": r3([16.0, y + 1.2, ROOF_WINDOW[0]]),
         "components": [{"type": "NavMeshObstacle", "carving": True, "size": r3([0.6, 2.4, ROOF_WINDOW[1]])}]},
    ])


def nursery():
    """The nursery, north-east: its door, the cradle with the volume the teddy is laid in, the teddy."""
    y = UPPER
    return group("Nursery", [
        door("door4", [10.0, y, 11.85], 90, "innerdoorClosed"),
        group("cradle", [solid("Basket", [0, 0.45, 0], [0.6, 0.3, 1.0], "wood"),
                         solid("Stand", [0, 0.15, 0], [0.5, 0.3, 0.8], "wood"),
                         {"name": "CradleTrigger", "static": True, "position": [0, 0.7, 0],
                          "components": [box_collider([0.6, 0.4, 1.0], trigger=True)]}],
              position=r3([14.5, y, 10.5])),
        marker("TeddyPos", [12.0, y + 0.1, 7.0], yaw=180),
        teddy("Teddy", [12.0, y + 0.1, 7.0]),
        lamp("NurseryLamp", [13, y + 2.8, 9], 0.5),
    ])


def upper_corridor():
    """The corridor: the attic stairs and the railing along the stairwell."""
    y = UPPER
    return group("Corridor", [
        stairs("AtticStairs", 6.2 + WALL / 2, 7.6, 4.6, 0.8, y, ATTIC),
        solid("Railing", [8.55, y + 0.5, 6.9], [0.06, 1.0, 7.2], "darkwood"),
        lamp("CorridorLamp", [8, y + 2.8, 6], 0.6),
    ])


# --------------------------------------------------------------- the plan: the attic

def attic():
    return group("Attic", attic_walls() + attic_rooms(), static=True)


def attic_walls():
    """The floor, walls and roof, and the store room's wall across the north half."""
    y = ATTIC
    # The opening over the attic stairs: 0.8 m beyond their foot, and 0.4 m wider on the east side
    # where a standing player's head passes the floor's edge, so the whole run has headroom up or
    # down. Near the top its edge stays at the stairs' side: that is where one steps off into the attic.
    parts = floor((0, 16, 0, 12), y, "darkwood", holes=[(6.2, 7.6, 0.8, 5.4), (7.6, 8.0, 3.0, 5.4)])
    parts += wall("WallSouth", "x", 0, 0, 16, y, ATTIC_H, "darkwood")
    parts += wall("WallNorth", "x", 12, 0, 16, y, ATTIC_H, "darkwood", openings=[(8, 0.8, 0.6, 1.4)])
    parts += wall("WallWest", "z", 0, 0, 12, y, ATTIC_H, "darkwood")
    parts += wall("WallEast", "z", 16, 0, 12, y, ATTIC_H, "darkwood")
    parts += slab("Roof", (-0.5, 16.5, -0.5, 12.5), y + ATTIC_H + 0.2, "darkwood", thickness=0.2)
    parts += wall("WallStore", "x", 6, 8, 16, y, ATTIC_H, "darkwood", openings=[(12, DOOR_W, 0, 2.0)])
    return parts


def attic_rooms():
    """The open attic and the store room: the store's door, a wardrobe, the small door in the north wall, the
    crawl space, the fan, a cable and the planks across the store's doorway."""
    y = ATTIC
    return [
        door("atticDoor", [11.35, y, 6.0], 0, "innerdoorLocked", height=2.0),  # it locks again behind whoever opens it
        group("atticWardrobe", [
            solid("Body", [0, 1.0, 0], [1.0, 2.0, 0.1], "darkwood"),
            door("door9", [-0.5, 0, 0.55], 0, "garde1Closed", width=1.0, height=1.9),
        ], position=r3([3.0, y, 0.2])),
        door("door10", [3.0, y, 11.9], 0, "smalldoorClosed", width=0.8, height=0.8),
        crawl_space(),
        solid("fan", [8, y + 1.0, 11.85], [0.7, 0.7, 0.1], "metal", static=False),
        solid("atticCable", [2, y + 1.4, 0.2], [0.04, 1.2, 0.04], "rust", collider=False),
        solid("atticPlanks", [12, y + 1.0, 6.15], [1.2, 0.15, 0.04], "wood", static=False),
        light("AtticLight", [8, y + 2.0, 5], 0.35, 7, (0.8, 0.75, 0.7)),
    ]


def crawl_space():
    """A low tunnel along the attic's west wall: a roof and an inner side, open at both ends."""
    x0, x1, z0, z1, head = CRAWL_SPACE
    cx, cz, length = (x0 + x1) / 2, (z0 + z1) / 2, z1 - z0
    return group("crawlSpace", [
        solid("Tunnel", [0, head + 0.03, 0], [x1 - x0 + 0.06, 0.06, length], "darkwood"),
        solid("TunnelSide", [(x1 - x0) / 2 + 0.03, head / 2, 0], [0.06, head, length], "darkwood"),
    ], position=r3([cx, ATTIC, cz]))


# --------------------------------------------------------------- the plan: the garage and the grounds

def garage():
    """The garage east of the house: its roof under room 3's window, the garage door's opening (the rolling door
    is the door part's), the back door, the car with its bonnet, boot lid and the places by it, the work table."""
    y = GROUND
    parts = floor((16.1, 23, 0, 8), y, "concrete")
    parts += slab("Roof", (16.1, 23, 0, 8), UPPER, "concrete")
    parts += wall("WallSouth", "x", 0, 16.1, 23, y, UPPER - SLAB, "brick", openings=[(19.5, 4.0, 0, 2.6)])
    parts += wall("WallNorth", "x", 8, 16.1, 23, y, UPPER - SLAB, "brick", openings=[(21.5, DOOR_W, 0, DOOR_H)])
    parts += [
        group("brickWall", wall("Bricks", "z", 23, 0, 8, y, UPPER - SLAB, "brick")),
        door("garageBackDoor", [20.85, y, 8.0], 0, "innerdoorClosed"),
        group("car", [
            solid("Body", [0, 0.55, 0], [1.8, 0.7, 4.2], "rust", static=False),
            solid("Cabin", [0, 1.15, -0.2], [1.6, 0.55, 2.2], "metal", static=False),
            solid("motorhuv", [0, 0.93, 1.5], [1.7, 0.05, 1.1], "rust", static=False, tag="motorhuvClosed"),
            # The boot lid is locked: the car key opens it.
            solid("baklucka", [0, 0.93, -1.85], [1.7, 0.05, 0.5], "rust", static=False, tag="bakluckaLocked"),
            marker("carFrontSensor", [0, 0.5, 2.2]),
            marker("carBackSensor", [0, 0.5, -2.2]),
            marker("carSeat", [-0.4, 1.0, -0.2]),
        ], position=r3([20.5, y, 4.0]), rotation=[0, 90, 0]),
        table("workTable", [17.4, y, 7.2], size=(1.8, 0.9, 0.8)),
        lamp("GarageLamp", [19.5, y + 2.8, 4], 0.7, 8),
    ]
    return group("Garage", parts, static=True)


def backyard():
    return group("Backyard", grounds() + yard_things(), static=True)


def grounds():
    """The gravel behind the house and the garage, the front and side yards, the fences round them, and the
    caved-in driveway in front of the garage: a pit under the roof's south edge, deep enough that a fall from
    the roof kills, fenced off from the yard."""
    y = GROUND
    px0, px1, pz0, pz1, pdepth = DRIVEWAY_PIT
    parts = slab("Gravel", (-6, 24, 12, 30), y, "gravel", tag="grus")
    parts += slab("GravelBehindGarage", (16, 24, 8, 12), y, "gravel", tag="grus")
    parts += slab("FrontYard", (-6, 24, -6, 0), y, "grass", tag="grus", holes=[(px0, px1, pz0, pz1)])
    parts += slab("PitFloor", (px0, px1, pz0, pz1), y - pdepth, "gravel", tag="grus")
    parts += wall("PitWallSouth", "x", pz0 - WALL / 2, px0, px1, y - pdepth, pdepth, "concrete")
    parts += wall("PitWallWest", "z", px0 - WALL / 2, pz0, pz1, y - pdepth, pdepth, "concrete")
    parts += wall("PitWallEast", "z", px1 + WALL / 2, pz0, pz1, y - pdepth, pdepth, "concrete")
    parts += wall("PitWallNorth", "x", pz1 + WALL / 2, px0, px1, y - pdepth, pdepth, "concrete")  # under the garage
    parts += wall("PitFenceSouth", "x", pz0 - WALL / 2, px0 - WALL, px1 + WALL, y, 1.2, "rust", thickness=0.06)
    parts += wall("PitFenceWest", "z", px0 - WALL / 2, pz0, pz1, y, 1.2, "rust", thickness=0.06)
    parts += wall("PitFenceEast", "z", px1 + WALL / 2, pz0, pz1, y, 1.2, "rust", thickness=0.06)
    parts += slab("SideYardWest", (-6, 0, 0, 12), y, "grass", tag="grus")
    for name, axis, at in [("FenceNorth", "x", 30), ("FenceWest", "z", -6), ("FenceEast", "z", 24),
                           ("FenceSouth", "x", -6)]:
        parts += wall(name, axis, at, -6, 24 if axis == "x" else 30, y, 2.2, "darkwood")
    return parts


def yard_things():
    """In the yard: the well, a coffin west of the wood shed, the crow's cage, a puddle, the moon, the porch
    light and four trees."""
    y = GROUND
    return [
        well(),
        coffin("backyardCoffin", [13.0, y, 26.0], 90),  # west of the wood shed
        group("crowCage", [solid("Cage", [0, 0.6, 0], [0.8, 1.2, 0.8], "rust"),
                           # The seed bowl, off to the side of the cage's roof where the crow does not hide it.
                           dict(solid("seedPlate", [-0.22, 1.215, -0.22], [0.3, 0.03, 0.3], "metal"),
                                tag="birdseedplate")],
              position=r3([2.0, y, 26.0])),
        {"name": "Puddle", "tag": "water", "static": True, "position": r3([12.0, y + 0.005, 16.0]),
         "components": [renderer("plane", [2.0, 1, 1.4], "gravel"), box_collider([2.0, 0.01, 1.4])]},
        # The moon shines down on the yard, not along the ground.
        light("Moonlight", [8, 20, 20], 0.5, 60, (0.55, 0.6, 0.8), kind="directional", rotation=(55, 200, 0)),
        light("PorchLight", [3, 2.5, 12.8], 0.6, 7),
    ] + [solid(f"Tree{i + 1}", [x, y + 2.5, z], [0.5, 5.0, 0.5], "darkwood", shape="cylinder")
         for i, (x, z) in enumerate([(-4, 28), (22, 27), (-3, 15), (21, 17)])]


def well():
    """The well: its ring and posts and the water at the bottom (its winch, crank and bucket are the item
    targets')."""
    return group("well", [
        solid("Ring", [0, 0.45, 0], [1.4, 0.9, 1.4], "concrete", shape="cylinder"),
        solid("PostL", [-0.7, 1.2, 0], [0.1, 1.5, 0.1], "darkwood"),
        solid("PostR", [0.7, 1.2, 0], [0.1, 1.5, 0.1], "darkwood"),
        {"name": "WellWater", "tag": "water", "position": [0, 0.3, 0],
         "components": [{"type": "MeshRenderer", "mesh": "cylinder", "size": [1.2, 0.02, 1.2],
                         "materials": [{"shader": "transparent", "color": [0.1, 0.15, 0.2, 0.8]}]}]},
    ], position=r3([8.0, GROUND, 22.0]))


# --------------------------------------------------------------- the plan: her ways


def navigation():
    g, u, b, a = GROUND + 0.05, UPPER + 0.05, BASEMENT + 0.05, ATTIC + 0.05
    # She has reached a point within 5 m of it, and the storeys are 3.5 m apart: points on
    # neighbouring storeys stand at least 3.6 m apart across, so none is reached from the floor
    # above or below. Nav1-16 are hers; the follower walks Nav1-19.
    patrol = [
        (7.6, g, 2.4), (8.6, g, 11.2), (1.2, g, 5.2), (4.8, g, 10.4), (11.6, g, 2.4), (11.6, g, 6.8),
        (7.3, u, 6.8), (3.0, u, 1.0), (1.0, u, 11.2), (2.8, b, 1.2), (14.6, u, 4.8), (15.0, u, 8.6),
        (5.0, b, 6.2), (13.0, b, 10.8), (8, g, 20), (19, g, 1.6),
        (2.6, a, 5.8), (10.9, a, 9.8), (12, g, 26),
    ]
    nav = [marker(f"Nav{i + 1}", p) for i, p in enumerate(patrol)]
    nav.append(marker("MorvaStartPos", (7.5, g, 8.5), yaw=180))
    for i, p in enumerate([(8, g, 2.5), (3, u, 3.5), (13, b, 6), (8, g, 18)]):
        nav.append(marker(f"MorvaStartPos{i + 1}", p))
    settings = {"name": "NavMesh", "components": [
        {"type": "NavMeshSettings", "agentRadius": 0.3, "agentHeight": 1.9, "agentClimb": 0.35,
         "agentSlope": 45}]}
    return group("Navigation", [settings] + nav)


def load_parts(functions):
    """Content modules in tools/house/parts: each adds its objects, assets and fields. The day cycle comes first
    (its game controller, sounds and screen are what the others wire into), then the rest in name order.
    Records in `functions` the functions of each as it is loaded."""
    import importlib
    import pkgutil
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import parts
    loaded = []
    for m in sorted(pkgutil.iter_modules(parts.__path__), key=lambda m: (m.name != "daycycle", m.name)):
        loaded.append(importlib.import_module(f"parts.{m.name}"))
        functions.update(functions_of([loaded[-1]]))
    return loaded


def functions_of(modules):
    """The functions each module defines, by (module, name)."""
    return {(m.__name__, name): fn for m in modules for name, fn in vars(m).items()
            if inspect.isfunction(fn) and fn.__module__ == m.__name__}


def keep(functions):
    """Stops the build when a function recorded in `functions` is no longer its module's."""
    for (name, f), fn in functions.items():
        if getattr(sys.modules[name], f, None) is not fn:
            raise SystemExit(f"{name}.{f} was replaced while the house was built: change the scene instead")


def add_assets(assets, defs, kind, part, owners):
    """Adds a part's assets of one kind. An asset is shared by its name: a second, different definition under a
    name another part gave would replace the first for every user of it, so the build stops instead."""
    for name, definition in defs.items():
        first = owners.setdefault((kind, name), part)
        if first != part and assets[name] != definition:
            raise SystemExit(f"{part} defines the {kind} \"{name}\" again, unlike {first}: use that one or rename it")
        assets[name] = definition


def build():
    scene = {
        "assets": {},
        "settings": {},
        "objects": [
            group("House", [basement(), ground_floor(), upper_floor(), attic(), garage(), backyard()],
                  static=True),
            navigation(),
        ],
        "templates": [],
    }
    # The kit's and the parts' functions as they are loaded: no part may replace one of another part or of the
    # kit (a part changes other parts' objects on the scene; a replaced function would never run).
    functions = functions_of([sys.modules["kit"]])
    parts = load_parts(functions)
    keep(functions)
    owners = {}
    # Every part adds its objects, templates and assets first; then each adjusts what is there.
    for part in parts:
        scene["objects"] += part.objects() if hasattr(part, "objects") else []
        scene["templates"] += part.templates() if hasattr(part, "templates") else []
        scene["settings"].update(part.settings() if hasattr(part, "settings") else {})
        for kind, defs in (part.assets() if hasattr(part, "assets") else {}).items():
            add_assets(scene["assets"].setdefault(kind, {}), defs, kind, part.__name__, owners)
    keep(functions)
    for part in parts:
        if hasattr(part, "adjust"):
            part.adjust(scene, find, component)
            keep(functions)
    header = ("// The house. Generated by tools/house/build_house.py from its plan; edit the plan, not this file.\n")
    return header + json.dumps(scene, indent=1) + "\n"


def write_or_check(path, text, tool):
    """Writes a generated scene, or with --check tells whether the file on disk is the tool's output."""
    if "--check" in sys.argv:
        with open(path) as f:
            if f.read() != text:
                print(f"{os.path.basename(path)} is out of date: run {tool}")
                return 1
        return 0
    with open(path, "w") as f:
        f.write(text)
    print(f"wrote {path} ({len(text)} bytes)")
    return 0


def main():
    return write_or_check(OUT, build(), "tools/house/build_house.py")


if __name__ == "__main__":
    sys.exit(main())
