"""The touch controls as a finished phone game shows them: the stick as a translucent ring with a knob that
follows the thumb and springs back, every button a drawn icon on a translucent disc, all in thumb reach
inside the screen's safe area; and the one-time line that tells a new player the controls for the input
they use.

On a desktop the controls stay hidden until a finger touches the screen (TouchControl), and the keys work
the same buttons (KeyShortcut). Loaded after the other parts, so every button they add is here to style.

Layout in canvas units (1280 x 720 reference): the stick low on the left; the buttons in two rows of up to
five discs low on the right, the thumb's own button (crouch, take) nearest the corner; pause top right.
Texts live in a band above the crosshair, clear of the controls: item names, then hints, then the controls
line; the band is in kit.py (NAME_BAND, HINT_BAND, LINE_Y) and each part places its texts in it."""
from kit import LINE_Y, icon, rect, walk

DISC = 118          # a button's disc; 195 px (12 mm) on a 400 dpi phone of 2340 x 1080
STICK = 250         # the stick's ring
KNOB = 104
PAUSE = 96
COLUMNS = [-100, -235, -370, -505, -640]   # disc centres from the right edge
ROWS = [100, 235]                          # and from the bottom edge

# Button: (path under HUD, icon sprite, column, row, key that presses it on a desktop or None).
BUTTONS = [
    ("crouchButton", "CrouchStand", 0, 0, None),        # playerCrawl reads Ctrl and C itself
    ("pickUpButton", "IconTake", 0, 1, None),           # its E comes with it
    ("dropButtonHolder/dropObjectButton", "IconDrop", 1, 0, None),
    ("openDoorButton", "IconDoor", 1, 1, "E"),
    ("placeObjectButton", "IconPlank", 2, 0, None),
    ("shootButtonHolder/shootButton", "IconFire", 2, 1, "MouseLeft"),
    ("remoteAndSprayButtonParent/useRemoteButton", "IconRemote", 3, 0, "R"),
    ("shootButtonHolder/arrowButton", "IconArrow", 3, 1, "MouseLeft"),
    ("remoteAndSprayButtonParent/sprayButton", "IconSpray", 4, 0, "MouseLeft"),
    ("brunnsVevButton", "IconCrank", 4, 1, None),     # held; vevaBrunnsVev reads E held itself
]
# Groups of buttons other parts fill (hiding, the car): hidden on a desktop, laid out in the safe area.
GROUPS = ["allBedButtons", "bedButtons", "carControls", "diffButtons"]

CONTROLS_TEXT = {
    "keyboardText": "WASD walk  \u00b7  mouse looks  \u00b7  Space jumps  \u00b7  H hides\n"
                    "Ctrl or C crouches  \u00b7  E takes and opens  \u00b7  Esc: options",
    "gamepadText": "Left stick walks  \u00b7  right stick looks  \u00b7  A jumps\n"
                   "B crouches  \u00b7  X takes and opens  \u00b7  Start: options",
    "touchText": "The stick walks  \u00b7  swipe to look  \u00b7  double-tap the stick to jump\n"
                 "The buttons on the right crouch, take and open",
}


def replace(obj, type_name, new):
    obj["components"] = [new if c["type"] == type_name else c for c in obj["components"]]


def assets():
    files = {"StickRing": "stick_ring", "StickKnob": "stick_knob", "ButtonDisc": "button_disc",
             "IconPause": "icon_pause", "IconTake": "icon_take", "IconDrop": "icon_drop", "IconPlank": "icon_plank",
             "IconSpray": "icon_spray", "IconRemote": "icon_remote", "IconFire": "icon_fire",
             "IconArrow": "icon_arrow", "IconDoor": "icon_door", "IconCrank": "icon_crank"}
    return {"sprite": {name: {"texture": f"ui/{f}.png"} for name, f in files.items()}}


def style_button(button, sprite, column, row, key, component):
    replace(button, "RectTransform", rect((1, 0), (1, 0), (COLUMNS[column], ROWS[row]), (DISC, DISC), safe=True))
    image = component(button, "Image")
    image.clear()
    image.update({"type": "Image", "color": [1, 1, 1, 1], "sprite": "ButtonDisc"})
    button["children"] = [c for c in button.get("children", []) if c["name"] not in ("Label", "Icon")] + [icon(sprite)]
    component(button, "TouchControl")
    if key:
        component(button, "KeyShortcut")["key"] = key


def adjust(scene, find, component):
    hud = find(scene["objects"], "HUD")
    if hud is None:
        return
    kids = hud["children"]

    # The stick: ring and knob pictures; the day start fades their alpha, the pictures carry the translucency.
    stick = find(kids, "joystick")
    if stick:
        replace(stick, "RectTransform", rect((0, 0), (0, 0), (180, 180), (STICK, STICK), safe=True))
        component(stick, "TouchControl")
        ring, knob = find(stick["children"], "Ring"), find(stick["children"], "Stick")
        replace(ring, "RectTransform", rect((0.5, 0.5), (0.5, 0.5), size=(STICK, STICK)))
        component(ring, "Image").update({"sprite": "StickRing", "color": [1, 1, 1, 0]})
        replace(knob, "RectTransform", rect((0.5, 0.5), (0.5, 0.5), size=(KNOB, KNOB)))
        component(knob, "Image").update({"sprite": "StickKnob", "color": [1, 1, 1, 0]})

    for path, sprite, column, row, key in BUTTONS:
        button = find(kids, path)
        if button:
            style_button(button, sprite, column, row, key, component)

    pause = find(kids, "optionButton")
    if pause:
        replace(pause, "RectTransform", rect((1, 1), (1, 1), (-76, -76), (PAUSE, PAUSE), safe=True))
        image = component(pause, "Image")
        image.clear()
        image.update({"type": "Image", "color": [1, 1, 1, 1], "sprite": "ButtonDisc"})
        pause["children"] = [c for c in pause.get("children", []) if c["name"] != "Label"] + [icon("IconPause")]
        component(pause, "TouchControl")

    # A button another part adds later and this list does not know yet still hides on a desktop and sits on a
    # disc with its label; the layout test then shows where it collides until it gets its place and icon here.
    styled = {path.split("/")[-1] for path, *_ in BUTTONS} | {"optionButton"}

    for o, _ in (found for kid in kids if kid["name"] not in GROUPS for found in walk(kid)):
        types = {c["type"] for c in o.get("components", [])}
        if "Button" in types and o["name"] not in styled:
            component(o, "TouchControl")
            component(o, "RectTransform")["insideSafeArea"] = True
            component(o, "Image").update({"color": [1, 1, 1, 1], "sprite": "ButtonDisc"})

    for name in GROUPS:
        g = find(kids, name)
        if g:
            component(g, "TouchControl")
            component(g, "RectTransform")["insideSafeArea"] = True

    # The controls line of the first minute.
    kids.append({"name": "controlsLine", "active": False, "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, LINE_Y), (1000, 70)),
        {"type": "Text", "text": "", "fontSize": 24, "color": [0.93, 0.9, 0.84, 0], "alignment": "MiddleCenter"}]})
    controller = find(scene["objects"], "GameController")
    if controller:
        component(controller, "controlsHint").update(dict(
            {"line": "HUD/controlsLine", "player": "Player", "seconds": 8.0}, **CONTROLS_TEXT))
