# The browser build's settings, read by the top-level CMakeLists.txt when
# emcmake configures it (scripts/web/build.sh does). The libraries come from
# the build-local prefix that scripts/web/build-deps.sh fills.
set(RUMBLE_WEB_PREFIX "" CACHE PATH "Prefix holding the browser build's SDL2, Bullet, SQLite, stb and headers")
if(NOT RUMBLE_WEB_PREFIX)
  message(FATAL_ERROR "The browser build needs -DRUMBLE_WEB_PREFIX=<prefix of scripts/web/build-deps.sh>; "
                      "run `make web` instead of configuring it by hand")
endif()
set(RUMBLE_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder the page, its script, wasm and data go to")
list(APPEND CMAKE_FIND_ROOT_PATH ${RUMBLE_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${RUMBLE_WEB_PREFIX})
set(RUMBLE_TESTS OFF CACHE BOOL "The tests are native" FORCE)
set(RUMBLE_BENCH OFF CACHE BOOL "The benchmarks are native" FORCE)
# C++ exceptions as WebAssembly's own (the game throws and catches).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Two warnings the browser's toolchain raises on what it requires: libc++ 13
# has only std::experimental's coroutine types (platform/web/compat.h), and
# EM_ASM's JavaScript names its arguments $0, $1...
list(APPEND RUMBLE_WARNINGS -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)
link_directories(${RUMBLE_WEB_PREFIX}/lib)
set(RUMBLE_STB_INCLUDE "${RUMBLE_WEB_PREFIX}/include/stb" CACHE PATH "" FORCE)
# Where the page's preloaded files sit in its file system.
set(RUMBLE_FONT_DIR "/fonts" CACHE PATH "" FORCE)
set(RUMBLE_CONTENT_DIR "/content")
# Ours, never emscripten's own ports (its SDL2 would be downloaded).
foreach(pkg SDL2 nlohmann_json glm CLI11)
  set(${pkg}_DIR "${RUMBLE_WEB_PREFIX}/lib/cmake/${pkg}" CACHE PATH "" FORCE)
endforeach()
