# The arena props, sourced by scripts/screenshots.sh (its `play`, `$out`):
# a duel on the Round arena (falling tiles, cannons and their balls, the
# helicopter, the start's confetti) and one on the Tiers arena (the turning
# tiers, the squid), found in the level tables wherever they put those arenas.
# The Round duel's shots: the start with the confetti bursting and the first
# tile's warning lit, the warning flashing a moment later (landscape and
# upright), the fight with a tile gone under the helicopter, and the same
# view a few frames on, its rotor turned.
duel_on() {  # arena number: "map level" of the first duel played on it
  python3 - "$1" <<'P'
import sys
sys.path.insert(0, "scripts/content")
import game_scene as g
for m, (_, levels, _, _) in enumerate(g.MAPS):
    for n, (mode, points, arena) in enumerate(levels):
        if mode == g.M1 and points == 2 and arena == int(sys.argv[1]):
            print(m, n)
            sys.exit(0)
sys.exit("no duel on arena " + sys.argv[1])
P
}
read -r round_map round_level <<< "$(duel_on 2)"
read -r tiers_map tiers_level <<< "$(duel_on 12)"
play props-round --map "$round_map" --level "$round_level" --seed 5 --autopilot --fixed-frame --ads nofill \
  --shot "1=$out/arena-props-start.png" \
  --shot "3.1=$out/arena-props-warning.png" \
  --shot "6=$out/arena-props-fight.png" \
  --shot "6.05=$out/arena-props-rotor.png"
play props-round-upright --map "$round_map" --level "$round_level" --seed 5 --autopilot --fixed-frame --ads nofill \
  --size 720x1280 --shot "3.1=$out/arena-props-warning-upright.png"
play props-tiers --map "$tiers_map" --level "$tiers_level" --seed 5 --autopilot --fixed-frame --ads nofill \
  --shot "5=$out/arena-props-tiers.png" --shot "5.25=$out/arena-props-tiers-later.png"
for f in start warning fight rotor warning-upright tiers tiers-later; do echo "screenshots: $out/arena-props-$f.png"; done
