"""The in-game options panel: the pause button opens it (or Escape / the Back
key), time stops, and the player can set the look sensitivity, the four
options and go back to the main menu. Also the way back to the menu at the end
of a game, and the containers of controls that the panel hides."""
from kit import image, rect, text, ui

FULL = ((0, 0), (1, 1))
CENTRE = ((0.5, 0.5), (0.5, 0.5))
INK = (0.95, 0.9, 0.85, 1)
PANEL = "OptionsCanvas/optionMenu"


def toggle(name, caption, pos, script):
    return ui(name, rect(*CENTRE, pos, (300, 48)), image((0, 0, 0, 0)),
              {"type": "Toggle", "graphic": "./Box/Check"}, dict(script, m_Toggle=f"{PANEL}/{name}"), children=[
                  ui("Box", rect((0, 0.5), (0, 0.5), (24, 0), (40, 40)), image((0.85, 0.8, 0.75, 1)),
                     children=[ui("Check", rect(*CENTRE, (0, 0), (26, 26)),
                                  image((0.65, 0.06, 0.05, 1), raycastTarget=False))]),
                  ui("Caption", rect((0, 0), (1, 1), (30, 0), (-60, 0)), text(caption, 28, INK, "MiddleLeft"))])


def button(name, label, pos, extra=(), on_click=None):
    comp = {"type": "Button"}
    if on_click:
        comp["onClick"] = on_click
    return ui(name, rect(*CENTRE, pos, (300, 80)), image((0.25, 0.08, 0.07, 0.95)), comp, *extra,
              children=[ui("Label", rect(*FULL), text(label, 34, INK))])


def option_menu():
    """The panel: the sensitivity slider in the middle of the screen (it places itself), the
    options above it, close and back-to-menu below."""
    return ui("optionMenu", rect(*FULL), image((0.03, 0.02, 0.02, 0.88)), active=False, children=[
        ui("Heading", rect(*CENTRE, (0, 280), (800, 80)), text("Paused", 56, (0.65, 0.06, 0.05, 1))),
        toggle("DarkerToggle", "Darker house", (-180, 170), {"type": "FogOnOff"}),
        toggle("ExtraLockToggle", "Extra lock", (180, 170), {"type": "LocksOnOff"}),
        toggle("NightmareToggle", "Nightmare", (-180, 100), {"type": "nightmareOnOff",
                                                              "extraScaryText": f"{PANEL}/ExtraScaryText"}),
        toggle("MusicToggle", "Music", (180, 100), {"type": "ClickOnOffMusic", "musicHolder": "Sounds/musicHolder"}),
        ui("ExtraScaryText", rect(*CENTRE, (0, 45), (700, 40)),
           text("Nightmare mode starts with the next game.", 22, (0.85, 0.2, 0.15, 1)), active=False),
        ui("SensitivityLabel", rect(*CENTRE, (-345, -17), (260, 40)), text("Look speed", 28, INK, "MiddleRight")),
        {"name": "Sensitivity", "components": [{
            "type": "SensitivitySlider", "savedValue": "SensitivityHolder",
            "style": {"color": [0.35, 0.3, 0.28, 0.95]}, "style1": {"color": [0.9, 0.85, 0.8, 1]}}]},
        button("CloseButton", "Resume", (-180, -180), extra=[
            {"type": "closeOptionMenuIG", "sniffer": "GameController", "btn1": f"{PANEL}/CloseButton"}]),
        button("MenuButton", "Main menu", (180, -180),
               on_click=[{"target": f"{PANEL}/MenuButton", "script": "backToMenu", "method": "TaskOnClick"}],
               extra=[{"type": "backToMenu", "gameController": "GameController", "savedValue": "SensitivityHolder",
                       "soundHolder": "Sounds/Sound1"}]),
    ])


def objects():
    return [{"name": "OptionsCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortOrder": 20}],
             "children": [option_menu()]}]


def assets():
    return {"sound": {"PanelClick": {"synth": "tone", "seconds": 0.08, "frequency": 620, "frequencyEnd": 420,
                                     "volume": 0.4, "attack": 0.002, "release": 0.06}}}


def adjust(scene, find, component):
    hud = find(scene["objects"], "HUD")
    if hud is not None:
        # Groups of controls the panel hides while it is open and shows again when it closes.
        for name in ("bedButtons", "carControls", "diffButtons"):
            if find(hud["children"], name) is None:
                hud["children"].append(ui(name, rect(*FULL)))

    ambience = find(scene["objects"], "Sounds/Sound1")
    if ambience is not None:
        component(ambience, "backgroundSound")["knappLjud"] = "PanelClick"

    controller = find(scene["objects"], "GameController")
    if controller is None:
        return
    component(controller, "OptionMenuSniffer").update({
        "gameController": "GameController", "optionMenu": PANEL, "optionButton": "HUD/optionButton",
        "joystick": "HUD/joystick", "crouchButton": "HUD/crouchButton", "bedButtons": "HUD/bedButtons",
        "carControls": "HUD/carControls", "diffButtons": "HUD/diffButtons", "savedValue": "SensitivityHolder",
        "soundHolder": "Sounds/Sound1"})
    component(controller, "clickOptionButtonIG").update({"sniffer": "GameController", "btn1": "HUD/optionButton"})
    component(controller, "FetchAds").update({"blackScreen": "HUD/BlackScreen", "optionMenu": PANEL,
                                              "morva": "MorvaParent"})
