# The settings panel, the one the whole game has: built here, placed by
# menu_scenes.py on the main menu (Canvas/SettingsPanel, opened by the menu's
# Settings button through its canvas group), with the two sprites its
# switches show, content/ui/sprites/SettingOn.json and SettingOff.json.
#
#   Box/Effects   the effects switch (On | Off, a press flips it) and its level: - slider +
#   Box/Music     the music switch and its level
#   Box/Quality   one button per quality level, Level0 (Low) .. Level3 (Ultra)
#   Box/CloseBtn  closes the panel
#
# On the panel's object: SettingsManager (the switches, the quality
# buttons), SettingsMenu (the levels; its graphics slider is not placed: the
# quality buttons choose the engine's level) and the AudioSource its click
# plays through. Nothing to run on its own: menu_scenes.py writes it.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_scene

write = game_scene.write
rect, text, image, CENTRE = game_scene.rect, game_scene.text, game_scene.image, game_scene.CENTRE

ON_SPRITE = "ui/sprites/SettingOn.json"
OFF_SPRITE = "ui/sprites/SettingOff.json"
BUTTON = "ui/sprites/Button.json"
PANEL = "ui/sprites/Panel.json"
MIXER = "audio/mixer/GameMixer.json"
QUALITY_LEVELS = ["Low", "Medium", "High", "Ultra"]  # the engine's levels, in order (quality_levels.h)
LEVELS = 3  # the sliders run 0..3

PANEL_PATH = "Canvas/SettingsPanel"
BOX = f"{PANEL_PATH}/Box"


def bind(type_, method, **arg):
    b = {"target": PANEL_PATH, "type": type_, "method": method}
    b.update(arg)
    return b


def press(name, label, bindings, pos, box, colour, size=40, sprite=BUTTON):
    return image(name, sprite, pos, box, colour=colour, extra=[{"type": "Button", "on_click": bindings}],
                 children=[text("Label", label, size, box=(box[0] - 16, box[1]), bold=True)])


def switch(row, method):
    """On | Off halves of one pill: a press anywhere flips it; the chosen half shows lit."""
    path = f"{BOX}/{row}/Switch"
    halves = [image(half, ON_SPRITE if half == "On" else OFF_SPRITE, (x, 0), (112, 84), colour="#FFFFFF",
                    children=[text("Label", half, 34, box=(100, 80), bold=True)])
              for half, x in (("On", -58), ("Off", 58))]
    o = image("Switch", BUTTON, (-110, 0), (240, 100), colour="#101830",
              extra=[{"type": "Button", "on_click": [bind("SettingsManager", method)]}], children=halves)
    return o, [f"{path}/On", f"{path}/Off"]


def sound_row(row, title, y, switch_method, step_method):
    path = f"{BOX}/{row}"
    pill, halves = switch(row, switch_method)
    o = {"name": row, "components": [rect(CENTRE, pos=(0, y), size=(900, 120))], "children": [
        text("Title", title, 40, pos=(-330, 0), box=(240, 100), bold=True),
        pill,
        press("Minus", "-", [bind("SettingsMenu", step_method, int=-1)], (70, 0), (84, 84), "#5C6784", 52),
        {"name": "Slider", "components": [rect(CENTRE, pos=(225, 0), size=(150, 50)),
                                          {"type": "Slider", "min_value": 0, "max_value": LEVELS,
                                           "whole_numbers": True}]},
        press("Plus", "+", [bind("SettingsMenu", step_method, int=1)], (380, 0), (84, 84), "#5C6784", 52)]}
    return o, halves, f"{path}/Slider"


def quality_row(y):
    n = len(QUALITY_LEVELS)
    width = 190
    buttons = [image(f"Level{q}", OFF_SPRITE, ((q - (n - 1) / 2) * (width + 14), -40), (width, 90), colour="#FFFFFF",
                     extra=[{"type": "Button", "on_click": [bind("SettingsManager", "SetQuality", int=q)]}],
                     children=[text("Label", name, 34, box=(width - 12, 86), bold=True)])
               for q, name in enumerate(QUALITY_LEVELS)]
    o = {"name": "Quality", "components": [rect(CENTRE, pos=(0, y), size=(900, 200))], "children": [
        text("Title", "Quality", 40, pos=(0, 50), box=(600, 70), bold=True), *buttons]}
    return o, [f"{BOX}/Quality/Level{q}" for q in range(n)]


def write_sprites():
    write(ON_SPRITE, {"type": "Sprite", "shape": "RoundedRectangle", "color": "#2A9D8F", "corner_radius": 0.3,
                      "size": [112, 84]})
    write(OFF_SPRITE, {"type": "Sprite", "shape": "RoundedRectangle", "color": "#3B4A6B", "corner_radius": 0.3,
                       "size": [112, 84]})


def panel(close_binding, shade_colour="#0D1226D9"):
    """The panel, hidden by its canvas group until the menu fades it in; `close_binding` is the close button's."""
    write_sprites()
    effects, sfx_halves, sfx_slider = sound_row("Effects", "Effects", 170, "SwithcSFX", "Sfx")
    music, music_halves, music_slider = sound_row("Music", "Music", 20, "SwithcMusic", "Music")
    quality, quality_buttons = quality_row(-170)
    box = image("Box", PANEL, (0, 0), (980, 860), colour="#1E2A4AF2", children=[
        text("Title", "Settings", 72, pos=(0, 340), box=(700, 100), bold=True),
        effects, music, quality,
        press("CloseBtn", "Close", [close_binding], (0, -350), (320, 110), "#5C6784", 48)])
    return {"name": "SettingsPanel", "components": [
        {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
        {"type": "CanvasGroup", "alpha": 0, "blocks_raycasts": False},
        {"type": "AudioSource", "output": "audio/mixer/Sfx.json", "volume": 0.6},
        {"type": "SettingsManager", "_OnBtnSprite": ON_SPRITE, "_OffBtnSprite": OFF_SPRITE,
         "sfxImage": sfx_halves, "musicImage": music_halves, "QualityImage": quality_buttons,
         "_mixer": MIXER, "_ac": "audio/Btn1Sound.json", "_cg": PANEL_PATH, "turnOff": False},
        {"type": "SettingsMenu", "m_Audio": MIXER, "SfxSlider": sfx_slider, "MusicSlider": music_slider}],
        "children": [{"name": "Shade", "components": [
            {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
            {"type": "Image", "color": shade_colour}]}, box]}


if __name__ == "__main__":
    print("menu_settings.py: nothing of its own to write; run menu_scenes.py")
