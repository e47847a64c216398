#!/usr/bin/env python3
# Writes a copy of the game's content whose main menu is an atlas of every
# picture drawn from a model: the thirteen characters' portraits, the thirty
# wearables and the coin, each over its name, so one screenshot shows them all
# as the window draws them (scripts/screenshots.sh takes it).
#
#   python3 scripts/screenshots/picture_atlas.py OUT_FOLDER   (writes OUT_FOLDER/content)
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "content"))
import characters
import game_scene
import json_style as compact
import looks
import shop_items

rect, text, image, STRETCH, CENTRE = game_scene.rect, game_scene.text, game_scene.image, game_scene.STRETCH, game_scene.CENTRE


def cell(name, sprite, label, x, y, box):
    return image(name, sprite, (x, y), (box, box), anchor=(0, 1), children=[
        text("Label", label, 18, pos=(0, -box / 2 - 12), box=(box + 20, 26), colour="#FFFFFF")])


def atlas():
    cells = []
    box, step = 120, 140
    for n, c in enumerate(characters.CHARACTERS):
        col, row = n % 7, n // 7
        cells.append(cell("Portrait%d" % n, looks.portrait_path(c[0]), c[0], 90 + col * step, -80 - row * 160, box))
    cells.append(cell("Coin", looks.COIN_SPRITE, "coin", 90 + 6 * step, -80 - 160, box))
    small, sstep = 84, 104
    for r, cat in enumerate(shop_items.CATEGORIES):
        names = looks.item_names(cat)
        for i in range(shop_items.COUNT[cat]):
            cells.append(cell("%s%d" % (cat, i), looks.item_picture_path(cat, i), "%s %d %s" % (cat, i, names[i]),
                              70 + i * sstep, -400 - r * 125, small))
    canvas = {"name": "Canvas", "components": [{"type": "Canvas", "reference_resolution": [1080, 860]}, STRETCH],
              "children": [{"name": "Back", "components": [STRETCH, {"type": "Image", "color": "#2B3550"}]}, *cells]}
    return {"name": "Atlas", "objects": [canvas]}


def main():
    out = os.path.join(sys.argv[1], "content")
    shutil.rmtree(out, ignore_errors=True)
    shutil.copytree(game_scene.ROOT, out)
    with open(os.path.join(out, "scenes", "main_menu.json"), "w") as f:
        f.write(compact.dumps(atlas()))


if __name__ == "__main__":
    main()
