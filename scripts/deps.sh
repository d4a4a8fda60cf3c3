#!/usr/bin/env bash
# Installs the Debian packages in packages.txt that are missing (as root), or prints the one
# apt-get line to run and fails. Sourced by ./play and ./test.
lv_ensure_packages() {
    local root list missing=()
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    mapfile -t list < <(sed -e 's/#.*//' -e '/^web:/d' -e '/^cross:/d' -e '/^[[:space:]]*$/d' "$root/packages.txt")
    local p
    for p in "${list[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -q || return 1
        apt-get install -y -q --no-install-recommends "${missing[@]}" || return 1
    else
        echo "Some packages this build needs are missing. Run:"
        echo "  sudo apt-get install --no-install-recommends ${missing[*]}"
        return 1
    fi
}

# The browser build's tools, for ./play --web and the browser test: the "web:" packages of
# packages.txt, a deb-src entry for apt-get source (made from the machine's own apt sources:
# their addresses, suites and signing key, with the type changed), and puppeteer-core from npm
# in BUILD/web/node (given a build folder). As root it installs what is missing; as another
# user it prints what to run and returns 1, and the browser test is skipped, saying so.
lv_ensure_web_tools() {
    local build=${1:-} root missing=() p
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    for p in $(sed -n 's/^web:[[:space:]]*//p' "$root/packages.txt"); do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    local src=/etc/apt/sources.list.d/lumivale-src.sources need_src=0
    if ! grep -rqs '^deb-src\|^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        need_src=1
    fi
    local entry
    entry=$(lv_deb_src_entry)
    local npm_dir=${build:+$build/web/node}
    local need_npm=0
    if [ -n "$npm_dir" ] && [ ! -f "$npm_dir/node_modules/puppeteer-core/package.json" ]; then
        need_npm=1
    fi
    [ ${#missing[@]} -eq 0 ] && [ $need_src -eq 0 ] && [ $need_npm -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "The browser build needs tools that are missing. Run:"
        if [ $need_src -eq 1 ]; then
            echo "  sudo tee $src <<'END'"
            printf '%s\n' "$entry" | sed 's/^/  /'
            echo "  END"
        fi
        if [ ${#missing[@]} -gt 0 ] || [ $need_src -eq 1 ]; then
            echo "  sudo apt-get update"
        fi
        [ ${#missing[@]} -gt 0 ] && echo "  sudo apt-get install --no-install-recommends ${missing[*]}"
        [ $need_npm -eq 1 ] && echo "  npm install --prefix $npm_dir puppeteer-core@24"
        return 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    if [ $need_src -eq 1 ]; then
        [ -n "$entry" ] || { echo "No apt sources to make a deb-src entry from"; return 1; }
        printf '%s\n' "$entry" >"$src"
    fi
    if [ ${#missing[@]} -gt 0 ] || [ $need_src -eq 1 ]; then
        echo "Installing the browser build's tools: ${missing[*]}"
        apt-get update -q || return 1
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        apt-get install -y -q --no-install-recommends "${missing[@]}" || return 1
    fi
    if [ $need_npm -eq 1 ]; then
        # 24.x: it drives the system's Chromium and downloads no browser; later majors need a
        # newer Node.js than Debian's.
        mkdir -p "$npm_dir"
        [ -f "$npm_dir/package.json" ] || echo '{"private": true}' >"$npm_dir/package.json"
        npm install --prefix "$npm_dir" --no-audit --no-fund puppeteer-core@24 >/dev/null ||
            return 1
    fi
}

# The machine's own apt sources as source-package entries (deb822), printed.
lv_deb_src_entry() {
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        grep -Eq '^Types:(.*[[:space:]])?deb([[:space:]]|$)' "$f" || continue
        # Only the distribution's own entries: those signed with the archive's keyring.
        grep -q '^Signed-By:.*debian-archive-keyring' "$f" || continue
        sed -e '/^#/d' -e 's/^Types:.*/Types: deb-src/' "$f"
        echo
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list
    fi
}

# The cross builds' tools, for the arm64 and armhf presets and the cross tests: the "cross:"
# packages of packages.txt, their architectures added to dpkg. As root it installs what is
# missing; as another user it prints what to run and returns 1, and the cross steps are skipped.
# It never removes a package: where apt would (a -dev package that cannot stand beside its
# native twin), it says so and returns 1; a sysroot is then the way (cmake/cross/debian.cmake).
lv_ensure_cross_tools() {
    local root missing=() arches=() p a
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    local list
    mapfile -t list < <(sed -n 's/^cross:[[:space:]]*//p' "$root/packages.txt")
    # SDL2_mixer's fluidsynth takes either JACK; apt does not choose one for another architecture
    # by itself, and the two flavours exclude each other across architectures: the machine's own.
    local jack=(libjack-jackd2-dev libjack-jackd2-0)
    if dpkg-query -W -f='${Status}' libjack-dev 2>/dev/null | grep -q 'install ok installed'; then
        jack=(libjack-dev libjack0)
    fi
    for p in "${list[@]}"; do
        case $p in *:*) a=${p##*:}; [[ " ${arches[*]} " == *" $a "* ]] || arches+=("$a") ;; esac
    done
    for a in "${arches[@]}"; do list+=("${jack[@]/%/:$a}"); done
    for p in "${list[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local add=()
    for a in "${arches[@]}"; do
        [ "$a" = "$(dpkg --print-architecture)" ] && continue
        dpkg --print-foreign-architectures | grep -qx "$a" || add+=("$a")
    done
    if [ "$(id -u)" -ne 0 ]; then
        echo "The cross builds need tools that are missing. Run:"
        for a in "${add[@]}"; do echo "  sudo dpkg --add-architecture $a"; done
        echo "  sudo apt-get update"
        echo "  sudo apt-get install --no-install-recommends ${missing[*]}"
        return 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    echo "Installing the cross builds' tools: ${missing[*]}"
    for a in "${add[@]}"; do dpkg --add-architecture "$a" || return 1; done
    apt-get -o DPkg::Lock::Timeout=1200 update -q || return 1
    local removed
    removed=$(apt-get -s -o DPkg::Lock::Timeout=1200 install --no-install-recommends \
        "${missing[@]}" | sed -n 's/^Remv \([^ ]*\).*/\1/p')
    if [ -n "$removed" ]; then
        echo "Installing them would remove" $removed "; not done (see cmake/cross/debian.cmake)."
        return 1
    fi
    apt-get -o DPkg::Lock::Timeout=1200 install -y -q --no-install-recommends "${missing[@]}" ||
        return 1
}
