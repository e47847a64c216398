#!/usr/bin/env bash
# Takes the screenshots in docs/screenshots/ with the optimised game in its
# window, under an Xvfb of its own when there is no display (or always with
# --xvfb): the main menu, and a match on each map given (default: map 0).
#
#   scripts/screenshots.sh [--xvfb] [MAP ...]
#
# Each shot is `rumble play --screenshot-at S --screenshot FILE` on a fresh
# save file, so it shows what a first start shows.
set -euo pipefail
cd "$(dirname "$0")/.."

use_xvfb=0
maps=()
for a in "$@"; do
  case "$a" in
    --xvfb) use_xvfb=1 ;;
    *) maps+=("$a") ;;
  esac
done
[ ${#maps[@]} -eq 0 ] && maps=(0)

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
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

shot() {  # name seconds args...
  local name=$1 at=$2
  shift 2
  "$rumble" play --prefs "$work/$name.db" --screenshot-at "$at" --screenshot "$out/$name.png" "$@" > "$work/$name.log"
  echo "screenshots: $out/$name.png"
}

shot launch 1.5
shot main-menu 6
for m in "${maps[@]}"; do
  shot "match-map$m" 8 --map "$m" --level 0
done
