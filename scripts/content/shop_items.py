# The wearables shop's catalogue, shared by every script that writes a
# character: the stand's models (looks.py) and the fighters
# (characters.py) carry the same items under the same numbers, each an object
# hidden inside the template until it is worn.
#
# Who owns what: the item objects themselves (their shapes, where they sit on
# a head or a hand) belong to the characters' looks; the prices and the
# ItemIntililizer entry that names the objects belong to the shop.

# ShopManager.itemType order: the category number is the index.
CATEGORIES = ["Caps", "Glasses", "Gloves"]
COUNT = {"Caps": 10, "Glasses": 10, "Gloves": 10}

# kind is "menu" (a stand model) or "fighter" (a match template). Gloves are a
# pair: the object named here switches the whole pair (the right hand's glove,
# with the left one following it).
HOLDER = {
    "menu": {"Caps": "Head/Wear/Caps", "Glasses": "Head/Wear/Glasses", "Gloves": "FistR/Wear/Gloves"},
    "fighter": {"Caps": "Body/Ragdoll/Head/Wear/Caps", "Glasses": "Body/Ragdoll/Head/Wear/Glasses",
                "Gloves": "Body/Ragdoll/Hand.R/Wear/Gloves"},
}


def item_path(kind, category, i):
    """The object that shows item i of a category on a template of this kind."""
    return f"{HOLDER[kind][category]}/{i}"


# Prices in coins by item number: the first of each category within a level's
# winnings or two, the last a long saving up. Glasses cost a little more than
# caps, gloves more again.
PRICES = {
    "Caps":    [150, 200, 250, 300, 350, 450, 550, 700, 850, 1000],
    "Glasses": [200, 250, 300, 400, 500, 600, 700, 850, 1000, 1200],
    "Gloves":  [250, 300, 400, 500, 600, 700, 850, 1000, 1200, 1500],
}


def item_intililizer(kind):
    """The ItemIntililizer component for a template of this kind: every item of
    every category, by number, with its object (item_path) and price. Put it on
    the stand's models ("menu") and on the player's fighters ("fighter", which
    dress as the chosen character whatever the stand shows); the computer's
    fighters wear nothing and carry none."""
    return {"type": "ItemIntililizer", "alwaysDress": kind == "fighter", "ItemTypes": [
        {"ItemType": c, "Item": [{"ItemObj": item_path(kind, c, i), "Price": PRICES[c][i]} for i in range(COUNT[c])]}
        for c in CATEGORIES]}
