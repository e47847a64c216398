#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs. Idempotent: asks apt only for
# what is missing, and uses sudo only when not already root.
# `install-deps.sh web` adds what the browser build and its test need
# (README.md, "In a browser").
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang
  libbullet-dev libsdl2-dev libglm-dev nlohmann-json3-dev
  libimgui-dev libstb-dev libcli11-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libgl-dev libexpat1-dev
  libgl1-mesa-dri xvfb xauth fonts-dejavu-core
  python3
)
if [ "${1:-}" = "web" ]; then
  # emscripten (Debian's own, no downloaded toolchain), dpkg-dev for
  # `apt-get source`, tcl for SQLite's amalgamation, the headless browser for
  # `make web-test`, gzip for the download's sizes.
  packages+=(emscripten dpkg-dev tcl chromium gzip)
  # npm installs the test's driver (playwright-core). Debian's nodejs comes
  # without it; a node that brings its own npm needs no package.
  if ! command -v npm >/dev/null 2>&1; then
    packages+=(npm)
  fi
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

# sudo drops most of the environment: pass the non-interactive setting through env.
run=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  run=(sudo env DEBIAN_FRONTEND=noninteractive)
fi

echo "install-deps: installing ${missing[*]}"
"${run[@]}" apt-get update -q
"${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
