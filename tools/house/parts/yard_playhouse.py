"""The children's playhouse in the west corner of the backyard: a wooden hut whose door is padlocked, the
playhouse key that opens the padlock lying in the well's bucket (it comes up when the player cranks the
bucket to the top), a dart on the little table inside, and a lamp over the door.

The door is an ordinary inner door (its script, clips, sounds, volume and obstacle as every other door)
that stays locked until the padlock is gone. Runs after parts/targets.py, which makes the well's bucket.
"""
from kit import GROUND, box_collider, dart, light, paint, r3, solid, wall
from parts.openable_doors import setup_door

YARD = "House/Backyard"
PLAYHOUSE = f"{YARD}/playhouse"
BUCKET = f"{YARD}/well/rope/wellBucket"

# The hut: west, east, south, north edges (x, x, z, z), wall height and thickness; the door in the east wall.
X0, X1, Z0, Z1 = -5.6, -2.6, 19.5, 22.5
WALL_H, THICK = 3.5, 0.15
DOOR_Z0, DOOR_Z1 = 20.35, 21.65  # the doorway; the hinge is at its south jamb, the leaf swings in
LOCK = (X1 + THICK / 2 + 0.05, GROUND + 1.25, DOOR_Z1 + 0.07)  # the padlock through the hasp, outside

PADLOCK_BRASS = paint([0.75, 0.62, 0.25], glow=0.08)
STEEL = paint([0.7, 0.7, 0.72])


def padlock():
    """Through the hasp over the door's free edge: the playhouse key drops it. Its collider is a little larger than
    the lock, so that the ray finds it easily."""
    x, y, z = LOCK
    return {"name": "playhousePadlock", "tag": "phpadlock", "position": r3([x, y, z]),
            "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.04, 0.11, 0.09],
                            "materials": [PADLOCK_BRASS]},
                           box_collider([0.08, 0.16, 0.14]), {"type": "Rigidbody", "isKinematic": True, "mass": 0.4}],
            "children": [{"name": "Shackle", "position": [0, 0.07, 0], "components": [
                {"type": "MeshRenderer", "mesh": "box", "size": [0.015, 0.05, 0.06], "materials": [STEEL]}]}]}


def hut():
    y = GROUND
    cz = (Z0 + Z1) / 2
    parts = []
    parts += wall("WallWest", "z", X0, Z0, Z1, y, WALL_H, "wood", thickness=THICK)
    parts += wall("WallEast", "z", X1, Z0, Z1, y, WALL_H, "wood", thickness=THICK,
                  openings=[((DOOR_Z0 + DOOR_Z1) / 2, DOOR_Z1 - DOOR_Z0, 0, 3.1)])
    parts += wall("WallSouth", "x", Z0, X0 - THICK / 2, X1 + THICK / 2, y, WALL_H, "wood", thickness=THICK)
    parts += wall("WallNorth", "x", Z1, X0 - THICK / 2, X1 + THICK / 2, y, WALL_H, "wood", thickness=THICK)
    parts += [
        solid("Roof", [(X0 + X1) / 2, y + WALL_H + 0.08, cz], [X1 - X0 + 0.6, 0.16, Z1 - Z0 + 0.6], "darkwood"),
        solid("Floor", [(X0 + X1) / 2, y + 0.02, cz], [X1 - X0 - THICK, 0.04, Z1 - Z0 - THICK], "floorboards",
              tag="golv"),
        # The hasp's staple on the jamb beside the padlock.
        solid("Staple", [X1 + THICK / 2 + 0.01, y + 1.25, DOOR_Z1 + 0.07], [0.02, 0.06, 0.1], "metal",
              collider=False),
        solid("TableTop", [X0 + 0.7, y + 0.72, cz + 0.6], [0.9, 0.05, 0.6], "wood", static=False),
        solid("TableLeg", [X0 + 0.7, y + 0.35, cz + 0.6], [0.1, 0.7, 0.1], "wood", static=False),
        dart("playhouseDart", (X0 + 0.7, y + 0.745, cz + 0.6)),
        light("PlayhouseLamp", [X1 + 0.5, y + 3.1, cz + 1.2], 0.45, 6, (1.0, 0.8, 0.55)),
    ]
    # The door: hinged on the doorway's south jamb so the leaf runs north and swings into the hut.
    door = {"name": "playhouseDoor", "tag": "innerdoorClosed", "position": r3([X1, y, DOOR_Z0]),
            "rotation": [0, -90, 0], "children": [
                {"name": "Leaf", "position": r3([(DOOR_Z1 - DOOR_Z0) / 2, 1.55, 0]),
                 "components": [{"type": "MeshRenderer", "mesh": "box", "size": r3([DOOR_Z1 - DOOR_Z0, 3.1, 0.05]),
                                 "materials": [paint([0.55, 0.35, 0.3])]},
                                box_collider([DOOR_Z1 - DOOR_Z0, 3.1, 0.05])],
                 "children": [{"name": "Hasp", "position": r3([(DOOR_Z1 - DOOR_Z0) / 2 - 0.08, -0.3, -0.04]),
                               "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.16, 0.05, 0.01],
                                               "materials": [STEEL]}]}]},
                {"name": "Trigger", "static": True, "position": r3([(DOOR_Z1 - DOOR_Z0) / 2, 1.55, 0]),
                 "components": [box_collider([DOOR_Z1 - DOOR_Z0, 3.1, 1.2], trigger=True)]}]}
    return {"name": "playhouse", "children": parts + [door, padlock()]}


def adjust(scene, find_in, component):
    objects = scene["objects"]
    yard = find_in(objects, YARD)
    if yard is None:
        return
    yard["children"].append(hut())
    door = find_in(objects, f"{PLAYHOUSE}/playhouseDoor")
    setup_door(door, f"{PLAYHOUSE}/playhouseDoor", "OpenCloseDoors")
    door["tag"] = "innerdoorLocked"  # until the padlock is gone
    component(find_in(objects, "Player"), "PickUp")["playhouseDoor"] = f"{PLAYHOUSE}/playhouseDoor"

    # The key lies on the bucket's lid down in the well, out of reach until the bucket is cranked up.
    bucket = find_in(objects, BUCKET)
    items = find_in(objects, "Items")
    key = find_in(objects, "Items/ToyHouseKey")
    if bucket is None:
        raise SystemExit("yard_playhouse: no well bucket at " + BUCKET + " (parts/targets.py makes it)")
    if key is not None:
        items["children"].remove(key)
        # The bucket hangs from the rope, whose forward axis points down: its lid is towards -z.
        key["position"] = [0, 0, -0.17]
        key["rotation"] = [-90, 0, 0]
        # Seen from beside the well the small key is hard to hit: its collider covers the lid's middle.
        key["components"] = [c for c in key["components"] if c["type"] != "BoxCollider"] + [
            box_collider([0.16, 0.05, 0.14])]
        bucket.setdefault("children", []).append(key)
