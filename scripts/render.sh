#!/usr/bin/env bash
# Installs what is missing, builds the stand-in host and the four plug-ins,
# then renders each effect with its example parameter file into out/<effect>/
# (one PNG a frame); the wave ripple with the spark burst ahead of it. FRAMES
# and SIZE override the length and the image size.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build
frames=${FRAMES:-72}
size=${SIZE:-640x360}

bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target ombrix zorvane quelde brantic lopmere

# The emblem reads data/kestrum.svg from the working folder.
cd "$top"
# render <effect> <target> [<effect loaded first>...]: the effects given after
# the target are loaded ahead of it, with their own parameter files.
render() {
    local effect=$1 target=$2
    shift 2
    local plugins=() params=()
    for first in "$@" "$effect"; do
        plugins+=("$build/plugins/$first.so")
        params+=(--params "examples/$first.params")
    done
    echo "== $effect" >&2
    "$build/ombrix/ombrix" "${plugins[@]}" "${params[@]}" \
        --frames "$frames" --size "$size" --target "$target" --out "out/$effect"
}
render zorvane polys
render quelde polys
render brantic polys
# The wave field lives in its own targets; "waves2" holds the newest step. It
# is driven by "polys", so the spark burst is loaded ahead of it to write that.
render lopmere waves2 zorvane

echo "frames written to:" >&2
for effect in zorvane quelde brantic lopmere; do
    echo "  $top/out/$effect/ (000000.png to $(printf '%06d' $((frames - 1))).png)" >&2
done
