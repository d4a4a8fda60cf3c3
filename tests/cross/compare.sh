#!/usr/bin/env bash
# Plays the demo and the walkthrough (their screenshot lines left out: a run without drawing
# refuses them, and they write nothing into the trace) with --headless --no-draw, once with the
# native RUNNER and once with CROSS_BUILD's runner under its emulator (CROSS_BUILD/emulator.txt),
# both on the native build's assets, and compares the traces byte for byte.
# Exit status 77 (skipped, with the reason) without the cross build or its emulator.
# Usage: compare.sh SOURCE_DIR RUNNER CROSS_BUILD OUT
set -euo pipefail
src=$1
runner=$2
cross=$3
out=$4
skip() {
    echo "SKIPPED: $1 (./test makes the cross builds when the cross tools are installed)"
    exit 77
}
[ -x "$cross/lumivale" ] || skip "no cross-built runner $cross/lumivale"
[ -f "$cross/emulator.txt" ] || skip "no $cross/emulator.txt"
mapfile -t emulator <"$cross/emulator.txt"
command -v "${emulator[0]}" >/dev/null || skip "no ${emulator[0]} on PATH"

assets=$(dirname "$runner")/assets
mkdir -p "$out"
status=0
for name in demo walkthrough; do
    grep -v '^screenshot' "$src/scenarios/$name.txt" >"$out/$name.txt"
    for side in native cross; do
        command=("$runner")
        [ $side = cross ] && command=("${emulator[@]}" "$cross/lumivale")
        rm -rf "$out/$name.$side.data"
        "${command[@]}" --headless --no-draw --script "$out/$name.txt" --assets "$assets" \
            --data-dir "$out/$name.$side.data" --trace "$out/$name.$side.trace" \
            2>"$out/$name.$side.stderr" || {
            echo "$name: the $side run failed:"
            tail -5 "$out/$name.$side.stderr"
            exit 1
        }
    done
    if cmp -s "$out/$name.native.trace" "$out/$name.cross.trace"; then
        echo "$name: the same trace ($(wc -l <"$out/$name.native.trace") lines)"
    else
        echo "$name: the traces differ (< native, > $(basename "$cross")); the first lines that do:"
        diff "$out/$name.native.trace" "$out/$name.cross.trace" | head -20 || true
        status=1
    fi
done
exit $status
