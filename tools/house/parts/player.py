"""The walking player: capsule, camera and controller (inactive until the player gets up)."""
from build_house import UPPER, r3


def objects():
    return [
        {"name": "Player", "active": False, "tag": "Player", "position": r3([2.4, UPPER + 1.38, 2.0]),
         "rotation": [0, 90, 0], "components": [{"type": "FPSControllerNEW"}], "children": [
             {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0.786, 0],
              "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 35}, {"type": "AudioListener"},
                             {"type": "Footsteps"}]}]},
    ]
