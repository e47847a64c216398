#!/usr/bin/env bash
# `make web`: the game for the browser in build/web/ (index.html, rumble.js,
# rumble.wasm, rumble.data), and build/web-build/app/rumble-node.js, the same
# program for node (headless matches); WEB_TARGETS=rumble builds the page's
# program alone (what `make web-test` needs). Offline: Debian's emscripten and
# Debian's sources only (install-deps.sh web installs what is missing).
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${JOBS:-3}
bash scripts/install-deps.sh web
# Debian's emscripten runs its JavaScript tools under the machine's node,
# which must find Debian's own modules (acorn) there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
JOBS=$jobs bash scripts/web/build-deps.sh
build=build/web-build
if [ ! -f "$build/build.ninja" ]; then
  emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DRUMBLE_WEB_PREFIX="$(pwd)/build/web-deps/prefix" -DRUMBLE_WEB_SITE="$(pwd)/build/web" \
    -DRUMBLE_WERROR="${WERROR:-OFF}"
fi
cmake --build "$build" -j "$jobs" --target ${WEB_TARGETS:-rumble rumble_node}
echo "make web: the page is in build/web/ (make serve-web serves it)"
