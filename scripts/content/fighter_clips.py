# Writes the fighter's animation clips and controller under content/animation.
# The JSON files are what the game reads; edit poses here and run this again:
#   python3 scripts/content/fighter_clips.py
import json, math, os, sys
import json_style as compact

class V(tuple):
    def __add__(a, b): return V(x + y for x, y in zip(a, b))
    def __sub__(a, b): return V(x - y for x, y in zip(a, b))

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
REST = {  # bone: (parent, local position)
    "Pelvis": (None, (0, 0.50, 0)),
    "Spine": ("Pelvis", (0, 0.08, 0)),
    "Head": ("Spine", (0, 0.24, 0)),
    "UpperArm.L": ("Spine", (-0.19, 0.20, 0)), "LowerArm.L": ("UpperArm.L", (0, -0.18, 0)), "Hand.L": ("LowerArm.L", (0, -0.17, 0)),
    "UpperArm.R": ("Spine", (0.19, 0.20, 0)), "LowerArm.R": ("UpperArm.R", (0, -0.18, 0)), "Hand.R": ("LowerArm.R", (0, -0.17, 0)),
    "UpperLeg.L": ("Pelvis", (-0.08, -0.04, 0)), "LowerLeg.L": ("UpperLeg.L", (0, -0.21, 0)),
    "UpperLeg.R": ("Pelvis", (0.08, -0.04, 0)), "LowerLeg.R": ("UpperLeg.R", (0, -0.21, 0)),
}

def qmul(a, b):
    w1, x1, y1, z1 = a; w2, x2, y2, z2 = b
    return (w1*w2 - x1*x2 - y1*y2 - z1*z2, w1*x2 + x1*w2 + y1*z2 - z1*y2,
            w1*y2 - x1*z2 + y1*w2 + z1*x2, w1*z2 + x1*y2 - y1*x2 + z1*w2)
def axis(deg, ax):
    h = math.radians(deg) / 2; s = math.sin(h)
    return (math.cos(h), ax[0]*s, ax[1]*s, ax[2]*s)
def euler(e):
    x, y, z = e
    return qmul(qmul(axis(y, (0, 1, 0)), axis(x, (1, 0, 0))), axis(z, (0, 0, 1)))
def rot(q, v):
    p = (0, v[0], v[1], v[2]); c = (q[0], -q[1], -q[2], -q[3])
    r = qmul(qmul(q, p), c); return V(r[1:])

def world(pose, bone):
    """pose: bone -> {"rotation": e, "position": p}; returns (pos, quat) in the body frame."""
    parent, rest = REST[bone]
    b = pose.get(bone, {})
    lp = V(float(a) for a in b.get("position", rest))
    lq = euler(b.get("rotation", (0, 0, 0)))
    if parent is None:
        return lp, lq
    pp, pq = world(pose, parent)
    return pp + rot(pq, lp), qmul(pq, lq)

def fist(pose, side):
    p, q = world(pose, "Hand." + side)
    return p + rot(q, (0, -0.04, 0))

def clip(name, length, keys, velocity=(0, 0, 0), turn=0, events=()):
    out = {"type": "AnimationClip", "name": name, "length": length}
    if any(velocity): out["root_velocity"] = list(velocity)
    if turn: out["root_turn"] = turn
    # Events reach the body's AnimEventsStub (footsteps, the fist's moment of impact).
    if events: out["events"] = [{"time": t, "function": f} for t, f in events]
    out["keys"] = []
    for t, pose in keys:
        bones = {}
        for b, v in pose.items():
            e = {}
            if "rotation" in v: e["rotation"] = [round(float(a), 3) for a in v["rotation"]]
            if "position" in v: e["position"] = [round(float(a), 4) for a in v["position"]]
            bones[b] = e
        out["keys"].append({"time": t, "bones": bones})
    return out

def merge(*poses):
    r = {}
    for p in poses:
        for b, v in p.items():
            r.setdefault(b, {}).update(v)
    return r

def R(x=0, y=0, z=0): return {"rotation": (x, y, z)}
def P(x, y, z): return {"position": (x, y, z)}

# Guard: fists up before the chin.
GUARD = {"UpperArm.L": R(-40, 0, -8), "LowerArm.L": R(-100), "Hand.L": R(),
         "UpperArm.R": R(-40, 0, 8), "LowerArm.R": R(-100), "Hand.R": R(),
         "Spine": R(5), "Head": R(-5), "Pelvis": {"position": (0, 0.5, 0), "rotation": (0, 0, 0)}}
LEGS_REST = {"UpperLeg.L": R(), "LowerLeg.L": R(), "UpperLeg.R": R(), "LowerLeg.R": R()}
STAND = merge(GUARD, LEGS_REST)

def punch_out(side, variant):
    """The extended pose of punch `variant` (0 straight, 1 hook, 2 uppercut) with hand `side`."""
    s = 1 if side == "R" else -1           # +1: right hand
    o = "L" if side == "R" else "R"
    front, back = ("L", "R") if side == "R" else ("R", "L")
    legs = {"UpperLeg." + front: R(-32), "LowerLeg." + front: R(22), "UpperLeg." + back: R(22), "LowerLeg." + back: R(8)}
    guard_other = {"UpperArm." + o: R(-45, 0, -8 * s), "LowerArm." + o: R(-105)}
    if variant == 0:   # straight
        arm = {"Spine": R(18, -22 * s, 0), "UpperArm." + side: R(-106, 4 * s, 0), "LowerArm." + side: R(-6), "Hand." + side: R()}
    elif variant == 1:  # hook: elbow out, arm sweeping in front at shoulder height
        arm = {"Spine": R(16, -30 * s, 0), "UpperArm." + side: R(-100, 18 * s, 0), "LowerArm." + side: R(-18, 0, 0), "Hand." + side: R()}
    else:               # uppercut: rising from below
        arm = {"Spine": R(22, -18 * s, 0), "UpperArm." + side: R(-96, 0, 0), "LowerArm." + side: R(-22), "Hand." + side: R()}
    return merge(GUARD, LEGS_REST, lunge(side), legs, guard_other, arm, {"Head": R(-14)})

# The step in: the pelvis forward and turned, as at full extension.
def lunge(side):
    s = 1 if side == "R" else -1
    return {"Pelvis": {"position": (0, 0.46, 0.26), "rotation": (0, -12 * s, 0)}}

def punch_wind(side, variant):
    s = 1 if side == "R" else -1
    wind = {"Spine": R(8, 12 * s, 0), "UpperArm." + side: R(-25 if variant != 2 else -5, 0, 0),
            "LowerArm." + side: R(-115 if variant != 2 else -95)}
    # The fighter has stepped in by the end of the wind-up, so the body stands
    # planted while the fist drives: a fighter struck while punching back would
    # otherwise meet the blow with its whole body moving into it, and barely fly.
    return merge(STAND, wind, lunge(side))

def legs(l_up, l_low, r_up, r_low, lz=0, rz=0):
    return {"UpperLeg.L": R(l_up, 0, lz), "LowerLeg.L": R(l_low), "UpperLeg.R": R(r_up, 0, rz), "LowerLeg.R": R(r_low)}

def arms(l, r, bend=-100):
    return {"UpperArm.L": R(-40 + l, 0, -8), "LowerArm.L": R(bend), "UpperArm.R": R(-40 + r, 0, 8), "LowerArm.R": R(bend)}

def pelvis(y, z=0, yaw=0):
    return {"Pelvis": {"position": (0, y, z), "rotation": (0, yaw, 0)}}

def write(path, obj):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(compact.dumps(obj))

def gait(name, length, velocity, amp, lean, bend, bob, side=False, back=False):
    """A two-step cycle: left leg leads at 0, right leg at 0.5."""
    k = []
    sgn = -1 if back else 1
    for t, phase in ((0.0, 1), (0.25, 0), (0.5, -1), (0.75, 0)):
        if side:
            lz, rz = amp * phase, -amp * phase
            lg = legs(0, bend * (phase == 0), 0, bend * (phase == 0), lz, rz)
        else:
            lg = legs(-amp * phase * sgn, bend if phase == -1 else 6, amp * phase * sgn, bend if phase == 1 else 6)
        y = 0.5 - (bob if phase == 0 else 0)
        swing = 10 * phase if not side else 0
        k.append((t, merge(GUARD, pelvis(y, 0, 4 * phase if not side else 0), lg, arms(swing, -swing),
                           {"Spine": R(lean, 0, 0)})))
    return clip(name, length, k, velocity, events=((0.0, "FootL"), (0.5, "FootR")))

def main():
    write("animation/fighter/idle.json", clip("idle", 1.6, [
        (0.0, merge(STAND, pelvis(0.5), legs(-4, 8, -4, 8), {"Spine": R(5)})),
        (0.5, merge(STAND, pelvis(0.485), legs(-8, 16, -8, 16), {"Spine": R(8)}, arms(-4, -4)))]))
    write("animation/fighter/walk.json", gait("walk", 0.9, (0, 0, 1.1), 26, 8, 30, 0.015))
    write("animation/fighter/run.json", gait("run", 0.6, (0, 0, 2.6), 42, 16, 65, 0.03))
    write("animation/fighter/walk_back.json", gait("walk_back", 0.9, (0, 0, -0.8), 18, 2, 25, 0.012, back=True))
    write("animation/fighter/strafe_right.json", gait("strafe_right", 0.8, (0.9, 0, 0), 14, 5, 12, 0.012, side=True))
    write("animation/fighter/strafe_left.json", gait("strafe_left", 0.8, (-0.9, 0, 0), 14, 5, 12, 0.012, side=True))
    names = ["straight", "hook", "uppercut"]
    for v in range(3):
        for side, sname in (("R", "right"), ("L", "left")):
            out = punch_out(side, v)
            write(f"animation/fighter/punch_{names[v]}_{sname}.json", clip(
                f"punch_{names[v]}_{sname}", 0.9,
                # The drive starts at 0.4 s, when a computer fighter's fist begins
                # to count: whatever it meets, it meets moving fast and forward,
                # not held still at full reach (a fist at rest lands but pushes
                # nothing).
                [(0.0, STAND), (0.4, punch_wind(side, v)), (0.52, out), (0.8, out), (1.0, STAND)],
                events=((0.52, "Hit"),)))
    limp = merge(GUARD, LEGS_REST, {"UpperArm.L": R(0, 0, -10), "LowerArm.L": R(-10), "UpperArm.R": R(0, 0, 10),
                                    "LowerArm.R": R(-10), "Spine": R(0), "Head": R(0)})
    write("animation/fighter/limp.json", clip("limp", 1.0, [(0.0, limp)]))
    crouch = merge(limp, pelvis(0.26, -0.05), legs(-95, 130, -95, 130), {"Spine": R(55), "Head": R(-30),
                   "UpperArm.L": R(-60, 0, -20), "UpperArm.R": R(-60, 0, 20)})
    knee = merge(GUARD, pelvis(0.36, -0.02), legs(-70, 110, -40, 70), {"Spine": R(35), "Head": R(-20)})
    # Up in 0.6 s (in its stance 0.2 s later), sooner than the second a
    # revived fighter stays out of the computer fighters' sight: one knocked
    # down can punch back first instead of going down again every time.
    write("animation/fighter/stand_up.json", clip("stand_up", 0.6,
        [(0.0, crouch), (0.45, knee), (1.0, STAND)]))
    cheer_a = merge(LEGS_REST, pelvis(0.5), {"UpperArm.L": R(-170, 0, -25), "LowerArm.L": R(-20), "UpperArm.R": R(-170, 0, 25),
                    "LowerArm.R": R(-20), "Spine": R(-8), "Head": R(-20), "Hand.L": R(), "Hand.R": R()})
    cheer_b = merge(cheer_a, pelvis(0.56), legs(-10, 20, -10, 20), {"LowerArm.L": R(-60), "LowerArm.R": R(-60), "Spine": R(-12)})
    write("animation/fighter/victory.json", clip("victory", 0.8, [(0.0, cheer_a), (0.5, cheer_b)]))
    write("animation/fighter.controller.json", controller())

def tree(fwd):
    return {"blend": "2D", "parameter": "direction", "parameter_y": "velocity", "children": [
        {"position": [0, 0], "motion": "animation/fighter/idle.json"},
        {"position": [0, 1], "motion": fwd},
        {"position": [0.5, 1], "motion": "animation/fighter/strafe_right.json"},
        {"position": [-0.5, 1], "motion": "animation/fighter/strafe_left.json"},
        {"position": [1, 1], "motion": "animation/fighter/walk_back.json"},
        {"position": [-1, 1], "motion": "animation/fighter/walk_back.json"}]}

PUNCHES = [(n, side) for n in range(3) for side in (False, True)]
def punch_state(n, side):
    return f"Punch{n}{'Left' if side else 'Right'}"
def punch_conditions(n, side):
    return [{"parameter": "attack", "mode": "If"},
            {"parameter": "number", "mode": "Equals", "threshold": n},
            {"parameter": "side", "mode": "If" if side else "IfNot"}]

def controller():
    names = ["straight", "hook", "uppercut"]
    states = [{
        "name": "Default",
        "motion": {"blend": "1D", "parameter": "run", "children": [
            {"threshold": 0, "motion": tree("animation/fighter/walk.json")},
            {"threshold": 1, "motion": tree("animation/fighter/run.json")}]},
        "transitions": [{"to": punch_state(n, s), "conditions": punch_conditions(n, s), "duration": 0.1}
                        for n, s in PUNCHES]}]
    for n, s in PUNCHES:
        states.append({
            "name": punch_state(n, s), "tag": "attack", "loop": False,
            "motion": f"animation/fighter/punch_{names[n]}_{'left' if s else 'right'}.json",
            # The next punch chains from here (the game fires "attack" past the middle).
            "transitions": [{"to": punch_state(m, t), "conditions": punch_conditions(m, t), "duration": 0.1}
                            for m, t in PUNCHES] +
                           [{"to": "Default", "has_exit_time": True, "exit_time": 1, "duration": 0.15}]})
    states += [
        {"name": "Limp", "tag": "dead", "motion": "animation/fighter/limp.json",
         "transitions": [{"to": "StandUp", "conditions": [{"parameter": "reviveUp", "mode": "If"}], "duration": 0.05}]},
        {"name": "StandUp", "loop": False, "motion": "animation/fighter/stand_up.json",
         "behaviours": [{"type": "AnimationSetBool", "m_boolName": "dead"}],
         "transitions": [{"to": "Default", "has_exit_time": True, "exit_time": 1, "duration": 0.2}]},
        {"name": "Victory", "tag": "win", "motion": "animation/fighter/victory.json"},
    ]
    return {
        "type": "AnimatorController",
        "parameters": [{"name": "direction", "type": "Float"}, {"name": "velocity", "type": "Float"},
                       {"name": "run", "type": "Bool"}, {"name": "side", "type": "Bool"},
                       {"name": "dead", "type": "Bool"}, {"name": "Win", "type": "Bool"},
                       {"name": "number", "type": "Int"},
                       {"name": "attack", "type": "Trigger"}, {"name": "reviveUp", "type": "Trigger"}],
        "default_state": "Default",
        "states": states,
        "any_state_transitions": [
            {"to": "Limp", "conditions": [{"parameter": "dead", "mode": "If"}], "duration": 0.1},
            {"to": "Victory", "conditions": [{"parameter": "Win", "mode": "If"}, {"parameter": "dead", "mode": "IfNot"}],
             "duration": 0.25}]}

if __name__ == "__main__":
    main()
