#!/usr/bin/env python3
# Writes a copy of the game's content in which every character, on the stand
# and in the match, wears one cap, one pair of glasses and one pair of gloves
# (the right hand's glove switched on; the left one follows it in the game),
# for screenshots of the wearables before a save can choose them.
#
#   python3 scripts/screenshots/worn_content.py OUT_FOLDER CAP GLASSES GLOVES   (item numbers)
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "content"))
import game_scene
import json_style as compact


def wear(entry, chosen):
    """Switches on item chosen[holder] of every wearables' holder in a template's JSON."""
    if isinstance(entry, dict):
        kids = entry.get("children")
        if entry.get("name") in chosen and isinstance(kids, list) and not any(
                c.get("type") == "WearPair" for c in entry.get("components", [])):
            kids[chosen[entry["name"]]]["active"] = True
        for v in entry.values(): wear(v, chosen)
    elif isinstance(entry, list):
        for v in entry: wear(v, chosen)


def main():
    out = os.path.join(sys.argv[1], "content")
    cap, glasses, gloves = (int(a) for a in sys.argv[2:5])
    chosen = {"Caps": cap, "Glasses": glasses, "Gloves": gloves}
    shutil.rmtree(out, ignore_errors=True)
    shutil.copytree(game_scene.ROOT, out)
    for folder in ("templates/fighters", "templates/menu_models"):
        for name in sorted(os.listdir(os.path.join(out, folder))):
            path = os.path.join(out, folder, name)
            with open(path) as f:
                t = json.load(f)
            wear(t, chosen)
            with open(path, "w") as f:
                f.write(compact.dumps(t))


if __name__ == "__main__":
    main()
