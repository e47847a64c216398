#!/usr/bin/env bash
# Takes the screenshots in docs/screenshots/ with the optimised game in its
# window, under an Xvfb of its own when there is no display (or always with
# --xvfb): the splash, the main menu (on a landscape window and a phone held
# upright), the selection screens pressed through by the play scripts of
# scripts/screenshots/ (maps, chapters, levels, map 2's duels), the moments
# of one match played by the autopilot (its start banner, a punch landing, a
# knocked-out fighter flying limp, the level-complete panel with its stars),
# and a duel and a four against four in a landscape window and on a phone
# held upright; the settings panel and that four against four at each
# quality level; then the arenas' props (scripts/screenshots/arena_props.sh),
# the characters' looks and wearables (scripts/screenshots/looks.sh) and the rewards
# (scripts/screenshots/rewards.sh).
#
#   scripts/screenshots.sh [--xvfb]
#
# Each run is `rumble play` on a fresh save file, so it shows what a first
# start shows. The match runs in fixed frames with a fixed seed (the same
# match every time) and without ads (nothing covers the moments), and its
# shots are taken at the moments themselves (`--shot hit+0.1=FILE` and so
# on), not at guessed times, so they still show them when the fighters'
# tuning changes.
set -euo pipefail
cd "$(dirname "$0")/.."

use_xvfb=0
for a in "$@"; do
  case "$a" in
    --xvfb) use_xvfb=1 ;;
    *) echo "usage: scripts/screenshots.sh [--xvfb]" >&2; exit 2 ;;
  esac
done

make --no-print-directory deps
[ -f build/release/build.ninja ] || cmake --preset release
cmake --build --preset release -j "${JOBS:-3}" --target rumble
rumble=build/release/app/rumble
out=docs/screenshots
mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ "$use_xvfb" = 1 ] || [ -z "${DISPLAY:-}" ]; then
  exec 3<> "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1280x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

play() {  # name args...: one run of the game, its log kept beside the shots' work
  local name=$1
  shift
  "$rumble" play --prefs "$work/$name.db" "$@" > "$work/$name.log" || {
    echo "screenshots: the $name run failed; its log:" >&2
    tail -n 20 "$work/$name.log" >&2
    exit 1
  }
}

save() {  # name key=value...: a save file of the run's own with those keys
  local name=$1
  shift
  for kv in "$@"; do "$rumble" prefs set "${kv%%=*}" "${kv#*=}" --prefs "$work/$name.db" >/dev/null; done
}

# The splash while it loads, then the main menu once it is up.
play splash --shot "1.5=$out/splash.png"
# A returning player's menu: the first start's name box is behind them and
# today's gift was claimed an hour ago, so neither box covers the menu.
for name in menu menu-upright; do
  save "$name" firstTime=2 lastReward=0
  "$rumble" prefs set lastRewardTime "2027/01/04 09:00:00" --text --prefs "$work/$name.db" >/dev/null
done
play menu --clock "2027/01/04 10:00:00" --shot "6=$out/main-menu.png"
play menu-upright --clock "2027/01/04 10:00:00" --size 720x1280 --shot "6=$out/main-menu-portrait.png"
# The selection screens, pressed through as a player does, without ads (no
# interstitial covers them), on both shapes of screen.
for shape in landscape portrait; do
  size=1280x720; suffix=
  [ "$shape" = portrait ] && size=720x1280 && suffix=-portrait
  save "selection-$shape" uLevels0=12 uLevels1=4 firstTime=2
  play "selection-$shape" --size "$size" --ads nofill --script scripts/screenshots/selection.txt \
    --shot "shown:Canvas/ModePanel+1=$out/maps$suffix.png" \
    --shot "shown:Canvas/ChapterPanel+1=$out/chapters$suffix.png" \
    --shot "shown:Canvas/LevelsPanel+1.8=$out/levels$suffix.png"
done
save duels uLevels0=4 uLevels1=4 uLevels2=3 firstTime=2
play duels --ads nofill --script scripts/screenshots/duels.txt --shot "shown:Canvas/LevelsPanel+1=$out/duels.png"
# A 2 v 2 on map 1's third level: the banner as the fight starts, the first
# punch that lands, the first knock-out half a second on, and the panel a
# few seconds after it shows, once its stars are in.
play match --map 1 --level 2 --seed 5 --autopilot --fixed-frame --ads nofill \
  --shot "shown:Canvas/StartPanel+0.4=$out/start-banner.png" \
  --shot "hit+0.1=$out/punch.png" \
  --shot "knockout+0.25=$out/knockout.png" \
  --shot "shown:Canvas/LevelCompletePanel+3=$out/level-complete.png"
# Which one is me: a duel and a four against four, landscape and a phone held
# upright, a moment after the first punch lands (the player's fighter on its
# white ring, the teams' shirts and discs, the rimmed edges of the floor).
play duel --map 0 --level 0 --seed 1 --autopilot --fixed-frame --ads nofill --shot "hit+0.1=$out/duel.png"
play crowd --map 0 --level 22 --seed 1 --autopilot --fixed-frame --ads nofill --shot "hit+0.1=$out/four-v-four.png"
play duel-upright --map 0 --level 0 --seed 1 --autopilot --fixed-frame --ads nofill --size 720x1280 \
  --shot "hit+0.1=$out/duel-upright.png"
play crowd-upright --map 0 --level 22 --seed 1 --autopilot --fixed-frame --ads nofill --size 720x1280 \
  --shot "hit+0.1=$out/four-v-four-upright.png"
# The settings panel opened on the main menu (the music switched off and its
# level a step up), on both shapes of screen; then the four against four's
# frame above at each quality level, saved as the panel saves it.
save settings firstTime=2
play settings --ads nofill --script scripts/screenshots/settings.txt \
  --shot "shown:Canvas/MainMenuPanel/PlayBtn+1.5=$out/settings.png"
save settings-upright firstTime=2
play settings-upright --size 720x1280 --ads nofill --script scripts/screenshots/settings.txt \
  --shot "shown:Canvas/MainMenuPanel/PlayBtn+1.5=$out/settings-portrait.png"
for q in 0 1 2 3; do
  save "quality-$q" Quality=$q
  play "quality-$q" --map 0 --level 22 --seed 1 --autopilot --fixed-frame --ads nofill --shot "hit+0.1=$out/quality-$q.png"
done
. scripts/screenshots/arena_props.sh
. scripts/screenshots/rewards.sh
. scripts/screenshots/looks.sh
for f in splash main-menu main-menu-portrait maps chapters levels maps-portrait chapters-portrait levels-portrait \
  duels start-banner punch knockout level-complete duel four-v-four duel-upright four-v-four-upright \
  settings settings-portrait quality-0 quality-1 quality-2 quality-3 daily-reward daily-reward-portrait \
  daily-reward-chest daily-reward-chest-portrait lucky-wheel lucky-wheel-portrait reward-notice reward-notice-portrait; do
  echo "screenshots: $out/$f.png"
done
