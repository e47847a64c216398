# Writes the game scene and what it is made of:
#   content/templates/arenas/arena_<1..13>.json   the arenas (see arenas.py)
#   content/templates/props/*.json                the arenas' cannon ball and tile warning
#   content/skies/sky_<1..4>.json                 the four skies
#   content/catalogues/LevelCardList.json         map 2's opponents and pictures
#   content/scenes/game.json                      the game scene: the match controller,
#       the team coordinator, cameras, the five maps with their levels, the arenas
#       and the in-match interface
# Edit the tables here and run: python3 scripts/content/game_scene.py
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import arenas as arena_defs
import characters
import colour_difference
import json_style as compact
import looks

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")

# The characters in character-number order.
CHARACTERS = [c[0] for c in characters.CHARACTERS]

# Map 2's one-against-one ladder: levels 0..9 each against their own opponent
# (the level buttons show their pictures), levels 10..19 a rematch against
# each of the ten on another arena.
ONE_VS_ONE = ["Woody", "Devilon", "Meatball", "Skully", "Marmoots", "Veggie", "Pinkey", "Bluey", "Frogger", "Lyunx"]
REMATCHES = ["Meatball", "Marmoots", "Pinkey", "Devilon", "Veggie", "Lyunx", "Woody", "Frogger", "Bluey", "Skully"]

# The four skies, by Skybox value (sky materials: straight up, at the horizon, below it).
SKIES = [
    {"name": "Noon", "zenith": "#3E8EDE", "horizon": "#BFE3FF", "ground": "#6B8F5E"},
    {"name": "Sunset", "zenith": "#2E2A6B", "horizon": "#F29E6D", "ground": "#4A3B3B"},
    {"name": "Overcast", "zenith": "#7D8A99", "horizon": "#C9D1D9", "ground": "#5C6660"},
    {"name": "Night", "zenith": "#0B1026", "horizon": "#2B3A67", "ground": "#1C2230"},
]

# ---- the maps ---------------------------------------------------------------
# A level: (mode, spawn points, arena number). Prizes and skies follow below.
M1, M2, M4, TD = "_1v1", "_2v2", "_4v4", "_Touchdown"

# Each map's levels, easiest first: scripts/balance/level_pool.py measured
# every candidate level (the autopilot's victory rate over 300 seeds, and on
# map 2 computer against computer too) and laid each map along a falling
# curve with no step between neighbours of more than about ten points: map 0
# from about 90 % in its first chapter to about 45 % in its last, maps 1 and 3
# from about 85 and 75 % to about 40 and 30 %, map 2 from nearly every duel
# won to about two in three, map 4 from about 95 to 65 %. Map 0 keeps its
# chapters' fight sizes (duels and three-way fights, then four to six
# fighters, up to eight, crowds of seven and eight); no map plays one level
# twice (checked below). Map 0 level 0 is the square duel a fresh install
# wins first, level 22, four against four on the square, the crowd the match
# benchmark plays; map 1 level 2 a two against two the window's tests look at.
MAP0 = [  # four chapters of ten, each harder than the one before
    (M1, 2, 1), (M1, 2, 13), (M1, 2, 7), (M1, 3, 3), (M1, 3, 9),
    (M1, 2, 2), (M1, 2, 11), (M1, 2, 8), (M1, 2, 3), (M1, 2, 9),
    (M1, 5, 6), (M1, 5, 1), (M1, 5, 2), (M2, 6, 1), (M1, 5, 10),
    (M1, 3, 1), (M1, 3, 8), (M2, 6, 2), (M1, 5, 8), (M2, 4, 11),
    (M2, 6, 8), (M2, 6, 3), (M4, 8, 1), (M1, 7, 9), (M1, 6, 5),
    (M1, 7, 4), (M1, 5, 3), (M1, 5, 5), (M2, 6, 9), (M1, 7, 5),
    (M1, 6, 4), (M4, 8, 2), (M4, 8, 9), (M1, 7, 6), (M1, 7, 11),
    (M2, 8, 11), (M4, 8, 4), (M1, 6, 11), (M2, 6, 11), (M1, 6, 3),
]
MAP1 = [  # team fights and free-for-alls, from the safest to the riskiest for the player
    (M1, 4, 6), (M1, 5, 6), (M2, 4, 6), (M1, 5, 10), (M1, 3, 8),
    (M1, 5, 4), (M2, 6, 8), (M2, 6, 6), (M1, 3, 12), (M1, 6, 5),
    (M1, 7, 4), (M2, 8, 5), (M1, 5, 5), (M1, 7, 5), (M1, 6, 4),
    (M4, 8, 2), (M4, 8, 9), (M1, 7, 6), (M1, 7, 11), (M4, 8, 4),
]
MAP2 = [  # duels, each of the first ten against its own opponent, then a rematch against each on another arena
    (M1, 2, 1), (M1, 2, 10), (M1, 2, 12), (M1, 2, 1), (M1, 2, 1),
    (M1, 2, 12), (M1, 2, 6), (M1, 2, 6), (M1, 2, 12), (M1, 2, 2),
    (M1, 2, 6), (M1, 2, 2), (M1, 2, 2), (M1, 2, 13), (M1, 2, 8),
    (M1, 2, 8), (M1, 2, 9), (M1, 2, 3), (M1, 2, 3), (M1, 2, 3),
]
MAP3 = [  # like map 1 on the riskier arenas
    (M1, 6, 8), (M2, 4, 11), (M2, 6, 3), (M2, 6, 7), (M1, 6, 6),
    (M1, 6, 5), (M1, 3, 5), (M1, 5, 5), (M2, 6, 9), (M1, 6, 4),
    (M1, 8, 13), (M4, 8, 2), (M4, 8, 9), (M1, 7, 6), (M1, 7, 11),
    (M1, 6, 11), (M1, 5, 13), (M2, 6, 11), (M1, 6, 3), (M2, 6, 5),
]
MAP4 = [  # Touchdown: two duellists and neutral fighters that join whoever strikes them
    (TD, 4, 8), (TD, 4, 10), (TD, 4, 6), (TD, 5, 12), (TD, 3, 2),
    (TD, 4, 3), (TD, 5, 8), (TD, 3, 8), (TD, 5, 3), (TD, 3, 5),
    (TD, 6, 13), (TD, 6, 5), (TD, 5, 9), (TD, 6, 11), (TD, 5, 10),
    (TD, 4, 5), (TD, 6, 9), (TD, 4, 4), (TD, 6, 4), (TD, 4, 7),
]

# (title, levels, prize of level 0, prize added per level)
MAPS = [("Map0", MAP0, 50, 10), ("Map1", MAP1, 100, 15), ("Map2", MAP2, 100, 20),
        ("Map3", MAP3, 150, 20), ("Map4", MAP4, 120, 15)]


def prize(map_index, level):
    _, _, base, step = MAPS[map_index]
    return base + step * level


def sky(map_index, level):
    # Map 0 changes sky by chapter; the others every five levels, each map from its own sky.
    if map_index == 0: return level // 10 % 4
    return (map_index + level // 5) % 4


def specific_enemy(map_index, level):
    if map_index != 2: return "None"
    ladder = ONE_VS_ONE + REMATCHES
    return ladder[level] if level < len(ladder) else "None"


# ---- helpers ----------------------------------------------------------------

def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(compact.dumps(data))


def rect(amin, amax=None, pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchor_min": list(amin), "anchor_max": list(amax or amin),
            "anchored_position": list(pos), "size_delta": list(size)}


STRETCH = {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]}
CENTRE = (0.5, 0.5)


def text(name, txt, size, pos=(0, 0), box=(600, 100), anchor=CENTRE, colour="#FFFFFF", bold=False):
    t = {"type": "Text", "text": txt, "font_size": size, "color": colour}
    if bold: t["bold"] = True
    return {"name": name, "components": [rect(anchor, pos=pos, size=box), t]}


def image(name, sprite, pos, box, anchor=CENTRE, colour=None, active=True, children=None, extra=()):
    img = {"type": "Image", "sprite": sprite}
    if colour: img["color"] = colour
    o = {"name": name}
    if not active: o["active"] = False
    o["components"] = [rect(anchor, pos=pos, size=box), img, *extra]
    if children: o["children"] = children
    return o


def button(name, label, method, pos, box=(420, 130), anchor=CENTRE, colour="#F2B233"):
    click = {"type": "Button", "on_click": [{"target": "UIManager", "type": "UIManager", "method": method}]}
    return image(name, "ui/sprites/Button.json", pos, box, anchor, colour, extra=[click],
                 children=[text("Label", label, 52, box=box, colour="#FFFFFF", bold=True)])


def shade():
    return {"name": "Shade", "components": [STRETCH, {"type": "Image", "color": "#0D1226B3"}]}


# ---- the arenas, skies and catalogue ----------------------------------------

def arena_path(n): return f"templates/arenas/arena_{n}.json"
def sky_path(n): return f"skies/sky_{n}.json"
portrait_path = looks.portrait_path


def write_assets():
    for a in arena_defs.ARENAS:
        write(arena_path(a.number), a.template())
    for path, data in arena_defs.prop_templates().items(): write(path, data)
    for i, s in enumerate(SKIES):
        write(sky_path(i + 1), {"type": "SkyMaterial", **{k: v for k, v in s.items() if k != "name"}})
    # The opponents' pictures are drawn from their models (looks.py writes them).
    write("catalogues/LevelCardList.json", {"type": "LevelCardList", "OneVsOne": [
        {"EnemyType": e, "PlayersImg": portrait_path(e)} for e in ONE_VS_ONE]})


# ---- the maps and levels ----------------------------------------------------

ARENA_OBJECTS = [f"Arenas/Arena{a.number}" for a in arena_defs.ARENAS]


def level_object(map_index, level, entry):
    mode, points, arena_no = entry
    arena = arena_defs.ARENAS[arena_no - 1]
    spawns = arena.spawns(mode, points)
    path = f"Maps/{MAPS[map_index][0]}/Level{level}"
    lvl = {"type": "LvlManager",
           "SpawnPos": [f"{path}/Spawn{i}" for i in range(points)],
           "Mode": mode,
           "SelectEnviornment": f"Enviornment{arena_no}",
           "SelectSkybox": f"Skybox{sky(map_index, level) + 1}",
           "LevelPrize": prize(map_index, level),
           "SpecificEnemy": specific_enemy(map_index, level),
           "_enviornments": ARENA_OBJECTS}
    lvl["_skyboxes"] = [sky_path(i + 1) for i in range(len(SKIES))]
    return {"name": f"Level{level}", "active": False, "components": [lvl],
            "children": [{"name": f"Spawn{i}", "position": [x, y, z], "rotation": [0, yaw, 0]}
                         for i, (x, y, z, yaw) in enumerate(spawns)]}


def maps():
    out = []
    for m, (title, levels, _, _) in enumerate(MAPS):
        out.append({"name": title, "active": False,
                    "components": [{"type": "Modes", "Levels": [f"Maps/{title}/Level{i}" for i in range(len(levels))]}],
                    "children": [level_object(m, i, e) for i, e in enumerate(levels)]})
    return {"name": "Maps", "children": out}


def arenas():
    return {"name": "Arenas", "children": [
        {"template": arena_path(a.number), "name": f"Arena{a.number}", "active": False} for a in arena_defs.ARENAS]}


# ---- the match objects ------------------------------------------------------

# The fight camera's orbit (its turn starts at 0: looking along +Z, which is
# why every layout puts the player's team on the -Z side, arenas.py).
CAMERA = {"speed": 4, "radius": 12, "height": 0.3, "rotX": 44}
# Where it stands before the match hands it the player's fighter: about where
# its orbit puts it over a player on the near side of the floor.
CAMERA_START = [0, 9.5, -13]

def match_objects():
    manager = {
            "type": "GameManager",
            "MainCam": "Main Camera",
            "My_PlayerCardList": "catalogues/PlayerCardList.json",
            "My_EnemyCollectiveController": "EnemyCollectiveController",
            "_gameModes": [f"Maps/{t}" for t, _, _, _ in MAPS],
            "vcamera1": "vcamera1",
            "Wincam": "Wincam",
            "GrafttiParticle": "GrafttiParticle",
            "Joystick": "Canvas/ControlsPanel/Joystick",
            "hitBtn": "Canvas/ControlsPanel/hitBtn"}
    return [
        {"name": "GameManager", "components": [manager]},
        {"name": "EnemyCollectiveController", "active": False, "components": [
            {"type": "EnemyCollectiveController", "TemplateList": "catalogues/EnemyCardList.json"}]},
        # Tagged as the main camera: the fight camera, the player's stick and the
        # window all look for it by that tag. The fight camera follows the player's fighter once it is placed; the
        # brain takes over for the win shot.
        # The fight camera stands well back and looks steeply down on the
        # player's fighter (its field of view is 40 degrees at full speed):
        # the fighters around the player, the floor's edges near it and a
        # knocked-out body's whole flight stay in the picture, and an opponent
        # behind the player's fighter on screen is rare (fight_view measures it).
        {"name": "Main Camera", "tag": "MainCamera", "position": CAMERA_START, "rotation": [CAMERA["rotX"], 0, 0],
         "components": [
            {"type": "Camera", "field_of_view": 60, "near_clip": 0.1, "far_clip": 200},
            {"type": "AudioSource", "play_on_awake": False},
            {"type": "CameraOrbit", "enabled": False, **CAMERA, "audioSource": "Main Camera"},
            {"type": "CameraBrain", "enabled": False, "blend_time": 1.0}]},
        # Where the fight camera was when the match was won: the brain starts there.
        {"name": "vcamera1", "active": False, "components": [{"type": "VirtualCamera", "priority": 10}]},
        # The win shot, moved onto the winner's body: 3 m in front of it, looking back at its face.
        {"name": "Wincam", "active": False, "children": [
            {"name": "Shot", "position": [0, 1.4, 3], "rotation": [11, 180, 0],
             "components": [{"type": "VirtualCamera", "priority": 20, "field_of_view": 45}]}]},
        {"name": "GrafttiParticle", "active": False, "position": [0, 3, 0], "components": [
            {"type": "ParticleEffect", "duration": 2, "looping": False, "play_on_awake": True, "lifetime": 2.5,
             "rate": 60, "burst": 120, "max_particles": 400}]},
    ]


# ---- the in-match interface -------------------------------------------------

def rewards():
    """The rewarded-ad parts of the match (menu_rewards.py), imported late: it builds on this file."""
    import menu_rewards
    return menu_rewards


def interface():
    ui = {"name": "UI", "components": [STRETCH], "children": [
        image("LevelBadge", "ui/sprites/Panel.json", (0, -90), (360, 120), anchor=(0.5, 1), colour="#1D2B53CC",
              children=[text("LevelTitle", "Level", 44, pos=(-75, 0), box=(190, 100)),
                        {"name": "LevelNumber", "components": [rect(CENTRE, pos=(90, 0), size=(120, 100)),
                                                               {"type": "Text", "text": "1", "font_size": 60,
                                                                "color": "#FFD23F", "bold": True}]}]),
        image("PauseButton", "ui/sprites/Button.json", (90, -90), (120, 120), anchor=(0, 1), colour="#3A86FF",
              extra=[{"type": "Button", "on_click": [{"target": "UIManager", "type": "UIManager",
                                                      "method": "Pausebtn"}]}],
              children=[text("Icon", "II", 56, box=(120, 120), bold=True)]),
    ]}
    start = {"name": "StartPanel", "active": False, "components": [STRETCH], "children": [
        image("Banner", "ui/sprites/Panel.json", (0, 200), (900, 260), colour="#E4572EE6",
              children=[text("Title", "Fight!", 120, box=(900, 260), bold=True)])]}
    # The on-screen controls. Each stands for its control in the touch layer
    # (TouchControlView): the control shows while its object is active, so none
    # shows before the fight starts or after the match is decided. They keep to
    # the bottom corners by a margin, so a phone held upright (a canvas under
    # 1000 units wide) shows them whole and apart; the slow-look button sits
    # above Punch and shows only while the game offers "Jump" (the camera's slow
    # look is on: pressing it ends that).
    controls = {"name": "ControlsPanel", "active": False, "components": [STRETCH], "children": [
        image("Joystick", "ui/sprites/Circle.json", (260, 300), (440, 440), anchor=(0, 0), colour="#FFFFFF40",
              extra=[{"type": "TouchControlView", "control": "Stick"}],
              children=[image("Knob", "ui/sprites/Circle.json", (0, 0), (170, 170), colour="#FFFFFFB3")]),
        image("hitBtn", "ui/sprites/Circle.json", (-220, 280), (320, 320), anchor=(1, 0), colour="#E4572ECC",
              extra=[{"type": "TouchControlView", "control": "Fire1"}],
              children=[text("Label", "Punch", 56, box=(300, 110), bold=True)]),
        image("SlowMoBtn", "ui/sprites/Circle.json", (-220, 580), (190, 190), anchor=(1, 0), colour="#3A86FFCC",
              extra=[{"type": "TouchControlView", "control": "Jump"}],
              children=[text("Label", "Skip slow-mo", 32, box=(170, 110), bold=True)]),
    ]}
    # The pause panel and the end panels lie over the controls: while one shows,
    # the stick and the punch button take no touches.
    cover = {"type": "TouchControlsCover"}
    # The level badge stays up over the pause and the failed panels: their
    # titles sit under it (a landscape window's top is 540 over the middle,
    # the badge reaches 150 down from there).
    pause = {"name": "PausePanel", "active": False, "components": [STRETCH, cover], "children": [
        shade(), text("Title", "Paused", 96, pos=(0, 290), box=(800, 140), bold=True),
        button("ResumeButton", "Resume", "resume", (0, 120)),
        button("RestartButton", "Restart", "RestartBtn", (0, -60)),
        button("HomeButton", "Home", "HomeBtn", (0, -240))]}
    done_path = "Canvas/LevelCompletePanel"
    # The canvas is laid out for a tall phone screen (1080 x 1920) but a
    # landscape window shows only 1080 of its height, so every panel keeps to
    # within 520 of the middle and the same layout serves both.
    stars = [image(f"Star{i}", "ui/sprites/Star.json", ((i - 1.5) * 150, 310), (130, 130), active=False)
             for i in range(4)]
    stars += [image(f"Star{i}", "ui/sprites/Star.json", ((i - 5) * 110, 195), (70, 70), active=False)
              for i in range(4, 7)]
    complete = {"name": "LevelCompletePanel", "active": False, "components": [STRETCH, cover, {
        "type": "CompletedPanelCo",
        "_stars": [f"{done_path}/Stars/Star{i}" for i in range(7)],
        "_continue": f"{done_path}/Continue",
        "_totalReward": f"{done_path}/TotalReward",
        "_innerAnim": None,
        "_rewardsBtn": [f"{done_path}/RewardButtons/Reward{i}" for i in range(2)],
        "NextBtn": f"{done_path}/NextButton"}], "children": [
        shade(), text("Title", "Level Complete", 80, pos=(0, 450), box=(900, 110), bold=True),
        {"name": "StarSlots", "components": [STRETCH], "children": [
            image(f"Slot{i}", "ui/sprites/StarEmpty.json", ((i - 1.5) * 150, 310), (130, 130)) for i in range(4)]},
        {"name": "Stars", "components": [STRETCH], "children": stars},
        image("Prize", "ui/sprites/Panel.json", (0, 85), (520, 120), colour="#1D2B53CC", children=[
            image("Coin", looks.COIN_SPRITE, (-170, 0), (90, 90)),
            {"name": "TotalPrizeText", "components": [rect(CENTRE, pos=(50, 0), size=(300, 110)),
                                                      {"type": "Text", "text": "0", "font_size": 66,
                                                       "color": "#FFD23F", "bold": True}]}]),
        text("TotalReward", "Total reward", 34, pos=(-375, 85), box=(210, 90), colour="#FFD23F") | {"active": False},
        {"name": "RewardButtons", "components": [STRETCH], "children": [
            image(f"Reward{i}", "ui/sprites/Gem.json", ((i - 0.5) * 300, -30), (100, 100), active=False)
            for i in range(2)]},
        text("Continue", "Tap Next to go on", 36, pos=(0, -510), box=(800, 50)) | {"active": False},
        button("NextButton", "Next", "NextBtn", (0, -150), box=(400, 110), colour="#6A994E"),
        button("RestartButton", "Restart", "RestartBtn", (0, -290), box=(400, 110)),
        button("HomeButton", "Home", "HomeBtn", (0, -430), box=(400, 110))]}
    failed = {"name": "LevelFailedPanel", "active": False, "components": [STRETCH, cover], "children": [
        shade(), text("Title", "Level Failed", 96, pos=(0, 290), box=(900, 140), bold=True),
        button("RestartButton", "Restart", "RestartBtn", (0, 60)),
        button("HomeButton", "Home", "HomeBtn", (0, -120))]}
    failed["children"].append(rewards().game_failed_button())
    loader = {"name": "Loading", "components": [{
        "type": "Loading", "loadingPanel": "Canvas/LoadingPanel", "sliderBar": "Canvas/LoadingPanel/Bar",
        "loadingText": "Canvas/LoadingPanel/Percent"}]}
    loading_panel = {"name": "LoadingPanel", "active": False, "components": [STRETCH], "children": [
        {"name": "Shade", "components": [STRETCH, {"type": "Image", "color": "#0D1226CC"}]},
        {"name": "Bar", "components": [rect(CENTRE, pos=(0, 0), size=(700, 32)),
                                       {"type": "Image", "sprite": "ui/launch/LoadingFill.json",
                                        "image_type": "Filled", "fill_amount": 0}]},
        text("Percent", "0%", 44, pos=(0, -80), box=(300, 70))]}
    canvas = {"name": "Canvas", "components": [{"type": "Canvas"}, STRETCH], "children": [
        ui, start, controls, pause, complete, failed, loader, loading_panel, rewards().notices()]}
    manager = {"name": "UIManager", "components": [{
        "type": "UIManager",
        "UI": "Canvas/UI",
        "LevelCompletePanel": "Canvas/LevelCompletePanel",
        "LevelFailedPanel": "Canvas/LevelFailedPanel",
        "LevelNumber": "Canvas/UI/LevelBadge/LevelNumber",
        "TotalPrizeText": "Canvas/LevelCompletePanel/Prize/TotalPrizeText",
        "StartPanel": "Canvas/StartPanel",
        "ControlsPanel": "Canvas/ControlsPanel",
        "_pausePanel": "Canvas/PausePanel",
        "_loading": "Canvas/Loading",
        "_gamePaused": False,
        "i": 0}]}
    return [manager, canvas]


def scene():
    return {"name": "Game", "objects": match_objects() + interface() + [maps(), arenas()] +
            rewards().game_parts()}


# ---- the README's table of maps ---------------------------------------------

def _span(values):
    lo, hi = min(values), max(values)
    return f"{lo}" if lo == hi else f"{lo}–{hi}"


def readme_section():
    lines = ["## Maps and levels", "",
             "The game scene (`content/scenes/game.json`) holds every level of every map as an inactive",
             "object \"Maps/Map<m>/Level<n>\"; its spawn points are the children \"Spawn0\"... Written by",
             "`scripts/content/game_scene.py` with the arenas of `scripts/content/arenas.py`; edit the tables",
             "there and run `python3 scripts/content/game_scene.py` to write the scene, the arena templates,",
             "the skies and `content/catalogues/LevelCardList.json` again (it checks every spawn layout: ground",
             "under and around each point, 1 m between points). A level's prize is paid on top of 50–99 coins.",
             "",
             "The fight camera starts behind the player looking along +Z, so every layout puts the player's",
             "team on the -Z side of its arena with the opponents ahead (`tests/app/fight_start_test.cpp` checks",
             "every level's start from the player's seat and a push of the stick from there). Every edge a",
             "fighter can fall from carries a rim of yellow and dark bands, drawn only. Each fighter wears its",
             "team's colour on its chest and hips and on a disc under its feet, the player's fighter a white",
             "ring round its disc, neutral fighters grey all over; the script refuses team colours of one level",
             f"closer than {MIN_TEAM_DIFFERENCE} (CIEDE2000) and prints the closest pair. `fight_view`",
             "(`bench/fight_camera/`) measures over whole headless matches how much of the fight the camera shows.",
             "", "| map | levels | modes (spawn points) | arenas | prize |", "|---|---|---|---|---|"]
    for m, (title, levels, _, _) in enumerate(MAPS):
        for first in range(0, len(levels), 10):
            group = levels[first:first + 10]
            modes = []
            for mode in (M1, M2, M4, TD):
                counts = [n for md, n, _ in group if md == mode]
                if counts: modes.append(f"`{mode}` {_span(counts)}")
            names = []
            for _, _, a in group:
                t = arena_defs.ARENAS[a - 1].title
                if t not in names: names.append(t)
            label = f"{first}–{first + len(group) - 1}"
            if m == 0: label += f" (chapter {first // 10 + 1})"
            if m == 2: label += ", each against its own opponent" if first == 0 else ", a rematch against each"
            lines.append(f"| {m} | {label} | {', '.join(modes)} | {', '.join(names)} | "
                         f"{_span([prize(m, first + i) for i in range(len(group))])} |")
    lines += ["", "| arena | name | shape | danger (1 safe .. 5 risky) |", "|---|---|---|---|"]
    for a in arena_defs.ARENAS:
        lines.append(f"| {a.number} | {a.title} | {a.note} | {a.danger} |")
    lines += ["", "Map 2's opponents by level (`content/catalogues/LevelCardList.json` for 0–9): " +
              ", ".join(f"{i} {e}" for i, e in enumerate(ONE_VS_ONE + REMATCHES)) + "."]
    return "\n".join(lines) + "\n"


def write_readme():
    path = os.path.join(ROOT, "..", "README.md")
    with open(path) as f:
        text = f.read()
    section = readme_section()
    start = text.find("## Maps and levels")
    if start < 0:
        at = text.find("## Tests and benchmarks")
        text = text[:at] + section + "\n" + text[at:]
    else:
        end = text.find("\n## ", start + 1)
        text = text[:start] + section + text[end + 1:]
    with open(path, "w") as f:
        f.write(text)


def team_count(mode, points):
    return {M1: points, M2: points // 2, M4: points // 4, TD: 2}[mode]


# Two teams of one level must never be mistaken for each other: their colours
# (and on map 4 the neutral grey) keep at least this far apart (CIEDE2000).
MIN_TEAM_DIFFERENCE = 30


def check_team_colours():
    """The closest two teams of any level, as (difference, colour, colour, map, level)."""
    colour_difference.check_reference()
    worst = None
    for m, (_, levels, _, _) in enumerate(MAPS):
        for n, (mode, points, _) in enumerate(levels):
            teams = team_count(mode, points)
            assert teams <= len(characters.TEAM_COLOURS), f"map {m} level {n}: {teams} teams, colours for " \
                f"{len(characters.TEAM_COLOURS)}: add team colours in characters.py"
            colours = characters.TEAM_COLOURS[:teams] + ([characters.NEUTRAL] if mode == TD else [])
            d, a, b = colour_difference.smallest(colours)
            if worst is None or d < worst[0]: worst = (d, a, b, m, n)
    assert worst[0] >= MIN_TEAM_DIFFERENCE, f"teams {worst[1]} and {worst[2]} of map {worst[3]} level {worst[4]} " \
        f"differ by only {worst[0]:.1f} (CIEDE2000): pick team colours in characters.py further apart"
    return worst


def check_levels_differ():
    """No map plays one level twice: two levels of a map with the same mode,
    spawn points, arena and opponent are the same match for every seed."""
    for m, (_, levels, _, _) in enumerate(MAPS):
        seen = {}
        for n, (mode, points, arena) in enumerate(levels):
            key = (mode, points, arena, specific_enemy(m, n))
            assert key not in seen, f"map {m}: levels {seen[key]} and {n} are the same match " \
                f"({mode}, {points} spawn points, arena {arena}, opponent {key[3]}): change one in game_scene.py"
            seen[key] = n


def main():
    arena_defs.check_all()
    check_levels_differ()
    d, a, b, m, n = check_team_colours()
    print(f"closest two teams of a level: {a} and {b}, {d:.1f} apart (CIEDE2000; map {m} level {n})")
    write_assets()
    write("scenes/game.json", scene())
    write_readme()
    total = sum(len(levels) for _, levels, _, _ in MAPS)
    print(f"{len(arena_defs.ARENAS)} arenas, {len(MAPS)} maps, {total} levels")


if __name__ == "__main__":
    main()
