#!/usr/bin/env python3
"""Writes the main menu scene, content/scenes/Menu.json, from its layout here.

    python3 tools/ui/build_menu.py           # writes the scene
    python3 tools/ui/build_menu.py --check   # exits 1 when the file is not this layout's output

Layers of the menu: the base menu (Play, Help, More games, Quit and the bear
trap), the Play panel (difficulty, options, graphics, start), the loading
screen, the online and quit pop-ups and the help page. The Back key (Escape)
steps back through them.
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "house"))
from build_house import write_or_check  # noqa: E402
from kit import image, rect, text, ui  # noqa: E402  (the house's helpers)

OUT = os.path.join(ROOT, "content", "scenes", "Menu.json")

# The maker's more-games page (a configuration value of the scene).
MORE_GAMES_URL = "https://morva.example/more-games"

FULL = ((0, 0), (1, 1))
CENTRE = ((0.5, 0.5), (0.5, 0.5))
INK = (0.95, 0.9, 0.85, 1)
DIM = (0.75, 0.7, 0.65, 1)
BLOOD = (0.65, 0.06, 0.05, 1)
BUTTON = (0.25, 0.08, 0.07, 0.92)
PANEL = (0.08, 0.04, 0.04, 0.96)
SOUNDS = "ljudHolder"


def call(target, method, script=None, arg=None):
    c = {"target": target, "method": method}
    if script:
        c["script"] = script
    if arg is not None:
        c["arg"] = arg
    return c


def button(name, label, pos, size=(360, 80), on_click=(), extra=(), anchors=CENTRE, active=True, font=38):
    comp = {"type": "Button"}
    if on_click:
        comp["onClick"] = list(on_click)
    return ui(name, rect(*anchors, pos, size), image(BUTTON), comp, *extra, active=active,
              children=[ui("Label", rect(*FULL), text(label, font, INK))])


def label(name, string, pos, size=(600, 50), font=28, color=DIM, anchors=CENTRE, active=True, align="MiddleCenter"):
    return ui(name, rect(*anchors, pos, size), text(string, font, color, align), active=active)


def toggle(name, caption, pos, script, on=False):
    """A check box with its caption; `script` is the option script on it (its own toggle)."""
    return ui(name, rect(*CENTRE, pos, (300, 48)), image((0, 0, 0, 0)),
              {"type": "Toggle", "isOn": on, "graphic": "./Box/Check"},
              dict(script, m_Toggle=f"{PLAY}/{name}"), children=[
                  ui("Box", rect((0, 0.5), (0, 0.5), (24, 0), (40, 40)), image((0.85, 0.8, 0.75, 1)),
                     children=[ui("Check", rect(*CENTRE, (0, 0), (26, 26)), image(BLOOD, raycastTarget=False))]),
                  ui("Caption", rect((0, 0), (1, 1), (30, 0), (-60, 0)), text(caption, 28, INK, "MiddleLeft"))])


def dropdown(name, options, pos, value, on_changed, extra=()):
    return ui(name, rect(*CENTRE, pos, (320, 60)), image((0.18, 0.07, 0.06, 1)),
              {"type": "Dropdown", "options": options, "value": value, "captionText": "./Caption",
               "onValueChanged": [on_changed]}, *extra,
              children=[ui("Caption", rect(*FULL), text(options[value], 30, INK))])


PLAY = "Canvas/MenuElements"
BASE = "Canvas/BaseMenuelements"


def base_menu():
    return ui("BaseMenuelements", rect(*FULL), children=[
        label("Title", "MORVA", (0, 230), (900, 180), 120, BLOOD),
        label("Subtitle", "Five days to get out of the house.", (0, 130), (900, 60), 30),
        button("PlayButton", "Play", (0, 20), on_click=[call("Canvas/BaseMenuelements/PlayButton", "TaskOnClick")],
               extra=[{"type": "ClickPlayButton", "Menubackground": "Canvas/MenuBg",
                       "optionbackground": "Canvas/OptionMenuBg", "allButtons": BASE, "OptionButtons": PLAY,
                       "ljudHolder": f"Main Camera/{SOUNDS}"}]),
        # The help page opens when a finger (or the mouse) lifts over the button.
        button("HelpButton", "Help", (0, -80),
               extra=[{"type": "TouchArea"},
                      {"type": "pressHelpButton", "HelpMenu": "Canvas/HelpMenu", "playButton": f"{BASE}/PlayButton",
                       "quitButton": f"{BASE}/QuitButton", "helpButton": f"{BASE}/HelpButton",
                       "ljudHolder": f"Main Camera/{SOUNDS}"}]),
        button("MoreGamesButton", "More games", (0, -180),
               on_click=[call("MenuController", "GoOnline", "MenuTransitionSniffer")]),
        button("QuitButton", "Quit", (0, -280), on_click=[call("QuitController", "DisplayQuitMenu", "QuitApp")]),
        bear_trap(),
    ])


def bear_trap():
    """A rusty trap in the corner that snaps shut once when tapped."""
    jaw = (0.45, 0.42, 0.4, 1)
    return ui("BearTrap", rect((1, 0), (1, 0), (-150, 110), (190, 120)), image((0, 0, 0, 0)), {"type": "Button"},
              {"type": "clickBeartrapMenu", "btn1": f"{BASE}/BearTrap", "beartrapOpen": f"{BASE}/BearTrap/Open",
               "beartrapClose": f"{BASE}/BearTrap/Closed", "ljudHolder": f"Main Camera/{SOUNDS}"}, children=[
                  ui("Open", rect(*FULL), children=[
                      ui("Plate", rect(*CENTRE, (0, -30), (60, 14)), image(jaw, raycastTarget=False)),
                      ui("LeftJaw", rect(*CENTRE, (-60, -30), (60, 8)), image(jaw, raycastTarget=False)),
                      ui("RightJaw", rect(*CENTRE, (60, -30), (60, 8)), image(jaw, raycastTarget=False))]),
                  ui("Closed", rect(*FULL), active=False, children=[
                      ui("Jaws", rect(*CENTRE, (0, -10), (70, 50)), image(jaw, raycastTarget=False)),
                      ui("Blood", rect(*CENTRE, (0, -40), (90, 10)), image(BLOOD, raycastTarget=False))])])


MODE_TEXTS = [
    ("diffExtremeText", "Extreme: she sees far, the house is darker and the door has extra locks."),
    ("diffHardText", "Hard: she sees farther and the door has more locks."),
    ("diffNormalText", "Normal: the house as it was meant to be."),
    ("diffEasyText", "Easy: she sees less and the door has fewer locks."),
    ("diffPractiseText", "Practice: Morva can catch you, but she cannot end your game."),
]


def play_panel():
    mode_texts = [label(n, s, (-300, 120), (560, 90), 24, DIM, active=False) for n, s in MODE_TEXTS]
    return ui("MenuElements", rect(*FULL), active=False, children=[
        label("Heading", "Choose your night", (0, 290), (900, 80), 54, BLOOD),
        label("DifficultyLabel", "Difficulty", (-300, 230), (320, 40), 28, INK),
        dropdown("Difficulty", ["Extreme", "Hard", "Normal", "Easy", "Practice"], (-300, 180), 2,
                 call(f"{PLAY}/Difficulty", "diffOptions", "dropDownOptions"),
                 extra=[{"type": "dropDownOptions", "dropdownOptions": f"{PLAY}/Difficulty",
                         "LabelToBeFixed": f"{PLAY}/Difficulty/Caption"}]),
        *mode_texts,
        {"name": "ModeTexts", "components": [{"type": "DiffEasyTextCheck", **{n: f"{PLAY}/{n}" for n, _ in MODE_TEXTS},
                                              "darkerToggle": f"{PLAY}/DarkerToggle",
                                              "extraLockToggle": f"{PLAY}/ExtraLockToggle"}]},
        toggle("DarkerToggle", "Darker house", (260, 200), {"type": "FogOnOff"}),
        toggle("ExtraLockToggle", "Extra lock", (260, 140), {"type": "LocksOnOff"}),
        toggle("NightmareToggle", "Nightmare", (260, 80),
               {"type": "nightmareOnOff", "extraScaryText": f"{PLAY}/ExtraScaryText"}),
        label("ExtraScaryText", "Nightmare: she is faster and the house is worse.", (260, 30), (420, 40), 22,
              (0.85, 0.2, 0.15, 1), active=False),
        toggle("MusicToggle", "Music", (260, -20), {"type": "ClickOnOffMusic", "musicHolder": "MenuMusic"}, on=True),
        label("GraphicsLabel", "Graphics", (-300, -20), (320, 40), 28, INK),
        dropdown("Graphics", ["Low", "Medium", "High"], (-300, -70), 1,
                 call(f"{PLAY}/Graphics", "SetQuality", "graphicsSettings", "value"),
                 extra=[{"type": "graphicsSettings", "dropdownOptions": f"{PLAY}/Graphics",
                         "varningTextHigh": f"{PLAY}/WarningHigh", "varningTextMedium": f"{PLAY}/WarningMedium",
                         "QualityTextToBeFixed": f"{PLAY}/Graphics/Caption"}]),
        label("WarningMedium", "Medium may run slowly on older phones.", (-300, -125), (520, 40), 22, active=False),
        label("WarningHigh", "High needs a fast phone.", (-300, -125), (520, 40), 22, (0.9, 0.5, 0.2, 1),
              active=False),
        button("StartButton", "Start", (0, -250), (380, 90),
               on_click=[call(f"{PLAY}/StartButton", "OpenLastMenu", "ClickContinueButton2")],
               extra=[{"type": "ClickContinueButton", "button": f"{PLAY}/StartButton",
                       "LoadingScreen": "Canvas/LoadingScreen"},
                      {"type": "ClickContinueButton2", "LoadingScreen": "Canvas/LoadingScreen",
                       "allButtons": BASE, "optionBackground": "Canvas/OptionMenuBg",
                       "ljudHolder": f"Main Camera/{SOUNDS}"}]),
        button("BackButton", "Back", (90, 60), (160, 70), anchors=((0, 0), (0, 0)), font=30,
               on_click=[call("MenuController", "BackToBaseMenu", "MenuTransitionSniffer")]),
    ])


def popups():
    online = ui(
        "PlayOnlineMenu", rect(*CENTRE, (0, 0), (700, 360)), image(PANEL),
        {"type": "Animator", "bools": [{"name": "getdown"}]},
        {"type": "PlayOnlineController", "CloseButtonAnimator": "Canvas/PlayOnlineMenu"}, active=False, children=[
            label("Text", "Play online is coming soon.", (0, 60), (640, 80), 34, INK),
            button("CloseButton", "Close", (0, -100), (240, 70),
                   on_click=[call("MenuController", "CloseOnlineMenu", "MenuTransitionSniffer")])])
    quit_menu = ui("QuitMenu", rect(*CENTRE, (0, 0), (700, 360)), image(PANEL), active=False, children=[
        label("Text", "Leave the house for now?", (0, 90), (640, 80), 36, INK),
        label("Hint", "Press Yes twice to quit.", (0, 30), (640, 50), 24, DIM),
        button("YesButton", "Yes", (-150, -90), (220, 80),
               on_click=[call("QuitController", "YesQuitMenu", "QuitApp")]),
        button("NoButton", "No", (150, -90), (220, 80), on_click=[call("QuitController", "NoQuitMenu", "QuitApp")])])
    help_menu = ui("HelpMenu", rect(*FULL), image(PANEL), active=False, children=[
        label("Heading", "How to get out", (0, 280), (900, 80), 54, BLOOD),
        label("Page", "You wake up in a locked house. You have five days.\n"
                      "Find keys and tools, one in your hand at a time, and take the locks off the front door,\n"
                      "or mend the car in the garage.\n"
                      "Morva walks the house and hears every noise. Hide under beds, in coffins and in the\n"
                      "wardrobe. If she catches you, the day is over.\n\n"
                      "Keyboard and mouse: WASD walks, the mouse looks, Ctrl or C crouches, E uses,\n"
                      "Escape opens the options. On a phone: the stick walks, swipe to look.",
              (0, 20), (1100, 420), 26, INK),
        button("HelpBackButton", "Back", (0, -280), (240, 70),
               extra=[{"type": "TouchArea"},
                      {"type": "pressBackButtonHelpmenu", "HelpMenu": "Canvas/HelpMenu",
                       "playButton": f"{BASE}/PlayButton", "quitButton": f"{BASE}/QuitButton",
                       "helpButton": f"{BASE}/HelpButton", "ljudHolder": f"Main Camera/{SOUNDS}"}])])
    return [online, quit_menu, help_menu]


def sounds():
    return {
        "MenuClick": {"synth": "tone", "seconds": 0.08, "frequency": 660, "frequencyEnd": 440, "volume": 0.4,
                      "attack": 0.002, "release": 0.06},
        "BearTrapSnap": {"layers": [
            {"synth": "noise", "seconds": 0.35, "lowpass": 3000, "volume": 0.7, "attack": 0.001, "release": 0.3,
             "seed": 11},
            {"synth": "tone", "seconds": 0.3, "frequency": 140, "frequencyEnd": 60, "wave": "square", "volume": 0.4,
             "attack": 0.001, "release": 0.25}]},
        "MenuMusic": {"layers": [
            {"synth": "tone", "seconds": 16.0, "frequency": 55.0, "volume": 0.22, "attack": 3, "release": 3},
            {"synth": "tone", "seconds": 16.0, "frequency": 82.4, "volume": 0.12, "attack": 5, "release": 3},
            {"synth": "noise", "seconds": 16.0, "lowpass": 250, "volume": 0.12, "seed": 17}]},
    }


def build():
    scene = {
        "assets": {"sound": sounds()},
        "settings": {"fog": False, "ambient": [0.05, 0.05, 0.06]},
        "objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, -6], "components": [
                {"type": "Camera", "backgroundColor": [0.02, 0.015, 0.015, 1]}, {"type": "AudioListener"},
                # The player's brightness setting, applied here as in the house.
                {"type": "setGameBrightness"}],
             "children": [{"name": SOUNDS, "components": [
                 {"type": "AudioSource", "spatial": False},
                 {"type": "ButtonClicks", "buttonclick": "MenuClick", "bearTrap": "BearTrapSnap"},
                 {"type": "soundEffectsMenu", "knappLjud": "MenuClick"}]}]},
            # The menu music: stopMusik plays it unless the player switched music off.
            {"name": "MenuMusic", "components": [
                {"type": "AudioSource", "clip": "MenuMusic", "loop": True, "volume": 0.5, "spatial": False},
                {"type": "stopMusik"}]},
            {"name": "MenuController", "components": [
                {"type": "MenuTransitionSniffer", "MenuBg": "Canvas/MenuBg", "BaseMenuelements": BASE,
                 "OptionMenuBg": "Canvas/OptionMenuBg", "MenuElements": PLAY,
                 "PlayOnlineMenu": "Canvas/PlayOnlineMenu", "ContinueMenu": "Canvas/LoadingScreen",
                 "QuitMenu": "Canvas/QuitMenu", "moreGamesUrl": MORE_GAMES_URL},
                {"type": "BackToMenu"}]},
            {"name": "QuitController", "components": [
                {"type": "QuitApp", "QuitMenu": "Canvas/QuitMenu", "MainmenuButtons": BASE}]},
            {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
                ui("MenuBg", rect(*FULL), image((0.06, 0.03, 0.03, 1), raycastTarget=False)),
                ui("OptionMenuBg", rect(*FULL), image((0.05, 0.025, 0.025, 1), raycastTarget=False), active=False),
                base_menu(),
                play_panel(),
                ui("LoadingScreen", rect(*FULL), image((0, 0, 0, 1)), active=False,
                   children=[label("Label", "Loading...", (0, 0), (600, 80), 40, DIM)]),
                *popups(),
            ]},
        ],
    }
    header = ("// The main menu. Generated by tools/ui/build_menu.py from its layout; edit the layout, not this file.\n")
    return header + json.dumps(scene, indent=1) + "\n"


def main():
    return write_or_check(OUT, build(), "tools/ui/build_menu.py")


if __name__ == "__main__":
    sys.exit(main())
