#!/usr/bin/env bash
# The browser test: builds the web version into BUILD/web (its libraries once), plays
# scenarios/demo.txt and the title's exit prompt natively for the reference traces, then the
# pages of web_test.mjs in headless Chromium (a desktop, a phone and a tablet).
# Exit status 77 (skipped, with the reason) when the browser build's tools are not installed.
# Usage: run.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
web=$build/web
skip() {
    echo "SKIPPED: $1 (./test installs the browser build's tools when run as root)"
    exit 77
}
for tool in emcc em-config chromium node hb-subset pngquant optipng; do
    command -v "$tool" >/dev/null || skip "no $tool on PATH"
done
[ -f "$web/node/node_modules/puppeteer-core/package.json" ] || skip "no puppeteer-core in $web/node"
if [ ! -f "$web/libs/.done" ] && ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version'; then
    skip "no deb-src entry for apt-get source"
fi

"$src/platform/web/build.sh" "$web" "$build/assets"

# The native reference: the same script and seed with no drawing (the same trace as a drawn
# run, in seconds rather than a minute under the sanitizers); its screenshot lines, which write
# nothing into the trace and which a run without drawing refuses, are left out.
mkdir -p "$web/native"
grep -v '^screenshot' "$src/scenarios/demo.txt" >"$web/native/demo.txt"
rm -rf "$web/native/data"
"$build/lumivale" --headless --no-draw --script "$web/native/demo.txt" --seed 5489 \
    --data-dir "$web/native/data" --trace "$web/native/trace.txt" 2>"$web/native/stderr.txt"

# The title's back key with the exit prompt answered "stay", for the page's dismissed dialog.
printf 'wait 9.5\nprompt stay\nback\nwait 1.5\n' >"$web/native/prompt.txt"
rm -rf "$web/native/prompt-data"
"$build/lumivale" --headless --no-draw --script "$web/native/prompt.txt" --seed 5489 \
    --data-dir "$web/native/prompt-data" --trace "$web/native/prompt-trace.txt" 2>/dev/null

rm -rf "$web/out"
LV_NODE_MODULES="$web/node/node_modules" LV_SEED=5489 \
    LV_IMAGE_DIFF="$build/tools/image_diff/lv_image_diff" LV_RUNNER="$build/lumivale" \
    node "$src/tests/web/web_test.mjs" "$web/game/site" "$src/scenarios/demo.txt" \
    "$web/native/trace.txt" "$web/native/prompt-trace.txt" "$web/out"
echo "Screenshots of the browser run: $web/out"
