# The characters' looks: what each of the thirteen fighters is drawn as, on the
# main menu's stand and in the match, and the wearables (caps, glasses, gloves)
# hidden in every character until worn. Writes
#   content/templates/menu_models/<Character>.json   the stand's model of each character
#   content/ui/portraits/<Character>.json            its picture, drawn from that model
#   content/templates/wearables/<Category>_<i>.json  each wearable's shapes, placed hidden in every character
#   content/ui/items/<Category>_<i>.json             each wearable's picture, drawn from it as worn
#   content/templates/looks/coin.json, content/ui/pictures/Coin.json   the coin, and its picture
# and hands characters.py the same looks for the fighters (fighter_overrides).
# Run: python3 scripts/content/looks.py (menu_scenes.py names the models
# through model_path).
#
# Everything here is only looked at: every shape carries a Renderer and
# nothing else, under an object marked Cosmetic, so a character's look and
# what it wears cannot change how it fights (the match hashes leave cosmetic
# subtrees out, and no collider or body is ever made here).
#
# A look is drawn in the frame of the body part it sits on, in units of that
# part's size, so one description fits every character's proportions:
#   head   the head sphere's centre, units of its radius, +Z the face, +Y up
#   chest  the chest capsule's centre, units of its radius
#   hips   the hips' centre, units of their radius
#   hand   the fist sphere's centre, units of its radius, +Y towards the wrist
# The stand's model faces the camera (-Z), the fighters face +Z: the stand's
# looks are turned half round.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import json_style as compact
import shop_items

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(compact.dumps(data))


def model_path(name): return f"templates/menu_models/{name}.json"
def portrait_path(name): return f"ui/portraits/{name}.json"
def item_picture_path(category, i): return f"ui/items/{category}_{i}.json"


COIN_MODEL = "templates/looks/coin.json"
COIN_SPRITE = "ui/pictures/Coin.json"


# ---- colours ------------------------------------------------------------------

def shade(colour, f):
    """The colour darker (f < 1) or lighter towards white (f > 1)."""
    c = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    if f <= 1:
        c = [round(v * f) for v in c]
    else:
        c = [round(v + (255 - v) * (f - 1)) for v in c]
    return "#%02X%02X%02X" % tuple(max(0, min(255, v)) for v in c)


WHITE, INK, MOUTH = "#FFFFFF", "#1C1E26", "#4A1E22"


# ---- shapes -------------------------------------------------------------------
# A shape: (name, Renderer fields, position, rotation in degrees or None,
# scale or None). Sizes are in the part's units.

# Looks cast no shadow of their own unless they change the body's outline
# (a belly, a block of a head): the parts below them cast the fighter's, and
# every shadow caster is drawn a second time in the sun's pass.
def shape(name, kind, pos, colour, rot=None, scale=None, shadow=False, **fields):
    r = {"type": "Renderer", "shape": kind, "color": colour}
    r.update(fields)
    if not shadow: r["cast_shadows"] = False
    o = {"name": name, "position": [round(v, 4) for v in pos]}
    if rot: o["rotation"] = list(rot)
    if scale: o["scale"] = [round(v, 4) for v in scale]
    o["components"] = [r]
    return o


def sphere(name, pos, r, colour, **kw): return shape(name, "Sphere", pos, colour, radius=r, **kw)
def box(name, pos, size, colour, **kw): return shape(name, "Box", pos, colour, size=list(size), **kw)


def capsule(name, pos, r, h, colour, axis="Y", **kw):
    return shape(name, "Capsule", pos, colour, radius=r, height=h, **({"direction": axis} if axis != "Y" else {}), **kw)


def cylinder(name, pos, r, h, colour, axis="Y", **kw):
    return shape(name, "Cylinder", pos, colour, radius=r, height=h, **({"direction": axis} if axis != "Y" else {}), **kw)


def pair(make, name, x, *args, **kw):
    """The same shape on both sides: x and -x, a turn about Y and Z mirrored."""
    rot = kw.pop("rot", None)
    out = []
    for side, s in (("L", -1), ("R", 1)):
        k = dict(kw)
        if rot: k["rot"] = (rot[0], rot[1] * s, rot[2] * s)
        pos = args[0]
        out.append(make(name + side, (pos[0] * s if x else pos[0], pos[1], pos[2]), *args[1:], **k))
    return out


# ---- faces: eyes and a mouth on every head ----------------------------------------

def eyes(y=0.2, x=0.36, z=0.84, r=0.24, pupil=0.11, white=WHITE, ink=INK):
    out = pair(sphere, "Eye", True, (x, y, z), r, white)
    out += pair(sphere, "Pupil", True, (x, y + 0.02, z + r * 0.82), pupil, ink)
    return out


def smile(y=-0.38, z=0.9, width=0.45, colour=MOUTH):
    return [capsule("Mouth", (0, y, z), 0.06, width, colour, axis="X")]


# ---- the thirteen looks ----------------------------------------------------------
# Each returns {part: [shapes]}; "head" always has eyes (or a visor) and a mouth.

def lobstering(c):
    dark = shade(c, 0.7)
    antenna = [capsule("Antenna" + s, (0.28 * k, 1.25, -0.05), 0.05, 1.1, dark, rot=(-25, 0, -22 * k))
               for s, k in (("L", -1), ("R", 1))]
    tips = [sphere("AntennaTip" + s, (0.48 * k, 1.72, -0.27), 0.1, dark) for s, k in (("L", -1), ("R", 1))]
    # A pincer past the fist: a knuckle, then two jaws opening forward.
    claw = [sphere("Knuckle", (0, -1.0, 0.2), 0.75, c),
            capsule("JawBig", (0, -1.75, 0.95), 0.5, 2.3, c, rot=(-40, 0, 0)),
            capsule("JawSmall", (0, -2.1, 0.15), 0.36, 1.8, dark, rot=(-10, 0, 0))]
    return {"head": eyes(y=0.28) + smile() + antenna + tips,
            "hand": claw,
            "chest": [box("Plate%d" % i, (0, 0.9 - 0.55 * i, 0.72), (1.6, 0.12, 0.5), dark) for i in range(3)]}


def bluey(c):
    dark, light = shade(c, 0.6), shade(c, 1.5)
    ears = pair(sphere, "Ear", True, (0.95, 0.3, -0.05), 1.0, dark, rot=(0, 0, 22), scale=(0.32, 0.75, 0.55))
    return {"head": eyes(y=0.32, x=0.34) + ears + [
        sphere("Snout", (0, -0.22, 0.78), 0.45, light),
        sphere("Nose", (0, -0.08, 1.2), 0.14, INK),
        capsule("Mouth", (0, -0.45, 1.08), 0.05, 0.3, MOUTH, axis="X")],
        "hips": [capsule("Tail", (0, 0.6, -1.2), 0.3, 1.4, dark, rot=(-50, 0, 0))]}


def meatball(c):
    dark, light = shade(c, 0.7), shade(c, 1.3)
    bumps = [sphere("Bump%d" % i, p, 0.2, dark) for i, p in
             enumerate([(0.55, 0.6, 0.45), (-0.6, 0.5, 0.4), (0.1, 0.9, -0.3), (-0.75, -0.1, -0.45), (0.8, 0.0, -0.3)])]
    leaf = [sphere("Basil", (0.2, 1.05, 0.1), 1.0, "#3C8D2F", rot=(0, 30, -30), scale=(0.32, 0.1, 0.55))]
    return {"head": eyes() + [capsule("Mouth", (0, -0.4, 0.88), 0.07, 0.6, MOUTH, axis="X")]
            + bumps + leaf,
            "chest": [sphere("Belly", (0, -0.25, 0.55), 0.95, light, shadow=True)]}


def veggie(c):
    leaf = shade(c, 0.65)
    leaves = [sphere("Leaf%d" % i, (0.3 * k, 1.25, 0.0), 1.0, leaf, rot=(0, 0, -30 * k), scale=(0.22, 0.62, 0.12))
              for i, k in enumerate((-1, 0, 1))]
    return {"head": eyes() + smile() + leaves + [
        cylinder("Stalk", (0, 1.0, 0), 0.12, 0.4, shade(c, 0.5)),
        *pair(sphere, "Cheek", True, (0.62, -0.18, 0.72), 0.16, "#F28D8D")],
        "chest": [sphere("Patch", (0, -0.1, 0.62), 1.0, shade(c, 1.35), scale=(0.7, 0.8, 0.5))]}


def devilon(c):
    horn = "#2B0A0A"
    horns = pair(capsule, "Horn", True, (0.55, 0.95, 0.1), 0.14, 0.85, horn, rot=(0, 0, -32))
    brows = pair(box, "Brow", True, (0.34, 0.52, 0.86), (0.4, 0.08, 0.1), INK, rot=(0, 0, -20))
    fangs = pair(box, "Fang", True, (0.14, -0.5, 0.86), (0.1, 0.16, 0.08), WHITE)
    tail = [capsule("Tail", (0, -0.3, -1.55), 0.2, 1.8, c, rot=(60, 0, 0)),
            box("TailTip", (0, -0.85, -2.35), (0.55, 0.55, 0.2), horn, rot=(0, 0, 45))]
    return {"head": eyes(white="#FFD23F") + smile(y=-0.4) + horns + brows + fangs, "hips": tail}


def woody(c):
    grain, leaf = shade(c, 0.75), "#4E9A3A"
    return {"head": [box("Block", (0, 0, 0), (1.9, 1.9, 1.9), c, shadow=True)] + eyes(z=0.9, r=0.22) +
            smile(y=-0.45, z=0.97) + [
        box("Ring", (0, 0.2, 0), (1.94, 0.08, 1.94), grain),
        cylinder("Knot", (0.97, -0.3, 0.3), 0.18, 0.06, grain, axis="X"),
        capsule("Twig", (0.35, 1.2, 0), 0.07, 0.6, grain, rot=(0, 0, -25)),
        sphere("Leaf", (0.55, 1.48, 0), 1.0, leaf, scale=(0.3, 0.1, 0.18))]}


def skully(c):
    socket, bone = "#2A2530", shade(c, 0.85)
    teeth = [box("Tooth%d" % i, (-0.24 + 0.16 * i, -0.42, 0.9), (0.13, 0.16, 0.1), WHITE)
             for i in range(4)]
    return {"head": pair(sphere, "Socket", True, (0.36, 0.18, 0.78), 0.3, socket) +
            pair(sphere, "Glint", True, (0.36, 0.2, 1.05), 0.07, "#9CF3FF") + [
        box("Nose", (0, -0.12, 0.97), (0.16, 0.16, 0.1), socket, rot=(0, 0, 45)),
        box("Gap", (0, -0.42, 0.86), (0.7, 0.22, 0.1), socket)] + teeth + [
        box("Jaw", (0, -0.62, 0.5), (1.0, 0.3, 0.8), bone)],
        "chest": [box("Rib%d" % i, (0, 0.6 - 0.4 * i, 0.8), (1.4, 0.1, 0.4), bone) for i in range(3)]}


def lyunx(c):
    dark, light = shade(c, 0.55), shade(c, 1.55)
    ears = pair(capsule, "Ear", True, (0.55, 0.95, 0), 0.17, 0.95, c, rot=(0, 0, -18))
    tufts = pair(capsule, "Tuft", True, (0.72, 1.45, 0), 0.06, 0.4, INK, rot=(0, 0, -18))
    cheeks = pair(sphere, "Ruff", True, (0.72, -0.35, 0.45), 1.0, light, scale=(0.35, 0.3, 0.3))
    whiskers = [capsule("Whisker%s%d" % (s, i), (0.55 * k, -0.18 - 0.12 * i, 0.95), 0.018, 0.7, INK, axis="X",
                        rot=(0, 0, (8 - 16 * i) * k)) for s, k in (("L", -1), ("R", 1)) for i in range(2)]
    return {"head": eyes(y=0.24, pupil=0.09, white="#E8F36A") + ears + tufts + cheeks + whiskers + [
        sphere("Muzzle", (0, -0.3, 0.8), 0.32, light),
        sphere("Nose", (0, -0.12, 1.1), 0.1, "#C0505A"),
        capsule("Mouth", (0, -0.5, 1.02), 0.04, 0.25, MOUTH, axis="X")],
        "hips": [capsule("Tail", (0, 0.3, -1.1), 0.28, 0.9, c, rot=(-60, 0, 0)),
                 sphere("TailTip", (0, 0.55, -1.5), 0.3, INK)]}


def frogger(c):
    light = shade(c, 1.5)
    return {"head": pair(sphere, "Eye", True, (0.45, 0.78, 0.35), 0.4, WHITE) +
            pair(sphere, "Pupil", True, (0.45, 0.84, 0.72), 0.2, INK) + [
        capsule("Mouth", (0, -0.22, 0.95), 0.05, 1.3, MOUTH, axis="X"),
        *pair(sphere, "Nostril", True, (0.12, 0.1, 1.0), 0.05, INK)],
        "chest": [sphere("Belly", (0, -0.2, 0.5), 1.0, light, scale=(0.85, 1.0, 0.6), shadow=True)]}


def marmoots(c):
    dark, light = shade(c, 0.65), shade(c, 1.45)
    return {"head": eyes(y=0.25, x=0.33) + pair(sphere, "Ear", True, (0.72, 0.72, -0.1), 0.22, dark) + [
        sphere("Muzzle", (0, -0.28, 0.78), 0.4, light),
        sphere("Nose", (0, -0.1, 1.15), 0.12, INK),
        *pair(box, "Tooth", True, (0.07, -0.6, 1.0), (0.13, 0.22, 0.06), WHITE)],
        "chest": [sphere("Belly", (0, -0.2, 0.55), 1.0, light, scale=(0.8, 1.0, 0.55), shadow=True)],
        "hips": [sphere("Tail", (0, 0.4, -1.3), 1.0, dark, rot=(-40, 0, 0), scale=(0.55, 0.9, 0.5))]}


def pinkey(c):
    dark = shade(c, 0.8)
    ears = pair(box, "Ear", True, (0.6, 0.82, 0.1), (0.42, 0.42, 0.12), dark, rot=(0, 0, 45))
    curl = [sphere("Curl%d" % i, (0.22 * ((i % 2) * 2 - 1) * (i > 0), 0.15 + 0.22 * i, -1.2 - 0.1 * i), 0.18, dark)
            for i in range(3)]
    return {"head": eyes(y=0.3) + ears + [
        cylinder("Snout", (0, -0.15, 0.92), 0.32, 0.3, dark, axis="Z"),
        *pair(sphere, "Nostril", True, (0.11, -0.15, 1.07), 0.07, MOUTH),
        capsule("Mouth", (0, -0.55, 0.8), 0.05, 0.35, MOUTH, axis="X"),
        *pair(sphere, "Blush", True, (0.62, -0.2, 0.72), 0.15, "#FF5C8A")],
        "hips": curl}


def stocky(c):
    steel, glow = shade(c, 0.6), "#59E8FF"
    return {"head": [
        box("Visor", (0, 0.18, 0.82), (1.35, 0.42, 0.42), INK),
        box("Slit", (0, 0.18, 1.04), (1.1, 0.1, 0.04), glow),
        *[box("Grille%d" % i, (0, -0.32 - 0.14 * i, 0.9), (0.6, 0.06, 0.1), steel) for i in range(3)],
        *pair(cylinder, "Bolt", True, (0.98, 0, 0), 0.2, 0.14, steel, axis="X"),
        cylinder("Antenna", (0, 1.15, 0), 0.05, 0.5, steel),
        sphere("Light", (0, 1.45, 0), 0.12, "#FF3B30")],
        "chest": pair(sphere, "Pad", True, (1.35, 0.9, 0), 0.65, steel, shadow=True)}


def stumpying(c):
    hair, light = shade(c, 0.45), shade(c, 1.4)
    crest = [box("Crest%d" % i, (0, 0.95 + 0.06 * (i in (1, 2)), 0.45 - 0.3 * i), (0.16, 0.5, 0.26), hair)
             for i in range(4)]
    return {"head": eyes(y=0.26, r=0.22) + crest + [
        *pair(capsule, "Moustache", True, (0.22, -0.22, 0.97), 0.1, 0.42, hair, axis="X", rot=(0, 0, -18)),
        *pair(box, "Brow", True, (0.34, 0.55, 0.86), (0.42, 0.12, 0.12), hair),
        capsule("Mouth", (0, -0.45, 0.9), 0.05, 0.3, MOUTH, axis="X")],
        "chest": [sphere("Belly", (0, -0.3, 0.45), 1.05, light, scale=(0.95, 0.95, 0.7), shadow=True)]}


LOOKS = {"Lobstering": lobstering, "Bluey": bluey, "Meatball": meatball, "Veggie": veggie, "Devilon": devilon,
         "Woody": woody, "Skully": skully, "Lyunx": lyunx, "Frogger": frogger, "Marmoots": marmoots,
         "Pinkey": pinkey, "Stocky": stocky, "Stumpying": stumpying}


# ---- the wearables ----------------------------------------------------------------
# The same ten of each on every character, in the head's and the hand's units.
# A cap sits on the top of the head (y 1), glasses in front of the eyes (z 1.22
# and up), a glove round the fist; a face's own bits stay below z 1.2.

def dome(name, y, colour, grow=1.06, flat=0.6):
    return sphere(name, (0, y, 0), 1.0, colour, scale=(grow, flat, grow))


def caps():
    red, navy, black, gold = "#E03A3A", "#2C4A9A", "#1E1E24", "#F2C230"
    return [
        ("Baseball", [dome("Crown", 0.55, red, 1.04, 0.56), box("Brim", (0, 0.6, 0.95), (1.0, 0.06, 0.75), red,
                                                             rot=(-8, 0, 0)),
                      sphere("Button", (0, 1.12, 0), 0.1, WHITE)]),
        ("Beanie", [dome("Knit", 0.5, navy, 1.07, 0.64), cylinder("Band", (0, 0.42, 0), 1.03, 0.28, "#3D63C9"),
                    sphere("Pompom", (0, 1.15, 0), 0.28, WHITE)]),
        ("TopHat", [cylinder("Brim", (0, 0.82, 0), 1.25, 0.08, black), cylinder("Crown", (0, 1.32, 0), 0.78, 1.0, black),
                    cylinder("Band", (0, 0.95, 0), 0.8, 0.18, "#B3202A")]),
        ("Cowboy", [cylinder("Brim", (0, 0.74, 0), 1.6, 0.08, "#8A5A2B"),
                    sphere("Crown", (0, 1.0, 0), 1.0, "#9C6B35", scale=(0.75, 0.5, 0.75)),
                    cylinder("Band", (0, 0.86, 0), 0.76, 0.14, "#3A2414")]),
        ("Crown", [cylinder("Ring", (0, 0.92, 0), 0.82, 0.42, gold),
                   *[sphere("Point%d" % i, (0.78 * s, 1.2, 0.78 * k), 0.13, gold)
                     for i, (s, k) in enumerate([(0, 1), (0.95, 0.31), (0.59, -0.81), (-0.59, -0.81), (-0.95, 0.31)])],
                   sphere("Gem", (0, 0.92, 0.84), 0.13, "#E0245E")]),
        ("Party", [cylinder("Tier0", (0, 1.0, 0), 0.6, 0.3, "#FF66CC"), cylinder("Tier1", (0, 1.28, 0), 0.42, 0.28, "#66E5FF"),
                   cylinder("Tier2", (0, 1.52, 0), 0.25, 0.24, "#FFAA00"), sphere("Pompom", (0, 1.72, 0), 0.16, WHITE)]),
        ("Chef", [cylinder("Band", (0, 0.9, 0), 0.86, 0.5, WHITE),
                  sphere("Puff", (0, 1.45, 0), 1.0, "#F4F4F4", scale=(1.0, 0.62, 1.0))]),
        ("Helmet", [dome("Shell", 0.55, "#4F7A3A", 1.12, 0.62), cylinder("Rim", (0, 0.42, 0), 1.1, 0.1, "#3A5A2A")]),
        ("Viking", [dome("Shell", 0.5, "#8C939C", 1.06, 0.64), cylinder("Band", (0, 0.45, 0), 1.04, 0.18, gold),
                    *pair(capsule, "Horn", True, (0.95, 1.0, 0), 0.14, 0.9, "#F1E6C8", rot=(0, 0, -35))]),
        ("Propeller", [dome("Cap", 0.52, "#FFD23F", 1.05, 0.6), cylinder("Stem", (0, 1.15, 0), 0.06, 0.3, INK),
                       box("BladeA", (0, 1.3, 0), (1.3, 0.04, 0.2), "#E03A3A"),
                       box("BladeB", (0, 1.31, 0), (0.2, 0.04, 1.3), "#2C4A9A")]),
    ]


def glasses():
    frame, glass = "#1E1E24", "#9AD4FF80"
    eyes_at = [(-0.36, 0.2), (0.36, 0.2)]

    def arms(colour=frame):
        return pair(box, "Arm", True, (0.9, 0.22, 0.72), (0.05, 0.05, 1.0), colour)

    def rounds(r, colour, lens):
        out = []
        for s, (x, y) in zip("LR", eyes_at):
            out += [cylinder("Rim" + s, (x, y, 1.22), r, 0.05, colour, axis="Z"),
                    cylinder("Lens" + s, (x, y, 1.25), r * 0.8, 0.04, lens, axis="Z")]
        return out

    def squares(w, h, colour, lens):
        out = []
        for s, (x, y) in zip("LR", eyes_at):
            out += [box("Rim" + s, (x, y, 1.22), (w, h, 0.05), colour),
                    box("Lens" + s, (x, y, 1.25), (w * 0.82, h * 0.74, 0.04), lens)]
        return out

    def star(s, x, y, colour):
        return [box("Star%sA" % s, (x, y, 1.22), (0.46, 0.46, 0.05), colour),
                box("Star%sB" % s, (x, y, 1.22), (0.46, 0.46, 0.05), colour, rot=(0, 0, 45))]

    bridge = lambda colour=frame: box("Bridge", (0, 0.24, 1.22), (0.2, 0.05, 0.05), colour)
    return [
        ("Round", rounds(0.3, frame, glass) + [bridge()] + arms()),
        ("Square", squares(0.62, 0.46, "#7A3E1D", glass) + [bridge("#7A3E1D")] + arms("#7A3E1D")),
        ("Shades", [box("Bar", (0, 0.3, 1.22), (1.5, 0.08, 0.06), frame)] + squares(0.64, 0.4, frame, "#141414E6")
         + arms()),
        ("Stars", star("L", -0.36, 0.2, "#FFD23F") + star("R", 0.36, 0.2, "#FFD23F") +
         [cylinder("Lens" + s, (x, y, 1.26), 0.2, 0.04, "#30304AD0", axis="Z") for s, (x, y) in
          zip("LR", eyes_at)] + [bridge("#FFD23F")] + arms("#FFD23F")),
        ("Monocle", [cylinder("Rim", (0.36, 0.2, 1.22), 0.3, 0.06, "#D4AF37", axis="Z"),
                     cylinder("Lens", (0.36, 0.2, 1.25), 0.25, 0.04, glass, axis="Z"),
                     capsule("Chain", (0.58, -0.3, 1.05), 0.025, 0.9, "#D4AF37", rot=(20, 0, 15))]),
        ("Goggles", [cylinder("Strap", (0, 0.2, 0), 1.04, 0.22, "#5A3A22"),
                     *[cylinder("Cup" + s, (x, y, 1.1), 0.3, 0.3, "#8C939C", axis="Z") for s, (x, y) in zip("LR", eyes_at)],
                     *[cylinder("Lens" + s, (x, y, 1.26), 0.24, 0.04, "#FFB347C0", axis="Z")
                       for s, (x, y) in zip("LR", eyes_at)]]),
        ("Movie", [box("Frame", (0, 0.2, 1.22), (1.5, 0.46, 0.05), WHITE),
                   box("LensL", (-0.36, 0.2, 1.25), (0.52, 0.32, 0.04), "#E03A3AC0"),
                   box("LensR", (0.36, 0.2, 1.25), (0.52, 0.32, 0.04), "#2C8CFFC0")] + arms(WHITE)),
        ("Visor", [box("Shield", (0, 0.22, 1.2), (1.7, 0.42, 0.08), "#FF7A00B0"),
                   cylinder("Strap", (0, 0.22, 0), 1.03, 0.16, INK)]),
        ("Hearts", [*[x for s, (cx, cy) in zip("LR", eyes_at) for x in (
            sphere("Lobe%sA" % s, (cx - 0.1, cy + 0.06, 1.22), 0.16, "#FF4F8B"),
            sphere("Lobe%sB" % s, (cx + 0.1, cy + 0.06, 1.22), 0.16, "#FF4F8B"),
            box("Tip" + s, (cx, cy - 0.06, 1.22), (0.26, 0.26, 0.1), "#FF4F8B", rot=(0, 0, 45)))],
                    bridge("#FF4F8B")] + arms("#FF4F8B")),
        ("Thick", squares(0.66, 0.5, INK, glass) + [box("Tape", (0, 0.24, 1.23), (0.24, 0.16, 0.08), WHITE)]
         + arms(INK)),
    ]


def gloves():
    def boxing(main, cuff):
        return [sphere("Fist", (0, -0.05, 0.05), 1.28, main), cylinder("Cuff", (0, 1.0, 0), 1.02, 0.65, cuff),
                sphere("Thumb", (0, 0.35, 0.95), 0.45, main)]
    return [
        ("Red", boxing("#D92B2B", WHITE)),
        ("Blue", boxing("#2C6CD9", WHITE)),
        ("Gold", boxing("#F2C230", "#B3202A") + [sphere("Star", (0, 0.1, 1.3), 0.22, WHITE)]),
        ("Mitten", [capsule("Mitt", (0, 0.1, 0), 1.15, 3.0, "#4CAF50"), cylinder("Cuff", (0, 1.25, 0), 1.05, 0.5, WHITE)]),
        ("Spiked", [sphere("Fist", (0, 0, 0), 1.25, "#26262E")] +
         [sphere("Spike%d" % i, p, 0.3, "#B0B6BE") for i, p in
          enumerate([(0, 0, 1.25), (1.25, 0, 0), (-1.25, 0, 0), (0, -1.25, 0), (0, 0, -1.25)])]),
        ("Fluffy", [sphere("Fist", (0, 0, 0), 1.35, "#FF9FD0")] +
         [sphere("Fluff%d" % i, (0.9 * x, 1.0, 0.9 * z), 0.42, WHITE) for i, (x, z) in
          enumerate([(1, 0), (0, 1), (-1, 0), (0, -1)])]),
        ("Robot", [box("Fist", (0, 0, 0), (2.3, 2.3, 2.3), "#8C939C"), cylinder("Cuff", (0, 1.35, 0), 0.9, 0.5, "#59606A"),
                   sphere("Bolt", (0, 0, 1.18), 0.22, "#59E8FF")]),
        ("Cartoon", [sphere("Fist", (0, 0, 0), 1.3, WHITE), cylinder("Cuff", (0, 1.05, 0), 1.1, 0.45, "#F4F4F4")] +
         [capsule("Seam%d" % i, (-0.4 + 0.4 * i, 0.2, -1.2), 0.06, 1.0, INK) for i in range(3)]),
        ("Fire", [sphere("Fist", (0, 0, 0), 1.28, "#FF7A00")] +
         [sphere("Flame%d" % i, p, r, col) for i, (p, r, col) in enumerate(
             [((0, 1.1, 0), 0.55, "#FFD23F"), ((0.6, 0.7, 0.3), 0.4, "#E03A3A"), ((-0.6, 0.8, -0.2), 0.4, "#FFD23F")])]),
        ("Ice", [box("Crystal", (0, 0, 0), (2.0, 2.0, 2.0), "#BFEFFFD0", rot=(45, 45, 0)),
                 sphere("Core", (0, 0, 0), 1.05, "#7FD4FF")]),
    ]


WEARABLES = {"Caps": caps, "Glasses": glasses, "Gloves": gloves}
for _cat, _make in WEARABLES.items():
    assert len(_make()) == shop_items.COUNT[_cat], _cat


def item_names(category):
    """The items' names in shop order (the shop's labels may use them)."""
    return [n for n, _ in WEARABLES[category]()]


# ---- where looks sit on each kind of template ------------------------------------------

# Each part of a character: the object path it hangs under, where its centre is
# in that object and its unit (metres), per kind. The fighter's come from the
# body's colliders (fighter_template.py) and the character's radii; the
# stand's from its plain shapes (menu_model below).
HAND_UNIT = {"fighter": 0.045, "menu": 0.075}


def anchors(kind, head, chest, hips):
    if kind == "fighter":
        return {"head": ("Body/Ragdoll/Head", (0, 0.10, 0), head),
                "chest": ("Body/Ragdoll/Spine", (0, 0.13, 0), chest),
                "hips": ("Body/Ragdoll/Pelvis", (0, 0, 0), hips),
                "handR": ("Body/Ragdoll/Hand.R", (0, -0.04, 0), HAND_UNIT[kind]),
                "handL": ("Body/Ragdoll/Hand.L", (0, -0.04, 0), HAND_UNIT[kind])}
    return {"head": ("Head", (0, 0, 0), head * MENU_HEAD),
            "chest": ("Chest", (0, 0, 0), chest),
            "hips": ("Hips", (0, 0, 0), hips),
            "handR": ("FistR", (0, 0, 0), HAND_UNIT[kind]),
            "handL": ("FistL", (0, 0, 0), HAND_UNIT[kind])}


def frame(name, kind, centre, unit, children, extra=()):
    """The cosmetic top of a part's look: at the part's centre, in its units,
    turned to face the camera on the stand."""
    o = {"name": name, "position": list(centre)}
    if kind == "menu": o["rotation"] = [0, 180, 0]
    o["scale"] = [unit, unit, unit]
    o["components"] = [{"type": "Cosmetic"}, *extra]
    o["children"] = children
    return o


def wearable_path(category, i): return f"templates/wearables/{category}_{i}.json"


def wearable(category, i):
    name, shapes = WEARABLES[category]()[i]
    return {"name": name, "children": shapes}


def item_objects(category):
    """Item i of a category, hidden, as object "i" of its holder: each item's
    shapes live once, in a template every character places."""
    return [{"template": wearable_path(category, i), "name": str(i), "active": False}
            for i in range(shop_items.COUNT[category])]


def looks_for(kind, character):
    """{object path in the template: [objects to add below it]} for one character."""
    name, colour, head, chest, hips = character
    at = anchors(kind, head, chest, hips)
    parts = LOOKS[name](colour)
    out = {}

    def add(where, o):
        out.setdefault(at[where][0], []).append(o)

    for part, shapes in parts.items():
        if part == "hand":
            for side in ("handL", "handR"):
                add(side, frame("Look", kind, at[side][1], at[side][2], shapes))
        else:
            add(part, frame("Look", kind, at[part][1], at[part][2], shapes))
    # The wearables: the holders shop_items.item_path names, item i its child i.
    head_wear = {"Caps": None, "Glasses": None}
    for cat in head_wear:
        holder = shop_items.HOLDER[kind][cat]
        assert holder == at["head"][0] + "/Wear/" + cat, holder
    add("head", frame("Wear", kind, at["head"][1], at["head"][2],
                      [{"name": cat, "children": item_objects(cat)} for cat in head_wear]))
    glove_holder = shop_items.HOLDER[kind]["Gloves"]
    assert glove_holder == at["handR"][0] + "/Wear/Gloves", glove_holder
    add("handR", frame("Wear", kind, at["handR"][1], at["handR"][2],
                       [{"name": "Gloves", "children": item_objects("Gloves")}]))
    # The left glove is the right one's follower: one object switches the pair.
    follower = {"name": "Gloves", "components": [{"type": "WearPair", "leader": glove_holder}],
                "children": item_objects("Gloves")}
    add("handL", frame("Wear", kind, at["handL"][1], at["handL"][2], [follower]))
    return out


def fighter_overrides(character):
    """What characters.py adds to a fighter template: {part path: {"children": [...]}}."""
    return {path: {"children": objs} for path, objs in looks_for("fighter", character).items()}


# ---- the stand's models -------------------------------------------------------

# The stand's head is drawn larger than the fighter's, as a toy's would be.
MENU_HEAD = 1.35


def menu_model(character):
    """A fighter as the stand shows it: the body's proportions in plain shapes,
    with the same look and the same hidden wearables as the fighter."""
    name, colour, head, chest, hips = character
    fist = "#F4F4F4"

    def part(n, shape, pos, **kw):
        r = {"type": "Renderer", "shape": shape, "color": kw.pop("colour", colour)}
        r.update(kw)
        return {"name": n, "position": list(pos), "components": [r]}

    children = [
        part("Hips", "Sphere", (0, 0.50, 0), radius=hips),
        part("Chest", "Capsule", (0, 0.66, 0), radius=chest, height=0.36),
        part("Head", "Sphere", (0, 0.92, 0), radius=head * MENU_HEAD),
        part("ArmL", "Capsule", (-0.24, 0.63, 0), radius=0.05, height=0.34),
        part("ArmR", "Capsule", (0.24, 0.63, 0), radius=0.05, height=0.34),
        part("FistL", "Sphere", (-0.24, 0.44, 0), radius=HAND_UNIT["menu"], colour=fist),
        part("FistR", "Sphere", (0.24, 0.44, 0), radius=HAND_UNIT["menu"], colour=fist),
        part("LegL", "Capsule", (-0.08, 0.24, 0), radius=0.055, height=0.42),
        part("LegR", "Capsule", (0.08, 0.24, 0), radius=0.055, height=0.42),
        {"name": "Sparkle", "active": False, "position": [0, 1.2, 0], "components": [
            {"type": "ParticleEffect", "duration": 1, "looping": True, "play_on_awake": True, "lifetime": 1.2,
             "rate": 20, "max_particles": 60}]}]
    by_name = {c["name"]: c for c in children}
    for path, objs in looks_for("menu", character).items():
        by_name[path].setdefault("children", []).extend(objs)
    return {"name": name, "components": [{"type": "MainMenuPalyer", "_particle": "Sparkle"},
                                         {"type": "MenuTurntable", "degreesPerSecond": 25}],
            "children": children}


# ---- pictures drawn from the models ----------------------------------------------

def portrait(name):
    # The stand's model seen from the front and a little to its side, its head
    # and shoulders filling the picture.
    return {"type": "Sprite", "model": model_path(name), "model_yaw": 20, "model_focus": "Head",
            "model_margin": 1.45, "size": [160, 160], "color": "#FFFFFF"}


def item_picture(category, i):
    # The item alone, as it sits on the first character's stand model.
    holder = shop_items.item_path("menu", category, i)
    return {"type": "Sprite", "model": model_path("Lobstering"), "model_part": holder, "model_yaw": 25,
            "size": [128, 128], "color": "#FFFFFF"}


def coin_model():
    gold, rim = "#F5C542", "#C9961A"
    return {"name": "Coin", "children": [
        shape("Rim", "Cylinder", (0, 0, 0), rim, radius=1.0, height=0.22, direction="Z"),
        shape("Face", "Cylinder", (0, 0, -0.02), gold, radius=0.82, height=0.24, direction="Z"),
        box("StarA", (0, 0, -0.14), (0.62, 0.62, 0.04), rim, rot=(0, 0, 0)),
        box("StarB", (0, 0, -0.14), (0.62, 0.62, 0.04), rim, rot=(0, 0, 45))]}


def write_models(characters):
    for c in characters:
        write(model_path(c[0]), menu_model(c))
        write(portrait_path(c[0]), portrait(c[0]))
    for cat in shop_items.CATEGORIES:
        for i in range(shop_items.COUNT[cat]):
            write(wearable_path(cat, i), wearable(cat, i))
            write(item_picture_path(cat, i), item_picture(cat, i))
    write(COIN_MODEL, coin_model())
    write(COIN_SPRITE, {"type": "Sprite", "shape": "Circle", "color": "#FFFFFF", "model": COIN_MODEL,
                        "model_yaw": 0, "size": [64, 64]})


def main():
    import characters
    write_models(characters.CHARACTERS)


if __name__ == "__main__":
    main()
