#!/usr/bin/env bash
# Installs the Debian packages in packages.txt that are missing (as root), or prints the one
# apt-get line to run and fails. Sourced by ./play and ./test.
lv_ensure_packages() {
    local root list missing=()
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    mapfile -t list < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$root/packages.txt")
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
