#!/usr/bin/env bash
# Installs what is missing, builds the stand-in host and the four plug-ins,
# then renders each effect with its example parameter file into out/<effect>/
# (one PNG a frame). FRAMES and SIZE override the length and the image size.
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
render() {
    local effect=$1 target=$2
    echo "== $effect" >&2
    "$build/ombrix/ombrix" "$build/plugins/$effect.so" --params "examples/$effect.params" \
        --frames "$frames" --size "$size" --target "$target" --out "out/$effect"
}
render zorvane polys
render quelde polys
render brantic polys
# The wave field lives in its own targets; "waves2" holds the newest step.
render lopmere waves2

echo "frames written to:" >&2
for effect in zorvane quelde brantic lopmere; do
    echo "  $top/out/$effect/ (000000.png to $(printf '%06d' $((frames - 1))).png)" >&2
done
