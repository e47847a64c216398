# Writes content/templates/fighter_body.json: the parts, their colliders, masses
# and joints. Run: python3 scripts/content/fighter_template.py
import json, os
import json_style as compact
from fighter_clips import REST

# part: (parent part, collider, mass, twist axis, twist, swing1, swing2, continuous)
def cap(r, h, d, c): return {"type": "CapsuleCollider", "radius": r, "height": h, "direction": d, "center": c}
def sph(r, c): return {"type": "SphereCollider", "radius": r, "center": c}
UP, DOWN = [0, 1, 0], [0, -1, 0]
PARTS = [
    ("Pelvis", None, cap(0.09, 0.26, "X", [0, 0, 0]), 18.0, UP, 0, 0, 0, False),
    ("Spine", "Pelvis", cap(0.10, 0.30, "Y", [0, 0.13, 0]), 18.0, UP, 15, 25, 25, False),
    ("Head", "Spine", sph(0.10, [0, 0.10, 0]), 8.0, UP, 40, 35, 35, False),
]
for s in ("L", "R"):
    PARTS += [
        ("UpperArm." + s, "Spine", cap(0.04, 0.20, "Y", [0, -0.09, 0]), 5.0, DOWN, 40, 80, 60, False),
        ("LowerArm." + s, "UpperArm." + s, cap(0.035, 0.18, "Y", [0, -0.08, 0]), 4.0, DOWN, 20, 70, 15, False),
        ("Hand." + s, "LowerArm." + s, sph(0.045, [0, -0.04, 0]), 3.0, DOWN, 10, 30, 30, True),
    ]
for s in ("L", "R"):
    PARTS += [
        ("UpperLeg." + s, "Pelvis", cap(0.055, 0.23, "Y", [0, -0.105, 0]), 9.0, DOWN, 20, 60, 30, False),
        ("LowerLeg." + s, "UpperLeg." + s, cap(0.05, 0.25, "Y", [0, -0.125, 0]), 6.0, DOWN, 5, 70, 10, False),
    ]

def world_pos(bone):
    parent, p = REST[bone]
    if parent is None: return list(p)
    q = world_pos(parent)
    return [round(a + b, 4) for a, b in zip(q, p)]

def bone_entry(bone):
    e = {"name": bone, "position": list(REST[bone][1])}
    kids = [b for b, (p, _) in REST.items() if p == bone]
    if kids: e["children"] = [bone_entry(k) for k in kids]
    return e

# The parts' masses above are scaled by this: a punch's push is a fixed
# impulse, so a lighter ragdoll flies further when knocked out. At 0.4 (a 39 kg
# ragdoll) a duel of two computer fighters sees several knock-outs and ends by
# a ring-out well within a minute on most arenas; a clean blow on a body that
# stands still throws it much further than a blow traded in a fight. The
# standing fighter's weight is its main body's.
MASS_SCALE = 0.4

def part_entry(name, parent, collider, mass, twist_axis, tw, s1, s2, cont):
    rb = {"type": "Rigidbody", "mass": round(mass * MASS_SCALE, 3), "drag": 0.05, "angular_drag": 0.3}
    if cont: rb["collision_detection"] = "Continuous"
    col = dict(collider)
    col["material"] = {"friction": 0.4, "bounciness": 0}
    comps = [rb, col]
    if parent:
        comps.append({"type": "ConfigurableJoint", "connected_body": "Body/Ragdoll/" + parent, "axis": twist_axis,
                      "secondary_axis": [0, 0, 1], "twist_limit": tw, "swing1_limit": s1, "swing2_limit": s2})
    return {"name": name, "tag": "BodyPart", "layer": "BodyPart", "position": world_pos(name), "components": comps}

template = {
    "name": "FighterBody",
    "children": [{
        "name": "Body",
        # Fighter capsules and body parts are on layers of their own (combat/fighter_layers.h):
        # another fighter's fist meets the parts, never the capsule round them.
        "layer": "Fighter",
        "components": [
            {"type": "Rigidbody", "mass": 60, "drag": 0, "angular_drag": 0.05,
             "freeze_rotation_x": True, "freeze_rotation_z": True},
            {"type": "CapsuleCollider", "radius": 0.2, "height": 1.0, "center": [0, 0.5, 0],
             "material": {"friction": 0, "bounciness": 0}},
            {"type": "Animator", "controller": "animation/fighter.controller.json", "skeleton": "Body/Skeleton"},
            {"type": "RagdollMixer", "ragdoll": "Body/Ragdoll", "skeleton": "Body/Skeleton", "root_part": "Pelvis"},
            # The clips' footsteps and punch events arrive here.
            {"type": "AnimEventsStub"},
        ],
        "children": [
            {"name": "Skeleton", "children": [bone_entry("Pelvis")]},
            {"name": "Ragdoll", "children": [part_entry(*p) for p in PARTS]},
        ]}]}

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "templates", "fighter_body.json"), "w") as f:
    f.write(compact.dumps(template))
print(round(sum(p[3] for p in PARTS) * MASS_SCALE, 3))
