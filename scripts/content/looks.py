# The characters' looks: what each of the thirteen fighters is drawn as, on the
# main menu's stand and in the match. Writes
#   content/templates/menu_models/<Character>.json   the stand's model of each character
# Run: python3 scripts/content/looks.py (menu_scenes.py names the models
# through model_path).
#
# Everything here is drawn and never touched: shapes carry a Renderer and
# nothing else, so a character's look cannot change how it fights.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import json_style as compact

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(compact.dumps(data))


# ---- the stand's models -------------------------------------------------------

def model_path(name): return f"templates/menu_models/{name}.json"


def menu_model(name, colour, head, chest, hips):
    """A fighter as the stand shows it: the body's proportions in plain shapes."""
    def part(n, shape, pos, **kw):
        r = {"type": "Renderer", "shape": shape, "color": kw.pop("colour", colour)}
        r.update(kw)
        return {"name": n, "position": list(pos), "components": [r]}
    dark = "#20232E"
    return {"name": name, "components": [{"type": "MainMenuPalyer", "_particle": "Sparkle"},
                                         {"type": "MenuTurntable", "degreesPerSecond": 35}], "children": [
        part("Hips", "Sphere", (0, 0.50, 0), radius=hips),
        part("Chest", "Capsule", (0, 0.66, 0), radius=chest, height=0.36),
        part("Head", "Sphere", (0, 0.92, 0), radius=head * 1.35),
        part("EyeL", "Sphere", (-0.05, 0.95, -head * 1.2), radius=0.032, colour="#FFFFFF"),
        part("EyeR", "Sphere", (0.05, 0.95, -head * 1.2), radius=0.032, colour="#FFFFFF"),
        part("PupilL", "Sphere", (-0.05, 0.95, -head * 1.2 - 0.022), radius=0.015, colour=dark),
        part("PupilR", "Sphere", (0.05, 0.95, -head * 1.2 - 0.022), radius=0.015, colour=dark),
        part("ArmL", "Capsule", (-0.24, 0.63, 0), radius=0.05, height=0.34),
        part("ArmR", "Capsule", (0.24, 0.63, 0), radius=0.05, height=0.34),
        part("FistL", "Sphere", (-0.24, 0.44, 0), radius=0.075, colour="#F4F4F4"),
        part("FistR", "Sphere", (0.24, 0.44, 0), radius=0.075, colour="#F4F4F4"),
        part("LegL", "Capsule", (-0.08, 0.24, 0), radius=0.055, height=0.42),
        part("LegR", "Capsule", (0.08, 0.24, 0), radius=0.055, height=0.42),
        {"name": "Sparkle", "active": False, "position": [0, 1.2, 0], "components": [
            {"type": "ParticleEffect", "duration": 1, "looping": True, "play_on_awake": True, "lifetime": 1.2,
             "rate": 20, "max_particles": 60}]}]}


def write_models(characters):
    for name, colour, head, chest, hips in characters:
        write(model_path(name), menu_model(name, colour, head, chest, hips))


def main():
    import characters
    write_models(characters.CHARACTERS)


if __name__ == "__main__":
    main()
