"""Morva: her body, her eye and her controller."""
from build_house import GROUND, r3, renderer


def objects():
    return [
        {"name": "MorvaParent", "children": [
            {"name": "Morva", "position": r3([7.5, GROUND, 8.5]), "rotation": [0, 180, 0], "tag": "Morva",
             "components": [{"type": "EnemyAIMorva", "enabled": False}],
             "children": [
                 {"name": "Body", "position": [0, 0.85, 0],
                  "components": [{"type": "MeshRenderer", "mesh": "cylinder", "size": [0.5, 1.7, 0.4],
                                  "materials": [{"texture": "fabric", "color": [0.15, 0.12, 0.12]}]}]},
                 {"name": "Head", "position": [0, 1.8, 0],
                  "components": [renderer("sphere", [0.28, 0.32, 0.28], "plaster")]},
                 {"name": "MorvaEyeColor", "position": [0, 1.82, 0.13],
                  "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.18, 0.04, 0.02],
                                  "materials": [{"color": [0.588, 0.588, 0.588, 1],
                                                 "emission": [0.2, 0.0, 0.0]}]}]},
                 {"name": "MorvaEye", "position": [0, 1.8, 0.1], "components": [{"type": "EnemyEye"}]},
             ]}]},
    ]
