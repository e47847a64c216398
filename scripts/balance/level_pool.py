# The levels the maps' tables are chosen from, and the choice.
#
# Every level a map could hold (a mode, its spawn points and an arena; on
# map 2 an opponent too) is written into a copy of the content, each kind as
# one long map, so that three balance runs measure them all. A level plays
# the same match for a seed whatever slot of a map holds it (its number only
# picks its sky and its prize), so what a candidate scored is what it scores
# in the game's tables.
#
#   python3 scripts/balance/level_pool.py write /tmp/pool
#   R=build/release/app/rumble; P="--content /tmp/pool --seeds 1-300 --jobs 6 --json"
#   $R balance $P --map 0 --levels 0-142 > /tmp/pool0.json
#   $R balance $P --map 2 --levels 0-129 > /tmp/pool2.json
#   $R balance $P --map 4 --levels 0-51 > /tmp/pool4.json
#   $R balance $P --map 2 --levels 0-129 --computer > /tmp/pool2c.json
#   python3 scripts/balance/level_pool.py compose /tmp/pool /tmp/pool0.json /tmp/pool2.json /tmp/pool4.json \
#       --computer /tmp/pool2c.json
#
# `compose` prints the tables for scripts/content/game_scene.py: each map's
# levels laid along a falling curve of victory rates (the autopilot's), every
# candidate used once per map, with the levels other parts of the game rely
# on kept where they are and each map's fights growing as its tests expect.
# Reports of several runs (other seeds) may be given together: they add up.
import json
import os
import random
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "content"))
import game_scene as gs  # noqa: E402

M1, M2, M4, TD = gs.M1, gs.M2, gs.M4, gs.TD
FIGHTS = [(M1, p) for p in range(2, 9)] + [(M2, p) for p in (4, 6, 8)] + [(M4, 8)]
ARENAS = range(1, len(gs.arena_defs.ARENAS) + 1)
TEAM_POOL = [(m, p, a) for m, p in FIGHTS for a in ARENAS]                # map 0's, also maps 1 and 3
OPPONENTS = [c for c in gs.CHARACTERS if c in gs.ONE_VS_ONE]              # in character-number order
DUEL_POOL = [(M1, 2, a, e) for e in OPPONENTS for a in ARENAS]          # map 2's, by opponent
TOUCHDOWN_POOL = [(TD, p, a) for p in range(3, 7) for a in ARENAS]      # map 4's
POOLS = {0: TEAM_POOL, 2: DUEL_POOL, 4: TOUCHDOWN_POOL}

# Kept in place: map 0's first level is the square duel a fresh install
# wins first, its level 22 the square four against four the match benchmark
# plays; map 1's level 2 is a two against two the window's tests look at
# (on the steps, with floor all round the player's start).
INDEX = "pool_index.json"  # the candidates of each map in level order, beside the content written
PINNED = {(0, 0): (M1, 2, 1), (0, 22): (M4, 8, 1), (1, 2): (M2, 4, 6)}
# Starts the game's fight-start test refuses (tests/app/fight_start_test.cpp,
# run on the written pool with RUMBLE_CONTENT_DIR): on the islands, three or
# four teams put the player's start beside the others' and a push of the
# stick walks it off the bridge's edge.
REFUSED = {(M1, 3, 4), (M1, 4, 4), (M2, 6, 4), (M2, 8, 4)}


def write(out):
    """A copy of the content whose maps 0, 2 and 4 hold every candidate."""
    src = os.path.join(HERE, "..", "..", "content")
    if os.path.exists(out): shutil.rmtree(out)
    shutil.copytree(src, out)
    gs.ROOT = out
    gs.specific_enemy = lambda m, level: DUEL_POOL[level][3] if m == 2 else "None"
    spare = TEAM_POOL[:20]  # maps 1 and 3 unmeasured, as long as the level buttons expect
    gs.MAPS = [("Map0", TEAM_POOL, 0, 0), ("Map1", spare, 0, 0), ("Map2", [c[:3] for c in DUEL_POOL], 0, 0),
               ("Map3", spare, 0, 0), ("Map4", TOUCHDOWN_POOL, 0, 0)]
    gs.write_assets()
    gs.write("scenes/game.json", gs.scene())
    with open(os.path.join(out, INDEX), "w") as f:
        json.dump({str(m): pool for m, pool in POOLS.items()}, f)
    print(f"{out}: {len(TEAM_POOL)} team levels on map 0, {len(DUEL_POOL)} duels on map 2, "
          f"{len(TOUCHDOWN_POOL)} Touchdown levels on map 4")


def load(files):
    """{(map, level): [victories, matches, timeouts, knock-outs]}, added up over the files."""
    out = {}
    for f in files:
        with open(f) as fh:
            for l in json.load(fh)["levels"]:
                a = out.setdefault((l["map"], l["level"]), [0, 0, 0, 0])
                a[0] += l["victories"]; a[1] += l["matches"]; a[2] += l["timeouts"]; a[3] += l["knockouts"]
    return out


def hungarian(cost):
    """The cheapest choice of one distinct column per row of an n x m matrix (n <= m)."""
    n, m = len(cost), len(cost[0])
    inf = float("inf")
    u, v, p, way = [0.0] * (n + 1), [0.0] * (m + 1), [0] * (m + 1), [0] * (m + 1)
    for i in range(1, n + 1):
        p[0], j0 = i, 0
        minv, used = [inf] * (m + 1), [False] * (m + 1)
        while True:
            used[j0] = True
            i0, delta, j1 = p[j0], inf, 0
            for j in range(1, m + 1):
                if used[j]: continue
                cur = cost[i0 - 1][j - 1] - u[i0] - v[j]
                if cur < minv[j]: minv[j], way[j] = cur, j0
                if minv[j] < delta: delta, j1 = minv[j], j
            for j in range(m + 1):
                if used[j]: u[p[j]] += delta; v[j] -= delta
                else: minv[j] -= delta
            j0 = j1
            if p[j0] == 0: break
        while j0:
            j1 = way[j0]; p[j0] = p[j1]; j0 = j1
    out = [0] * n
    for j in range(1, m + 1):
        if p[j]: out[p[j] - 1] = j - 1
    return out


NO = 1e9
SWING = 18  # points between two runs of 100 seeds or more: some three and a half times what chance gives


def lay(target, cands, rate, allowed):
    """One distinct candidate per slot, each as near its slot's target rate as the others allow;
    none much harder than the hardest target (the map's last step would be a cliff)."""
    floor = min(target) - 4
    cost = [[(rate[c] - t) ** 2 if allowed(s, c) and rate[c] >= floor else NO for c in cands]
            for s, t in enumerate(target)]
    pick = hungarian(cost)
    assert all(cost[s][pick[s]] < NO for s in range(len(target))), "no table fits: widen the candidates"
    return [cands[i] for i in pick]


def line(knots, n):
    """Target rates along n levels, straight between (level, rate) knots."""
    out = []
    for i in range(n):
        (a, ra), (b, rb) = next((k, k2) for k, k2 in zip(knots, knots[1:]) if k[0] <= i <= k2[0])
        out.append(ra + (rb - ra) * (i - a) / (b - a))
    return out


def duel_ladder(duels, rate, target, most, fits):
    """Twenty duels: every opponent once in each half, as near the target as
    a climb from the best first guess gets, an arena at most `most` times,
    each duel one that `fits(slot, duel)`."""
    arenas = sorted({c[2] for c in duels})
    opponents = list(dict.fromkeys(c[3] for c in duels))
    have = set(duels)

    def cost(t):
        err = sum((rate[c] - target[s]) ** 2 for s, c in enumerate(t))
        uses = [sum(1 for c in t if c[2] == a) for a in arenas]
        again = sum(1 for o in opponents if len({c[2] for c in t if c[3] == o}) < 2)
        misfits = sum(1 for s, c in enumerate(t) if not fits(s, c))
        return err + NO * (sum(max(0, u - most) for u in uses) + again + misfits)

    # First guess: each half on its own, the opponent nearest each slot's target.
    def nearest(o, s):
        return min((c for c in duels if c[3] == o), key=lambda c: (rate[c] - target[s]) ** 2 + (0 if fits(s, c) else NO))
    table = []
    for half in (0, 10):
        slots = range(half, half + 10)
        pick = hungarian([[(rate[nearest(o, s)] - target[s]) ** 2 + (0 if fits(s, nearest(o, s)) else NO)
                           for o in opponents] for s in slots])
        table += [nearest(opponents[k], s) for k, s in zip(pick, slots)]
    def moves(table):
        for s in range(20):
            for a in arenas:
                yield table[:s] + [(M1, 2, a, table[s][3])] + table[s + 1:]
            for k in range(s + 1, 20 if s < 10 else 20):
                if (k < 10) != (s < 10): continue
                yield table[:s] + [table[k]] + table[s + 1:k] + [table[s]] + table[k + 1:]
            # an opponent's two duels trade arenas
            k = next(i for i in range(20) if i != s and table[i][3] == table[s][3])
            t = list(table)
            t[s], t[k] = (M1, 2, table[k][2], table[s][3]), (M1, 2, table[s][2], table[s][3])
            yield t

    def climb(table):
        c0 = cost(table)
        better = True
        while better:
            better = False
            for t in moves(table):
                if any(c not in have for c in t): continue
                c = cost(t)
                if c < c0 - 1e-9: table, c0, better = t, c, True
        return table, c0

    # Climb, then shake the best table a little and climb again, a fixed
    # number of times from a fixed seed: the same reports give the same table.
    table, best = climb(table)
    shake = random.Random(1)
    for _ in range(300):
        t = list(table)
        for _ in range(3):
            options = [m for m in moves(t) if all(c in have for c in m)]
            t = shake.choice(options)
        t, c = climb(t)
        if c < best - 1e-9: table, best = t, c
    assert best < NO, "no duel ladder fits: allow an arena more often"
    # Each half easiest first (the opponents stay once a half).
    return sorted(table[:10], key=lambda c: -rate[c]) + sorted(table[10:], key=lambda c: -rate[c])


def compose(pool_dir, files, computer_files):
    with open(os.path.join(pool_dir, INDEX)) as f:
        pools = {int(m): [tuple(c) for c in pool] for m, pool in json.load(f).items()}
    res = load(files)
    # A candidate whose runs disagree by more than chance allows (its rate
    # swings with the seeds) would make a cliff in other seeds' charts.
    runs = [load([f]) for f in files]
    def steady(key):
        rates = [100.0 * r[key][0] / r[key][1] for r in runs if key in r and r[key][1] >= 50]
        return len(rates) < 2 or max(rates) - min(rates) <= SWING
    duel_kos, duel_ends = {}, {}  # computer against computer, per candidate duel
    for (m, i), (_, n, t, k) in load(computer_files).items():
        if m == 2: duel_kos[pools[2][i]], duel_ends[pools[2][i]] = k / n, t <= 0.02 * n
    rate, usable = {}, set()
    for m, pool in pools.items():
        for i, c in enumerate(pool):
            v, n, t, _ = res[(m, i)]
            rate[c] = 100.0 * v / n
            # every level ends 99 matches of 100
            if t <= 0.01 * n and c not in REFUSED and (steady((m, i)) or c in PINNED.values()): usable.add(c)
    team = [c for c in pools[0] if c in usable]
    tables = {}

    # Map 0, four chapters: duels and three-way fights, then four to six
    # fighters, then up to seven, then crowds of six to eight (seven on average,
    # checked below); about 90 % down to about 45 %.
    # The square four against four at level 22 is easier than a straight
    # line would put it: the line bends there.
    def map0(s, c):
        mode, points, _ = c
        if (0, s) in PINNED: return c == PINNED[(0, s)]
        if c in PINNED.values(): return False
        if s < 3: return (mode, points) == (M1, 2)
        return [points <= 3, 3 <= points <= 6, 4 <= points <= 7, points >= 6][s // 10]
    tables["MAP0"] = lay(line([(0, 95), (22, 70), (39, 35)], 40), team, rate, map0)

    # Maps 1 and 3: team fights and free-for-alls, the second half the larger.
    def halves(s, c):
        if s < 10: return 3 <= c[1] <= 6
        return c[1] >= 5
    def map1(s, c):
        return c == PINNED[(1, 2)] if s == 2 else halves(s, c)
    tables["MAP1"] = lay(line([(0, 86), (19, 42)], 20), team, rate, map1)
    tables["MAP3"] = lay(line([(0, 76), (19, 32)], 20), team, rate, halves)

    # Map 2: duels, each of the ten opponents once in levels 0-9 and once
    # more in levels 10-19 on another arena; no arena more than three times.
    # Played computer against computer (the player's fighter struck at 300,
    # the other at 500), the first ten see at least two knock-outs a side
    # on average, the rest more than one, and they end. Those exchanges keep
    # to the wide arenas, which the autopilot nearly always wins: the first
    # ten fall gently, the second ten on the narrow arenas faster.
    duels = [c for c in pools[2] if c in usable and c[3] != "None"]
    def exchanges(s, c):
        if not computer_files: return True
        return duel_ends[c] and duel_kos[c] >= (4.0 if s < 10 else 2.4)
    tables["MAP2"] = duel_ladder(duels, rate, line([(0, 98), (9, 92), (19, 64)], 20), 3, exchanges)

    # Map 4: Touchdown, more neutral fighters in its second half.
    tds = [c for c in pools[4] if c in usable]
    tables["MAP4"] = lay(line([(0, 94), (19, 62)], 20), tds, rate,
                         lambda s, c: c[1] <= 5 if s < 10 else c[1] >= 4)

    # The fights grow as the game scene's tests expect (game_scene_content_test).
    size = lambda levels, a, b: sum(c[1] for c in levels[a:b]) / (b - a)
    chapters = [size(tables["MAP0"], k, k + 10) for k in range(0, 40, 10)]
    assert all(a < b for a, b in zip(chapters, chapters[1:])), f"map 0's chapters do not grow: {chapters}"
    assert chapters[0] <= 3.0 and chapters[3] >= 7.0, f"map 0's first or last chapter: {chapters}"
    for name in ("MAP1", "MAP3", "MAP4"):
        assert size(tables[name], 0, 10) < size(tables[name], 10, 20), f"{name}'s second half is not the larger"

    for name, levels in tables.items():
        rates = [rate[c] for c in levels]
        steps = max(abs(a - b) for a, b in zip(rates, rates[1:]))
        groups = ", ".join(f"{k}-{k + 9}: {sum(rates[k:k + 10]) / 10:.1f} %" for k in range(0, len(rates), 10))
        print(f"# {name}: {groups}; largest step between neighbours {steps:.1f}")
        print("#   " + " ".join(f"{r:.0f}" for r in rates))
    print()
    print(source(tables))


def source(tables):
    def rows(entries):
        text = ",\n    ".join(", ".join(e for e in entries[i:i + 5]) for i in range(0, len(entries), 5))
        return "    " + text + ","
    out = []
    duels = tables["MAP2"]
    out.append("ONE_VS_ONE = [" + ", ".join(f'"{c[3]}"' for c in duels[:10]) + "]")
    out.append("REMATCHES = [" + ", ".join(f'"{c[3]}"' for c in duels[10:]) + "]")
    for name in ("MAP0", "MAP1", "MAP2", "MAP3", "MAP4"):
        levels = [c[:3] for c in tables[name]]
        out.append(f"{name} = [\n" + rows([f"({NAMES[c[0]]}, {c[1]}, {c[2]})" for c in levels]) + "\n]")
    return "\n".join(out)


NAMES = {M1: "M1", M2: "M2", M4: "M4", TD: "TD"}

if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "write":
        write(sys.argv[2])
    elif len(sys.argv) >= 4 and sys.argv[1] == "compose":
        args = sys.argv[3:]
        cut = args.index("--computer") if "--computer" in args else len(args)
        compose(sys.argv[2], args[:cut], args[cut + 1:])
    else:
        sys.exit("usage: level_pool.py write DIR | compose DIR REPORT.json... [--computer REPORT.json...]")
