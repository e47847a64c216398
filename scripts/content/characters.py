# Writes the thirteen fighter characters, each as a player-driven and a
# computer-driven template derived from the fighter body, the team-colour
# marker, the hit sparks and the two fighter catalogues:
#   content/templates/fighters/player_<n>.json, enemy_<n>.json (n = character number)
#   content/templates/team_marker.json, content/templates/hit_effect.json
#   content/catalogues/PlayerCardList.json, EnemyCardList.json
# Run after fighter_template.py (it reads the body it wrote):
#   python3 scripts/content/characters.py
import json, os
import json_style as compact
import looks

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
BODY = "templates/fighter_body.json"
MARKER = "templates/team_marker.json"
EFFECT = "templates/hit_effect.json"

# Character number order (PlayerType). Each: colour, then proportions as the
# radii of the head sphere, the chest and the hips (the body's own: 0.10, 0.10,
# 0.09). Heights and masses stay the body's, so every character reaches and
# weighs the same and only looks different; the rest of each look (a face,
# ears, horns, a tail, the wearables) is looks.py's.
CHARACTERS = [
    ("Lobstering", "#D8402B", 0.10, 0.10, 0.09),
    ("Bluey",      "#3A7BD5", 0.11, 0.10, 0.09),
    ("Meatball",   "#9C5A3C", 0.12, 0.12, 0.11),
    ("Veggie",     "#5DAA3A", 0.10, 0.09, 0.09),
    ("Devilon",    "#7A1020", 0.10, 0.11, 0.09),
    ("Woody",      "#A0743F", 0.09, 0.11, 0.10),
    ("Skully",     "#E8E4D8", 0.12, 0.09, 0.08),
    ("Lyunx",      "#D9A85B", 0.10, 0.09, 0.08),
    ("Frogger",    "#8CCB3C", 0.12, 0.10, 0.10),
    ("Marmoots",   "#8A7560", 0.11, 0.11, 0.11),
    ("Pinkey",     "#F28DB8", 0.11, 0.09, 0.09),
    ("Stocky",     "#6E737A", 0.10, 0.13, 0.12),
    ("Stumpying",  "#C9B037", 0.09, 0.12, 0.12),
]

# Team colours, team 1 (the player's) first: the shirt and the disc under
# every fighter's feet wear them, and map 4's marker. Eight teams at most (a
# free-for-all of eight); chosen to stay far apart to the eye (game_scene.py
# checks every level's teams, colour_difference.py) and from the neutral grey.
TEAM_COLOURS = ["#1F6BFF", "#F01E1E", "#FFAA00", "#157F00", "#FF66CC", "#66E5FF", "#1A1A1A", "#AAFF00"]
NEUTRAL = "#B4B4B4"
# The part of the body that wears the team: chest and hips. Head, arms and
# legs keep the character's colour.
SHIRT = ["Spine", "Pelvis"]

def body_parts():
    with open(os.path.join(ROOT, BODY)) as f:
        body = json.load(f)
    main = next(c for c in body["children"] if c["name"] == "Body")
    ragdoll = next(c for c in main["children"] if c["name"] == "Ragdoll")
    return [p["name"] for p in ragdoll["children"]]

PARTS = body_parts()
HANDS = ["Hand.L", "Hand.R"]
# A punch counts on every part but the fists: fist on fist is a block.
HIT_PARTS = [p for p in PARTS if p not in HANDS]

def fighter(n, player):
    name, colour, head, chest, hips = CHARACTERS[n]
    tag = "Player" if player else "Enemy"
    controller = "FighterController" if player else "EnemyController"
    hit = {"type": "HitController",
           "IsPlayer": player,
           "hitBodyParts": ["Body/Ragdoll/" + p for p in HIT_PARTS],
           "head": "Body/Ragdoll/Head",
           "hitParticle": EFFECT,
           "ColourCanvasTemplate": MARKER,
           # Both sides go down; the player may ask to stand up sooner.
           "canDie": True,
           "deadTime": 1.0}
    team = {"type": "TeamPaint", "colours": [NEUTRAL] + TEAM_COLOURS,
            "shirt": ["Body/Ragdoll/" + p for p in SHIRT]}
    if player: team["me"] = True
    overrides = {"Body": {"components": [hit, {"type": controller}, team]}}
    for p in PARTS:
        o = {"tag": tag}
        if p in HANDS: o["components"] = [{"type": "Hand"}]
        overrides["Body/Ragdoll/" + p] = o
    overrides["Body/Ragdoll/Head"]["components"] = {"SphereCollider": {"radius": head}}
    overrides["Body/Ragdoll/Spine"]["components"] = {"CapsuleCollider": {"radius": chest}}
    overrides["Body/Ragdoll/Pelvis"]["components"] = {"CapsuleCollider": {"radius": hips}}
    # The character's look and the wearables hidden until worn (looks.py): only
    # shapes, under cosmetic objects on the parts they ride on.
    for path, o in looks.fighter_overrides(CHARACTERS[n]).items():
        overrides[path].update(o)
    redirector = {"type": "Redirector",
                  "fighterController": "Body" if player else None,
                  "enemyController": None if player else "Body",
                  "hitController": "Body", "ragdollMixer": "Body",
                  "Body": "Body", "Head": "Body/Ragdoll/Head"}
    return {"base": BODY, "name": ("Player" if player else "Enemy") + name,
            "components": [redirector, {"type": "Paint", "colour": colour}],
            "overrides": overrides}

def marker():
    # The grey ring is the neutral look; a team's coloured ring shows over it.
    return {"name": "TeamMarker",
            "components": [{"type": "lookatcamera", "TeamColourGOs": ["Team%d" % (i + 1) for i in range(len(TEAM_COLOURS))]},
                           {"type": "Paint", "colour": NEUTRAL}],
            "children": [{"name": "Team%d" % (i + 1), "active": False,
                          "components": [{"type": "Paint", "colour": c}]} for i, c in enumerate(TEAM_COLOURS)]}

def effect():
    return {"name": "HitEffect",
            "components": [{"type": "ParticleEffect", "duration": 0.1, "looping": False, "lifetime": 0.35,
                            "rate": 0, "burst": 14},
                           {"type": "Paint", "colour": "#FFE27A"}]}

def write(path, obj):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(compact.dumps(obj))

def main():
    for n in range(len(CHARACTERS)):
        write("templates/fighters/player_%d.json" % n, fighter(n, True))
        write("templates/fighters/enemy_%d.json" % n, fighter(n, False))
    write(MARKER, marker())
    write(EFFECT, effect())
    write("catalogues/PlayerCardList.json", {"type": "PlayerCardList", "_playerData": [
        {"Name": c[0], "Template": "templates/fighters/player_%d.json" % n} for n, c in enumerate(CHARACTERS)]})
    write("catalogues/EnemyCardList.json", {"type": "EnemyCardList", "_enemyData": [
        {"Name": c[0], "Template": "templates/fighters/enemy_%d.json" % n} for n, c in enumerate(CHARACTERS)]})

if __name__ == "__main__":
    main()
