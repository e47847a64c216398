# The main menu's roster, profile and wearables shop, which menu_scenes.py
# places in scene 1 with one call each:
#   the character screen   Canvas/PlayerselectionPanel and its PlayerSelManager
#   the shop               Canvas/ShopPanel (ShopManager) and its door ShopDoor
#   the profile            Canvas/MainMenuPanel/ProfileBtn, Canvas/ChangenameBox, Profile (AvatarsSel)
# and what they are made of:
#   content/templates/roster/<Character>.json   the stand's model of each character with its unlock rule
#                                               and its wearables (shop_items.item_intililizer)
# The pictures are looks.py's: the characters' portraits are the profile's
# avatars, each wearable's picture is on its shop button, and the coin.
#
# Object paths (for scripts that press through the menus):
#   character screen  Canvas/PlayerselectionPanel/NextBtn, PrevBtn, SelectBtn, PickOnStand, BuyBtn, AdBtn,
#                     BackBtn; BuyBtn/Price, AdBtn/Watched, AdBtn/Needed, Lock, LevelsNeeded/Text,
#                     BuyWarning, Name, Stats/<Health|Attack|Speed>/Value
#   main menu         Canvas/MainMenuPanel/ShopBtn, Canvas/MainMenuPanel/ProfileBtn (/Name, /Avatar)
#   shop              Canvas/ShopPanel/Tabs/<Caps|Glasses|Gloves>, Canvas/ShopPanel/<Category>/Item<i>
#                     (/Lock, /Outline), BuyBtn (/Price), EquipBtn, UnEquipBtn, BuyWarning, BackBtn, PlayBtn
#   name box          Canvas/ChangenameBox/Box/NameInput, Box/Avatar<i>, Box/SaveBtn, Box/CloseBtn
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import characters
import game_scene
import looks
import shop_items

rect, text, image, STRETCH, CENTRE = game_scene.rect, game_scene.text, game_scene.image, game_scene.STRETCH, game_scene.CENTRE

BUTTON = "ui/sprites/Button.json"
PANEL = "ui/sprites/Panel.json"
CIRCLE = "ui/sprites/Circle.json"
LOCK = "ui/sprites/Lock.json"
COIN = looks.COIN_SPRITE
YELLOW = "#FFD23F"
GREY = "#5C6784"

# The roster by character number (characters.CHARACTERS' order): its three
# stats as the bars show them (0 to 10; they describe the fighter, the fight
# is the same for all), its price in coins, and how else it opens:
#   ("coins",)         bought with coins only
#   ("ads", n)         coins, or n rewarded ads watched towards it
#   ("levels", n)      opens once n levels of the campaign (map 0) are won
# Character 0 is owned from the first run. Prices climb with the coins a
# player has by then (500 to start, 100 to 500 a won level).
ROSTER = {
    "Lobstering": (5, 5, 5, 0, ("coins",)),
    "Bluey":      (5, 4, 7, 600, ("coins",)),
    "Meatball":   (8, 5, 3, 1000, ("ads", 2)),
    "Veggie":     (4, 5, 7, 0, ("levels", 5)),
    "Devilon":    (5, 8, 5, 1500, ("coins",)),
    "Woody":      (7, 6, 4, 2000, ("ads", 3)),
    "Skully":     (4, 7, 6, 0, ("levels", 12)),
    "Lyunx":      (4, 6, 8, 3000, ("coins",)),
    "Frogger":    (5, 5, 8, 3500, ("ads", 4)),
    "Marmoots":   (7, 5, 5, 0, ("levels", 20)),
    "Pinkey":     (6, 5, 6, 5000, ("coins",)),
    "Stocky":     (9, 6, 3, 6000, ("ads", 5)),
    "Stumpying":  (8, 8, 3, 0, ("levels", 30)),
}
assert list(ROSTER) == [c[0] for c in characters.CHARACTERS], "one roster row per character, in number order"

AVATARS = 10  # the profile's pictures: the first ten characters' faces


def display_model(name): return looks.model_path(name)
def roster_model(name): return f"templates/roster/{name}.json"
def avatar(name): return looks.portrait_path(name)


def bind(target, type_, method, **arg):
    b = {"target": target, "type": type_, "method": method}
    b.update(arg)
    return b


def button(name, label, bindings, pos, box, anchor=CENTRE, colour="#F2B233", size=44, children=(), active=True):
    click = {"type": "Button", "on_click": bindings}
    return image(name, BUTTON, pos, box, anchor, colour, active=active, extra=[click],
                 children=[text("Label", label, size, box=(box[0] - 20, box[1]), bold=True), *children])


def padlock(name, pos, size, active=True):
    w = size
    o = {"name": name, "components": [rect(CENTRE, pos=pos, size=(w, w))], "children": [
        image("Shackle", CIRCLE, (0, w * 0.18), (w * 0.62, w * 0.62), colour="#E8E8F0"),
        image("Hole", CIRCLE, (0, w * 0.18), (w * 0.36, w * 0.36), colour="#3B3F55"),
        image("Body", LOCK, (0, -w * 0.16), (w * 0.8, w * 0.56), colour="#E8E8F0"),
        image("Keyhole", CIRCLE, (0, -w * 0.14), (w * 0.14, w * 0.14), colour="#3B3F55")]}
    if not active: o["active"] = False
    return o


def outline(name, box, colour, thick=8, active=False):
    w, h = box
    bars = [("Top", (0, h / 2 - thick / 2), (w, thick)), ("Bottom", (0, -h / 2 + thick / 2), (w, thick)),
            ("Left", (-w / 2 + thick / 2, 0), (thick, h)), ("Right", (w / 2 - thick / 2, 0), (thick, h))]
    o = {"name": name, "components": [rect(CENTRE, size=(w, h))],
         "children": [{"name": n, "components": [rect(CENTRE, pos=p, size=s), {"type": "Image", "color": colour}]}
                      for n, p, s in bars]}
    if not active: o["active"] = False
    return o


def shade_box(name, title, box, children, active=False):
    o = {"name": name, "components": [STRETCH], "children": [
        {"name": "Shade", "components": [STRETCH, {"type": "Image", "color": "#0D1226D9"}]},
        image("Box", PANEL, (0, 0), box, colour="#1E2A4AF2", children=[
            text("Title", title, 64, pos=(0, box[1] / 2 - 70), box=(box[0] - 40, 90), bold=True), *children])]}
    if not active: o["active"] = False
    return o


# ---- templates and pictures ----------------------------------------------------

def player_status(rule):
    s = {"type": "PlayerStatus"}
    if rule[0] == "coins":
        s["CurrentUnlockState"] = "UnlockByCoins"
    elif rule[0] == "ads":
        s["CurrentUnlockState"], s["AdsToWatch"] = "UnlockWithAd", rule[1]
    else:
        s["CurrentUnlockState"], s["LevelsToUnlock"] = "UnlockByLevles", rule[1]
    return s


def write_assets(write):
    """The stand's roster models: the display model with its unlock rule and its wearables."""
    for name, *_ in characters.CHARACTERS:
        rule = ROSTER[name][4]
        write(roster_model(name), {"base": display_model(name), "name": name,
                                   "components": [player_status(rule), shop_items.item_intililizer("menu")]})


# ---- the character screen ------------------------------------------------------

PSM = "PlayerSelManager"
CS = "Canvas/PlayerselectionPanel"


def psm(method):
    return bind(PSM, "PlayerSelManager", method)


def player_sel_manager():
    """The character screen's logic, made before the menu, which puts the
    chosen character on the stand as it is made."""
    roster = [{"_Player": roster_model(n), "name": n, "Health": ROSTER[n][0], "Attack": ROSTER[n][1],
               "speed": ROSTER[n][2], "cost": ROSTER[n][3]} for n, *_ in characters.CHARACTERS]
    return {"name": PSM, "components": [{
        "type": "PlayerSelManager", "SpawnPoint": "Stand/Top", "_playersData": roster,
        "SelectButton": f"{CS}/SelectBtn", "SelectButton2": f"{CS}/PickOnStand", "statsPanel": f"{CS}/Stats",
        "BuyButton": f"{CS}/BuyBtn", "UnlockWithAdBtn": f"{CS}/AdBtn", "buyWarning": f"{CS}/BuyWarning",
        "Particles": "Confetti", "NextButton": f"{CS}/NextBtn", "PreviousButton": f"{CS}/PrevBtn",
        "AdsWatchedTxt": f"{CS}/AdBtn/Watched", "TotalAdsToWatchTxt": f"{CS}/AdBtn/Needed",
        "PriceText": f"{CS}/BuyBtn/Price",
        "speedSlider": f"{CS}/Stats/Speed/Bar", "attackSlider": f"{CS}/Stats/Attack/Bar",
        "healthSlider": f"{CS}/Stats/Health/Bar",
        "speedValue": f"{CS}/Stats/Speed/Value", "attackValue": f"{CS}/Stats/Attack/Value",
        "healthValue": f"{CS}/Stats/Health/Value", "Playernames": f"{CS}/Name",
        "LockMark": f"{CS}/Lock", "LevelsNeeded": f"{CS}/LevelsNeeded", "LevelsNeededTxt": f"{CS}/LevelsNeeded/Text"}]}


def confetti():
    """The purchase's burst over the stand, switched on by a purchase."""
    return {"name": "Confetti", "active": False, "position": [0, 1.1, 0], "components": [
        {"type": "ParticleEffect", "duration": 1.5, "looping": False, "play_on_awake": True, "lifetime": 1.4,
         "rate": 0, "burst": 40}]}


def stat_row(name, y, colour):
    return {"name": name, "components": [rect(CENTRE, pos=(0, y), size=(600, 56))], "children": [
        text("Label", name, 36, pos=(-220, 0), box=(160, 56), colour="#FFFFFF", bold=True),
        {"name": "Bar", "components": [rect(CENTRE, pos=(40, 0), size=(320, 26)),
                                       {"type": "Slider", "interactable": False, "min_value": 0, "max_value": 10,
                                        "value": 0}]},
        text("Value", "0", 36, pos=(250, 0), box=(80, 56), colour=colour, bold=True)]}


# The bottom row of the character screen and the shop: its centre above the
# canvas's bottom edge, so a button clears the banner ad (the bottom 150 units
# of an upright phone) and the stats or the item pages sit above the row.
ROW, ROW_H = 230, 120


def character_screen(menu_manager):
    """Canvas/PlayerselectionPanel: browse, buy, unlock and choose."""
    back = bind(menu_manager, "MainManager", "BackButton")
    stats = image("Stats", PANEL, (0, ROW + 210), (640, 210), anchor=(0.5, 0), colour="#1D2B53CC", children=[
        stat_row("Health", 60, "#7CFC8A"), stat_row("Attack", 0, "#FF8A7A"), stat_row("Speed", -60, "#7AD7FF")])
    buy = button("BuyBtn", "", [psm("Buy")], (0, ROW), (340, ROW_H), anchor=(0.5, 0), colour="#2A9D8F", children=[
        image("Coin", COIN, (-90, 0), (70, 70)), text("Price", "0", 52, pos=(40, 0), box=(200, 100), bold=True)])
    ad = button("AdBtn", "", [psm("Rewarded_unlockChar")], (-180, ROW), (300, ROW_H), anchor=(1, 0),
                colour="#8E44AD", children=[
                    text("Watch", "Watch ads", 34, pos=(0, 28), box=(280, 50), bold=True),
                    text("Watched", "0", 40, pos=(-40, -28), box=(80, 56), colour=YELLOW, bold=True),
                    text("Of", "/", 40, pos=(0, -28), box=(30, 56), colour=YELLOW, bold=True),
                    text("Needed", "0", 40, pos=(40, -28), box=(80, 56), colour=YELLOW, bold=True)])
    levels = image("LevelsNeeded", PANEL, (0, ROW), (560, ROW_H), anchor=(0.5, 0), colour="#101428E6", active=False,
                   children=[text("Text", "", 40, box=(540, 110), colour=YELLOW, bold=True)])
    warning = image("BuyWarning", PANEL, (0, 0), (620, 150), colour="#B0302AF2", active=False,
                    children=[text("Text", "Not enough coins!", 52, box=(600, 140), bold=True)])
    # The fighter on the stand is a button too: tapping an owned one picks it.
    pick = {"name": "PickOnStand", "components": [rect(CENTRE, pos=(0, 20), size=(300, 380)),
                                                  {"type": "Image", "color": "#00000001"},
                                                  {"type": "Button", "on_click": [psm("SelectBtn2"), back]}]}
    return {"name": "PlayerselectionPanel", "active": False, "components": [STRETCH], "children": [
        image("Header", PANEL, (0, -210), (760, 130), anchor=(0.5, 1), colour="#1D2B53CC",
              children=[text("Title", "Characters", 76, box=(740, 120), bold=True)]),
        text("Name", "", 56, pos=(0, -315), box=(700, 80), anchor=(0.5, 1), colour=YELLOW, bold=True),
        pick,
        padlock("Lock", (150, 140), 110),
        button("PrevBtn", "<", [psm("PreviousPlayer")], (110, 40), (130, 150), anchor=(0, 0.5), colour=GREY, size=80),
        button("NextBtn", ">", [psm("nextPlayer")], (-110, 40), (130, 150), anchor=(1, 0.5), colour=GREY, size=80),
        stats,
        button("SelectBtn", "SELECT", [psm("SelectButtonFn"), back], (0, ROW), (360, ROW_H), anchor=(0.5, 0),
               colour="#FF7A00", size=56),
        buy, ad, levels,
        button("BackBtn", "Back", [back], (130, ROW), (220, ROW_H), anchor=(0, 0), colour=GREY, size=48),
        warning]}


# ---- the shop --------------------------------------------------------------------

SHOP = "Canvas/ShopPanel"
TAB_LABELS = {"Caps": "Caps", "Glasses": "Glasses", "Gloves": "Gloves"}
ITEM_BOX = (170, 120)


def shop(method, **arg):
    return bind(SHOP, "ShopManager", method, **arg)


def item_button(category, i):
    path = f"{SHOP}/{category}/Item{i}"
    row, col = divmod(i, 5)
    price = shop_items.PRICES[category][i]
    return image(f"Item{i}", BUTTON, ((col - 2) * 190, 65 - row * 135), ITEM_BOX, colour="#3A4A7A", extra=[
        {"type": "Button", "on_click": [shop("SelectItem", int=i)]},
        {"type": "ButtonClickWear", "OutlineImg": f"{path}/Outline", "lockImg": f"{path}/Lock"}], children=[
        image("Picture", looks.item_picture_path(category, i), (0, 8), (104, 104)),
        {"name": "Lock", "components": [rect(CENTRE, size=ITEM_BOX), {"type": "Image", "sprite": BUTTON,
                                                                      "color": "#101428C0"}],
         "children": [padlock("Padlock", (-45, 12), 56),
                      image("Coin", COIN, (-50, -34), (34, 34)),
                      text("Price", str(price), 30, pos=(20, -34), box=(110, 40), colour=YELLOW, bold=True)]},
        outline("Outline", ITEM_BOX, YELLOW)])


def shop_panel():
    """Canvas/ShopPanel: three category pages of ten, the buy, equip and take-off buttons."""
    # The tabs stand in a column at the left, clear of the fighter on the
    # stand whichever way the screen is held; a yellow mark beside the open one.
    tabs = {"name": "Tabs", "components": [rect((0, 0.5), pos=(190, 60), size=(280, 380))], "children": [
        button(c, TAB_LABELS[c], [shop("ItemType", int=t)], (0, 120 - t * 120), (260, 100), colour="#3A86FF",
               size=44, children=[{"name": "Arrow", "active": False, "components": [
                   rect(CENTRE, pos=(-142, 0), size=(16, 84)), {"type": "Image", "color": YELLOW}]}])
        for t, c in enumerate(shop_items.CATEGORIES)]}
    pages = [{"name": c, "active": False, "components": [rect((0.5, 0), pos=(0, ROW + 200), size=(960, 260))],
              "children": [item_button(c, i) for i in range(shop_items.COUNT[c])]} for c in shop_items.CATEGORIES]
    manager = {"type": "ShopManager", "_loadingScreen": "Canvas/Loader",
               "Panels": [{"Root": f"{SHOP}/{c}", "Arrow": f"{SHOP}/Tabs/{c}/Arrow",
                           "Child": [f"{SHOP}/{c}/Item{i}" for i in range(shop_items.COUNT[c])]}
                          for c in shop_items.CATEGORIES],
               "BuyBtn": f"{SHOP}/BuyBtn", "EquipBtn": f"{SHOP}/EquipBtn", "UnEquipBtn": f"{SHOP}/UnEquipBtn",
               "BuyWarning": f"{SHOP}/BuyWarning", "PriceTxt": f"{SHOP}/BuyBtn/Price"}
    buy = button("BuyBtn", "", [shop("TryUnlockItem")], (0, ROW), (340, ROW_H), anchor=(0.5, 0), colour="#2A9D8F",
                 active=False, children=[image("Coin", COIN, (-90, 0), (70, 70)),
                                         text("Price", "0", 52, pos=(40, 0), box=(200, 100), bold=True)])
    warning = image("BuyWarning", PANEL, (0, 0), (620, 150), colour="#B0302AF2", active=False,
                    children=[text("Text", "Not enough coins!", 52, box=(600, 140), bold=True)])
    return {"name": "ShopPanel", "active": False, "components": [STRETCH, manager], "children": [
        image("Header", PANEL, (0, -210), (760, 130), anchor=(0.5, 1), colour="#1D2B53CC",
              children=[text("Title", "Shop", 76, box=(740, 120), bold=True)]),
        tabs, *pages, buy,
        button("EquipBtn", "Wear", [shop("Equip")], (0, ROW), (340, ROW_H), anchor=(0.5, 0), colour="#FF7A00",
               size=56, active=False),
        button("UnEquipBtn", "Take off", [shop("UnEquip")], (0, ROW), (340, ROW_H), anchor=(0.5, 0),
               colour="#E4572E", size=52, active=False),
        button("BackBtn", "Back", [bind("ShopDoor", "MenuDoor", "Close")], (130, ROW), (220, ROW_H), anchor=(0, 0),
               colour=GREY, size=48),
        button("PlayBtn", "PLAY", [shop("NextBtn")], (-150, ROW), (260, ROW_H), anchor=(1, 0), colour="#FF7A00",
               size=60),
        warning]}


# ---- the profile ------------------------------------------------------------------

BOX = "Canvas/ChangenameBox"


def avatar_choice(i, name):
    row, col = divmod(i, 5)
    pos = ((col - 2) * 170, 20 - row * 170)
    return {"name": f"Avatar{i}", "components": [rect(CENTRE, pos=pos, size=(150, 150))], "children": [
        {"name": "Frame", "components": [rect(CENTRE, size=(150, 150)), {"type": "Image", "sprite": CIRCLE,
                                                                         "color": "#FFFFFF"}]},
        {"name": "Picture", "components": [rect(CENTRE, size=(126, 126)), {"type": "Image", "sprite": avatar(name)},
                                           {"type": "Button", "on_click": [bind("Profile", "AvatarsSel",
                                                                                "SelectAvatar", int=i)]}]}]}


def profile_objects():
    """The profile's logic and its door: a root object each, always on."""
    names = [c[0] for c in characters.CHARACTERS[:AVATARS]]
    return [{"name": "Profile", "components": [{
        "type": "AvatarsSel", "ChangenameBox": BOX, "Avatars": [avatar(n) for n in names],
        "avatarBorders": [f"{BOX}/Box/Avatar{i}/Frame" for i in range(AVATARS)],
        "NameInput": f"{BOX}/Box/NameInput", "profileImage1": "Canvas/MainMenuPanel/ProfileBtn/Avatar",
        "nameText1": "Canvas/MainMenuPanel/ProfileBtn/Name"}]},
        {"name": "ProfileDoor", "components": [{"type": "MenuDoor", "panel": BOX}]},
        {"name": "ShopDoor", "components": [{"type": "MenuDoor", "panel": SHOP, "cover": "Canvas/MainMenuPanel"}]}]


def name_box():
    names = [c[0] for c in characters.CHARACTERS[:AVATARS]]
    field = {"name": "NameInput", "components": [
        rect(CENTRE, pos=(0, 210), size=(640, 96)), {"type": "Image", "sprite": BUTTON, "color": "#F4F4F4"},
        {"type": "InputField", "character_limit": 16, "placeholder": "Your name"}]}
    close = bind("ProfileDoor", "MenuDoor", "Close")
    return shade_box("ChangenameBox", "Your profile", (960, 860), [
        field, *[avatar_choice(i, n) for i, n in enumerate(names)],
        button("SaveBtn", "Save", [bind("Profile", "AvatarsSel", "SaveName"), close], (150, -340), (280, 120),
               colour="#FF7A00", size=52),
        button("CloseBtn", "Close", [close], (-150, -340), (280, 120), colour=GREY, size=48)])


# ---- what menu_scenes.py calls -------------------------------------------------------

def menu_buttons():
    """Buttons of the main menu's panel: the shop, and the profile badge."""
    return [
        button("ShopBtn", "Shop", [bind("ShopDoor", "MenuDoor", "Open")], (-400, -90), (200, 100), anchor=(1, 1),
               colour="#2A9D8F", size=40),
        image("ProfileBtn", BUTTON, (390, -90), (320, 100), anchor=(0, 1), colour="#1D2B53CC",
              extra=[{"type": "Button", "on_click": [bind("Profile", "AvatarsSel", "ChangeName")]}], children=[
                  image("Avatar", CIRCLE, (-110, 0), (80, 80), colour="#FFFFFF"),
                  text("Name", "", 34, pos=(45, 0), box=(210, 80), bold=True)])]


def under_coins():
    """Panels drawn below the coin count (it shows over them)."""
    return [shop_panel()]


def over_coins():
    """Panels drawn over the coin count."""
    return [name_box()]


def scene_objects():
    """Root objects of the menu scene besides the canvas."""
    return [confetti(), *profile_objects()]
