"""Content modules of the house, one per subsystem. build_house.py loads the day cycle first (its game
controller, sounds and screen are what the other parts wire into), then the rest in name order.

Each module may define:
    objects()   -> list of object definitions added at the scene's root
    templates() -> list of template definitions
    assets()    -> {kind: {name: definition}} merged into the scene's assets
    settings()  -> {key: value} merged into the scene's settings (fog, ambient light, quality)
    adjust(scene, find, component) -> changes objects already there
        find(scene["objects"], "A/B") gives an object definition,
        component(obj, "Type") gives (or adds) one of its components.
The shared helpers (measures, object and clip builders, the tree walker, audio sources, shared paths) are in
tools/house/kit.py: `from kit import solid, r3, walk, source, CAMERA, ...`. A part changes what other parts
made on the scene, never their functions: the generator stops when a function of a part or of the kit has
been replaced.
"""
