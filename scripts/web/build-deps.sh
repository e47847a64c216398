#!/usr/bin/env bash
# Builds the libraries of the browser build into a build-local prefix
# (default build/web-deps/prefix), from Debian's own sources, with Debian's
# emscripten: SDL2, Bullet and SQLite from their source packages
# (fetch-sources.sh), stb from Debian's headers; the header-only libraries
# (nlohmann-json, GLM, CLI11, stb) are copied from Debian's headers into the
# prefix, so the system include folder itself never sits on the include path
# (glibc's headers would shadow emscripten's). Each library is built once and
# kept: a stamp names what it was built from.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
deps=$(realpath -m "${WEB_DEPS:-build/web-deps}")
src="$deps/src"
prefix="$deps/prefix"
work="$deps/build"
jobs=${JOBS:-3}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Same optimisation as Debian's own builds of these libraries.
libflags="-O2"

bash scripts/web/fetch-sources.sh "$src"
mkdir -p "$prefix/include" "$prefix/lib" "$work"

stamp_ok() { [ -f "$prefix/.$1.stamp" ] && [ "$(cat "$prefix/.$1.stamp")" = "$2" ]; }
stamp() { echo "$2" > "$prefix/.$1.stamp"; }

# Header-only libraries, from Debian's packages.
for d in nlohmann glm CLI stb; do
  if [ ! -d "/usr/include/$d" ]; then
    echo "build-deps: /usr/include/$d is missing: run scripts/install-deps.sh" >&2
    exit 1
  fi
  # Copied with their own times, so a copy made again is not newer than the
  # objects built from it (which would rebuild the whole game every time).
  rm -rf "$prefix/include/$d"
  cp -r --preserve=timestamps "/usr/include/$d" "$prefix/include/$d"
done
mkdir -p "$prefix/lib/cmake/nlohmann_json" "$prefix/lib/cmake/glm" "$prefix/lib/cmake/CLI11"
for pkg in nlohmann_json:nlohmann_json glm:glm CLI11:CLI11; do
  name=${pkg%%:*}
  config="$prefix/lib/cmake/$name/${name}Config.cmake"
  cat > "$config.new" <<CFG
# Header-only $name, copied from Debian's headers by scripts/web/build-deps.sh.
if(NOT TARGET $name::$name)
  add_library($name::$name INTERFACE IMPORTED)
  set_target_properties($name::$name PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$prefix/include")
endif()
CFG
  # Rewritten only when it changes, for the same reason.
  if cmp -s "$config.new" "$config"; then rm "$config.new"; else mv "$config.new" "$config"; fi
done

sdl_dir=$(ls -d "$src"/libsdl2.src/libsdl2-*/ | head -1)
if ! stamp_ok sdl2 "$sdl_dir $libflags"; then
  rm -rf "$work/sdl2"
  emcmake cmake -S "$sdl_dir" -B "$work/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$libflags" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
  cmake --build "$work/sdl2" -j "$jobs"
  cmake --install "$work/sdl2"
  stamp sdl2 "$sdl_dir $libflags"
fi

bullet_dir=$(ls -d "$src"/bullet.src/bullet-*/ | head -1)
if ! stamp_ok bullet "$bullet_dir $libflags"; then
  rm -rf "$work/bullet"
  # Single precision, as the native build's Debian libraries (FindBullet's default).
  emcmake cmake -S "$bullet_dir" -B "$work/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="$libflags" -DCMAKE_C_FLAGS_RELEASE="$libflags" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF
  cmake --build "$work/bullet" -j "$jobs"
  cmake --install "$work/bullet"
  stamp bullet "$bullet_dir $libflags"
fi

sqlite_dir=$(ls -d "$src"/sqlite3.src/sqlite3-*/ | head -1)
if ! stamp_ok extra "$sqlite_dir $libflags $(sha1sum scripts/web/extra/* | sha1sum)"; then
  # The amalgamation is made by SQLite's own native build (tclsh), then compiled for the browser.
  if [ ! -f "$work/sqlite-native/sqlite3.c" ]; then
    rm -rf "$work/sqlite-native"
    mkdir -p "$work/sqlite-native"
    (cd "$work/sqlite-native" && "$sqlite_dir/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
  fi
  rm -rf "$work/extra"
  emcmake cmake -S scripts/web/extra -B "$work/extra" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$libflags" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSQLITE_AMALGAMATION="$work/sqlite-native" -DSTB_INCLUDE="$prefix/include/stb"
  cmake --build "$work/extra" -j "$jobs"
  cmake --install "$work/extra"
  stamp extra "$sqlite_dir $libflags $(sha1sum scripts/web/extra/* | sha1sum)"
fi
echo "build-deps: libraries ready in $prefix"
