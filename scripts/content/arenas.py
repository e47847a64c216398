# The thirteen arenas: their floors (static boxes and cylinders), the fall
# trigger below each one, and where 2..8 fighters start on it. game_scene.py
# writes the templates and places the spawn points of every level from here.
#
# Every arena sits at the origin with its main floor's top at y = 0. Fighters
# stand about 1.2 m tall on a capsule of radius 0.2, so floors keep at least
# 0.45 m of ground around every spawn point and spawn points stand 1 m apart
# at least (checked below whenever the content is written).
import math

FLOOR_THICKNESS = 1.0
SPAWN_LIFT = 0.05          # spawn points stand this far above the floor's top
CLEARANCE = 0.45           # ground all around a spawn point
MIN_SPACING = 1.0          # between two spawn points of one level
ICE = {"friction": 0.05, "bounciness": 0}
GROUND = {"friction": 0.7, "bounciness": 0}
# The fall trigger: its top this far below the lowest floor top, this deep,
# and this much wider than the floor on every side. A knocked-out fighter can
# be flung hundreds of metres, even kilometres, before it drops: the trigger
# reaches far enough that every fighter that leaves the floor falls into it
# and leaves the match; one that missed it would fall forever and the match
# could never end.
TRIGGER_GAP = 3.0
TRIGGER_DEPTH = 4.0
TRIGGER_MARGIN = 5000.0


# ---- geometry ---------------------------------------------------------------

def _rot_matrix(euler_deg):
    """The engine's Euler order: Z, then X, then Y (R = Ry * Rx * Rz)."""
    x, y, z = (math.radians(a) for a in euler_deg)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    mul = lambda a, b: [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    return mul(mul(ry, rx), rz)


class Box:
    def __init__(self, name, pos, size, rot=(0, 0, 0), material=GROUND):
        self.name, self.pos, self.size, self.rot, self.material = name, list(pos), list(size), list(rot), material
        self.colour, self.decor = None, []  # set by the arena's look
        self.tile, self.extra = False, []   # a tile falls away (see the props); extra: components of its own

    def top_local(self):
        return self.size[1] / 2

    def to_world(self, local):
        r = _rot_matrix(self.rot)
        return [self.pos[i] + sum(r[i][k] * local[k] for k in range(3)) for i in range(3)]

    def edges(self):
        """The top face's edges in the box's own space: (start, end, outward) on the XZ plane."""
        hx, hz = self.size[0] / 2, self.size[2] / 2
        return [((-hx, -hz), (hx, -hz), (0, -1)), ((hx, -hz), (hx, hz), (1, 0)),
                ((hx, hz), (-hx, hz), (0, 1)), ((-hx, hz), (-hx, -hz), (-1, 0))]

    def top_at(self, x, z):
        """Height where a ray straight down at (x, z) first meets the box, or None."""
        r = _rot_matrix(self.rot)
        o = [x - self.pos[0], 100 - self.pos[1], z - self.pos[2]]
        d = [0, -1, 0]
        lo_ = [sum(r[k][i] * o[k] for k in range(3)) for i in range(3)]  # R^T o
        ld = [sum(r[k][i] * d[k] for k in range(3)) for i in range(3)]
        t0, t1 = -1e9, 1e9
        for i in range(3):
            h = self.size[i] / 2
            if abs(ld[i]) < 1e-12:
                if abs(lo_[i]) > h: return None
                continue
            a, b = (-h - lo_[i]) / ld[i], (h - lo_[i]) / ld[i]
            t0, t1 = max(t0, min(a, b)), min(t1, max(a, b))
        return 100 - t0 if t0 <= t1 and t1 >= 0 else None

    def entry(self, rims=()):
        e = {"name": self.name, "tag": "Ground", "position": _round(self.pos)}
        if any(self.rot): e["rotation"] = _round(self.rot)
        e["components"] = [{"type": "BoxCollider", "size": _round(self.size), "material": self.material}]
        return _dressed(e, self, rims)

    def extent(self):
        """A horizontal bound (x0, z0, x1, z1) of the box, turned or not."""
        r = max(self.size) * 0.75 if any(self.rot) else None
        if r is None:
            return (self.pos[0] - self.size[0] / 2, self.pos[2] - self.size[2] / 2,
                    self.pos[0] + self.size[0] / 2, self.pos[2] + self.size[2] / 2)
        return (self.pos[0] - r, self.pos[2] - r, self.pos[0] + r, self.pos[2] + r)


class Disc:
    """An upright cylinder; `top` is the height of its upper face."""
    def __init__(self, name, centre, radius, top=0.0, height=FLOOR_THICKNESS, material=GROUND):
        self.name, self.centre, self.radius, self.top, self.height, self.material = name, centre, radius, top, height, material
        self.colour, self.decor = None, []
        self.tile, self.extra = False, []

    def top_local(self):
        return self.height / 2

    def to_world(self, local):
        return [self.centre[0] + local[0], self.top - self.height / 2 + local[1], self.centre[1] + local[2]]

    def edges(self):
        """The rim of the top face as short chords, each (start, end, outward)."""
        n = max(12, math.ceil(2 * math.pi * self.radius / RIM_PIECE))
        out = []
        for k in range(n):
            a0, a1 = 2 * math.pi * k / n, 2 * math.pi * (k + 1) / n
            am = (a0 + a1) / 2
            out.append(((self.radius * math.sin(a0), self.radius * math.cos(a0)),
                        (self.radius * math.sin(a1), self.radius * math.cos(a1)), (math.sin(am), math.cos(am))))
        return out

    def top_at(self, x, z):
        return self.top if math.hypot(x - self.centre[0], z - self.centre[1]) <= self.radius else None

    def entry(self, rims=()):
        return _dressed({"name": self.name, "tag": "Ground",
                         "position": _round([self.centre[0], self.top - self.height / 2, self.centre[1]]),
                         "components": [{"type": "CylinderCollider", "radius": self.radius, "height": self.height,
                                         "material": self.material}]}, self, rims)

    def extent(self):
        cx, cz = self.centre
        return (cx - self.radius, cz - self.radius, cx + self.radius, cz + self.radius)


# ---- how a floor looks --------------------------------------------------------
# What is drawn of a floor beyond its collider's shape: its colour (a Paint the
# window reads) and shapes that only show (Renderers, no colliders, no bodies:
# the fight never meets them). Every edge a fighter can fall from carries a rim
# of short bands, yellow and dark by turns, lying on the floor just inside the
# edge; edges where one piece meets another at its height carry none.
RIM_PIECE = 0.8        # length of one band
RIM_WIDTH = 0.16
RIM_HEIGHT = 0.04      # it stands this far out of the floor (half of it sunk in)
RIM_COLOURS = ["#FFC83D", "#2B2D42"]
DECOR_LIFT = 0.006     # flat marks lie this far above the face they mark


def _shape(name, local, size, colour, yaw=0.0):
    e = {"name": name, "position": _round(local)}
    if yaw: e["rotation"] = [0, round(yaw, 3), 0]
    e["components"] = [{"type": "Renderer", "shape": "Box", "size": _round(size), "color": colour,
                        "cast_shadows": False}]
    return e


def _dressed(entry, piece, rims):
    if getattr(piece, "raised", 0):
        # Flush with the piece under it: drawn as its face lifted a little,
        # so the two faces do not fight over the same pixels.
        entry["components"].append({"type": "Renderer", "shape": "Cylinder", "radius": piece.radius,
                                    "height": piece.raised, "center": [0, piece.top_local() + piece.raised / 2, 0],
                                    "color": piece.colour, "cast_shadows": False})
    elif piece.colour: entry["components"].append({"type": "Paint", "colour": piece.colour})
    entry["components"] += piece.extra
    children = list(piece.decor) + list(rims)
    if children: entry["children"] = children
    return entry


def mark(piece, name, x, z, sx, sz, colour, yaw=0.0):
    """A flat mark on a piece's top face, at (x, z) of its own space."""
    piece.decor.append(_shape(name, [x, piece.top_local() + DECOR_LIFT / 2, z], [sx, DECOR_LIFT * 2, sz], colour, yaw))


def slab(name, x, z, sx, sz, top=0.0, rot=(0, 0, 0), material=GROUND):
    """A floor box whose top face is at `top` (before turning)."""
    return Box(name, [x, top - FLOOR_THICKNESS / 2, z], [sx, FLOOR_THICKNESS, sz], rot, material)


def _round(v):
    out = []
    for a in v:
        a = round(a, 3)
        out.append(int(a) if a == int(a) else a)
    return out


# ---- spawn layouts ----------------------------------------------------------

def _polar(angle_deg, radius):
    a = math.radians(angle_deg)
    return (radius * math.sin(a), radius * math.cos(a))  # angle 0 is +Z, 90 is +X


def _team_members(anchor, outward, size):
    """Members of one team around its anchor: side by side, 1.2 m apart."""
    ox, oz = outward
    tx, tz = oz, -ox  # along the team's line
    grid = {1: [(0, 0)], 2: [(0, -0.6), (0, 0.6)],
            4: [(-0.6, -0.6), (-0.6, 0.6), (0.6, -0.6), (0.6, 0.6)]}[size]
    return [(anchor[0] + dr * ox + dt * tx, anchor[1] + dr * oz + dt * tz) for dr, dt in grid]


# The fight camera starts behind the player's fighter looking along +Z (its
# turn starts at 0 and only a drag changes it), so every layout puts the
# player's team on the -Z side and the opponents ahead of it, across the
# floor: the player starts looking at the fight, with the far edge in view,
# and a push of the stick forward walks it into the arena, not off it.
PLAYER_SIDE = 180.0


class Layouts:
    """Radial starts: team k at angle start + 360 k / teams on a circle; the
    Touchdown duellists face each other across it with the neutral fighters
    on the other quarters."""
    def __init__(self, radius, duel_radius=None, snap=None, start=PLAYER_SIDE, neutrals=None, duel_spread=180.0):
        self.radius, self.duel_radius, self.snap, self.start = radius, duel_radius or radius, snap, start
        self.neutral_spots, self.duel_spread = neutrals, duel_spread

    def anchors(self, teams):
        out = []
        for k in range(teams):
            a = self.start + (self.duel_spread * k if teams == 2 else 360.0 * k / teams)
            if self.snap: a = round(a / self.snap) * self.snap
            r = self.duel_radius if teams == 2 else self.radius
            p = _polar(a, r)
            out.append((p, _polar(a, 1)))
        return out

    def teams(self, teams, size):
        pts = []
        for anchor, outward in self.anchors(teams):
            pts += _team_members(anchor, outward, size)
        return pts

    def touchdown(self, points):
        duel = [_polar(self.start, self.duel_radius), _polar(self.start + 180, self.duel_radius)]
        spots = self.neutral_spots or [_polar(self.start + a, self.radius) for a in (90, 270, 45, 225)]
        return duel + spots[:points - 2]


class Line(Layouts):
    """Starts along the Z axis from -half to +half: team 0 (the player's) at
    the near end, team 1 at the far one, further teams in between. Neutral
    spots are given as (across, along)."""
    def __init__(self, half, neutrals=None):
        self.half, self.neutral_spots = half, neutrals

    def anchors(self, teams):
        zs = [-self.half + 2 * self.half * k / (teams - 1) for k in range(teams)]
        order = [zs[0], zs[-1]] + zs[1:-1]
        return [((0.0, z), (0.0, 1.0 if z > 0 else -1.0)) for z in order]

    def touchdown(self, points):
        duel = [(0.0, -self.half), (0.0, self.half)]
        n = points - 2
        spots = self.neutral_spots or [(0.0, -self.half * 0.6 + 1.2 * self.half * i / max(n - 1, 1)) if n > 1 else (0.0, 0.0)
                                       for i in range(n)]
        return duel + spots[:n]


class Islands(Layouts):
    """Two islands at z = ±centre (the player's the near one): teams take
    turns across them; on an island its teams stand in a row along X."""
    def __init__(self, centre):
        self.centre = centre

    def anchors(self, teams):
        out = []
        per = [(teams + 1) // 2, teams // 2]
        for k in range(teams):
            side, i = k % 2, k // 2
            n = per[side]
            # One or two teams to an island start near the bridge, so the two
            # sides see each other across it; three or four fill the island.
            near = self.centre - 2.4
            z = self.centre if side else -self.centre
            zn = near if side else -near
            if n == 1: spot = (0.0, zn)
            elif n == 2: spot = (-1.75 + 3.5 * i, zn)
            else:  # three or four: the corners of a square 3.4 m across
                spot = (-1.7 + 3.4 * (i // 2), z + (-1.7 if i % 2 == 0 else 1.7))
            out.append((spot, (0.0, 1.0 if side else -1.0)))
        return out

    def touchdown(self, points):
        near = self.centre - 2.4
        duel = [(0.0, -near), (0.0, near)]
        return duel + [(0.0, -2.4), (0.0, 2.4), (0.0, -0.8), (0.0, 0.8)][:points - 2]


class RingLayout(Layouts):
    """The ring's starts: straight ahead of a fighter on the ring's south
    side lies the hole, so the player starts on its west side, where ahead
    runs along the ring, and every other team starts on the half of the ring
    ahead of it (north of the player's line), spread from north-west to east."""
    def __init__(self, radius):
        self.radius = radius

    def anchors(self, teams):
        angles = [270.0] + ([330.0] if teams == 2 else [310.0 + 130.0 * i / (teams - 2) for i in range(teams - 1)])
        return [(_polar(a, self.radius), _polar(a, 1)) for a in angles]

    def touchdown(self, points):
        return [_polar(a, self.radius) for a in (270, 30, 330, 80, 150, 210)][:points]


class Cross(Layouts):
    """The arms at 180 (the player's), 0, 270 and 90 degrees; more than four
    teams stand two to an arm, the second `inner` nearer the middle. Computer fighters walk straight
    at their targets, so the starts stay near enough to the middle that the
    way from one arm to the next keeps to the floor."""
    def __init__(self, radius, inner=1.6):
        self.radius, self.inner = radius, inner

    def anchors(self, teams):
        arms = [180, 0, 270, 90]
        if teams <= 4:
            return [(_polar(a, self.radius), _polar(a, 1)) for a in arms[:teams]]
        # The second four stand on the arms nearer the middle, ahead of the
        # first four, rather than beside them.
        return [(_polar(arms[k % 4], self.radius if k < 4 else self.radius - self.inner), _polar(arms[k % 4], 1))
                for k in range(teams)]

    def touchdown(self, points):
        duel = [_polar(180, self.radius), _polar(0, self.radius)]
        return duel + [_polar(270, self.radius), _polar(90, self.radius),
                       _polar(270, self.radius + 2.5), _polar(90, self.radius + 2.5)][:points - 2]


# ---- the arenas -------------------------------------------------------------

class Arena:
    def __init__(self, number, title, danger, pieces, layouts, note):
        self.number, self.title, self.danger, self.pieces, self.layouts, self.note = number, title, danger, pieces, layouts, note

    def floor_at(self, x, z, solid_only=False):
        tops = [t for t in (p.top_at(x, z) for p in self.pieces if not (solid_only and p.tile)) if t is not None]
        return max(tops) if tops else None

    def extent(self):
        es = [p.extent() for p in self.pieces]
        return (min(e[0] for e in es), min(e[1] for e in es), max(e[2] for e in es), max(e[3] for e in es))

    def trigger(self):
        """Centre and size of the fall trigger under the arena."""
        x0, z0, x1, z1 = self.extent()
        lowest = -1.5  # under every floor top of these arenas (the tilted one dips lowest)
        top = lowest - TRIGGER_GAP
        return ([round((x0 + x1) / 2, 3), top - TRIGGER_DEPTH / 2, round((z0 + z1) / 2, 3)],
                [round(x1 - x0 + 2 * TRIGGER_MARGIN, 3), TRIGGER_DEPTH, round(z1 - z0 + 2 * TRIGGER_MARGIN, 3)])

    def spawns(self, mode, points):
        """(x, y, z, yaw) of each spawn point, facing the arena's centre."""
        if mode == "_Touchdown":
            flat = self.layouts.touchdown(points)
        else:
            size = {"_1v1": 1, "_2v2": 2, "_4v4": 4}[mode]
            assert points % size == 0, f"{points} points do not split into teams of {size}"
            flat = self.layouts.teams(points // size, size)
        assert len(flat) == points, f"arena {self.number}: {mode} has {len(flat)} starts for {points} points"
        out = []
        for x, z in flat:
            y = self.floor_at(x, z)
            assert y is not None, f"arena {self.number}: no floor under a spawn point at ({x:.2f}, {z:.2f})"
            yaw = math.degrees(math.atan2(-x, -z)) if math.hypot(x, z) > 1e-6 else 0.0
            out.append((round(x, 3), round(y + SPAWN_LIFT, 3), round(z, 3), round(yaw, 2)))
        self._check(out, mode)
        return out

    def _check(self, spawns, mode):
        for i, (x, y, z, _) in enumerate(spawns):
            for k in range(8):
                a = math.radians(45 * k)
                t = self.floor_at(x + CLEARANCE * math.sin(a), z + CLEARANCE * math.cos(a))
                assert t is not None and abs(t + SPAWN_LIFT - y) < 0.2, \
                    f"arena {self.number} {mode}: spawn {i} at ({x}, {z}) stands too near an edge"
            for j in range(i):
                d = math.hypot(x - spawns[j][0], z - spawns[j][2])
                assert d >= MIN_SPACING, f"arena {self.number} {mode}: spawns {j} and {i} only {d:.2f} m apart"

    def rims(self, piece):
        """The rim bands of one piece: along every stretch of its edges with no
        floor at its height just outside. Falling tiles do not count as floor
        beyond a piece that stays: the rim marks where the floor will end."""
        out, top = [], piece.top_local()
        for (x0, z0), (x1, z1), (nx, nz) in piece.edges():
            length = math.hypot(x1 - x0, z1 - z0)
            n = max(1, math.ceil(length / RIM_PIECE - 1e-9))
            yaw = math.degrees(math.atan2(nx, nz))
            for k in range(n):
                t = (k + 0.5) / n
                mx, mz = x0 + (x1 - x0) * t, z0 + (z1 - z0) * t
                wx, wy, wz = piece.to_world([mx + nx * 0.25, top, mz + nz * 0.25])
                beyond = self.floor_at(wx, wz, solid_only=not piece.tile)
                if beyond is not None and beyond > wy - 0.3: continue  # more floor there: no edge
                local = [mx - nx * RIM_WIDTH / 2, top, mz - nz * RIM_WIDTH / 2]
                out.append(_shape(f"Rim{len(out)}", local, [length / n + 0.01, RIM_HEIGHT, RIM_WIDTH],
                                  RIM_COLOURS[len(out) % 2], yaw))
        return out

    def template(self):
        centre, size = self.trigger()
        return {"name": f"Arena{self.number}", "children": [
            {"name": "Floor", "children": [p.entry(self.rims(p)) for p in self.pieces]},
            {"name": "FallTrigger", "position": _round(centre), "components": [
                {"type": "BoxCollider", "is_trigger": True, "size": _round(size)}, {"type": "CheckTrigger"}]},
            {"name": "Props", **({"children": props} if (props := props_of(self)) else {})},
        ]}


def _ring(inner, outer, segments):
    mid, depth = (inner + outer) / 2, outer - inner
    width = 2 * outer * math.tan(math.pi / segments) + 0.05
    out = []
    for k in range(segments):
        a = 360.0 * k / segments
        x, z = _polar(a, mid)
        out.append(slab(f"Segment{k}", x, z, width, depth, rot=(0, a, 0)))
    return out


# The round arena's floor: a middle that stays, and round it a ring of tiles
# that fall away one after another (see the props below). Each tile reaches
# under the middle's edge, so a fighter walking out has floor under every step
# while the tile stands.
ROUND_MIDDLE = 4.3
ROUND_TILES = 12


def _tiled_round():
    pieces = [Disc("Ground", (0, 0), ROUND_MIDDLE)]
    for k, seg in enumerate(_ring(4.0, 6.5, ROUND_TILES)):
        seg.name, seg.tile = f"Tile{k}", True
        pieces.append(seg)
    return pieces


def _octagon_with_gaps():
    pieces = [Disc("Centre", (0, 0), 3.2)]
    for k in range(8):
        a = 45.0 * k
        # Each pad reaches onto the centre, so a fighter walking out to it has
        # floor under every step; the gaps lie between the pads.
        x, z = _polar(a, 4.9)
        pieces.append(slab(f"Pad{k}", x, z, 2.4, 3.8, rot=(0, a, 0)))
    return pieces


def _steps():
    # Five terraces across Z, each STEP above the one before.
    return [slab(f"Step{k}", 0, -5.2 + 2.6 * k, 11, 2.6, top=STEP * k) for k in range(5)]


TILT = 7.0
# The rise of a step or a tier: low enough that a fighter walks up it (the
# capsule stops against a higher one and the fight stalls at the step).
STEP = 0.03
# The tiers' discs lie inside one another; a lip between two of them, even of
# a centimetre, holds a knocked-out body from coming to rest, so it never
# stands up and nobody can strike it: the tiers are flush.
TIER = 0.0

ARENAS = [
    # Touchdown's neutral fighters stand nearer the middle than the corners'
    # pull: the duellist who walks over to win one over is not left with its
    # back to the edge for the other to push it off.
    Arena(1, "Square", 1, [slab("Ground", 0, 0, 12, 12)],
          Layouts(4.5, duel_radius=3.0, neutrals=[_polar(a, 3.5) for a in (90, 270, 45, 225)]),
          "12 x 12 m square"),
    # Its outer tiles go one every 4 s, so the floor shrinks to the middle as
    # the fight goes on; cannons on both sides roll balls across it.
    Arena(2, "Round", 3, _tiled_round(), Layouts(4.5, duel_radius=3.5),
          f"round, radius 6.5 m: {ROUND_TILES} outer tiles fall away round a middle of radius "
          f"{ROUND_MIDDLE:g} m, under cannon fire"),
    # Two duellists stand a sixth of the way round from each other: the
    # straight way between them keeps to the ring instead of crossing the hole.
    Arena(3, "Ring", 3, _ring(3.0, 7.5, 16), RingLayout(5.25),
          "ring 4.5 m wide round a hole of radius 3 m"),
    Arena(4, "Islands", 3, [slab("IslandSouth", 0, -7, 7, 7), slab("IslandNorth", 0, 7, 7, 7),
                            slab("Bridge", 0, 0, 2.0, 7.4)], Islands(7.0),
          "two 7 m islands joined by a 2 m wide bridge"),
    Arena(5, "Bridge", 5, [slab("PadSouth", 0, -10, 4, 4), slab("PadNorth", 0, 10, 4, 4),
                           slab("Span", 0, 0, 2.2, 16.2)], Line(5.5),
          "a 2.2 m wide span between two 4 m pads"),
    Arena(6, "Steps", 2, _steps(), Layouts(4.0, duel_radius=3.0),
          f"five terraces rising {STEP:g} m each"),
    Arena(7, "Ice", 5, [slab("Ground", 0, 0, 6.5, 6.5, material=ICE)], Layouts(2.5, duel_radius=2.2),
          "small slippery square, 6.5 m, friction 0.05"),
    Arena(8, "Cross", 2, [slab("ArmsNorthSouth", 0, 0, 4, 15), slab("ArmsEastWest", 0, 0, 15, 4)], Cross(3.0),
          "a cross of 15 x 4 m arms"),
    Arena(9, "Strip", 3, [slab("Ground", 0, 0, 5, 22)], Line(5.5, neutrals=[(-1.2, -2), (1.2, 2), (0, 0), (1.2, -2)]),
          "long strip, 22 x 5 m"),
    Arena(10, "Octagon", 4, _octagon_with_gaps(), Layouts(2.3, snap=45),
          "a round centre and eight pads with gaps between"),
    Arena(11, "Tilted", 4, [slab("Ground", 0, 0, 12, 12, rot=(TILT, 0, 0))], Layouts(4.0, duel_radius=3.0),
          f"12 m square tilted {TILT:g} degrees"),
    Arena(12, "Tiers", 2, [Disc("Low", (0, 0), 6.0), Disc("Middle", (0, 0), 4.0, top=TIER),
                           Disc("High", (0, 0), 2.0, top=2 * TIER)], Layouts(4.5, duel_radius=3.2),
          "three round tiers, flush; the high one turns one way, the middle one the other"),
    Arena(13, "Tiny", 5, [Disc("Ground", (0, 0), 3.2)], Layouts(2.3, duel_radius=2.0),
          "tiny round, radius 3.2 m"),
]


# ---- the arenas' looks -------------------------------------------------------

def _planks(piece, wood, gap):
    """A walkway of planks laid across its length (its long side along Z)."""
    sx, sz = piece.size[0], piece.size[2]
    piece.colour = wood
    n = int(sz / 0.45)
    for k in range(1, n):
        mark(piece, f"Gap{k}", 0, -sz / 2 + k * sz / n, sx - 0.04, 0.05, gap)


def _ice(piece):
    """Pale blue ice with white glints and a few long cracks."""
    piece.colour = "#CDEFFC"
    glints = [(-2.1, 1.6, 30), (1.4, 2.2, -20), (0.3, -1.2, 60), (-1.6, -2.3, 10), (2.3, -0.6, -45), (-0.4, 0.5, 80)]
    for i, (x, z, yaw) in enumerate(glints):
        mark(piece, f"Glint{i}", x, z, 0.9, 0.07, "#FFFFFF", yaw)
    cracks = [(-0.8, 1.9, 2.4, 115), (1.2, -1.9, 2.0, 25), (-2.0, -0.4, 1.6, 160)]
    for i, (x, z, length, yaw) in enumerate(cracks):
        mark(piece, f"Crack{i}", x, z, length, 0.035, "#8CCDE8", yaw)


def _downhill(piece, colour):
    """Chevrons pointing down the slope (local +Z goes down, TILT turning about X)."""
    for i, x in enumerate((-3.5, 0, 3.5)):
        for j, z in enumerate((-3.2, 0, 3.2)):
            for side, yaw in (("L", 45), ("R", -45)):
                dx = -0.38 if side == "L" else 0.38
                mark(piece, f"Chevron{i}{j}{side}", x + dx, z - 0.38, 1.1, 0.16, colour, yaw)


LOOKS = {
    1: lambda p: {"Ground": "#8DC26F"},
    2: lambda p: {n: ("#E8CF9A" if n == "Ground" else ("#D49A5A" if int(n[4:]) % 2 else "#C4834A")) for n in p},
    3: lambda p: {n: "#B8B2A7" for n in p},
    4: lambda p: {"IslandSouth": "#79B65A", "IslandNorth": "#79B65A"},
    5: lambda p: {"PadSouth": "#A9A9A9", "PadNorth": "#A9A9A9"},
    6: lambda p: {n: ("#C9B89A" if k % 2 == 0 else "#B3A07F") for k, n in enumerate(p)},
    8: lambda p: {n: "#D4B483" for n in p},
    9: lambda p: {"Ground": "#86B3D1"},
    10: lambda p: {n: ("#E0A458" if n == "Centre" else "#C0803E") for n in p},
    11: lambda p: {"Ground": "#A6C48A"},
    12: lambda p: {"Low": "#9DC08B", "Middle": "#B7D3A8", "High": "#D2E6C6"},
    13: lambda p: {"Ground": "#E9A178"},
}


def _dress_all():
    for a in ARENAS:
        pieces = {p.name: p for p in a.pieces}
        for name, colour in LOOKS.get(a.number, lambda p: {})(list(pieces)).items():
            pieces[name].colour = colour
    by = {a.number: {p.name: p for p in a.pieces} for a in ARENAS}
    _planks(by[4]["Bridge"], "#A8713F", "#5A3B22")
    _planks(by[5]["Span"], "#A8713F", "#5A3B22")
    _ice(by[7]["Ground"])
    by[12]["Middle"].raised, by[12]["High"].raised = DECOR_LIFT, 2 * DECOR_LIFT
    _downhill(by[11]["Ground"], "#7E9E66")


_dress_all()


def check_all():
    """Every layout the arenas offer, checked: floor under and around, spacing."""
    for a in ARENAS:
        for points in range(2, 9):
            a.spawns("_1v1", points)
            if 3 <= points <= 6: a.spawns("_Touchdown", points)
        for points in (4, 6, 8): a.spawns("_2v2", points)
        a.spawns("_4v4", 8)


# ---- the props ----------------------------------------------------------------
# What acts on a fight besides the floor (arena/ in the game), each in the
# arena it suits, under the arena's "Props" (paths in a template start at the
# arena's top):
#   Round (2): the outer tiles fall one every 4 s, each flashing red for the
#     4 s before it goes; two cannons, one on each side, roll balls from one
#     pool across the floor, pushing who stands in the way (and a knocked-out
#     fighter further); a helicopter hovers beyond the far edge; confetti
#     bursts as the match starts and clears itself away.
#   Tiers (12): the high tier turns on the physics clock and the middle one
#     the other way on the frame clock (the marks on them show it); a squid
#     by the arena swims round while a finger is on the screen.
# The props' shapes are drawn only (Renderers, no colliders) except the balls:
# nothing but the balls and the floor meets a fighter.
BALL = "templates/props/cannon_ball.json"
TILE_WARNING = "templates/props/tile_warning.json"
BALL_RADIUS = 0.25
BALL_MASS = 4.0
# A shot is a force over one physics step (0.02 s): 1600 N sends a 4 kg ball
# out of the muzzle at 8 m/s; it lands a few metres in and rolls across.
CANNON_FORCE = 1600
CANNON_PITCH = -15.0       # degrees; negative turns the barrel up
CANNON_REACH = 7.6         # from the arena's middle, beyond its edge
POOL_SIZE = 8              # two cannons, a shot a second between them: a ball comes back after 8 s


def _r(shape, colour, shadows=True, **kw):
    c = {"type": "Renderer", "shape": shape, "color": colour}
    for k, v in kw.items():
        c[k] = _round(v) if isinstance(v, (list, tuple)) else v
    if not shadows: c["cast_shadows"] = False
    return c


def _part(name, *components, position=None, rotation=None, children=None):
    o = {"name": name}
    if position is not None: o["position"] = _round(position)
    if rotation is not None: o["rotation"] = _round(rotation)
    o["components"] = list(components)
    if children: o["children"] = children
    return o


def cannon_ball():
    return {"name": "CannonBall", "tag": "Ball", "components": [
        {"type": "Rigidbody", "mass": BALL_MASS, "angular_drag": 0.2},
        {"type": "SphereCollider", "radius": BALL_RADIUS, "material": {"friction": 0.6, "bounciness": 0.1}},
        _r("Sphere", "#23262F", radius=BALL_RADIUS)]}


def tile_warning():
    """Shown on the tile that goes next, at its centre (the tile's top is
    half a floor's thickness above): a red disc that flashes and sparks."""
    top = FLOOR_THICKNESS / 2
    return {"name": "TileWarning", "children": [
        _part("Flash", _r("Cylinder", "#FF3B30", False, radius=0.95, height=0.03, center=[0, top + 0.02, 0]),
              {"type": "Blink", "interval": 0.25}),
        _part("Ring", _r("Cylinder", "#FFF1E0", False, radius=1.1, height=0.02, center=[0, top + 0.012, 0])),
        _part("Sparks", {"type": "ParticleEffect", "looping": True, "duration": 1, "lifetime": 0.7, "rate": 16},
              {"type": "Paint", "colour": "#FFB13B"}, position=[0, top + 0.05, 0])]}


def prop_templates():
    """The prop templates the arenas name, by path."""
    return {BALL: cannon_ball(), TILE_WARNING: tile_warning()}


def _cannon(name, x, z, yaw):
    barrel_y = 0.75
    r = _rot_matrix((CANNON_PITCH, 0, 0))
    tip = [sum(r[i][k] * (0, 0, 1.05)[k] for k in range(3)) for i in range(3)]
    return _part(name, {"type": "Ballpooling", "Canon": f"Props/{name}/Muzzle", "x": CANNON_FORCE},
                 position=[x, 0, z], rotation=[0, yaw, 0], children=[
        _part("Post", _r("Cylinder", "#5C5F66", radius=0.32, height=4.0, center=[0, -1.7, 0])),
        _part("Mount", _r("Box", "#7A7D85", size=[0.9, 0.35, 1.0], center=[0, 0.42, 0])),
        _part("Barrel", _r("Cylinder", "#2B2D42", radius=0.3, height=1.5, direction="Z", center=[0, 0, 0.3]),
              position=[0, barrel_y, 0], rotation=[CANNON_PITCH, 0, 0], children=[
            _part("Band", _r("Cylinder", "#FFC83D", radius=0.33, height=0.12, direction="Z", center=[0, 0, 0.95]))]),
        _part("Muzzle", position=[tip[0], barrel_y + tip[1], tip[2]], rotation=[CANNON_PITCH, 0, 0])])


def _helicopter(position, yaw):
    red, dark, glass = "#E84A3C", "#2B2D42", "#9FD8F5"
    body = "Props/Helicopter/Body"
    return _part("Helicopter", position=position, rotation=[0, yaw, 0], children=[
        _part("Body", {"type": "Helicopter", "Blades": f"{body}/Blades", "_bladeSpeed": 240,
                       "_minrange": 2, "_maxrange": 5},
              _r("Capsule", red, False, radius=0.7, height=2.8, direction="Z"), children=[
            _part("Cockpit", _r("Sphere", glass, False, radius=0.56, center=[0, 0.12, 0.8])),
            _part("Tail", _r("Box", red, False, size=[0.24, 0.3, 2.6], center=[0, 0.25, -2.4])),
            _part("Fin", _r("Box", red, False, size=[0.08, 0.8, 0.5], center=[0, 0.7, -3.55])),
            _part("SkidLeft", _r("Box", dark, False, size=[0.1, 0.1, 2.4], center=[-0.6, -1.0, 0])),
            _part("SkidRight", _r("Box", dark, False, size=[0.1, 0.1, 2.4], center=[0.6, -1.0, 0])),
            _part("Legs", _r("Box", dark, False, size=[1.2, 0.5, 0.08], center=[0, -0.75, 0])),
            _part("Mast", _r("Cylinder", dark, False, radius=0.08, height=0.45, center=[0, 0.85, 0])),
            _part("Blades", position=[0, 1.08, 0], children=[
                _part("BladeA", _r("Box", dark, False, size=[5.4, 0.05, 0.3])),
                _part("BladeB", _r("Box", dark, False, size=[0.3, 0.05, 5.4])),
                _part("Hub", _r("Cylinder", "#7A7D85", False, radius=0.18, height=0.12))])])])


def _confetti(name, position, colour):
    """A burst as the arena comes on, gone by itself once its last bit fell."""
    return _part(name, {"type": "ParticleEffect", "duration": 0.6, "lifetime": 1.8, "rate": 40, "burst": 30},
                 {"type": "Paint", "colour": colour}, {"type": "ParticlesAutoDestroy"}, position=position)


def _squid(position):
    """Swims forward while a finger is down, turning as it goes: round and
    round beside the arena, never away from it."""
    purple, dark = "#B86BD9", "#2B2D42"
    tentacles = [_part(f"Tentacle{k}", _r("Capsule", purple, False, radius=0.09, height=0.9,
                                            center=[0.22 * math.sin(math.radians(90 * k + 45)), -0.55,
                                                    0.22 * math.cos(math.radians(90 * k + 45))]))
                 for k in range(4)]
    return _part("Squid", {"type": "PlayerSquid", "speed": 2}, {"type": "Spin", "speed": 45},
                 position=position, children=[
        _part("Mantle", _r("Capsule", purple, False, radius=0.4, height=1.3, center=[0, 0.2, 0])),
        _part("EyeLeft", _r("Sphere", "#FFFFFF", False, radius=0.12, center=[-0.18, 0.1, 0.34])),
        _part("EyeRight", _r("Sphere", "#FFFFFF", False, radius=0.12, center=[0.18, 0.1, 0.34])),
        _part("PupilLeft", _r("Sphere", dark, False, radius=0.06, center=[-0.18, 0.1, 0.44])),
        _part("PupilRight", _r("Sphere", dark, False, radius=0.06, center=[0.18, 0.1, 0.44]))] + tentacles)


def _round_props(arena):
    tiles = [p.name for p in arena.pieces if p.tile]
    return [
        _part("Pooler", {"type": "Zed_ObjectPooler", "_pools": [{"tag": "ball", "template": BALL, "size": POOL_SIZE}]}),
        # Off the middle line, so their balls pass each other.
        _cannon("CannonEast", CANNON_REACH, 1.5, -90),
        _cannon("CannonWest", -CANNON_REACH, -1.5, 90),
        _part("FallingTiles", {"type": "Tile", "objectsToTurnOff": [f"Floor/{n}" for n in tiles],
                               "TileParticle": TILE_WARNING}),
        _helicopter([3.8, 1.0, 8.8], 210),
        _confetti("ConfettiNorth", [0, 0.3, 5.2], "#FF5E5B"),
        _confetti("ConfettiEast", [4.5, 0.3, -2.6], "#FFC83D"),
        _confetti("ConfettiWest", [-4.5, 0.3, -2.6], "#4ECDC4"),
    ]


def _tiers_props(arena):
    return [_squid([-7.5, 1.0, 3.5])]


PROPS = {2: _round_props, 12: _tiers_props}


def props_of(arena):
    make = PROPS.get(arena.number)
    return make(arena) if make else []


def _turning_tiers():
    """The high tier turns one way on the physics clock, the middle one the
    other way on the frame clock; stripes across them show it."""
    by = {p.name: p for p in ARENAS[11].pieces}
    high, middle = by["High"], by["Middle"]
    high.extra.append({"type": "Rotate"})
    middle.extra.append({"type": "Spin", "speed": -20})
    for piece, stripes, length, inner, colour in ((high, 2, 3.6, 0.0, "#6E9B5C"), (middle, 8, 1.6, 2.8, "#F4F1DE")):
        lift = piece.top_local() + piece.raised + DECOR_LIFT / 2
        for k in range(stripes):
            yaw = 180.0 * k / stripes if inner == 0 else 360.0 * k / stripes
            x, z = _polar(yaw, inner)
            piece.decor.append(_shape(f"Stripe{k}", [x, lift, z], [0.22, DECOR_LIFT * 2, length], colour, yaw))


_turning_tiers()
