#!/usr/bin/env bash
# Builds the game for a web browser into BUILD: the libraries once (build_libraries.sh), then
# the game with emscripten into BUILD/game, the site a host serves in BUILD/game/site. ASSETS is
# the asset folder of a native build (the generators, and the picture comparison the web
# package checks its pictures with, run natively). Usage: build.sh BUILD ASSETS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
assets=$(cd "$2" && pwd)
jobs=${LV_JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8
"$here/build_libraries.sh" "$build"
export EM_CACHE=$build/emcache
# The optimising link runs emscripten's JavaScript tools, which need Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# A changed toolchain (its flags) is only taken by a fresh configure.
if [ "$here/toolchain.cmake" -nt "$build/game/CMakeCache.txt" ]; then
    rm -f "$build/game/CMakeCache.txt" "$build/game/build.ninja"
fi
if [ ! -f "$build/game/build.ninja" ]; then
    cmake -S "$root" -B "$build/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" -DLV_WEB_LIBS="$build/libs" \
        -DLV_WEB_ASSETS="$assets" -DLV_BUILD_TESTS=OFF >"$build/configure.log" 2>&1 || {
        cat "$build/configure.log"
        rm -rf "$build/game/CMakeCache.txt"
        exit 1
    }
fi
cmake --build "$build/game" -j "$jobs"
