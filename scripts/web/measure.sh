#!/usr/bin/env bash
# The browser build's figures beside the native build's: the download's sizes
# (raw and gzipped), and a headless match (default map 0, level 22: a `_4v4`)
# under node against the native optimised build, run alternately, ROUNDS
# times each, with each run's wall seconds and hash. Needs `make web` and
# the release build (cmake --preset release; cmake --build --preset release
# --target rumble). ROUNDS, MAP, LEVEL and SECONDS_CAP change the defaults.
set -euo pipefail
cd "$(dirname "$0")/../.."
map=${MAP:-0}
level=${LEVEL:-22}
rounds=${ROUNDS:-3}
# Both builds' matches part (README, "In a browser"), so each is cut at the
# same game time for like-for-like work.
seconds=${SECONDS_CAP:-30}
native=build/release/app/rumble
node_js=build/web-build/rumble-node.js
for f in "$native" "$node_js" build/web/rumble.wasm; do
  [ -f "$f" ] || { echo "measure: $f is missing (make web; the release build)" >&2; exit 1; }
done
echo "== download (bytes, raw and gzip -9)"
for f in build/web/index.html build/web/rumble.js build/web/rumble.wasm build/web/rumble.data; do
  printf '%-26s %10d %10d\n' "$f" "$(stat -c %s "$f")" "$(gzip -9c "$f" | wc -c)"
done
echo "== headless match, map $map level $level, seed 1, at most $seconds game seconds: wall seconds and hash, alternately"
args=(match --map "$map" --level "$level" --seed 1 --no-save --content content --max-seconds "$seconds")
for ((i = 1; i <= rounds; ++i)); do
  n=$("$native" "${args[@]}")
  w=$(node --no-experimental-fetch "$node_js" "${args[@]}")
  printf 'native  %s s  %s  (%s)\n' "$(awk '/^wall seconds/ {print $3}' <<<"$n")" "$(awk '/^hash/ {print $2}' <<<"$n")" \
    "$(awk '/^outcome|^game seconds|^knock-outs/ {printf "%s ", $NF}' <<<"$n")"
  printf 'node    %s s  %s  (%s)\n' "$(awk '/^wall seconds/ {print $3}' <<<"$w")" "$(awk '/^hash/ {print $2}' <<<"$w")" \
    "$(awk '/^outcome|^game seconds|^knock-outs/ {printf "%s ", $NF}' <<<"$w")"
done
