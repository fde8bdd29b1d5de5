"""Content modules of the house, one per subsystem; build_house.py loads them in name order.

Each module may define:
    objects()   -> list of object definitions added at the scene's root
    templates() -> list of template definitions
    assets()    -> {kind: {name: definition}} merged into the scene's assets
    adjust(scene, find, component) -> changes objects already there
        find(scene["objects"], "A/B") gives an object definition,
        component(obj, "Type") gives (or adds) one of its components.
The geometry helpers of build_house.py are importable: `from build_house import solid, r3, ...`.
"""
