#!/usr/bin/env bash
# Renders a few small frames of each effect, and of all four loaded together,
# with the stand-in host under valgrind memcheck. Fails on an invalid read or
# write, a use of uninitialised memory or a definite leak; what the GL driver
# does on its own is suppressed by tests/sanitizers/memcheck.supp, which names
# only driver libraries. Logs and frames go to build/memcheck/<run>/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build
frames=3
size=64x36

bash "$top/scripts/setup.sh"
bash "$top/scripts/build.sh" "$build"

logs=$build/memcheck
rm -rf "$logs"
mkdir -p "$logs"
plugins=$build/plugins

# run <name> <ombrix arguments...>: one memcheck run in the background.
run() {
    local name=$1
    shift
    mkdir -p "$logs/$name"
    # llvmpipe without its rasteriser threads: memcheck runs one thread at a
    # time anyway, and the reports then come in one order.
    LP_NUM_THREADS=0 valgrind --tool=memcheck --error-exitcode=99 \
        --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
        --keep-debuginfo=yes --num-callers=40 \
        --suppressions="$top/tests/sanitizers/memcheck.supp" \
        --log-file="$logs/$name/memcheck.log" \
        "$build/ombrix/ombrix" "$@" --frames "$frames" --size "$size" --out "$logs/$name" \
        >"$logs/$name/ombrix.log" 2>&1 &
    names+=("$name")
    pids+=($!)
}

# The emblem reads data/kestrum.svg from the working folder.
cd "$top"
names=()
pids=()
for effect in zorvane quelde brantic; do
    run "$effect" "$plugins/$effect.so" --params "examples/$effect.params"
done
run lopmere "$plugins/lopmere.so" --params examples/lopmere.params --target waves2
run all_four "$plugins/zorvane.so" "$plugins/quelde.so" "$plugins/brantic.so" "$plugins/lopmere.so" \
    --params examples/zorvane.params --params examples/quelde.params \
    --params examples/brantic.params --params examples/lopmere.params

failed=0
for i in "${!pids[@]}"; do
    name=${names[$i]}
    status=0
    wait "${pids[$i]}" || status=$?
    written=$(find "$logs/$name" -name '*.png' | wc -l)
    if [ "$status" -eq 0 ] && [ "$written" -eq "$frames" ]; then
        echo "memcheck $name: clean, $written frames" >&2
        continue
    fi
    failed=1
    if [ "$status" -eq 99 ]; then
        echo "memcheck $name: errors found (see $logs/$name/memcheck.log)" >&2
        grep -E '^==[0-9]+== (Invalid|Conditional|Use of|Syscall|Mismatched|[0-9,]+ .*definitely lost)' \
            "$logs/$name/memcheck.log" | sort | uniq -c >&2 || true
    else
        echo "memcheck $name: ombrix ended with status $status after $written of $frames frames" >&2
        tail -n 5 "$logs/$name/ombrix.log" >&2
    fi
done
exit "$failed"
