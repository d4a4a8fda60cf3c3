#!/usr/bin/env bash
# Builds the libraries the game links for the browser (SDL2, SDL2_image on stb, SDL2_mixer on
# dr_mp3 and stb_vorbis, FreeType, pugixml, nlohmann-json) with emscripten from Debian's source
# packages, into PREFIX. Run once per web build folder: a finished build leaves PREFIX/.done and
# later runs return at once. Usage: build_libraries.sh BUILD_FOLDER (the prefix is BUILD/libs).
set -euo pipefail
build=$(mkdir -p "$1" && cd "$1" && pwd)
prefix=$build/libs
src=$build/libs-src
[ -f "$prefix/.done" ] && exit 0
jobs=${LV_JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8
mkdir -p "$src" "$prefix"
# emscripten's cache, writable in the build folder: Debian's prebuilt one linked file by file
# (its lock file must be the user's own, and nothing is written to the system's copy).
system_cache=$(env -u EM_CACHE em-config CACHE)
export EM_CACHE=$build/emcache
if [ ! -f "$EM_CACHE/sysroot_install.stamp" ]; then
    mkdir -p "$EM_CACHE"
    cp -rs "$system_cache/." "$EM_CACHE/"
    rm -f "$EM_CACHE/cache.lock" && touch "$EM_CACHE/cache.lock"
fi

# The source packages, fetched once (apt-get source needs the deb-src entry the setup adds).
packages=(libsdl2 libsdl2-image libsdl2-mixer freetype pugixml nlohmann-json3)
cd "$src"
for p in "${packages[@]}"; do
    if ! ls -d "$src/$p"-[0-9]*/ >/dev/null 2>&1; then
        echo "web: fetching the source package $p"
        apt-get source -q "$p" >"$src/$p.log" 2>&1 || {
            cat "$src/$p.log"
            echo "web: apt-get source $p failed (is there a deb-src entry? the setup adds one)"
            exit 1
        }
    fi
done
dir() { ls -d "$src/$1"-[0-9]*/ | head -n1; }

# One CMake project into the prefix: static, release, finding only what is in the prefix.
cmake_lib() {
    local name=$1 from=$2
    shift 2
    echo "web: building $name"
    emcmake cmake -S "$from" -B "$src/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$src/$name.log" 2>&1 &&
        cmake --build "$src/build-$name" -j "$jobs" >>"$src/$name.log" 2>&1 &&
        cmake --install "$src/build-$name" >>"$src/$name.log" 2>&1 || {
        tail -n 40 "$src/$name.log"
        echo "web: $name failed; the whole log is $src/$name.log"
        exit 1
    }
}

cmake_lib sdl2 "$(dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
cmake_lib sdl2_image "$(dir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG_SAVE=OFF
cmake_lib sdl2_mixer "$(dir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB
cmake_lib freetype "$(dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib pugixml "$(dir pugixml)" -DPUGIXML_BUILD_TESTS=OFF
cmake_lib nlohmann_json "$(dir nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON

# The game finds SDL2_image and SDL2_mixer through pkg-config, as on the desktop; their CMake
# builds install no entries of their own.
mkdir -p "$prefix/lib/pkgconfig"
for lib in SDL2_image SDL2_mixer; do
    version=$(sed -n 's/.*set(PACKAGE_VERSION "\(.*\)").*/\1/p' \
        "$prefix/lib/cmake/$lib/${lib}ConfigVersion.cmake" | head -n1)
    cat >"$prefix/lib/pkgconfig/$lib.pc" <<EOF
prefix=$prefix
Name: $lib
Description: $lib for the browser build
Version: ${version:-2}
Requires: sdl2
Libs: -L\${prefix}/lib -l$lib
Cflags: -I\${prefix}/include/SDL2
EOF
done

# The browser's GL is WebGL through emscripten's own library: a pkg-config entry with nothing
# to link stands for the desktop's libGLESv2.
cat >"$prefix/lib/pkgconfig/glesv2.pc" <<EOF
Name: glesv2
Description: OpenGL ES 2 as WebGL 1 (emscripten)
Version: 2.0
Libs:
Cflags:
EOF
touch "$prefix/.done"
echo "web: libraries ready in $prefix"
