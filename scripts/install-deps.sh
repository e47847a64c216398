#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs. Idempotent: asks apt only for
# what is missing, and uses sudo only when not already root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang
  libbullet-dev libsdl2-dev libglm-dev nlohmann-json3-dev
  libimgui-dev libstb-dev libcli11-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libgl-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
