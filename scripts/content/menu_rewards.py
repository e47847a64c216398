# The rewards: the daily gift box with its seven tiles and its chest, the
# spin wheel, the rewarded-ad notices and buttons, and the cross-promotion
# banner and icon. Run on its own it writes their assets:
#   content/rewards/prizes/prize_<n>.json   the wheel's prizes (Kavo_Reward)
#   content/rewards/cross_promotion.json     the promoted apps (Kavo_CustomAdData)
#   content/ui/rewards/*.json                their pictures
# The main menu (menu_scenes.py) and the game scene (game_scene.py) place the
# parts below with one call each. Edit the tables and run:
#   python3 scripts/content/menu_rewards.py && python3 scripts/content/menu_scenes.py
#   && python3 scripts/content/game_scene.py
#
# Object paths (for scripts that press through the menus):
#   main menu   Canvas/MainMenuPanel/SpinBtn          opens the wheel
#               Canvas/MainMenuPanel/FreeCoinsBtn     a rewarded ad for 1000 coins (reward 2)
#               Canvas/MainMenuPanel/CrossPromo       the rotating banner of other apps
#               Canvas/MainMenuPanel/PromoIcon        one other app's icon
#               Canvas/DailyRewardBox/Box/Day<d>      d = 0..6, with Tick, Hint and Lock marks
#               Canvas/DailyRewardBox/Box/ClaimBtn    Canvas/DailyRewardBox/Box/Remaining/Time
#               Canvas/DailyRewardBox/Box/CloseBtn
#               Canvas/DailyRewardBox/Chest           the chest: Count, Total, Given, OkBtn
#               Canvas/SpinPanel/Wheel                the wheel; Canvas/SpinPanel/Wheel/Slot<n>/Name
#               Canvas/SpinPanel/FreeSpinBtn, PaidSpinBtn, AdSpinBtn, CloseBtn, Time, BuyWarning
#               Canvas/SpinPanel/Prize (OkBtn, Name)  the prize won
#               Canvas/Notices/Reward, Skipped, Failed   how a rewarded ad went
#   game        Canvas/LevelFailedPanel/FreeCoinsBtn  a rewarded ad for 1000 coins (reward 5)
#               Canvas/Notices/Reward, Skipped, Failed
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_scene

write = game_scene.write
rect, text, image, STRETCH, CENTRE = game_scene.rect, game_scene.text, game_scene.image, game_scene.STRETCH, game_scene.CENTRE

BUTTON = "ui/sprites/Button.json"
PANEL = "ui/sprites/Panel.json"
CIRCLE = "ui/sprites/Circle.json"
COIN = "ui/sprites/Coin.json"
LOCK = "ui/sprites/Lock.json"
STAR = "ui/sprites/Star.json"
YELLOW = "#FFD23F"

# The reward numbers the buttons ask for (what RewardAdPanels pays for each).
MENU_COINS, GAME_COINS, CHARACTER_AD, FREE_SPIN = 2, 5, 9, 10

# ---- the daily gift: coins per day of the streak --------------------------------

DAILY_COINS = [100, 150, 200, 300, 400, 500, 1000]

# ---- the wheel: eight prizes in slot order ----------------------------------------
# (name, picture colour, picture shape, weight, [(saved key, amount, add)])
PRIZES = [
    ("50 coins", "#F5C542", "Circle", 300, [("Coins", 50, True)]),
    ("500 coins", "#FF9F1C", "Circle", 60, [("Coins", 500, True)]),
    ("100 coins", "#F5C542", "Circle", 220, [("Coins", 100, True)]),
    ("25 XP", "#7BD389", "Star", 150, [("Xp", 25, True)]),
    ("250 coins", "#FFB703", "Circle", 110, [("Coins", 250, True)]),
    ("1000 coins", "#E63946", "Diamond", 20, [("Coins", 1000, True)]),
    ("200 coins + 50 XP", "#8E44AD", "Star", 60, [("Coins", 200, True), ("Xp", 50, True)]),
    ("150 coins", "#F5C542", "Circle", 80, [("Coins", 150, True)]),
]
SLOT_COLOURS = ["#3A86FF", "#E4572E", "#2A9D8F", "#8E44AD"]
# Turned fraction over elapsed fraction: three ways of slowing down to the prize.
CURVES = [
    [[0, 0], [0.1, 0.19], [0.2, 0.36], [0.3, 0.51], [0.4, 0.64], [0.5, 0.75], [0.6, 0.84], [0.7, 0.91],
     [0.8, 0.96], [0.9, 0.99], [1, 1]],                                                   # ease out
    [[0, 0], [0.1, 0.27], [0.2, 0.49], [0.3, 0.66], [0.4, 0.78], [0.5, 0.87], [0.6, 0.93], [0.7, 0.97],
     [0.8, 0.99], [1, 1]],                                                                # a quick start
    [[0, 0], [0.15, 0.08], [0.3, 0.3], [0.5, 0.62], [0.7, 0.86], [0.85, 0.96], [1, 1]],   # wind up, then glide
]
FREE_SPIN_HOURS = 4
SPIN_PRICE = 100

# ---- cross-promotion: the publisher's other apps ------------------------------------
# (name, store identifier, picture shape, colour)
PROMOTED = [
    ("Rumble Karts", "com.rumblestudio.karts", "Diamond", "#E63946"),
    ("Block Tower", "com.rumblestudio.blocktower", "Rectangle", "#3A86FF"),
    ("Sky Hopper", "com.rumblestudio.sky_hopper", "Triangle", "#2A9D8F"),
    ("Puzzle Pets", "com.rumblestudio.puzzlepets", "Star", "#FFB703"),
]


def prize_path(n): return f"rewards/prizes/prize_{n}.json"
def prize_sprite(n): return f"ui/rewards/prize_{n}.json"
def promo_sprite(n): return f"ui/rewards/app_{n}.json"


PROMOTION = "rewards/cross_promotion.json"


def write_assets():
    for n, (name, colour, shape, weight, entries) in enumerate(PRIZES):
        write(prize_sprite(n), {"type": "Sprite", "shape": shape, "color": colour, "size": [64, 64]})
        write(prize_path(n), {"type": "Kavo_Reward", "_name": name, "_sp": prize_sprite(n), "priority": weight,
                              "_rewards": [{"prefsValue": k, "value": v, "addValue": add} for k, v, add in entries]})
    for n, (name, ident, shape, colour) in enumerate(PROMOTED):
        write(promo_sprite(n), {"type": "Sprite", "shape": shape, "color": colour, "size": [64, 64]})
    write(PROMOTION, {"type": "Kavo_CustomAdData", "_ads": [
        {"_name": name, "_link": ident, "_bannerSprite": promo_sprite(n), "_color": colour}
        for n, (name, ident, shape, colour) in enumerate(PROMOTED)]})


# ---- pieces ------------------------------------------------------------------------

def bind(target, type_, method, **arg):
    b = {"target": target, "type": type_, "method": method}
    b.update(arg)
    return b


def button(name, label, bindings, pos, box, anchor=CENTRE, colour="#F2B233", size=44, active=True, children=()):
    click = {"type": "Button", "on_click": bindings}
    return image(name, BUTTON, pos, box, anchor, colour, active=active, extra=[click],
                 children=[text("Label", label, size, box=(box[0] - 20, box[1]), bold=True), *children])


def shade(colour="#0D1226D9"):
    return {"name": "Shade", "components": [STRETCH, {"type": "Image", "color": colour}]}


PANELS = "RewardAdPanels"
REWARDED = "RewardedAd"


def rewarded_ad_button(name, label, reward, pos, box, anchor=CENTRE, colour="#6A994E", size=40):
    """A button that picks the reward, then asks for the ad."""
    return button(name, label, [bind(PANELS, "RewardAdPanels", "setRewards", int=reward),
                                bind(REWARDED, "RewardedAdController", "ShowAd")], pos, box, anchor, colour, size)


def notices():
    """How a rewarded ad went: three notices over everything (in the middle, clear
    of the title and the banner), each hiding itself."""
    def notice(name, label, colour):
        return image(name, BUTTON, (0, 150), (760, 150), colour=colour, active=False,
                     children=[text("Text", label, 44, box=(720, 130), bold=True)])
    return {"name": "Notices", "components": [STRETCH], "children": [
        notice("Reward", "Reward received!", "#2A9D8FF2"),
        notice("Skipped", "Ad skipped: no reward this time", "#5C6784F2"),
        notice("Failed", "No ad available right now", "#E4572EF2")]}


def reward_objects(wheel=None, roster=None):
    """The reward panels and the rewarded-ad controller their buttons use."""
    panels = {"type": "RewardAdPanels", "reward": "Canvas/Notices/Reward", "skipped": "Canvas/Notices/Skipped",
              "failed": "Canvas/Notices/Failed"}
    if wheel: panels["Wheel"] = wheel
    if roster: panels["_playerSelManager"] = roster
    to_panels = lambda m: bind(PANELS, "RewardAdPanels", m)
    return [{"name": PANELS, "components": [panels]},
            {"name": REWARDED, "components": [{
                "type": "RewardedAdController",
                "OnReward": [to_panels("CheckAndGiveReward"), to_panels("RewardSuccess")],
                "OnAdFailed": [to_panels("NoAdAvailable")],
                "OnAdSkipped": [to_panels("SkippedAd")],
                "OnAdNotReady": [to_panels("NoAdAvailable")]}]}]


# ---- the daily gift box --------------------------------------------------------------

DAILY = "DailyRewardManager"
BOX = "Canvas/DailyRewardBox"


def day_tile(d):
    path = f"{BOX}/Box/Day{d}"
    last = d == len(DAILY_COINS) - 1
    x, y = ((d - 1.5) * 215, 190) if d < 4 else ((d - 5) * 215, -55)
    w, h = (195, 225)
    colour = "#3A86FF" if not last else "#8E44AD"
    return {"name": f"Day{d}", "components": [
        rect(CENTRE, pos=(x, y), size=(w, h)), {"type": "Image", "sprite": BUTTON, "color": colour},
        {"type": "Outline", "effect_color": "#FFFFFF", "effect_distance": [-2, -2]},
        {"type": "DailyReward", "id": d, "rewardCount": DAILY_COINS[d], "dayText": f"{path}/Day",
         "rewardText": f"{path}/Coins", "xlock": f"{path}/Lock", "hint": f"{path}/Hint",
         "tickmark": f"{path}/Tick"}], "children": [
        text("Day", f"DAY {d + 1}", 34, pos=(0, 80), box=(w, 50), bold=True),
        image("Coin", COIN, (0, 10), (70, 70)),
        text("Coins", f"+{DAILY_COINS[d]}", 38, pos=(0, -60), box=(w, 50), colour=YELLOW, bold=True),
        # Claimed: a dark veil with a tick word; today: a yellow band; later: a padlock.
        {"name": "Tick", "active": False, "components": [STRETCH, {"type": "Image", "color": "#0D1226A6"}],
         "children": [image("Badge", CIRCLE, (0, 5), (110, 110), colour="#2A9D8F",
                            children=[text("Mark", "Got", 36, box=(110, 60), bold=True)])]},
        image("Hint", BUTTON, (0, -h / 2 - 4), (w - 20, 44), colour=YELLOW, active=False,
              children=[text("Today", "TODAY", 30, box=(w - 20, 44), colour="#1D2B53", bold=True)]),
        {"name": "Lock", "active": False, "components": [STRETCH, {"type": "Image", "color": "#0D122680"}],
         "children": [image("Shackle", CIRCLE, (0, 22), (58, 58), colour="#E8E8F0"),
                      image("Hole", CIRCLE, (0, 22), (32, 32), colour="#3B3F55"),
                      image("Body", LOCK, (0, -8), (76, 52), colour="#E8E8F0")]}]}


def chest():
    """The reward chest over the box: the coins counted up, then credited."""
    p = f"{BOX}/Chest"
    return {"name": "Chest", "active": False, "components": [STRETCH, {
        "type": "RewardBox", "mRewardType": "coins", "Cashtogive": 0,
        "cardsFoundText": f"{p}/Box/Count", "CoinsCard": f"{p}/Box/CoinsCard", "XpCard": f"{p}/Box/XpCard",
        "CharacterCard": f"{p}/Box/CharacterCard", "TotalCashText": f"{p}/Box/Total/Text",
        "TotalCashText2": f"{p}/Box/Given", "highlightCash": f"{p}/Box/Total/Glow", "OkBtn": f"{p}/Box/OkBtn"}],
        "children": [shade("#0D1226E6"), image("Box", PANEL, (0, 0), (760, 860), colour="#1E2A4AF2", children=[
            text("Title", "Your daily gift", 64, pos=(0, 350), box=(700, 90), bold=True),
            image("CoinsCard", CIRCLE, (0, 170), (250, 250), colour="#FFD23F40", active=False,
                  children=[image("Coin", COIN, (0, 0), (190, 190)),
                            image("Shine", STAR, (70, 70), (60, 60), colour="#FFFFFF")]),
            image("XpCard", STAR, (0, 170), (230, 230), colour="#7BD389", active=False),
            image("CharacterCard", PANEL, (0, 170), (200, 260), colour="#3A86FF", active=False),
            text("Count", "", 110, pos=(0, -30), box=(700, 130), colour=YELLOW, bold=True),
            text("Given", "", 44, pos=(0, -130), box=(500, 60), colour="#7BD389", bold=True),
            image("Total", PANEL, (0, -215), (420, 90), colour="#0D1226CC", children=[
                image("Glow", PANEL, (0, 0), (440, 110), colour="#FFD23F80", active=False),
                image("Coin", COIN, (-150, 0), (64, 64)),
                text("Text", "", 48, pos=(40, 0), box=(280, 80), colour=YELLOW, bold=True)]),
            button("OkBtn", "OK", [bind(p, "RewardBox", "OK")], (0, -340), (320, 110), colour="#6A994E",
                   size=52, active=False)])]}


def daily_box(menu_manager):
    """The daily gift box of the main menu (MainManager opens and closes it)."""
    tiles = [day_tile(d) for d in range(len(DAILY_COINS))]
    return {"name": "DailyRewardBox", "active": False, "components": [STRETCH], "children": [
        shade(),
        image("Box", PANEL, (0, 0), (1000, 1000), colour="#1E2A4AF2", children=[
            text("Title", "Daily gift", 72, pos=(0, 420), box=(800, 100), bold=True),
            text("Note", "Come back every day: the seventh day pays the most", 30, pos=(0, 345), box=(900, 50),
                 colour="#C9D3F0"),
            *tiles,
            button("ClaimBtn", "Claim", [bind(DAILY, "DailyRewardManager", "Claim")], (0, -270), (380, 120),
                   colour="#6A994E", size=56, active=False),
            {"name": "Remaining", "active": False, "components": [rect(CENTRE, pos=(0, -270), size=(700, 120))],
             "children": [text("Label", "Next gift in", 34, pos=(0, 32), box=(700, 50), colour="#C9D3F0"),
                          text("Time", "", 50, pos=(0, -22), box=(700, 70), colour=YELLOW, bold=True)]},
            button("CloseBtn", "Close", [bind(menu_manager, "MainManager", "DailyRewardBack")], (0, -410), (300, 100),
                   colour="#5C6784", size=44)]),
        chest()]}


def daily_manager():
    return {"name": DAILY, "components": [{
        "type": "DailyRewardManager", "TimeRemainingText": f"{BOX}/Box/Remaining/Time",
        "reaminigTime": f"{BOX}/Box/Remaining", "ClaimBtn": f"{BOX}/Box/ClaimBtn",
        "_dailyRewards": [f"{BOX}/Box/Day{d}" for d in range(len(DAILY_COINS))], "_Rewardbox": f"{BOX}/Chest"}]}


# ---- the spin wheel ------------------------------------------------------------------

SPIN = "SpinManager"
WHEEL = "Canvas/SpinPanel/Wheel"
WHEEL_RADIUS = 300


def wheel():
    """The wheel turns about z (counter-clockwise on screen); slot n sits 45 n
    degrees clockwise of the top, so the pointer there finds it once the wheel
    has turned 45 n degrees: slot order is prize order."""
    import math
    slots = []
    for n, (name, *_rest) in enumerate(PRIZES):
        a = math.radians(90 - 45 * n)
        x, y = round(0.62 * WHEEL_RADIUS * math.cos(a), 1), round(0.62 * WHEEL_RADIUS * math.sin(a), 1)
        slot = image(f"Slot{n}", CIRCLE, (x, y), (150, 150), colour=SLOT_COLOURS[n % len(SLOT_COLOURS)], children=[
            image("Picture", prize_sprite(n), (0, 22), (62, 62)),
            text("Name", name, 22, pos=(0, -38), box=(140, 60), bold=True)])
        slot["rotation"] = [0, 0, -45 * n]
        slots.append(slot)
    return {"name": "Wheel", "components": [
        rect(CENTRE, pos=(0, 40), size=(2 * WHEEL_RADIUS, 2 * WHEEL_RADIUS)),
        {"type": "Image", "sprite": CIRCLE, "color": "#F2F4FA"},
        {"type": "SpinWheel", "prize": [prize_path(n) for n in range(len(PRIZES))],
         "animationCurves": [{"keys": k} for k in CURVES],
         "_rewardSprites": [f"{WHEEL}/Slot{n}/Picture" for n in range(len(PRIZES))],
         "_rewardTexts": [f"{WHEEL}/Slot{n}/Name" for n in range(len(PRIZES))],
         "rewardPanel": "Canvas/SpinPanel/Prize", "rewardPanelsprite": "Canvas/SpinPanel/Prize/Box/Picture",
         "rewardPaneltext": "Canvas/SpinPanel/Prize/Box/Name", "buyWarning": "Canvas/SpinPanel/BuyWarning"}],
        "children": [image("Rim", CIRCLE, (0, 0), (2 * WHEEL_RADIUS - 24, 2 * WHEEL_RADIUS - 24), colour="#1D2B53"),
                     *slots, image("Hub", CIRCLE, (0, 0), (90, 90), colour=YELLOW)]}


def spin_panel():
    spin = lambda m: [bind(SPIN, "SpinManager", m)]
    pointer = image("Pointer", "ui/sprites/Arrow.json", (0, 40 + WHEEL_RADIUS + 10), (90, 90), colour="#E4572E")
    pointer["rotation"] = [0, 0, 180]  # the arrow points up unturned
    return {"name": "SpinPanel", "active": False, "components": [STRETCH], "children": [
        shade("#0D1226EB"),
        text("Title", "Lucky wheel", 72, pos=(0, 445), box=(800, 90), bold=True),
        wheel(), pointer,
        button("FreeSpinBtn", "Free spin!", spin("UseFreeSpin"), (0, -345), (400, 110), colour="#6A994E", size=50,
               active=False),
        button("PaidSpinBtn", f"Spin: {SPIN_PRICE} coins", spin("UsePaidSpin"), (0, -345), (400, 110),
               colour="#FF7A00", size=40),
        text("Time", "", 34, pos=(0, -425), box=(600, 50), colour="#C9D3F0"),
        rewarded_ad_button("AdSpinBtn", "Ad: free spin", FREE_SPIN, (-380, -345), (270, 110), size=34),
        button("CloseBtn", "Close", spin("CloseSpinPanel"), (380, -345), (240, 110), colour="#5C6784", size=40),
        image("BuyWarning", PANEL, (0, -230), (620, 90), colour="#E4572EF2", active=False,
              children=[text("Text", f"Not enough coins: a spin costs {SPIN_PRICE}", 34, box=(600, 80), bold=True)]),
        {"name": "Prize", "active": False, "components": [STRETCH], "children": [
            shade("#0D1226B3"),
            image("Box", PANEL, (0, 40), (620, 560), colour="#1E2A4AF7", children=[
                text("Title", "You won", 60, pos=(0, 200), box=(600, 80), bold=True),
                image("Picture", CIRCLE, (0, 55), (170, 170)),
                text("Name", "", 52, pos=(0, -85), box=(600, 80), colour=YELLOW, bold=True),
                button("OkBtn", "OK", [bind(WHEEL, "SpinWheel", "ClosePrize")], (0, -195), (280, 100),
                       colour="#6A994E", size=50)])]}]}


def spin_manager():
    return {"name": SPIN, "components": [{
        "type": "SpinManager", "FreeSpinBtn": "Canvas/SpinPanel/FreeSpinBtn", "SpinBtn": "Canvas/SpinPanel/PaidSpinBtn",
        "timeText": "Canvas/SpinPanel/Time", "TimeToOpen": FREE_SPIN_HOURS * 3600 * 1000,
        "_spinPanel": "Canvas/SpinPanel", "_spinWheel": WHEEL}]}


# ---- cross-promotion -------------------------------------------------------------------

def cross_promotion(store_page):
    """A rotating banner under the settings button and one app's icon above the
    right-hand buttons, each opening the store page; both keep clear of the
    title and the stand whichever way the screen is held. The app's colour
    rings its picture (AdIcon), so a picture of the same colour still shows."""
    banner = {"name": "CrossPromo", "components": [
        rect((0, 1), pos=(250, -330), size=(440, 100)), {"type": "Image", "sprite": PANEL, "color": "#1D2B53CC"},
        {"type": "Outline", "effect_color": "#FFFFFF", "effect_distance": [-3, -3]},
        {"type": "Button", "on_click": [bind("Canvas/MainMenuPanel/CrossPromo", "Kavo_CustomAdManager", "OpenAd")]},
        {"type": "Kavo_CustomAdManager", "_AdsData": PROMOTION, "_waitTime": 3, "_transitionTime": 0.5,
         "AdImg": "Canvas/MainMenuPanel/CrossPromo/Picture", "NextImg": "Canvas/MainMenuPanel/CrossPromo/Next",
         "AdIcon": "Canvas/MainMenuPanel/CrossPromo/Icon", "NameBG": "Canvas/MainMenuPanel/CrossPromo/NameBG",
         "NameText": "Canvas/MainMenuPanel/CrossPromo/NameBG/Name",
         "_outline": "Canvas/MainMenuPanel/CrossPromo", "storePageAddress": store_page}],
        "children": [image("Icon", CIRCLE, (-170, 0), (84, 84)),
                     image("Inner", CIRCLE, (-170, 0), (68, 68), colour="#F2F4FA"),
                     image("Picture", promo_sprite(0), (-170, 0), (50, 50)),
                     image("Next", promo_sprite(1), (-170, 0), (36, 36), active=False),
                     image("NameBG", BUTTON, (45, 10), (320, 54), children=[
                         text("Name", "", 32, box=(310, 54), colour="#FFFFFF", bold=True)]),
                     text("Play", "Try our other games", 22, pos=(45, -36), box=(320, 30), colour="#C9D3F0")]}
    icon = {"name": "PromoIcon", "components": [
        rect((1, 0), pos=(-150, 760), size=(130, 130)), {"type": "Image", "sprite": CIRCLE, "color": "#1D2B53CC"},
        {"type": "Button", "on_click": [bind("Canvas/MainMenuPanel/PromoIcon", "Kavo_CustomIconAdManager", "OpenAd")]},
        {"type": "Kavo_CustomIconAdManager", "_AdsData": PROMOTION, "_i": 2,
         "AdImg": "Canvas/MainMenuPanel/PromoIcon/Picture", "AdIcon": "Canvas/MainMenuPanel/PromoIcon/Ring",
         "storePageAddress": store_page}],
        "children": [image("Ring", CIRCLE, (0, 0), (116, 116)),
                     image("Inner", CIRCLE, (0, 0), (94, 94), colour="#F2F4FA"),
                     image("Picture", promo_sprite(2), (0, 0), (66, 66)),
                     text("Label", PROMOTED[2][0], 26, pos=(0, -85), box=(220, 40), bold=True)]}
    return [banner, icon]


# ---- what the scenes place ---------------------------------------------------------------

def menu_buttons(store_page):
    """The main menu panel's own: the wheel, the free coins, the promoted apps."""
    return [button("SpinBtn", "Lucky wheel", [bind(SPIN, "SpinManager", "OpenSpinPanel")], (150, 590), (240, 130),
                   anchor=(0, 0), colour="#2A9D8F", size=36),
            rewarded_ad_button("FreeCoinsBtn", "Free coins", MENU_COINS, (-150, 590), (240, 130), anchor=(1, 0),
                               colour="#6A994E", size=36),
            *cross_promotion(store_page)]


def menu_panels(menu_manager):
    """The main menu canvas's panels, after the menu's own (the notices last: over everything)."""
    return [daily_box(menu_manager), spin_panel(), notices()]


def menu_objects(roster):
    return [daily_manager(), spin_manager(), *reward_objects(wheel=WHEEL, roster=roster)]


def game_failed_button():
    """On the level-failed panel: coins for an ad, to try again with."""
    return rewarded_ad_button("FreeCoinsBtn", "Free 1000 coins", GAME_COINS, (0, -300), (420, 120), size=40)


def game_parts():
    """The game scene's objects for its rewarded-ad button: the panels and the controller."""
    return reward_objects()


def main():
    write_assets()
    print(f"{len(PRIZES)} prizes, {len(DAILY_COINS)} daily tiles, {len(PROMOTED)} promoted apps")


if __name__ == "__main__":
    main()
