# Writes the main menu and the selection scene, and what they are made of:
#   content/scenes/main_menu.json             scene 1: the menu, the character on its stand
#   content/scenes/selection.json             scene 2: maps, chapters of map 0, levels
#   content/ui/sprites/LevelTile.json, Lock.json     a level's tile, the padlock
# The character screen, the shop and the profile come from menu_roster.py.
# The maps and their level counts come from game_scene.py, so a map added there
# gets its button here. The stand's models of the characters are looks.py's.
# Edit the tables and run: python3 scripts/content/menu_scenes.py
#
# Object paths (for scripts that press through the menus):
#   main menu   Canvas/MainMenuPanel/PlayBtn        play: loads the selection scene
#               Canvas/MainMenuPanel/CharacterBtn   the character screen
#               Canvas/MainMenuPanel/SettingsBtn    the settings panel
#               Canvas/MainMenuPanel/DailyRewardBtn the daily reward box
#               Canvas/MainMenuPanel/RateBtn, Canvas/MainMenuPanel/MoreGamesBtn   store links
#               Canvas/MainMenuPanel/StartImg       the tutorial's pointer at Play
#               Canvas/PlayerselectionPanel/BackBtn
#               Canvas/SettingsPanel/Box/CloseBtn   the settings panel (its rows: menu_settings.py)
#               Canvas/DailyRewardBox/Box/CloseBtn  (the rewards' paths: menu_rewards.py)
#   selection   Canvas/ModePanel/Map<m>             m = 0..4; Canvas/ModePanel/BackBtn (to the menu)
#               Canvas/ModePanel/Map<m>/Lock        shown while map m is locked
#               Canvas/ChapterPanel/Chapter<c>      c = 0..3; Canvas/ChapterPanel/BackBtn
#               Canvas/ChapterPanel/Chapter<c>/Lock
#               Canvas/LevelsPanel/LevelView/Content/Level<n>   n = 0..39, shown up to the map's count
#               Canvas/LevelsPanel/StartBtn         plays the pressed level (else the first unwon)
#               Canvas/LevelsPanel/BackBtn          one screen back
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import characters
import game_scene
import json_style as compact
import looks
import menu_rewards
import menu_roster
import menu_settings

ROOT = game_scene.ROOT
write = game_scene.write
rect, text, image, STRETCH, CENTRE = game_scene.rect, game_scene.text, game_scene.image, game_scene.STRETCH, game_scene.CENTRE

# The store's details page the rate and more-games buttons open (with ?id=).
STORE_PAGE = "https://play.google.com/store/apps/details"

# Each map's name on its button and the hint its lock shows.
MAP_TITLES = ["Campaign", "Team Fights", "Duels", "Danger Zone", "Touchdown"]
MAP_COLOURS = ["#3A86FF", "#E4572E", "#8E44AD", "#D35400", "#2A9D8F"]
CHAPTERS = 4
LEVELS_PER_CHAPTER = 10
LEVEL_COUNTS = [len(levels) for _, levels, _, _ in game_scene.MAPS]
LEVEL_BUTTONS = max(LEVEL_COUNTS)

BUTTON = "ui/sprites/Button.json"
PANEL = "ui/sprites/Panel.json"
CIRCLE = "ui/sprites/Circle.json"
ARROW = "ui/sprites/Arrow.json"
BAR = "ui/sprites/Bar.json"
TILE = "ui/sprites/LevelTile.json"
LOCK = "ui/sprites/Lock.json"
YELLOW = "#FFD23F"


def bind(target, type_, method, **arg):
    b = {"target": target, "type": type_, "method": method}
    b.update(arg)
    return b


def button(name, label, bindings, pos, box, anchor=CENTRE, colour="#F2B233", size=48, children=()):
    click = {"type": "Button", "on_click": bindings}
    return image(name, BUTTON, pos, box, anchor, colour, extra=[click],
                 children=[text("Label", label, size, box=(box[0] - 20, box[1]), bold=True), *children])


def loader(path):
    return [{"name": "Loader", "components": [{
        "type": "Loading", "loadingPanel": f"{path}/LoadingPanel", "sliderBar": f"{path}/LoadingPanel/Bar",
        "loadingText": f"{path}/LoadingPanel/Percent"}]},
        {"name": "LoadingPanel", "active": False, "components": [STRETCH], "children": [
            {"name": "Shade", "components": [STRETCH, {"type": "Image", "color": "#0D1226F2"}]},
            text("Label", "Loading...", 56, pos=(0, 90), box=(700, 90), bold=True),
            image("BarBack", BAR, (0, 0), (720, 44), colour="#FFFFFF33"),
            {"name": "Bar", "components": [rect(CENTRE, pos=(0, 0), size=(700, 32)),
                                           {"type": "Image", "sprite": "ui/launch/LoadingFill.json",
                                            "image_type": "Filled", "fill_amount": 0}]},
            text("Percent", "0%", 44, pos=(0, -80), box=(300, 70))]}]


def padlock(name, pos, size):
    """A padlock: a shackle (a ring cut by the body) above a rounded body."""
    w = size
    return {"name": name, "components": [rect(CENTRE, pos=pos, size=(w, w))], "children": [
        image("Shackle", CIRCLE, (0, w * 0.18), (w * 0.62, w * 0.62), colour="#E8E8F0"),
        image("Hole", CIRCLE, (0, w * 0.18), (w * 0.36, w * 0.36), colour="#3B3F55"),
        image("Body", LOCK, (0, -w * 0.16), (w * 0.8, w * 0.56), colour="#E8E8F0"),
        image("Keyhole", CIRCLE, (0, -w * 0.14), (w * 0.14, w * 0.14), colour="#3B3F55")]}


def frame(name, box, colour, thick=10, active=False):
    """An outline of four bars round a box, drawn over it."""
    w, h = box
    bars = [("Top", (0, h / 2 + thick / 2), (w + 2 * thick, thick)), ("Bottom", (0, -h / 2 - thick / 2), (w + 2 * thick, thick)),
            ("Left", (-w / 2 - thick / 2, 0), (thick, h)), ("Right", (w / 2 + thick / 2, 0), (thick, h))]
    o = {"name": name, "components": [rect(CENTRE, size=(w, h))],
         "children": [{"name": n, "components": [rect(CENTRE, pos=p, size=s), {"type": "Image", "color": colour}]}
                      for n, p, s in bars]}
    if not active: o["active"] = False
    return o


def pointer(name, pos, turn, label, label_pos):
    """The tutorial's hint: an arrow and a word, hidden until the tutorial shows it."""
    arrow = image("Arrow", ARROW, (0, 0), (90, 90), colour=YELLOW)
    arrow["rotation"] = [0, 0, turn]
    return {"name": name, "active": False, "components": [rect(CENTRE, pos=pos, size=(120, 120))], "children": [
        arrow, text("Hint", label, 40, pos=label_pos, box=(260, 60), colour=YELLOW, bold=True)]}


# ---- the menus' own sprites ---------------------------------------------------

def write_sprites():
    write(TILE, {"type": "Sprite", "shape": "RoundedRectangle", "color": "#3A86FF", "corner_radius": 0.2,
                 "size": [160, 160]})
    write(LOCK, {"type": "Sprite", "shape": "RoundedRectangle", "color": "#FFFFFF", "corner_radius": 0.2,
                 "size": [100, 70]})


# ---- scene 1: the main menu ---------------------------------------------------

MENU_MANAGER = "MainManager"


def menu(label, method, pos, box, colour, size=40, anchor=(0.5, 0)):
    return button(label[0], label[1], [bind(MENU_MANAGER, "MainManager", method)], pos, box, anchor, colour, size)


def main_menu():
    M = "MainManager"
    # The canvas is laid out for a tall phone (1080 x 1920) and shows only
    # 1080 units of height on a landscape window; the banner takes the bottom
    # 150 units of an upright phone. So the buttons keep above that and below
    # 500: Play in the middle, the other four in two columns at the sides
    # (apart from Play on an upright phone, in the corners of a landscape
    # window), the title at the top, and the stand's character between them.
    panel = {"name": "MainMenuPanel", "components": [STRETCH], "children": [
        image("Header", PANEL, (0, -210), (760, 130), anchor=(0.5, 1), colour="#1D2B53CC",
              children=[text("Title", "Ragdoll Rumble", 76, box=(740, 120), colour="#FFFFFF", bold=True)]),
        button("SettingsBtn", "Settings", [bind(M, "MainManager", "Settingbtn")], (120, -90), (200, 100),
               anchor=(0, 1), colour="#5C6784", size=34),
        menu(("PlayBtn", "PLAY"), "PlayBtn", (0, 300), (480, 180), "#FF7A00", 92),
        menu(("CharacterBtn", "Characters"), "CharacterSelection", (150, 430), (240, 130), "#3A86FF", 36, (0, 0)),
        menu(("DailyRewardBtn", "Daily gift"), "DailyReward", (150, 270), (240, 130), "#E4572E", 36, (0, 0)),
        menu(("RateBtn", "Rate us"), "Rateus", (-150, 430), (240, 130), "#F2B233", 36, (1, 0)),
        menu(("MoreGamesBtn", "More games"), "MoreGames", (-150, 270), (240, 130), "#8E44AD", 36, (1, 0)),
        pointer("StartImg", (0, 460), 180, "Tap Play!", (170, 0)) | {
            "components": [rect((0.5, 0), pos=(0, 460), size=(120, 120))]},
        *menu_roster.menu_buttons(),
        *menu_rewards.menu_buttons(STORE_PAGE),
    ]}
    chars = menu_roster.character_screen(M)
    # The settings screen fades in through its canvas group (alpha and whether
    # it takes touches): the game's one settings panel (menu_settings.py).
    settings = menu_settings.panel(bind(M, "MainManager", "BackBtn"))
    coins = {"name": "Coins", "components": [rect((1, 1), pos=(-150, -90), size=(240, 80)),
                                             {"type": "Text", "text": "0", "font_size": 52, "color": YELLOW,
                                              "bold": True},
                                             {"type": "CurrencyUi", "_coinsText": "Canvas/Coins"}],
             "children": [image("Coin", looks.COIN_SPRITE, (-150, 0), (70, 70))]}
    # No stick or punch button on the menus: the canvas covers the touch controls.
    canvas = {"name": "Canvas", "components": [{"type": "Canvas"}, STRETCH, {"type": "TouchControlsCover"}], "children": [
        panel, chars, *menu_roster.under_coins(), coins, *menu_roster.over_coins(), settings,
        *menu_rewards.menu_panels(M), *loader("Canvas")]}
    buttons = [f"Canvas/MainMenuPanel/{n}" for n in
               ("PlayBtn", "CharacterBtn", "SettingsBtn", "DailyRewardBtn", "RateBtn", "MoreGamesBtn")]
    # The character screen and the daily reward logic come before the menu,
    # which puts the chosen character on the stand as it is made.
    objects = [
        menu_roster.player_sel_manager(),
        *menu_rewards.menu_objects("PlayerSelManager"),
        {"name": MENU_MANAGER, "components": [{
            "type": "MainManager",
            "_startImg": "Canvas/MainMenuPanel/StartImg",
            "_buttons": buttons,
            "MainMenuPanel": "Canvas/MainMenuPanel",
            "PlayerManager": "PlayerSelManager",
            "PlayerselectionPanel": "Canvas/PlayerselectionPanel",
            "SpawnPoint": "Props",
            "_loadingScreen": "Canvas/Loader",
            "_settingsPanel": "Canvas/SettingsPanel",
            "_dailyManager": "DailyRewardManager",
            "_dailyRewardBox": "Canvas/DailyRewardBox",
            "storePageAddress": STORE_PAGE}]},
        # The camera looks at the stand from the front, a little above it, from far
    # enough that the character fills about a fifth of the screen's height,
    # above Play and below the title whichever way the screen is held.
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.5, -7.4], "rotation": [10.5, 0, 0],
         "components": [{"type": "Camera", "field_of_view": 40, "near_clip": 0.1, "far_clip": 100}]},
        {"name": "Stand", "position": [0, -0.25, 0], "children": [
            {"name": "Base", "components": [{"type": "Renderer", "shape": "Cylinder", "radius": 0.62, "height": 0.18,
                                             "center": [0, 0.09, 0], "color": "#3B4A6B"}]},
            {"name": "Rim", "components": [{"type": "Renderer", "shape": "Cylinder", "radius": 0.66, "height": 0.05,
                                            "center": [0, 0.025, 0], "color": "#E8E8F0"}]},
            {"name": "Top", "position": [0, 0.18, 0]}]},
        # Around the stand on the menu; the character screen hides them.
        {"name": "Props", "children": [
            {"name": "Floor", "position": [0, -0.3, 2], "components": [
                {"type": "Renderer", "shape": "Cylinder", "radius": 14, "height": 0.1, "color": "#4E7A4A"}]},
            {"name": "CrateL", "position": [-1.5, -0.05, 1.2], "rotation": [0, 25, 0], "components": [
                {"type": "Renderer", "shape": "Box", "size": [0.5, 0.5, 0.5], "color": "#A0743F"}]},
            {"name": "CrateR", "position": [1.6, -0.1, 0.9], "rotation": [0, -15, 0], "components": [
                {"type": "Renderer", "shape": "Box", "size": [0.4, 0.4, 0.4], "color": "#B5651D"}]},
            {"name": "Ball", "position": [1.2, -0.05, 2.2], "components": [
                {"type": "Renderer", "shape": "Sphere", "radius": 0.25, "color": "#E4572E"}]}]},
        *menu_roster.scene_objects(),
        canvas,
    ]
    return {"name": "MainMenu", "objects": objects}


# ---- scene 2: maps, chapters and levels ----------------------------------------

LSM = "LevelSelectionManager"
PAGE = (1000, 460)        # the level view: one page of ten, five a row
TILE_BOX = (160, 160)


def lsm(method, **arg):
    return bind(LSM, "LevelSelectionManager", method, **arg)


def header(title):
    return image("Header", PANEL, (0, -120), (640, 100), anchor=(0.5, 1), colour="#1D2B53CC",
                 children=[text("Title", title, 60, box=(620, 96), bold=True)])


def back(method):
    return button("BackBtn", "Back", [lsm(method)], (110, -120), (180, 100), anchor=(0, 1), colour="#5C6784",
                  size=40)


def map_button(m):
    path = f"Canvas/ModePanel/Map{m}"
    row, col = divmod(m, 3)
    per_row = min(3, len(LEVEL_COUNTS) - row * 3)
    x = (col - (per_row - 1) / 2) * 340
    y = 90 - row * 370
    box = (310, 340)
    need = f"Win 4 levels of {MAP_TITLES[m - 1]}" if m else ""
    msb = {"type": "MapSelectBtn", "id": m, "levelsToShow": LEVEL_COUNTS[m], "_lockObj": f"{path}/Lock",
           "_percentageFillImage": f"{path}/Bar/Fill", "_percentageText": f"{path}/Percent",
           "_outline": path, "_btn": path, "_text": f"{path}/Lock/Need"}
    o = image(f"Map{m}", BUTTON, (x, y), box, colour=MAP_COLOURS[m], extra=[
        {"type": "Outline", "effect_color": YELLOW, "effect_distance": [9, 9]},
        {"type": "Button", "on_click": [lsm("MapOk", component=path)]}, msb], children=[
        text("Number", str(m + 1), 96, pos=(0, 80), box=(200, 120), bold=True),
        text("Name", MAP_TITLES[m], 40, pos=(0, -10), box=(290, 60), bold=True),
        text("Levels", f"{LEVEL_COUNTS[m]} levels", 30, pos=(0, -55), box=(290, 44)),
        image("Bar", BAR, (-30, -125), (200, 28), colour="#00000055", children=[
            {"name": "Fill", "components": [rect((0, 0), (1, 1)), {
                "type": "Image", "sprite": BAR, "color": YELLOW, "image_type": "Filled", "fill_amount": 0}]}]),
        text("Percent", "0", 30, pos=(95, -125), box=(70, 40), colour=YELLOW, bold=True),
        text("PercentSign", "%", 26, pos=(140, -125), box=(30, 40), colour=YELLOW),
        {"name": "Lock", "components": [rect(CENTRE, size=box), {"type": "Image", "sprite": BUTTON,
                                                                  "color": "#101428F2"}],
         "children": [padlock("Padlock", (0, 80), 110),
                      text("Name", MAP_TITLES[m], 40, pos=(0, -10), box=(290, 60), colour="#C9D1D9", bold=True),
                      text("Need", need, 28, pos=(0, -95), box=(280, 80), colour="#FFFFFF", bold=True)]}])
    return o


def chapter_button(c):
    path = f"Canvas/ChapterPanel/Chapter{c}"
    row, col = divmod(c, 2)
    x, y = (col - 0.5) * 460, 40 - row * 330
    box = (420, 290)
    first, last = c * LEVELS_PER_CHAPTER + 1, (c + 1) * LEVELS_PER_CHAPTER
    need = f"Win {game_chapter_need(c)} levels" if c else ""
    cb = {"type": "ChapterBtn", "id": c, "_btn": path, "_outline": f"{path}/Glow", "LockImage": f"{path}/Lock"}
    return image(f"Chapter{c}", BUTTON, (x, y), box, colour=MAP_COLOURS[0], extra=[
        {"type": "Button", "on_click": [lsm("SelectChapter", component=path), lsm("ChapterNextBtn", component=path)]},
        cb], children=[
        frame("Glow", box, YELLOW, thick=8),
        text("Title", f"Chapter {c + 1}", 56, pos=(0, 40), box=(400, 80), bold=True),
        text("Levels", f"Levels {first}-{last}", 36, pos=(0, -40), box=(400, 60)),
        {"name": "Lock", "components": [rect(CENTRE, size=box), {"type": "Image", "sprite": BUTTON,
                                                                  "color": "#101428F2"}],
         "children": [text("Title", f"Chapter {c + 1}", 56, pos=(0, 40), box=(400, 80), colour="#C9D1D9", bold=True),
                      padlock("Padlock", (0, -50), 90),
                      text("Need", need, 32, pos=(0, -112), box=(400, 50), bold=True)]}])


def game_chapter_need(c):
    return {1: 9, 2: 19, 3: 29}[c]


def level_button(n):
    path = f"Canvas/LevelsPanel/LevelView/Content/Level{n}"
    page, k = divmod(n, LEVELS_PER_CHAPTER)
    row, col = divmod(k, 5)
    x = page * PAGE[0] + col * 200 + 100
    y = -(row * 220 + 120)
    lsb = {"type": "LevelSelectBtn", "id": n, "_LevelText": f"{path}/LevelText", "_btn": path,
           "OutlineImg_Common": f"{path}/Outline", "OutlineImg_1v1": f"{path}/Outline1v1",
           "Default_Outline": f"{path}/Outline", "_LSM": LSM}
    return {"name": f"Level{n}", "components": [
        rect((0, 1), pos=(x, y), size=TILE_BOX), {"type": "Image", "sprite": TILE},
        {"type": "Button", "on_click": [bind(path, "LevelSelectBtn", "SelectLevel")]}, lsb], "children": [
        text("LevelText", str(n + 1), 72, box=TILE_BOX, bold=True),
        frame("Outline", TILE_BOX, YELLOW, thick=12),
        frame("Outline1v1", TILE_BOX, "#FF3B30", thick=12)]}


def selection():
    maps = {"name": "ModePanel", "components": [STRETCH], "children": [
        header("Choose a map"), back("BackBtn"), *[map_button(m) for m in range(len(LEVEL_COUNTS))],
        pointer("Finger", (-340, 305), 180, "Start here", (190, 0))]}
    chapters = {"name": "ChapterPanel", "active": False, "components": [STRETCH], "children": [
        header("Campaign"), back("BackBtn1"), *[chapter_button(c) for c in range(CHAPTERS)],
        pointer("Finger", (-230, 245), 180, "Start here", (190, 0))]}
    view_path = "Canvas/LevelsPanel/LevelView"
    levels = {"name": "LevelsPanel", "active": False, "components": [STRETCH], "children": [
        header("Choose a level"), back("BackBtn1"),
        image("ViewBack", PANEL, (0, 60), (PAGE[0] + 40, PAGE[1] + 40), colour="#1D2B5399"),
        {"name": "LevelView", "components": [
            rect(CENTRE, pos=(0, 60), size=PAGE), {"type": "Image", "color": "#00000001"},
            {"type": "ScrollRect", "content": f"{view_path}/Content", "horizontal": True, "vertical": False}],
         "children": [{"name": "Content", "components": [
             rect((0, 0), (0, 1), size=(PAGE[0] * (LEVEL_BUTTONS // LEVELS_PER_CHAPTER), 0)) | {"pivot": [0, 0.5]}],
             "children": [level_button(n) for n in range(LEVEL_BUTTONS)]}]},
        text("Hint", "Drag or scroll for more levels", 32, pos=(0, -215), box=(800, 50), colour="#C9D1D9"),
        pointer("Finger", (-330, -360), -90, "Tap Play", (0, -90)),
        button("StartBtn", "PLAY", [lsm("StartBtn"), lsm("NextBtn")], (0, -360), (480, 170), colour="#FF7A00",
               size=84)]}
    backdrop = {"name": "Backdrop", "components": [STRETCH, {"type": "Image", "color": "#24335E"}]}
    canvas = {"name": "Canvas", "components": [{"type": "Canvas"}, STRETCH, {"type": "TouchControlsCover"}], "children": [
        backdrop, maps, chapters, levels, *loader("Canvas")]}
    manager = {"name": LSM, "components": [{
        "type": "LevelSelectionManager",
        "_modePanel": "Canvas/ModePanel",
        "_levelsPanel": "Canvas/LevelsPanel",
        "_chapterPanel": "Canvas/ChapterPanel",
        "_mapBtns": [f"Canvas/ModePanel/Map{m}" for m in range(len(LEVEL_COUNTS))],
        "Scrollbar": view_path,
        "_loading": "Canvas/Loader",
        "_levelselctBtns": [f"{view_path}/Content/Level{n}" for n in range(LEVEL_BUTTONS)],
        "_fingerImages": ["Canvas/ModePanel/Finger", "Canvas/ChapterPanel/Finger", "Canvas/LevelsPanel/Finger"],
        "_scrollHint": "Canvas/LevelsPanel/Hint",
        "my_LevelCardList": "catalogues/LevelCardList.json",
        "DefaultLvlSprite": TILE}]}
    return {"name": "Selection", "objects": [manager, canvas]}


def main():
    write_sprites()
    menu_roster.write_assets(write)
    write("scenes/main_menu.json", main_menu())
    write("scenes/selection.json", selection())
    print(f"main menu, selection: {len(LEVEL_COUNTS)} maps, {LEVEL_BUTTONS} level buttons")


if __name__ == "__main__":
    main()
